# The program's texts are Japanese in the source; English comes from
# translations/tavrin_en.ts. Both catalogues the program loads are compiled
# into it: ours, and Qt's own Japanese for its widgets and dialogs.

set(TAVRIN_TS_FILES ${PROJECT_SOURCE_DIR}/translations/tavrin_en.ts)
# lupdate reads every source, header and form below src/.
set(TAVRIN_LUPDATE_ARGS ${PROJECT_SOURCE_DIR}/src -extensions cpp,h,ui -locations none
    -source-language ja -target-language en -silent)

function(tavrin_add_translations target)
  find_file(TAVRIN_QTBASE_JA_QM qtbase_ja.qm
    PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    DOC "Qt's Japanese catalogue of its own texts (Debian: qt6-translations-l10n)")
  if(NOT TAVRIN_QTBASE_JA_QM)
    message(FATAL_ERROR "qtbase_ja.qm not found: install qt6-translations-l10n (scripts/setup)")
  endif()

  qt_add_lrelease(${target} TS_FILES ${TAVRIN_TS_FILES} OPTIONS -nounfinished -silent
                  QM_FILES_OUTPUT_VARIABLE qm_files)
  set(qt_ja ${CMAKE_CURRENT_BINARY_DIR}/qtbase_ja.qm)
  configure_file(${TAVRIN_QTBASE_JA_QM} ${qt_ja} COPYONLY)
  qt_add_resources(${target} tavrin_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
                   FILES ${qm_files} ${qt_ja})

  # `cmake --build <dir> --target update_translations` brings the .ts up to
  # date with the sources: texts gone from them are dropped, new ones wait for
  # their English.
  add_custom_target(update_translations
    COMMAND Qt6::lupdate ${TAVRIN_LUPDATE_ARGS} -no-obsolete -ts ${TAVRIN_TS_FILES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Updating ${TAVRIN_TS_FILES}" VERBATIM)
endfunction()

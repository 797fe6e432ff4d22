# What `cmake --install` puts on a Linux system, and the Debian package that
# CPack makes of it (scripts/package). The simulated governor is not installed.
include(GNUInstallDirs)
set(_pkg ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS Tavrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg}/tavrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${_pkg}/icons/tavrin-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavrin.png)
endforeach()
configure_file(${_pkg}/org.tavrin.Tavrin.metainfo.xml.in ${CMAKE_BINARY_DIR}/org.tavrin.Tavrin.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.tavrin.Tavrin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg}/tavrin-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tavrin.xml)
# udev reads its rules from /usr/lib/udev/rules.d whatever the prefix.
install(FILES ${_pkg}/70-tavrin-ftdi.rules DESTINATION lib/udev/rules.d)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavrin developers <tavrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings tool for the TMV-35 engine governor")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrin reads, edits and writes the settings of the TMV-35 engine-speed governor\n\
through the ZDA-4 USB adapter, keeps them in .edt files and captures the\n\
throttle servo's limit points. It reaches the adapter through the kernel's own\n\
FTDI serial driver (ftdi_sio, /dev/ttyUSB*), or through FTDI's D2XX library\n\
when that is installed.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tavrin_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

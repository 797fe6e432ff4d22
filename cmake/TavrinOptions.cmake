# Warnings, sanitizers and test labels in one place.

option(TAVRIN_BUILD_UI "Build the window and the program (needs Qt 6)" ON)
option(TAVRIN_FUZZ "Build the fuzz targets (clang's libFuzzer, with ASan and UBSan)" OFF)
option(TAVRIN_WERROR "Treat compiler warnings as errors" OFF)
set(TAVRIN_SANITIZE "" CACHE STRING
    "Sanitizers to build with: empty, 'address;undefined' or 'thread'")

add_library(tavrin_warnings INTERFACE)
if(MSVC)
  target_compile_options(tavrin_warnings INTERFACE /W4 /utf-8)
  if(TAVRIN_WERROR)
    target_compile_options(tavrin_warnings INTERFACE /WX)
  endif()
else()
  target_compile_options(tavrin_warnings INTERFACE -Wall -Wextra -Wpedantic)
  if(TAVRIN_WERROR)
    target_compile_options(tavrin_warnings INTERFACE -Werror)
  endif()
endif()

if(WIN32)
  # Wide-character Windows API, and no min/max macros in the way of the standard library's.
  target_compile_definitions(tavrin_warnings INTERFACE UNICODE _UNICODE NOMINMAX)
endif()

if(TAVRIN_SANITIZE)
  list(JOIN TAVRIN_SANITIZE "," _tavrin_san)
  add_compile_options(-fsanitize=${_tavrin_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_tavrin_san})
endif()

if(TAVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIN_FUZZ needs clang (CXX=clang++-14)")
  endif()
  # Everything is instrumented for coverage; only the targets bring libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Labels let scripts/test pick the tests that also run under ThreadSanitizer,
# and name those that need real time (a timer's period, the adapter watch's
# look a second): they wait for what they check, however long a busy machine
# takes, but cannot run on a test clock.
set(TAVRIN_THREAD_LABEL "threads")
set(TAVRIN_REALTIME_LABEL "realtime")

# Windows has no run path: a program that imports the simulated adapter
# (ftd2xx.dll) is put beside it.
function(tavrin_beside_dll target folder)
  if(WIN32)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
  endif()
endfunction()

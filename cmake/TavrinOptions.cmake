# Warnings, sanitizers and test labels in one place.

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

if(TAVRIN_SANITIZE)
  list(JOIN TAVRIN_SANITIZE "," _tavrin_san)
  add_compile_options(-fsanitize=${_tavrin_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_tavrin_san})
endif()

# Labels let scripts/test pick the tests that also run under ThreadSanitizer.
set(TAVRIN_THREAD_LABEL "threads")

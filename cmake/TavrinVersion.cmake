# The program's version in every shape a package asks for, from the one
# number of project(VERSION): MAJOR.MINOR, MAJOR.MINOR.PATCH or all four.

# `out` gets the four parts Windows version resources and installers want,
# missing parts as 0: "1.0" -> "1.0.0.0", "1.2.3" -> "1.2.3.0".
function(tavrin_version_quad version out)
  string(REPLACE "." ";" parts "${version}")
  list(LENGTH parts n)
  while(n LESS 4)
    list(APPEND parts 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts "." quad)
  set(${out} "${quad}" PARENT_SCOPE)
endfunction()

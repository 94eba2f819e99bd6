# The names in one of the lists of a loaded library's functions
# (platform/display/*/lib*_names.h), one VARNHOLT_LIB...(name) a line.
function(varnholt_listed_functions list out)
  file(STRINGS ${list} lines REGEX "^VARNHOLT_LIB[A-Z0-9]+\\([A-Za-z_][A-Za-z0-9_]*\\)$")
  list(TRANSFORM lines REPLACE "^VARNHOLT_LIB[A-Z0-9]+\\(([A-Za-z0-9_]+)\\)$" "\\1")
  if(NOT lines)
    message(FATAL_ERROR "${list} lists no function")
  endif()
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# The lists of the functions the program calls in each library it loads,
# platform/display/*/lib*_names.h, one VARNHOLT_LIB...(name) a line.
get_filename_component(varnholt_source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(GLOB VARNHOLT_FUNCTION_LISTS ${varnholt_source_dir}/platform/display/*/lib*_names.h)

# The names in one of them.
function(varnholt_listed_functions list out)
  file(STRINGS ${list} lines REGEX "^VARNHOLT_LIB[A-Z0-9]+\\([A-Za-z_][A-Za-z0-9_]*\\)$")
  list(TRANSFORM lines REPLACE "^VARNHOLT_LIB[A-Z0-9]+\\(([A-Za-z0-9_]+)\\)$" "\\1")
  if(NOT lines)
    message(FATAL_ERROR "${list} lists no function")
  endif()
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

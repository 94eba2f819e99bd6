# Run by cpack (CPACK_PROJECT_CONFIG_FILE): the Debian package's relations
# to the libraries the program loads with dlopen, which dpkg-shlibdeps
# cannot see. Each is versioned as dpkg-shlibdeps versions a linked one:
# the oldest version that has every function the program's list names, by
# the library's symbols file, or by its shlibs file where it has none. A
# version of 0, the library's first, needs none.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/listed_functions.cmake)

function(varnholt_dpkg_query package file out)
  execute_process(COMMAND dpkg-query --control-show ${package} ${file}
    OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "package (>= version)" for the functions `list` names.
function(varnholt_loaded_dependency package list out)
  varnholt_dpkg_query(${package} symbols symbols)
  if(symbols STREQUAL "")
    varnholt_dpkg_query(${package} shlibs shlibs)
    string(REGEX MATCH "^[^ \n]+ [^ \n]+ ([^\n]+)" line "${shlibs}")
    if(NOT line)
      message(FATAL_ERROR "${package} has neither a symbols nor a shlibs file: is it installed?")
    endif()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    return()
  endif()
  string(APPEND symbols "\n")
  string(REGEX MATCH "^[^ \n]+ ([^\n]+)" line "${symbols}")
  set(template "${CMAKE_MATCH_1}")
  varnholt_listed_functions(${list} names)
  set(oldest 0)
  foreach(name ${names})
    string(REGEX MATCH "\n ${name}@[^ \n]+ ([^ \n]+)( [0-9]+)?\n" line "${symbols}")
    if(NOT line)
      message(FATAL_ERROR "${package}'s symbols file has no ${name}, which ${list} lists")
    endif()
    if(CMAKE_MATCH_2 AND NOT CMAKE_MATCH_2 STREQUAL " 0")
      message(FATAL_ERROR "${package}'s ${name} needs a dependency of its own (${CMAKE_MATCH_2})")
    endif()
    execute_process(COMMAND dpkg --compare-versions ${CMAKE_MATCH_1} gt ${oldest}
      RESULT_VARIABLE older)
    if(older EQUAL 0)
      set(oldest ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(oldest STREQUAL "0")
    string(REPLACE " #MINVER#" "" dependency "${template}")
  else()
    string(REPLACE "#MINVER#" "(>= ${oldest})" dependency "${template}")
  endif()
  set(${out} "${dependency}" PARENT_SCOPE)
endfunction()

# CPACK_VARNHOLT_LOADED_<FIELD>: package=list pairs; CPACK_VARNHOLT_<FIELD>:
# what the field holds besides.
foreach(field DEPENDS RECOMMENDS)
  set(relations)
  foreach(pair ${CPACK_VARNHOLT_LOADED_${field}})
    string(REGEX MATCH "^([^=]+)=(.+)$" pair "${pair}")
    varnholt_loaded_dependency(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} dependency)
    list(APPEND relations "${dependency}")
  endforeach()
  list(APPEND relations ${CPACK_VARNHOLT_${field}})
  list(JOIN relations ", " CPACK_DEBIAN_PACKAGE_${field})
endforeach()

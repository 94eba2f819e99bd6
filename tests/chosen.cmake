# Read by ctest, not by cmake: whether this run of ctest chooses its tests by
# label, name or number (-L, -R, -I, --rerun-failed and their long forms).
# Only then are the tests that need more than the build among them, so that
# plain `ctest` runs what needs nothing else.
file(STRINGS /proc/self/cmdline varnholt_ctest_arguments)
set(varnholt_tests_chosen FALSE)
foreach(argument IN LISTS varnholt_ctest_arguments)
  if(argument MATCHES "^-[LRI]" AND NOT argument MATCHES "^-LE"
     OR argument MATCHES "^--(label-regex|tests-regex|tests-information|rerun-failed|tests-from-file)")
    set(varnholt_tests_chosen TRUE)
  endif()
endforeach()

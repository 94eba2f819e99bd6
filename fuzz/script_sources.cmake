# The drawing-script interpreter, shared by the fuzz target and the test
# that replays its corpus and regressions.
set(VARNHOLT_DRAWING_SCRIPT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/drawing_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guarded_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_reader.cpp)
set(VARNHOLT_DRAWING_SCRIPT_DIR ${CMAKE_CURRENT_LIST_DIR})

// A stand-in for a library the program loads: a function of every name its
// list (VARNHOLT_LIST) gives but one, which the build renames away. None is
// ever called: a loader must fail on the name missing before any call. The
// build makes the list's own macro this one.
#define VARNHOLT_STAND_IN(name) \
  void name(void) {}
#include VARNHOLT_LIST

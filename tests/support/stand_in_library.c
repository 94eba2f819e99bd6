// A stand-in for a library the program loads: a function of every name its
// list gives (VARNHOLT_LIST) but one, which the build renames away. None is
// ever called: a loader must fail on the name missing before any call.
#define VARNHOLT_STAND_IN(name) \
  void name(void) {}
#define VARNHOLT_LIBX11 VARNHOLT_STAND_IN
#define VARNHOLT_LIBXEXT VARNHOLT_STAND_IN
#define VARNHOLT_LIBPNG VARNHOLT_STAND_IN
#define VARNHOLT_LIBDECOR VARNHOLT_STAND_IN
#include VARNHOLT_LIST

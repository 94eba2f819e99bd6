#pragma once

// What a storm of 200 sizes costs, the program beside its floor (which
// puts one prepared white buffer a size) and a peer, interleaved round by
// round: under a window manager on $DISPLAY (x11: the program, the X11
// floor and xlogo; XResizeWindow in a burst) or under sway at $SWAYSOCK
// (sway: the program and the Wayland floor; `resize set` commands 5 ms
// apart). For each, its CPU over the
// storm, the server's (Xvfb and openbox, or sway), on X11 the time from
// the first resize to the last damage of the window, the segments or
// memory files it made, and its resident memory once settled at the last
// size against a fresh start at that size.
//
//   varnholt-bench --storm-cost x11|sway [--rounds N]     (default 10)
namespace bench {

// `argc` and `argv` are what follows --storm-cost. 0, 1 when the storm
// could not be run, 2 for a bad command line.
int StormCost(int argc, char** argv);

}  // namespace bench

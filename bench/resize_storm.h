#pragma once

// A storm of resizes under a window manager on $DISPLAY: RESIZES
// `xdotool windowsize` calls in a row on varnholt-demo's window, each its
// own process as a user's resizes are their own requests; then how soon
// after the last one the window shows the right picture, pixel for pixel
// against the program's paint of the final size offscreen, and how many
// paints the storm cost.
//
//   varnholt-bench --resize-storm [--resizes N]     (default 500)
namespace bench {

// `argc` and `argv` are what follows --resize-storm. 0, 1 when the storm
// could not be run, 2 for a bad command line.
int ResizeStorm(int argc, char** argv);

}  // namespace bench

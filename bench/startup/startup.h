#pragma once

// Exec to the first frame on a real display, and peak memory: the program
// against its floor (and, on X, xlogo), interleaved round by round.
//
//   varnholt-bench --startup x11|sway|weston [--rounds N] [--quiet MS]
//                  [--limit MS] [--events] [NAME...]
//
// x11: the last pixel of the first frame, through DAMAGE on $DISPLAY;
// sway: the "new" event of the program's view, through $SWAYSOCK; weston
// (run with --debug): its first commit with a buffer, in the log of
// `weston-debug proto`. NAMEs (floor, demo, xlogo) run only those.
namespace startup {

// `argc` and `argv` are what follows --startup. 0, 1 when a run failed,
// 2 for a bad command line.
int Run(int argc, char** argv);

}  // namespace startup

#pragma once

// The figures that must not regress, counted in instructions under
// callgrind, where the count of a run does not move with the machine's
// load as its time does, and held to a table of counts in
// instructions.cpp.
namespace bench {

// varnholt-bench --instructions: runs the counts under valgrind and prints
// each against the table. 0, or 1 when one moved beyond the tolerance
// either way or could not be counted; 77 on a host the table is not of.
int CountInstructions();

// varnholt-bench --count, which --instructions runs under callgrind: the
// paints, each counted alone.
int CountPaints();

}  // namespace bench

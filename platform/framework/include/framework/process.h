#pragma once

// The process entry of a program written for the framework: reads the
// platform's command line, opens the display, runs the one application
// object and returns the exit code.
int RunProcess(int argc, char** argv);

/*
 * Passes the arguments to RunProcess and returns its status.
 */
#include "framework/process.h"

int main(int argc, char** argv) {
  return RunProcess(argc, argv);
}

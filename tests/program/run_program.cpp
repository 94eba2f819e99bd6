/*
 * Runs the program binary as a child process and collects how it ended and what it wrote. The
 * constructor starts the child with its error output, and by default its standard output, going to
 * files in a scratch directory; Finish waits for the end and then reads them back.
 */
#include "run_program.h"

#include <signal.h>

#include <chrono>
#include <sstream>

#include "read_file.h"

namespace {

std::vector<std::string> Argv(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {VARNHOLT_DEMO};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& args, const RunSetup& setup)
    : outToFile_(setup.out < 0),
      child_(Argv(args), ChildSetup{.environment = {},
                                    .errors = dir_ / "err",
                                    .output = dir_ / "out",
                                    .outputFd = setup.out,
                                    .limits = setup.limits}) {}

Outcome ProgramRun::Finish() {
  Outcome outcome;
  const std::optional<int> code = child_.Exit(std::chrono::minutes(2));
  // After a timeout exitCode stays -1, and the signal is asked for only after the kill.
  if (!code) child_.Kill(SIGKILL);
  outcome.exitCode = code.value_or(-1);
  outcome.signal = child_.EndingSignal();
  if (outToFile_) outcome.out = ReadFile(dir_ / "out");
  outcome.err = ReadFile(dir_ / "err");
  return outcome;
}

Outcome RunProgram(const std::vector<std::string>& args, const RunSetup& setup) {
  return ProgramRun(args, setup).Finish();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line, but blank lines in between are kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

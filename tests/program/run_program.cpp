#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "read_file.h"

ProgramRun::ProgramRun(const std::vector<std::string>& args, const RunSetup& setup)
    : dir_("/tmp/varnholt-run-XXXXXX") {
  if (!::mkdtemp(dir_.data())) throw std::runtime_error("mkdtemp failed");
  outFile_ = dir_ + "/out";
  errFile_ = dir_ + "/err";

  std::vector<char*> argv;
  std::string binary = VARNHOLT_DEMO;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    // Every signal as a fresh process has it, whatever the test runner set.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int outFd =
        setup.out >= 0 ? setup.out : ::open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    if (!SetLimits(setup.limits)) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::remove(outFile_.c_str());
  std::remove(errFile_.c_str());
  ::rmdir(dir_.c_str());
}

Outcome ProgramRun::Finish() {
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  Outcome outcome;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + outcome.signal;
  // Read back whatever the run wrote; a standard output of the caller's
  // leaves no file.
  if (::access(outFile_.c_str(), F_OK) == 0) outcome.out = ReadFile(outFile_);
  outcome.err = ReadFile(errFile_);
  return outcome;
}

Outcome RunProgram(const std::vector<std::string>& args, const RunSetup& setup) {
  return ProgramRun(args, setup).Finish();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

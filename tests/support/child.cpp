/*
 * Starts programs for tests with fork and execvpe and sees each one to its end. The constructor
 * prepares arguments and environment, and the new process resets its signals, sets up its standard
 * streams and limits, then execs. From then on pid_ is the shared state: above zero while there is
 * a child to signal and reap, -1 once it is reaped or moved away. Kill relies on Exit to reap, and
 * the destructor and move assignment go through Kill.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// With no '=' in it, find gives npos and substr the whole string, so "HOME=/x" and "HOME" both
// give "HOME".
std::string NameOf(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

// The changes in order, so that a later one wins.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // Erasing first keeps a name from appearing twice: "A=1" then "A" ends without A, "A" then
    // "A=1" ends with it.
    std::erase_if(env, [&](const std::string& e) { return NameOf(e) == NameOf(change); });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers lead into the strings' own buffers, so `strings` must stay alive and unchanged
// until the exec. The null at the end is how execvpe finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec.
void ResetSignals() {
  // Ignored signals and the blocked mask both survive an exec, so they are reset here. SIGKILL and
  // SIGSTOP refuse the call, which does no harm.
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

int OpenForWriting(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

}  // namespace

bool SetLimits(const std::vector<ResourceLimit>& limits) {
  for (const ResourceLimit& limit : limits) {
    const rlimit both{limit.value, limit.value};
    if (setrlimit(limit.resource, &both) != 0) return false;
  }
  return true;
}

Child::Child(const std::vector<std::string>& argv, const ChildSetup& setup) {
  // Built before the fork: if another thread held the allocator's lock at that moment, allocating
  // in the child could hang.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(setup.environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + args[0]);
  if (pid_ == 0) {
    // Even a test that crashes takes its servers with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent pid shows that.
    if (getppid() != parent) _exit(127);
    ResetSignals();
    const int null = open("/dev/null", O_RDWR);
    const int output = setup.outputFd >= 0 ? setup.outputFd : OpenForWriting(setup.output);
    const int error = OpenForWriting(setup.errors);
    if (null < 0 || output < 0 || error < 0) _exit(127);
    dup2(null, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(error, STDERR_FILENO);
    if (null > STDERR_FILENO) close(null);
    if (error > STDERR_FILENO) close(error);
    // Last: a limit on descriptors would leave no room for those above.
    if (!SetLimits(setup.limits)) _exit(127);
    // Returns only on failure. The constructor has no word of that: it shows as exit status 127.
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& errors, const std::vector<ResourceLimit>& limits)
    : Child(argv, ChildSetup{.environment = environment, .errors = errors, .limits = limits}) {}

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), endingSignal_(other.endingSignal_) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // Ends and reaps the child held so far, whose pid the next line overwrites.
    Kill(SIGTERM);
    pid_ = std::exchange(other.pid_, -1);
    endingSignal_ = other.endingSignal_;
  }
  return *this;
}

Child::~Child() {
  Kill(SIGTERM);
}

void Child::Kill(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  kill(pid_, SIGCONT);  // a stopped process acts on nothing else
  if (Exit(std::chrono::seconds(5))) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  endingSignal_ = SIGKILL;
}

bool Child::Stop() {
  if (pid_ <= 0) return false;
  kill(pid_, SIGSTOP);
  int status = 0;
  // Blocks until the child has really stopped. If it ended instead, this call has reaped it, so
  // its pid must be forgotten.
  if (waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status)) return true;
  pid_ = -1;
  return false;
}

void Child::Continue() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

std::optional<int> Child::Exit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // The check on pid_ matters: waitpid(-1) would reap any child of the test. One that SIGTERM
    // (15) ended gives 143; a second call after the reaping gives nullopt.
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      endingSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

CommandResult RunShell(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> chunk;
  std::size_t got = 0;
  while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    result.out.append(chunk.data(), got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ErrorFile::ErrorFile() : fd_(memfd_create("session-errors", MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("memfd_create failed");
}

ErrorFile::~ErrorFile() {
  close(fd_);
}

std::string ErrorFile::Path() const {
  // "self" is whoever opens the path, so a forked child reaches its inherited copy of the
  // descriptor.
  return "/proc/self/fd/" + std::to_string(fd_);
}

std::string ErrorFile::Text() const {
  std::array<char, 512> text{};
  const ssize_t got = pread(fd_, text.data(), text.size(), 0);
  std::string line(text.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  return line.substr(0, line.find('\n'));
}

// Reads byte by byte, so that whatever follows the newline stays in `fd` for the next reader.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

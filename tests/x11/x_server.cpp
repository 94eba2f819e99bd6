#include "x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

#include "probe.h"

extern char** environ;

namespace x11test {
namespace {

std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Xvfb writes the number it took, once it listens, to this descriptor.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') number += c;
  return number;
}

void WaitForWindowManager(const XServer& server) {
  if (!Probe(server.Name()).Managed()) throw std::runtime_error("the window manager did not start");
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::string& display,
             const std::string& errors) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(display);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + args[0]);
  if (pid_ == 0) {
    // Even a test that crashes takes its servers with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    const int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(error, STDERR_FILENO);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
}

Child::Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    Kill(SIGTERM);
    pid_ = std::exchange(other.pid_, -1);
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
}

bool Child::Stop() {
  if (pid_ <= 0) return false;
  kill(pid_, SIGSTOP);
  int status = 0;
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
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

XServer::XServer(ServerConfig config) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> argv = {
      "Xvfb",      "-displayfd", std::to_string(ends[1]),
      "-screen",   "0",          "1280x1024x" + std::to_string(config.depth),
      "-nolisten", "tcp",        "-noreset",
      "-bs"};
  if (!config.sharedMemory) {
    argv.push_back("-extension");
    argv.push_back("MIT-SHM");
  }
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  server_ = Child(argv, "");
  close(ends[1]);
  const std::string number = ReadDisplayNumber(ends[0]);
  close(ends[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
  if (config.windowManager) {
    windowManager_ = Child({"openbox", "--sm-disable"}, name_);
    WaitForWindowManager(*this);
  }
}

XServer::~XServer() {
  windowManager_.Kill(SIGTERM);
  server_.Kill(SIGTERM);
}

CommandResult XServer::Run(const std::string& command) const {
  return RunShell("export DISPLAY=" + name_ + "; " + command);
}

std::string XServer::Tool(const std::string& command) const {
  CommandResult result = Run(command);
  if (result.status != 0) throw std::runtime_error("failed: " + command);
  return result.out;
}

void XServer::Kill(int signal) {
  windowManager_.Kill(SIGKILL);
  // A killed server leaves its socket and lock; the next to take the
  // number reclaims them.
  server_.Kill(signal);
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

}  // namespace x11test

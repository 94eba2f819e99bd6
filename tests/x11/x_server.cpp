#include "x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#ifndef VARNHOLT_X_SESSION
#error "VARNHOLT_X_SESSION must name scripts/lib/x_session.sh"
#endif

extern char** environ;

namespace x11test {
namespace {

// Without a compositor to find, so that the program takes the X display
// even when the tests run on a Wayland desktop.
bool Kept(std::string_view entry) {
  for (const std::string_view name :
       {"DISPLAY=", "WAYLAND_DISPLAY=", "WAYLAND_SOCKET=", "XDG_RUNTIME_DIR="}) {
    if (entry.starts_with(name)) return false;
  }
  return true;
}

std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (Kept(*e)) env.emplace_back(*e);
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

// The session writes one line to this descriptor once it is ready, and
// none if it fails.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Where the session's one-line error goes, for the exception to quote: a
// file in memory, which nothing has to remove however the test ends.
class ErrorFile {
 public:
  ErrorFile() : fd_(memfd_create("x-session-errors", MFD_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("memfd_create failed");
  }
  ErrorFile(const ErrorFile&) = delete;
  ErrorFile& operator=(const ErrorFile&) = delete;
  ~ErrorFile() { close(fd_); }

  // The child opens this before it execs, while it still has the file.
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
  std::string Text() const {
    std::array<char, 512> text{};
    const ssize_t got = pread(fd_, text.data(), text.size(), 0);
    std::string line(text.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    return line.substr(0, line.find('\n'));
  }

 private:
  int fd_;
};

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
  const std::string screen = "1280x1024x" + std::to_string(config.depth);
  std::vector<std::string> argv = {"bash", VARNHOLT_X_SESSION,      "serve",
                                   "--fd", std::to_string(ends[1]), "--screen",
                                   screen, "--no-backing-store"};
  if (!config.sharedMemory) argv.push_back("--no-shm");
  if (!config.composite) argv.push_back("--no-composite");
  if (config.windowManager) argv.push_back("--openbox");
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const ErrorFile errors;
  session_ = Child(argv, "", errors.Path());
  close(ends[1]);
  std::istringstream report(ReadLine(ends[0]));
  close(ends[0]);
  report >> name_ >> serverPid_ >> managerPid_;
  if (!report || name_.rfind(':', 0) != 0 || serverPid_ <= 0) {
    session_.Exit(std::chrono::seconds(5));
    const std::string why = errors.Text();
    throw std::runtime_error(why.empty() ? "the X session did not start" : why);
  }
}

XServer::~XServer() {
  session_.Kill(SIGTERM);
}

CommandResult XServer::Run(const std::string& command) const {
  return RunShell("export DISPLAY=" + name_ + "; " + command);
}

std::string XServer::Tool(const std::string& command) const {
  CommandResult result = Run(command);
  if (result.status != 0) throw std::runtime_error("failed: " + command);
  return result.out;
}

// The session reaps both and ends with its server. A killed server leaves
// its socket and lock; the next to take the number reclaims them.
void XServer::Kill(int signal) {
  if (managerPid_ > 0) kill(managerPid_, SIGKILL);
  if (serverPid_ > 0) {
    kill(serverPid_, signal);
    kill(serverPid_, SIGCONT);  // a stopped process acts on nothing else
  }
  managerPid_ = -1;
  serverPid_ = -1;
  if (!session_.Exit(std::chrono::seconds(5))) session_.Kill(SIGTERM);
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

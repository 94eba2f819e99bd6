/*
 * Runs one program as a child process and keeps what a timer needs of it: the time of its exec,
 * its error output and its peak memory. The constructor forks and learns over a pipe whether the
 * exec worked. The error output goes to an in-memory file, which can still be read after the child
 * has ended. Terminate both stops and reaps the child, and does nothing once that is done.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace startup {
namespace {

// Reads exactly `size` bytes; false at the end of the file before that.
bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

Child::Child(const std::vector<std::string>& argv) {
  if (argv.empty()) throw std::runtime_error("no program to run");
  // execvp wants writable pointers, hence the copy; it is built before the fork, so that the child
  // need not allocate.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  // The child writes the time of its execve here, then errno if that fails;
  // close-on-exec, so a successful exec is the end of the file.
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  said_ = memfd_create("varnholt-bench-stderr", MFD_CLOEXEC);
  if (said_ < 0) {
    close(channel[0]);
    close(channel[1]);
    throw std::runtime_error("memfd_create failed");
  }
  pid_ = fork();
  if (pid_ < 0) {
    close(said_);
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    close(channel[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    // The descriptor made by dup2 is not close-on-exec, unlike said_ itself, so it survives into
    // the program.
    dup2(said_, STDERR_FILENO);
    const std::int64_t at = Now();
    (void)!write(channel[1], &at, sizeof at);
    execvp(pointers[0], pointers.data());
    const int error = errno;
    (void)!write(channel[1], &error, sizeof error);
    // _exit skips the exit handlers and the stdio flush, which belong to the parent.
    _exit(127);
  }
  // While the parent held this end open, its read would never see the end of the file.
  close(channel[1]);
  int error = 0;
  const bool stamped = ReadAll(channel[0], &exec_, sizeof exec_);
  const bool failed = stamped && ReadAll(channel[0], &error, sizeof error);
  close(channel[0]);
  if (!stamped || failed) {
    // The destructor does not run when the constructor throws, so the child is reaped and the file
    // closed here.
    Terminate();
    close(said_);
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(error));
  }
}

Child::~Child() {
  if (!reaped_) Terminate();
  close(said_);
}

std::string Child::Said() const {
  std::string said;
  char bytes[4096];
  for (off_t at = 0;;) {
    // pread leaves the file offset alone; the child's writes share it and would land elsewhere if
    // it moved.
    const ssize_t got = pread(said_, bytes, sizeof bytes, at);
    if (got <= 0) break;
    said.append(bytes, static_cast<std::size_t>(got));
    at += got;
  }
  return said;
}

bool Child::Running() {
  if (reaped_) return false;
  siginfo_t info{};
  // Looked at, not reaped: Terminate still has the child to wait for.
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  // With WNOHANG and nothing to report, si_pid stays 0.
  return info.si_pid == 0;
}

long Child::PeakRssKib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void Child::Terminate() {
  if (reaped_) return;
  kill(pid_, SIGTERM);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    const pid_t got = waitpid(pid_, nullptr, WNOHANG);
    // An error other than EINTR means there is no child left to wait for.
    if (got == pid_ || (got < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  reaped_ = true;
}

}  // namespace startup

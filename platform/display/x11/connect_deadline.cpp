/*
 * Puts a time limit on a blocking connection set-up by means of SIGALRM. The constructor records
 * the sockets already open, then installs the handler and starts the timer; if it fires, the
 * handler shuts down sockets missing from that record. Met restores the previous timer and signal
 * action. The state is one static object, since a signal handler is passed no pointer of ours.
 */
#include "connect_deadline.h"

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>

#include "no_display.h"

namespace display::x11 {
namespace {

// A descriptor number can be closed and reused, so device and inode are kept to tell a new socket
// from an old one.
struct Socket {
  int fd;
  dev_t device;
  ino_t inode;
};

// What the signal handler reads: fixed in size, filled before it is armed.
struct Watch {
  static constexpr int kMost = 256;
  Socket before[kMost];
  int count = 0;
  int highest = -1;  // the highest descriptor open when the watch began
  volatile sig_atomic_t cut = 0;
  struct sigaction previous {};
  itimerval previousTimer{};
};
Watch watch;

bool SocketAt(int fd, Socket& socket) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
  socket = {fd, status.st_dev, status.st_ino};
  return true;
}

void NoteOpenSockets() {
  watch.count = 0;
  watch.highest = -1;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  while (const dirent* entry = readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    // Skips "." and "..", and the descriptor that this listing itself holds open.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || fd == dirfd(fds)) continue;
    watch.highest = std::max(watch.highest, fd);
    Socket socket{};
    if (watch.count < Watch::kMost && SocketAt(fd, socket)) watch.before[watch.count++] = socket;
  }
  closedir(fds);
}

bool WasOpen(const Socket& socket) {
  return std::any_of(watch.before, watch.before + watch.count, [&](const Socket& old) {
    return old.fd == socket.fd && old.device == socket.device && old.inode == socket.inode;
  });
}

// Descriptors are handed out lowest first, so the set-up's are below the
// highest open before it plus the few it opens; only calls safe in a
// signal handler.
void OnDeadline(int) {
  // Set before the first shutdown, so that code woken by it already finds Cut true.
  watch.cut = 1;
  for (int fd = 0; fd <= watch.highest + 16; ++fd) {
    Socket socket{};
    // Shut down, not closed: the descriptor still belongs to the library.
    if (SocketAt(fd, socket) && !WasOpen(socket)) shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

ConnectDeadline::ConnectDeadline(std::chrono::milliseconds limit) {
  NoteOpenSockets();
  watch.cut = 0;
  struct sigaction action {};
  action.sa_handler = &OnDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &watch.previous);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
  // Microseconds must stay below a million: 2500 ms becomes 2 s and 500000 µs. The interval stays
  // zero, so the timer fires once.
  timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
  setitimer(ITIMER_REAL, &timer, &watch.previousTimer);
  armed_ = true;
}

ConnectDeadline::~ConnectDeadline() {
  Met();
}

bool ConnectDeadline::Met() {
  if (armed_) {
    // The timer goes first: an alarm arriving after the old action is back could end the process,
    // as SIGALRM does by default.
    setitimer(ITIMER_REAL, &watch.previousTimer, nullptr);
    sigaction(SIGALRM, &watch.previous, nullptr);
    armed_ = false;
  }
  // The flag outlives the watch, so repeated calls give the same answer.
  return watch.cut == 0;
}

bool ConnectDeadline::Cut() const {
  return watch.cut != 0;
}

std::string DidNotAnswer(const std::string& display, std::chrono::seconds limit) {
  return "display '" + display + "' did not answer within " + std::to_string(limit.count()) +
         " seconds" + std::string(kNoDisplayHint);
}

}  // namespace display::x11

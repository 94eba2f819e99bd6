/*
 * Makes the unusual files that tests need, sockets and character devices, and drains a FIFO on a
 * thread until Finish closes the write end held here.
 */
#include "special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too, as the terminating null needs a byte.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
  if (bound != 0) throw std::runtime_error("cannot bind " + path);
}

bool MakeCharDevice(const std::string& path, unsigned major, unsigned minor) {
  // The umask cuts the mode given to mknod, so chmod sets it again in full.
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(major, minor)) == 0 &&
         ::chmod(path.c_str(), 0666) == 0;
}

// The read end must open first: a non-blocking open for writing fails on a FIFO without a reader.
FifoReader::FifoReader(const std::string& path)
    : read_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
      write_(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) {
  if (read_ < 0 || write_ < 0) {
    if (read_ >= 0) ::close(read_);
    if (write_ >= 0) ::close(write_);
    throw std::runtime_error("cannot open the FIFO " + path);
  }
  ::fcntl(read_, F_SETFL, 0);  // blocking reads from now on
  thread_ = std::thread([this] {
    char chunk[65536];
    for (;;) {
      const ssize_t got = ::read(read_, chunk, sizeof chunk);
      if (got == 0 || (got < 0 && errno != EINTR)) break;
      if (got > 0) bytes_.append(chunk, static_cast<std::size_t>(got));
    }
  });
}

FifoReader::~FifoReader() {
  Finish();
}

std::string FifoReader::Finish() {
  // While this end is open, read never reports the end of the file and join would wait forever.
  // Only after the join is bytes_ free of the other thread. A second call skips each step and
  // returns the same bytes.
  if (write_ >= 0) ::close(write_);
  write_ = -1;
  if (thread_.joinable()) thread_.join();
  if (read_ >= 0) ::close(read_);
  read_ = -1;
  return bytes_;
}

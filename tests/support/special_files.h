#pragma once

#include <sys/types.h>

#include <string>
#include <thread>

// A Unix socket bound at `path`, which stays as a socket file once closed.
void MakeSocket(const std::string& path);

// A character device node at `path`, readable and writable by all; false
// where this process may not make one (it is not root, or runs where
// mknod is refused).
bool MakeCharDevice(const std::string& path, unsigned major, unsigned minor);

// Reads a FIFO on a thread of its own, as the program at the other end of a
// pipe would, from its construction until Finish. It holds a write end of
// its own till then, so that a writer finds a reader waiting, and the
// reading ends whatever the writer did (or if none came, or the FIFO was
// replaced).
class FifoReader {
 public:
  explicit FifoReader(const std::string& path);
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader();

  // Everything written to the FIFO; call once its writers are done.
  std::string Finish();

 private:
  int read_ = -1;
  int write_ = -1;
  std::string bytes_;
  std::thread thread_;
};

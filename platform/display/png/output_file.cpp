#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "last_error.h"
#include "output_target.h"

namespace display {

namespace {

// A stream of its own on `fd`, which it closes.
std::FILE* StreamOn(int fd) {
  if (fd < 0) throw LastError();
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const auto error = LastError();
    ::close(fd);
    throw error;
  }
  return file;
}

// Opens as a write would find it, with nothing made, truncated or renamed; a
// FIFO waits here for its reader. What was found may have been swapped for
// something else since: only a FIFO or a character device is written.
int OpenStraight(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw LastError();
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
    ::close(fd);
    throw std::runtime_error("it changed while it was opened");
  }
  return fd;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
  const OutputTarget target = FindOutputTarget(path);
  switch (target.kind) {
    case OutputTarget::Kind::kStandardOutput:
      straight_.reset(StreamOn(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)));
      break;
    case OutputTarget::Kind::kStraight:
      straight_.reset(StreamOn(OpenStraight(target.path)));
      break;
    case OutputTarget::Kind::kReplaced:
      replaced_.emplace(target.path);
      break;
  }
}

void OutputFile::Commit() {
  if (replaced_) {
    replaced_->Commit();
    return;
  }
  if (std::fflush(straight_.get()) != 0) throw LastError();
  if (std::fclose(straight_.release()) != 0) throw LastError();
}

}  // namespace display

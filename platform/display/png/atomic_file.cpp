#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "last_error.h"

namespace display {

namespace {

// `path` with a unique suffix; its last component is cut short if need be, so
// that a name the file system accepts still gets a temporary name it accepts.
std::string TemplateBeside(const std::string& path) {
  constexpr std::string_view kSuffix = ".tmpXXXXXX";
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t kept = std::min(path.size() - base, NAME_MAX - kSuffix.size());
  return path.substr(0, base + kept).append(kSuffix);
}

// The mode open() would give a new file. umask can only be read by setting
// it; the platform runs on one thread, so putting it back at once is safe.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the file at `fd` what the regular file at `path` has: its owner and
// group where this process may set them (else the group alone where it may),
// and its permission bits. chown clears the set-user-ID and set-group-ID
// bits, so the mode comes after it; a set-ID bit whose ID could not be kept
// is dropped, never handed to this process's own ID. Where nothing is to be
// replaced, the file gets the mode open() would give it.
void KeepOwnerAndMode(int fd, const std::string& path) {
  struct stat replaced {};
  if (::lstat(path.c_str(), &replaced) != 0 || !S_ISREG(replaced.st_mode)) {
    if (::fchmod(fd, NewFileMode()) != 0) throw LastError();
    return;
  }
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    std::ignore = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  }
  struct stat made {};
  if (::fstat(fd, &made) != 0) throw LastError();
  mode_t mode = replaced.st_mode & 07777;
  if (made.st_uid != replaced.st_uid) mode &= ~S_ISUID;
  if (made.st_gid != replaced.st_gid) mode &= ~S_ISGID;
  if (::fchmod(fd, mode) != 0) throw LastError();
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), temp_(TemplateBeside(path)) {
  // As open() would say; the rename would fail later and less clearly.
  if (path.empty()) throw std::system_error(ENOENT, std::generic_category());
  if (path.back() == '/') throw std::system_error(EISDIR, std::generic_category());
  int fd = -1;
  {
    const TerminationHeld held;
    fd = ::mkstemp(temp_.data());
    if (fd < 0) throw LastError();
    removed_on_termination_.Remove(temp_.c_str());
  }
  // mkstemp makes the file private to its owner; so it stays until Commit.
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const auto error = LastError();
    ::close(fd);
    Discard();
    throw error;
  }
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::Commit() {
  // Synced before the rename, so that after a crash `path` holds the old
  // image or the whole new one.
  if (std::fflush(file_) != 0) throw LastError();
  KeepOwnerAndMode(::fileno(file_), path_);
  if (::fsync(::fileno(file_)) != 0) throw LastError();
  if (std::fclose(std::exchange(file_, nullptr)) != 0) throw LastError();
  const TerminationHeld held;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) throw LastError();
  removed_on_termination_.Remove(nullptr);
  committed_ = true;
}

void AtomicFile::Discard() {
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
  const TerminationHeld held;
  ::unlink(temp_.c_str());
  removed_on_termination_.Remove(nullptr);
}

}  // namespace display

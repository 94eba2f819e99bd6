#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

namespace display {

namespace {

std::system_error LastError() {
  return std::system_error(errno, std::generic_category());
}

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

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), temp_(TemplateBeside(path)) {
  // As open() would say; the rename would fail later and less clearly.
  if (path.empty()) throw std::system_error(ENOENT, std::generic_category());
  if (path.back() == '/') throw std::system_error(EISDIR, std::generic_category());
  const int fd = ::mkstemp(temp_.data());
  if (fd < 0) throw LastError();
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const auto error = LastError();
    ::close(fd);
    ::unlink(temp_.c_str());
    throw error;
  }
  // mkstemp makes the file private to its owner; a screenshot is not.
  if (::fchmod(fd, NewFileMode()) != 0) {
    const auto error = LastError();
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
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) throw LastError();
  if (std::fclose(std::exchange(file_, nullptr)) != 0) throw LastError();
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) throw LastError();
  committed_ = true;
}

void AtomicFile::Discard() {
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
  ::unlink(temp_.c_str());
}

}  // namespace display

#include "base/library_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "base/printable.h"

namespace base {
// Without a file to catch it in, the library is left to speak: the run
// still goes on.
LibraryOutput::LibraryOutput() {
  std::fflush(stderr);
  file_ = memfd_create("varnholt-library-output", MFD_CLOEXEC);
  if (file_ < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
}

LibraryOutput::~LibraryOutput() {
  Restore();
  if (saved_ >= 0) close(saved_);
  if (file_ >= 0) close(file_);
}

void LibraryOutput::Restore() {
  if (restored_ || saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  restored_ = true;
}

// fd 2 shares the file's offset while it is caught: past 0, something was
// said.
void LibraryOutput::Catch() {
  if (!restored_ || saved_ < 0) return;
  if (lseek(file_, 0, SEEK_CUR) > 0) {
    if (ftruncate(file_, 0) != 0 || lseek(file_, 0, SEEK_SET) != 0) return;
  }
  std::fflush(stderr);
  if (dup2(file_, STDERR_FILENO) >= 0) restored_ = false;
}

std::string LibraryOutput::Said() const {
  if (saved_ < 0 || lseek(file_, 0, SEEK_CUR) <= 0) return {};
  std::array<char, kLongestQuote + 1> text{};
  const ssize_t got = pread(file_, text.data(), text.size(), 0);
  if (got <= 0) return {};
  const auto length = static_cast<std::size_t>(got);
  std::string said = base::Printable(base::Trimmed({text.data(), std::min(length, kLongestQuote)}));
  return length > kLongestQuote ? said + "..." : said;
}

}  // namespace base

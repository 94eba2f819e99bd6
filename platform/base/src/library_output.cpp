/*
 * Diverts fd 2 into a memory file with dup2 and later hands the real one back. The constructor
 * starts the first catch; after that Restore and Catch alternate, with restored_ telling which of
 * them has work to do, and a saved_ of -1 turns both into no-ops. While caught, fd 2 and file_
 * share one offset, so lseek on file_ tells whether anything was written, and reads use pread,
 * which leaves that offset alone.
 */
#include "base/library_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/printable.h"

namespace base {
// Without a file to catch it in, the library is left to speak: the run
// still goes on.
LibraryOutput::LibraryOutput(AskedFor askedFor) : askedFor_(askedFor) {
  // Text still buffered in stderr belongs to the real fd 2 and must leave before the switch.
  std::fflush(stderr);
  file_ = memfd_create("varnholt-library-output", MFD_CLOEXEC);
  if (file_ < 0) {
    failure_ = errno;
    return;
  }
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    // Kept before close, which may change errno.
    failure_ = errno;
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
  // Only after the dup2 above: the lines go to fd 2, and would otherwise land in the file again.
  GiveBackAskedFor();
}

// fd 2 shares the file's offset while it is caught: past 0, something was
// said.
void LibraryOutput::Catch() {
  if (!restored_ || saved_ < 0) return;
  if (lseek(file_, 0, SEEK_CUR) > 0) {
    // Both are needed: truncating alone leaves the offset, so after 40 bytes the next write would
    // follow 40 zero bytes. If either fails, fd 2 stays the real one.
    if (ftruncate(file_, 0) != 0 || lseek(file_, 0, SEEK_SET) != 0) return;
  }
  std::fflush(stderr);
  if (dup2(file_, STDERR_FILENO) >= 0) restored_ = false;
}

std::string LibraryOutput::Caught() const {
  std::string caught;
  if (saved_ < 0) return caught;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t got = pread(file_, chunk.data(), chunk.size(), static_cast<off_t>(caught.size()));
    if (got <= 0) return caught;
    caught.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

namespace {

// Each line of `text` with its newline (the last may have none), in order.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // With no newline left, npos is cut to the last index: "ab\ncd" gives "ab\n", then "cd".
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = write(fd, text.data(), text.size());
    if (wrote <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

}  // namespace

void LibraryOutput::GiveBackAskedFor() const {
  if (askedFor_ == nullptr || lseek(file_, 0, SEEK_CUR) <= 0) return;
  std::string asked;
  const std::string caught = Caught();
  for (const std::string_view line : LinesOf(caught)) {
    if (askedFor_(line)) asked += line;
  }
  WriteAll(STDERR_FILENO, asked);
}

std::string LibraryOutput::Said() const {
  if (saved_ < 0 || lseek(file_, 0, SEEK_CUR) <= 0) return {};
  std::string said;
  if (askedFor_ == nullptr) {
    // One byte beyond the limit, enough to tell that more was said.
    std::array<char, kLongestQuote + 1> text{};
    const ssize_t got = pread(file_, text.data(), text.size(), 0);
    if (got > 0) said.assign(text.data(), static_cast<std::size_t>(got));
  } else {
    const std::string caught = Caught();
    for (const std::string_view line : LinesOf(caught)) {
      if (!askedFor_(line) && said.size() <= kLongestQuote) said += line;
    }
  }
  // Measured before Printable, which turns one control byte into four characters.
  const std::size_t length = said.size();
  said = base::Printable(base::Trimmed({said.data(), std::min(length, kLongestQuote)}));
  return length > kLongestQuote ? said + "..." : said;
}

}  // namespace base

#include "output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace display {

namespace {

// As many as the kernel follows before it gives up.
constexpr int kMostLinks = 40;

std::system_error Failure(int error) {
  return std::system_error(error, std::generic_category());
}

// Where the link `name` points, as a path from where `name` is looked up:
// a relative target is relative to the link's directory.
std::string Followed(const std::string& name) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(name.c_str(), target, sizeof target);
  if (length < 0) throw Failure(errno);
  if (static_cast<std::size_t>(length) == sizeof target) throw Failure(ENAMETOOLONG);
  const std::string to(target, static_cast<std::size_t>(length));
  const std::size_t slash = name.rfind('/');
  if (to.starts_with('/') || slash == std::string::npos) return to;
  return name.substr(0, slash + 1) + to;
}

// `path` with the symbolic links in its last component followed, as far as
// the chain goes: the name at which a file is, or would be made. The code
// is plain POSIX: the file-system library would bring a mebibyte of locale
// code into every start-up.
std::string LastName(const std::string& path) {
  std::string name = path;
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    if (links == kMostLinks) throw Failure(ELOOP);
    name = Followed(name);
  }
}

// The name to replace the regular file `file`, reached by `path`, under. A
// link of /proc to a file that was deleted, or never had a name, leads
// nowhere that a rename could reach.
std::string ReplaceableName(const std::string& path, const struct stat& file) {
  const std::string name = LastName(path);
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0 || named.st_dev != file.st_dev ||
      named.st_ino != file.st_ino) {
    throw std::runtime_error("the file it leads to has no name to be replaced under");
  }
  return name;
}

const char* KindOf(mode_t mode) {
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  return "a file of an unknown kind";
}

}  // namespace

OutputTarget FindOutputTarget(const std::string& path) {
  if (path == "-") return {OutputTarget::Kind::kStandardOutput, path};
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) throw Failure(errno);
    // Nothing there, or a chain of links that ends at nothing: the file is
    // made where the chain ends.
    return {OutputTarget::Kind::kReplaced, LastName(path)};
  }
  if (S_ISREG(status.st_mode)) {
    return {OutputTarget::Kind::kReplaced, ReplaceableName(path, status)};
  }
  if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
    return {OutputTarget::Kind::kStraight, path};
  }
  if (S_ISDIR(status.st_mode)) throw Failure(EISDIR);
  throw std::runtime_error(std::string(KindOf(status.st_mode)) +
                           ", not a regular file, a FIFO or a character device");
}

}  // namespace display

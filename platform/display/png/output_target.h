#pragma once

#include <string>

namespace display {

// Where a screenshot goes, by what its path names when it is written.
struct OutputTarget {
  enum class Kind {
    kStandardOutput,  // "-"
    kStraight,        // a FIFO or a character device: opened and written as it is
    kReplaced,        // nothing yet, or a regular file: an AtomicFile
  };
  Kind kind;
  // kStraight: as given, for the system to follow; kReplaced: the name that
  // ends the chain of symbolic links, if any, where the file is renamed to.
  std::string path;
};

// Throws std::system_error when the path cannot be looked up or names a
// directory (EISDIR), and std::runtime_error, saying what it is, for anything
// else that is not written to (a socket, a block device).
OutputTarget FindOutputTarget(const std::string& path);

}  // namespace display

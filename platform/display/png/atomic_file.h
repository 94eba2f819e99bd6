#pragma once

#include <cstdio>
#include <string>

#include "termination_signals.h"

namespace display {

// A file that takes the place of `path` only once it is complete: it is
// written beside `path` under a unique name and renamed over it by Commit,
// with the permission bits of the file it replaces, and its owner and group
// where this process may give them. Until then, and after any failure or a
// termination signal, `path` is untouched and the temporary file is gone.
// Failures throw std::system_error.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  std::FILE* Stream() const { return file_; }
  void Commit();

 private:
  void Discard();

  std::string path_;
  std::string temp_;
  RemovedOnTermination removed_on_termination_;  // outlives the temporary file
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace display

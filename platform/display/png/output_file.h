#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "atomic_file.h"
#include "termination_signals.h"

namespace display {

// The file a screenshot is written to, as FindOutputTarget finds its path:
// standard output, a FIFO or a character device written straight; a new or
// regular file through an AtomicFile. While one exists a reader that goes
// away is a failed write (EPIPE), not SIGPIPE. Failures throw
// std::system_error, or std::runtime_error for a path that is not written to.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);

  std::FILE* Stream() const { return replaced_ ? replaced_->Stream() : straight_.get(); }
  // Everything written is in place; throws when it is not.
  void Commit();

 private:
  BrokenPipeReported broken_pipe_reported_;
  std::optional<AtomicFile> replaced_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> straight_{nullptr, std::fclose};
};

}  // namespace display

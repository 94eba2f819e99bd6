#pragma once

#include <string>

// Some libraries write straight to fd 2 (the X library a server's refusal,
// libdecor its missing plugins); nothing a library says may reach the
// terminal on its own.
namespace base {

// While it lives, fd 2 is a file in memory; the old one is back after.
// It may catch again, into the same file: for a library called often, as
// an event loop calls its dispatch, each catch costs two dup2s, not a file.
class LibraryOutput {
 public:
  LibraryOutput();
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;
  ~LibraryOutput();

  // Gives fd 2 back now rather than at the end.
  void Restore();
  // Takes fd 2 again, into the file emptied of what was said before.
  void Catch();
  // What was written since the last catch, trimmed and fit for a one-line
  // message.
  std::string Said() const;

 private:
  int saved_ = -1;  // the real fd 2; -1: nothing is caught
  int file_ = -1;
  bool restored_ = false;
};

// A library's output caught for a scope, and fd 2 given back however the
// scope is left, an exception's way too.
class CaughtOutput {
 public:
  explicit CaughtOutput(LibraryOutput& output) : output_(output) { output_.Catch(); }
  CaughtOutput(const CaughtOutput&) = delete;
  CaughtOutput& operator=(const CaughtOutput&) = delete;
  ~CaughtOutput() { output_.Restore(); }

 private:
  LibraryOutput& output_;
};

}  // namespace base

#pragma once

#include <string>

// Some libraries write straight to fd 2 (the X library a server's refusal,
// libdecor its missing plugins); nothing a library says may reach the
// terminal on its own.
namespace base {

// While it lives, fd 2 is a file in memory; the old one is back after.
class LibraryOutput {
 public:
  LibraryOutput();
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;
  ~LibraryOutput();

  // Gives fd 2 back now rather than at the end.
  void Restore();
  // What was written so far, trimmed and fit for a one-line message.
  std::string Said() const;

 private:
  int saved_ = -1;  // the real fd 2; -1: nothing is caught
  int file_ = -1;
  bool restored_ = false;
};

}  // namespace base

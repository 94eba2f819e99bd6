#pragma once

#include <string>

// The X library writes a server's refusal straight to fd 2 while it
// connects; nothing a library says may reach the terminal on its own.
namespace display::x11 {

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

}  // namespace display::x11

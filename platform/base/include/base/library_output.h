#pragma once

#include <string>
#include <string_view>

// Some libraries write straight to fd 2 (the X library a server's refusal,
// libdecor its missing plugins); nothing a library says may reach the
// terminal on its own.
namespace base {

// While it lives, fd 2 is a file in memory; the old one is back after.
// It may catch again, into the same file: for a library called often, as
// an event loop calls its dispatch, each catch costs two dup2s, not a file.
class LibraryOutput {
 public:
  // Which lines a person asked the library for (a debugging log): given
  // back to the real fd 2 as they were written, each time fd 2 is.
  using AskedFor = bool (*)(std::string_view line);

  explicit LibraryOutput(AskedFor askedFor = nullptr);
  LibraryOutput(const LibraryOutput&) = delete;
  LibraryOutput& operator=(const LibraryOutput&) = delete;
  ~LibraryOutput();

  // Gives fd 2 back now rather than at the end, and the lines asked for
  // with it.
  void Restore();
  // Takes fd 2 again, into the file emptied of what was said before.
  void Catch();
  // Why fd 2 cannot be caught (errno), or 0 when it can.
  int Failure() const { return failure_; }
  // What was written since the last catch, less the lines asked for,
  // trimmed and fit for a one-line message.
  std::string Said() const;

 private:
  // All that was written since the last catch.
  std::string Caught() const;
  void GiveBackAskedFor() const;

  AskedFor askedFor_;
  int saved_ = -1;  // the real fd 2; -1: nothing is caught
  int file_ = -1;
  int failure_ = 0;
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

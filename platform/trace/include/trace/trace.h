#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "base/current.h"

// The call trace: one line per platform call, nested calls indented two
// spaces deeper. Arguments and results are formatted only when tracing is
// on, so a traced call costs a branch when it is off.
namespace trace {

// One run's trace: whether it is on, where it goes, how deep the calls in
// progress are. While it lives, traced calls write to it.
class Log {
 public:
  explicit Log(bool on, std::FILE* out = stderr) : on_(on), out_(out) {}
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

 private:
  friend class Call;
  friend bool Enabled();

  void Write(const std::string& text) const { std::fputs(text.c_str(), out_); }

  bool on_;
  std::FILE* out_;
  int depth_ = 0;
  bool lineOpen_ = false;  // the innermost call's line awaits its result
  base::CurrentScope<Log> current_{*this};
};

// Whether the current run traces; never outside a run.
bool Enabled();

class Call {
 public:
  template <class ArgsFn>
  Call(std::string_view name, ArgsFn&& args) {
    if (Enabled()) Open(name, std::forward<ArgsFn>(args)());
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  ~Call() {
    if (log_) Close(nullptr);
  }

  // Records the call's result and returns it.
  template <class T, class TextFn>
  T Returns(T value, TextFn&& text) {
    if (log_) {
      const std::string shown = std::forward<TextFn>(text)(value);
      Close(&shown);
    }
    return value;
  }

 private:
  void Open(std::string_view name, const std::string& args);
  void Close(const std::string* result);

  Log* log_ = nullptr;  // the log the call's line went to, while it is open
  int depth_ = 0;
};

// "text" in double quotes, or NULL.
std::string Quoted(const char* text);

// Comma-separated, as a call's argument list.
template <class... Parts>
std::string List(const Parts&... parts) {
  std::string out;
  ((out += out.empty() ? "" : ", ", out += parts), ...);
  return out;
}

inline std::string Int(long long value) {
  return std::to_string(value);
}

// A box of pixels, right and bottom exclusive: (left, top)-(right, bottom).
std::string Box(long long left, long long top, long long right, long long bottom);

}  // namespace trace

#pragma once

#include <string>
#include <string_view>
#include <utility>

// The call trace: one line per platform call on standard error, nested calls
// indented two spaces deeper. Arguments and results are formatted only when
// tracing is on, so a traced call costs a branch when it is off.
namespace trace {

void Enable(bool on);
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
    if (open_) Close(nullptr);
  }

  // Records the call's result and returns it.
  template <class T, class TextFn>
  T Returns(T value, TextFn&& text) {
    if (open_) {
      const std::string shown = std::forward<TextFn>(text)(value);
      Close(&shown);
    }
    return value;
  }

 private:
  void Open(std::string_view name, const std::string& args);
  void Close(const std::string* result);

  bool open_ = false;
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

}  // namespace trace

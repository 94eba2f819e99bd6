#include "trace/trace.h"

#include <cstdio>

namespace trace {
namespace {

struct State {
  bool on = false;
  int depth = 0;
  bool line_open = false;  // the innermost call's line awaits its result
};

State& Current() {
  static State state;
  return state;
}

void Write(const std::string& text) {
  std::fputs(text.c_str(), stderr);
}

}  // namespace

void Enable(bool on) {
  Current().on = on;
}
bool Enabled() {
  return Current().on;
}

void Call::Open(std::string_view name, const std::string& args) {
  State& state = Current();
  std::string line = state.line_open ? "\n" : "";
  line.append(static_cast<std::size_t>(state.depth) * 2, ' ');
  line.append(name).append("(").append(args).append(")");
  Write(line);
  open_ = true;
  depth_ = state.depth++;
  state.line_open = true;
}

void Call::Close(const std::string* result) {
  State& state = Current();
  --state.depth;
  std::string line;
  if (result && state.line_open) {
    line = " -> " + *result;
  } else if (result) {
    line.assign(static_cast<std::size_t>(depth_) * 2, ' ');
    line += "-> " + *result;
  }
  if (state.line_open || result) line += "\n";
  Write(line);
  state.line_open = false;
  open_ = false;
}

std::string Quoted(const char* text) {
  return text ? "\"" + std::string(text) + "\"" : std::string("NULL");
}

}  // namespace trace

/*
 * Writes each traced call as text that opens with its arguments and closes with its result. Open
 * leaves the line unfinished, and the log's lineOpen_ tells Close whether a nested call has since
 * taken over the output.
 */
#include "trace/trace.h"

namespace trace {

bool Enabled() {
  const Log* log = base::CurrentScope<Log>::Get();
  return log != nullptr && log->on_;
}

void Call::Open(std::string_view name, const std::string& args) {
  // The dereference relies on the constructor having checked Enabled(), which is false when no log
  // is current.
  Log& log = *base::CurrentScope<Log>::Get();
  std::string line = log.lineOpen_ ? "\n" : "";
  line.append(static_cast<std::size_t>(log.depth_) * 2, ' ');
  line.append(name).append("(").append(args).append(")");
  log.Write(line);
  log_ = &log;
  depth_ = log.depth_++;
  log.lineOpen_ = true;
}

void Call::Close(const std::string* result) {
  Log& log = *log_;
  --log.depth_;
  std::string line;
  // With no nested call the result joins the open line, as in "A() -> 1". After one, it gets its
  // own line, indented to this call's depth.
  if (result && log.lineOpen_) {
    line = " -> " + *result;
  } else if (result) {
    line.assign(static_cast<std::size_t>(depth_) * 2, ' ');
    line += "-> " + *result;
  }
  if (log.lineOpen_ || result) line += "\n";
  log.Write(line);
  log.lineOpen_ = false;
  // Clearing log_ stops the destructor from closing the call a second time after Returns.
  log_ = nullptr;
}

std::string Quoted(const char* text) {
  return text ? "\"" + std::string(text) + "\"" : std::string("NULL");
}

std::string Box(long long left, long long top, long long right, long long bottom) {
  return "(" + std::to_string(left) + ", " + std::to_string(top) + ")-(" + std::to_string(right) +
         ", " + std::to_string(bottom) + ")";
}

}  // namespace trace

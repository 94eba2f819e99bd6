#include "libdecor_context.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/address_sanitizer.h"
#include "base/library_output.h"
#include "base/printable.h"
#include "base/warning.h"

namespace display::wayland {
namespace {

// What libdecor prints when it falls back to drawing nothing.
constexpr std::string_view kNoPlugin = "No plugins found";

// The error handler is told the context only.
std::map<const libdecor*, std::string>& Errors() {
  static std::map<const libdecor*, std::string> errors;
  return errors;
}

void OnError(libdecor* context, libdecor_error, const char* message) {
  Errors().try_emplace(context, base::Printable(message != nullptr ? message : "an error"));
}

// Its reserved members stay null.
libdecor_interface Interface() {
  libdecor_interface interface {};
  interface.error = &OnError;
  return interface;
}

libdecor_interface kInterface = Interface();

void WarnIfSaid(const std::string& said) {
  if (!said.empty()) base::Warn("libdecor: " + said);
}

}  // namespace

std::unique_ptr<Libdecor> Libdecor::Load(Connection& connection, std::string& whyNot) {
  std::optional<LibdecorLibrary> library;
  try {
    library.emplace();
  } catch (const std::runtime_error& error) {
    whyNot = "libdecor cannot be loaded (" + base::Printable(error.what()) + ")";
    return nullptr;
  }
  std::unique_ptr<Libdecor> loaded(new Libdecor(std::move(*library), connection));
  // Its plugin is chosen in libdecor_new and set up in the round trip.
  {
    const base::CaughtOutput caught(loaded->output_);
    loaded->context_ = loaded->Functions().libdecor_new(connection.Get(), &kInterface);
    if (loaded->context_ != nullptr) connection.RoundTrip(connection.SetUpDeadline());
  }
  const std::string said = loaded->output_.Said();
  if (loaded->context_ == nullptr) {
    whyNot = "libdecor did not start" + (said.empty() ? "" : " (" + said + ")");
  } else if (said.find(kNoPlugin) != std::string::npos) {
    whyNot = "libdecor has no plugin to draw them";
  } else if (const auto error = Errors().find(loaded->context_); error != Errors().end()) {
    whyNot = "libdecor cannot draw them here (" + error->second + ")";
  } else {
    WarnIfSaid(said);
    return loaded;
  }
  return nullptr;
}

Libdecor::Libdecor(LibdecorLibrary library, Connection& connection)
    : library_(std::move(library)), name_(connection.Name()) {
  output_.Restore();  // until libdecor runs
}

Libdecor::~Libdecor() {
  if (context_ == nullptr) return;
  Functions().libdecor_unref(context_);
  Errors().erase(context_);
}

// libdecor's own dispatch reads on, without waiting, for plugins that
// have more than our queue to serve; it never runs on a failed connection,
// which our dispatch has reported first.
void Libdecor::DispatchPending(Connection& connection) {
  {
    const base::CaughtOutput caught(output_);
    connection.DispatchPending();
    Functions().libdecor_dispatch(context_, 0);
  }
  connection.ThrowIfFailed();
  ThrowIfFailed();
  WarnIfSaid(output_.Said());
}

void Libdecor::ThrowIfFailed() const {
  const auto error = Errors().find(context_);
  if (error == Errors().end()) return;
  throw Error("Wayland display '" + name_ + "': libdecor: " + error->second);
}

}  // namespace display::wayland

#if defined(VARNHOLT_ADDRESS_SANITIZER)
// pango loads fontconfig's configuration for libdecor's plugin, in a
// thread of its own, and never frees it: not ours to free, nor to report.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// The run's one line stays its only one.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

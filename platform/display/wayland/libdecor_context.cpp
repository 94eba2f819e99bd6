#include "libdecor_context.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/address_sanitizer.h"
#include "base/library_output.h"
#include "base/line.h"
#include "base/printable.h"
#include "library_log.h"
#include "session_bus.h"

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

// What libdecor said before it found no plugin: why, when a plugin it
// could not open was there.
std::string WhyNoPlugin(std::string before) {
  constexpr std::string_view kNewline = "\\x0a";  // as Printable shows it
  while (before.ends_with(kNewline)) before.erase(before.size() - kNewline.size());
  return before.empty() ? "" : " (" + before + ")";
}

void WarnIfSaid(const std::string& said) {
  if (!said.empty()) base::WriteLine("libdecor: " + said);
}

}  // namespace

std::unique_ptr<Libdecor> Libdecor::Load(Connection& connection, std::string& whyNot,
                                         std::chrono::steady_clock::time_point deadline) {
  // Its plugins draw in subsurfaces, and fail without them in ways that may
  // end the process.
  if (!connection.OffersSubcompositor()) {
    whyNot = "offers no wl_subcompositor for libdecor to draw them with";
    return nullptr;
  }
  std::optional<LibdecorLibrary> library;
  try {
    library.emplace();
  } catch (const std::runtime_error& error) {
    whyNot = "libdecor cannot be loaded (" + base::Printable(error.what()) + ")";
    return nullptr;
  }
  std::unique_ptr<Libdecor> loaded(new Libdecor(std::move(*library), connection));
  if (const int failure = loaded->output_.Failure(); failure != 0) {
    whyNot = "libdecor's output cannot be caught (" + std::string(std::strerror(failure)) + ")";
    return nullptr;
  }
  // Its plugin is chosen in libdecor_new and set up in the round trip.
  {
    const base::CaughtOutput caught(loaded->output_);
    {
      const NoBusLaunched noBus;
      loaded->context_ = loaded->Functions().libdecor_new(connection.Get(), &kInterface);
    }
    if (loaded->context_ != nullptr) {
      connection.RoundTrip(deadline);
      loaded->setUp_ = true;
    }
  }
  const std::string said = loaded->output_.Said();
  if (loaded->context_ == nullptr) {
    whyNot = "libdecor did not start" + (said.empty() ? "" : " (" + said + ")");
  } else if (const auto none = said.find(kNoPlugin); none != std::string::npos) {
    whyNot = "libdecor has no plugin to draw them" + WhyNoPlugin(said.substr(0, none));
  } else if (const auto error = Errors().find(loaded->context_); error != Errors().end()) {
    whyNot = "libdecor cannot draw them here (" + error->second + ")";
  } else {
    WarnIfSaid(said);
    return loaded;
  }
  return nullptr;
}

Libdecor::Libdecor(LibdecorLibrary library, Connection& connection)
    : library_(std::move(library)),
      output_(std::getenv("WAYLAND_DEBUG") != nullptr ? &IsProtocolLogLine : nullptr),
      name_(connection.Name()) {
  output_.Restore();  // until libdecor runs
}

Libdecor::~Libdecor() {
  if (context_ == nullptr) return;
  Errors().erase(context_);
  // libdecor 0.1.1's cairo plugin, torn down before its set-up's round trip
  // came back (the compositor gone meanwhile), destroys proxies it never
  // made. Such a run is ending with the connection's line: the context is
  // left, reachable, to the process's end.
  if (!setUp_) {
    static auto* const unfinished = new std::vector<libdecor*>;  // never freed, on purpose
    unfinished->push_back(context_);
    return;
  }
  Functions().libdecor_unref(context_);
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
// thread of its own, and never frees it; libdbus keeps the bus addresses
// it has read until a dbus_shutdown that the plugin never calls: not ours
// to free, nor to report.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
// The run's one line stays its only one.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

/*
 * Connects to the compositor, binds the globals the windows need and moves messages both ways. The
 * constructor needs two round trips: the first brings the globals, the second what the outputs say
 * of themselves. After that Read fills the queue and DispatchPending runs the handlers, which get
 * the Connection as their user data where they need it. Failures while reading or flushing are not
 * thrown there; they stay with the display until ThrowIfFailed turns them into an Error.
 */
#include "connection.h"

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/printable.h"
#include "display/metrics.h"
#include "library_log.h"
#include "no_display.h"

namespace display::wayland {
namespace {

// damage_buffer is version 4's.
constexpr std::uint32_t kCompositorVersion = 4;
// configure_bounds is version 4's; later ones send events we have no
// handler for.
constexpr std::uint32_t kWmBaseVersion = 4;
constexpr std::uint32_t kOutputManagerVersion = 3;

// A descriptor the library is given, open already, in place of a socket by
// name.
constexpr char kGivenSocket[] = "WAYLAND_SOCKET";

// Binds the lower of the two versions, as asking for more than is offered is a protocol error: 6
// offered and 4 wanted gives 4, 2 offered gives 2.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// libwayland makes do with anything open as its given socket; what is no
// socket is refused first, in the system's words.
std::string NoSocketIn(const char* variable) {
  // strtol sets errno only on failure, so an old value has to be cleared first.
  errno = 0;
  char* end = nullptr;
  const long fd = std::strtol(variable, &end, 10);
  // "7" passes; "7x" leaves `end` at the x, an empty value leaves it at the start, and a number
  // too large for a long sets errno.
  if (errno != 0 || end == variable || *end != '\0' || fd < 0 || fd > INT_MAX) {
    return "not a descriptor number";
  }
  struct stat status {};
  if (fstat(static_cast<int>(fd), &status) != 0) return std::strerror(errno);
  return S_ISSOCK(status.st_mode) ? "" : std::strerror(ENOTSOCK);
}

// The library's own words come first: it knows why it tried no socket (an
// XDG_RUNTIME_DIR that is no absolute path), where errno says only ENOENT.
std::string WhyNot(int error, const std::string& socket) {
  // Only a plain name needs the runtime directory: a name with a slash is a path already, and a
  // given descriptor needs no name.
  if (socket.find('/') == std::string::npos && std::getenv(kGivenSocket) == nullptr) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return "XDG_RUNTIME_DIR is not set";
  }
  std::string said = LastLibraryWords();
  // Trims the library's prefix and full stop so that its words fit inside our own sentence:
  // "error: no such place." becomes "no such place".
  if (said.starts_with("error: ")) said.erase(0, 7);
  if (said.ends_with('.')) said.pop_back();
  if (!said.empty()) return said;
  return error != 0 ? std::strerror(error) : "the library gave no reason";
}

// libwayland logs "interface@id: error code: message"; the message is
// what is worth passing on.
std::string ProtocolMessage() {
  const std::string said = LastLibraryWords();
  const auto error = said.find(": error ");
  if (error == std::string::npos) return said;
  // Searching from error + 2 skips the colon before "error". In "wl_surface@12: error 3: bad size"
  // the first find gives 13, this one 22, and the text from 24 on is "bad size".
  const auto message = said.find(": ", error + 2);
  return message == std::string::npos ? said : said.substr(message + 2);
}

}  // namespace

// A WAYLAND_DISPLAY that is set but empty counts as unset and gives wayland-0.
std::string SocketName() {
  if (const char* fd = std::getenv(kGivenSocket)) return std::string(kGivenSocket) + "=" + fd;
  const char* env = std::getenv("WAYLAND_DISPLAY");
  return env != nullptr && *env != '\0' ? env : "wayland-0";
}

const wl_registry_listener Connection::kRegistryListener = {
    .global = &Connection::OnGlobal,
    .global_remove = &Connection::OnGlobalRemove,
};

const xdg_wm_base_listener Connection::kWmBaseListener = {
    .ping = &Connection::OnPing,
};

// The deadline covers the first round trips as well as the connect, so that
// a compositor that accepts and then falls silent cannot hold the run.
Connection::Connection()
    : name_(base::Printable(SocketName())),
      setUpDeadline_(std::chrono::steady_clock::now() + kSetUpDeadline) {
  // Has to come before the connect, as libwayland takes WAYLAND_SOCKET out of the environment when
  // it uses it.
  if (const char* fd = std::getenv(kGivenSocket)) {
    if (const std::string why = NoSocketIn(fd); !why.empty()) {
      throw Error("cannot open Wayland display '" + name_ + "': " + why +
                  std::string(kNoDisplayHint));
    }
  }
  // Capturing starts before the connect so that WhyNot can quote what the library logs when it
  // fails.
  CaptureLibraryLog();
  errno = 0;
  display_.reset(wl_display_connect(nullptr));
  if (!display_) {
    throw Error("cannot open Wayland display '" + name_ + "': " + WhyNot(errno, SocketName()) +
                std::string(kNoDisplayHint));
  }
  registry_.reset(wl_display_get_registry(Get()));
  wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
  // The globals are announced during this round trip; until it returns, the pointers checked below
  // are still null.
  RoundTrip(setUpDeadline_);
  Require(compositor_.get(), "wl_compositor", kCompositorVersion);
  Require(shm_.get(), "wl_shm", 1);
  Require(wmBase_.get(), "xdg_wm_base", 1);
  outputs_.Describe(outputManager_.get());
  RoundTrip(setUpDeadline_);  // the outputs' scales and sizes
}

Connection::~Connection() {
  if (display_) Flush();
}

// A null global was either not announced or, for wl_compositor, announced at too low a version;
// the message names the version needed for both cases.
void Connection::Require(const void* global, const char* interface, std::uint32_t version) const {
  if (global != nullptr) return;
  throw Error("Wayland display '" + name_ + "' offers no " + interface + " (version " +
              std::to_string(version) + " or later)" + std::string(kNoDisplayHint));
}

void Connection::OnGlobal(void* self, wl_registry* registry, uint32_t name, const char* interface,
                          uint32_t version) {
  auto& c = *static_cast<Connection*>(self);
  const std::string_view is = interface;
  // A compositor global older than version 4 is passed over here and reported by Require. Of
  // several globals with the same interface, the first usable one is kept.
  if (is == wl_compositor_interface.name && version >= kCompositorVersion && !c.compositor_) {
    c.compositor_.reset(
        Bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion));
  } else if (is == wl_shm_interface.name && !c.shm_) {
    c.shm_.reset(Bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
  } else if (is == xdg_wm_base_interface.name && !c.wmBase_) {
    c.wmBase_.reset(
        Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, kWmBaseVersion));
    // Added at once, so that no ping is dispatched before there is a handler to answer it.
    xdg_wm_base_add_listener(c.wmBase_.get(), &kWmBaseListener, &c);
  } else if (is == zxdg_decoration_manager_v1_interface.name && !c.decorations_) {
    c.decorations_.reset(Bind<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1));
  } else if (is == zxdg_output_manager_v1_interface.name && !c.outputManager_) {
    c.outputManager_.reset(Bind<zxdg_output_manager_v1>(
        registry, name, zxdg_output_manager_v1_interface, version, kOutputManagerVersion));
  } else if (is == wp_viewporter_interface.name && !c.viewporter_) {
    c.viewporter_.reset(Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
  } else if (is == wp_fractional_scale_manager_v1_interface.name && !c.fractionalScales_) {
    c.fractionalScales_.reset(Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
  } else if (is == wl_subcompositor_interface.name) {
    c.subcompositor_ = true;
  } else if (is == wl_output_interface.name) {
    // Globals come in any order, so the manager may still be null here; the constructor passes it
    // to Describe once all have been announced.
    c.outputs_.Add(registry, name, version, c.outputManager_.get());
  }
}

// Only outputs are followed after they go. Their release waits for the end of DispatchPending, as
// queued events may still name them.
void Connection::OnGlobalRemove(void* self, wl_registry*, uint32_t name) {
  static_cast<Connection*>(self)->outputs_.Remove(name);
}

// The pong is only queued here and leaves with the next flush. A compositor may treat a client
// that does not answer as hung.
void Connection::OnPing(void*, xdg_wm_base* base, uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

namespace {

void OnSynced(void* done, wl_callback*, uint32_t) {
  *static_cast<bool*>(done) = true;
}

const wl_callback_listener kSyncListener = {.done = &OnSynced};

}  // namespace

void Connection::RoundTrip(std::chrono::steady_clock::time_point deadline) {
  bool done = false;
  // Declared after `done`, so it is destroyed first, also when the deadline throws: the callback
  // never outlives the flag it points to.
  const Proxy<wl_callback> sync(wl_display_sync(Get()));
  wl_callback_add_listener(sync.get(), &kSyncListener, &done);
  while (!done) {
    // Rounded up, so that 0.4 ms left waits 1 ms; rounded down it would be 0 and end the wait
    // before the deadline.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      throw Error("Wayland display '" + name_ + "' did not answer within " +
                  std::to_string(kSetUpDeadline.count()) + " seconds" +
                  std::string(kNoDisplayHint));
    }
    Read(left);
    DispatchPending();
  }
}

void Connection::Flush() {
  while (wl_display_flush(Get()) < 0 && errno == EAGAIN) {
    // The socket is full: wait until it takes more, or has failed.
    pollfd watch{wl_display_get_fd(Get()), POLLOUT, 0};
    // Waits without a limit; a signal only makes the loop try the flush again.
    if (poll(&watch, 1, -1) < 0 && errno != EINTR) return;
    if ((watch.revents & (POLLERR | POLLHUP)) != 0) return;
  }
}

bool Connection::Read(std::chrono::milliseconds timeout) {
  // Non-zero means that events are already queued, so waiting on the socket could block while
  // there is work to do. The caller has to dispatch before the next read.
  if (wl_display_prepare_read(Get()) != 0) return true;  // already read, not yet dispatched
  // What is queued must go out before the wait, or the compositor would have nothing to answer;
  // RoundTrip's sync request leaves this way.
  Flush();
  pollfd watch{wl_display_get_fd(Get()), POLLIN, 0};
  const int ready = poll(&watch, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) {
    // A successful prepare must end in a read or a cancel, otherwise other threads reading this
    // display would wait for us.
    wl_display_cancel_read(Get());
    return false;
  }
  // A failure is kept by the display, for DispatchPending to report.
  wl_display_read_events(Get());
  return true;
}

void Connection::DispatchPending() {
  // Checked again below even when dispatching succeeds, since a failed read may have left an error
  // behind.
  if (wl_display_dispatch_pending(Get()) < 0) ThrowIfFailed();
  ThrowIfFailed();
  outputs_.ReleaseRemoved();  // nothing queued names them now
}

void Connection::ThrowIfFailed() const {
  const int error = wl_display_get_error(Get());
  if (error == 0) return;
  // EPROTO means the compositor rejected a request, and only then are there an interface and a
  // code to ask for; other errors are the socket's.
  if (error != EPROTO) {
    throw Error("lost the connection to Wayland display '" + name_ + "': " + std::strerror(error));
  }
  const wl_interface* interface = nullptr;
  uint32_t id = 0;
  const uint32_t code = wl_display_get_protocol_error(Get(), &interface, &id);
  const std::string on = interface != nullptr ? base::Printable(interface->name) : "an object";
  throw Error("Wayland display '" + name_ + "' reported a protocol error on " + on + ", code " +
              std::to_string(code) + ": " + ProtocolMessage());
}

}  // namespace display::wayland

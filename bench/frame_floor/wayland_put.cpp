/*
 * Opens a toplevel window on the compositor and puts white shared-memory buffers on it by turns.
 * The constructor binds the globals, waits for the first configure, then makes the buffers, with a
 * put and a wait after each. Later, Whiten writes into the buffer whose turn is next, and Put
 * attaches that buffer and moves the turn on, so Whiten has to come before its Put. Put leaves a
 * frame callback pending, and AwaitFrame dispatches events until OnFrame clears it.
 */
#include "wayland_put.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "white.h"
#include "xdg-shell-client.h"

namespace bench {

// A wl_shm buffer and its pixels, mapped for as long as it lives.
struct WaylandPut::Buffer {
  wl_buffer* buffer = nullptr;
  char* pixels = nullptr;
  std::size_t bytes = 0;
  std::size_t stride = 0;
};

// The pointers start null so that the destructor also works when the constructor throws halfway.
struct WaylandPut::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  // Buffer has no destructor: copies are plain handles, and ~State releases the ones listed here.
  std::vector<Buffer> buffers;
  std::size_t next = 0;  // the buffer the next put attaches
  // Null before the first put and again once the callback has fired.
  wl_callback* frame = nullptr;
  bool configured = false;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The order matters: xdg-shell wants the toplevel gone before its xdg_surface and that before
  // the wl_surface, and the connection must outlast its proxies.
  ~State() {
    if (frame != nullptr) wl_callback_destroy(frame);
    for (const Buffer& b : buffers) {
      wl_buffer_destroy(b.buffer);
      munmap(b.pixels, b.bytes);
    }
    if (toplevel != nullptr) xdg_toplevel_destroy(toplevel);
    if (xdgSurface != nullptr) xdg_surface_destroy(xdgSurface);
    if (surface != nullptr) wl_surface_destroy(surface);
    if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
    if (shm != nullptr) wl_shm_destroy(shm);
    if (compositor != nullptr) wl_compositor_destroy(compositor);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) wl_display_disconnect(display);
  }
};

namespace {

using Buffer = WaylandPut::Buffer;
using State = WaylandPut::State;

// wl_surface 4 brings damage_buffer, as the back end uses.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto& s = *static_cast<State*>(data);
  const std::string_view is(interface);
  if (is == wl_compositor_interface.name) {
    // Binding above the advertised version is a protocol error, so a compositor at 3 is bound at 3
    // and then refused by the constructor.
    s.compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4u)));
  } else if (is == wl_shm_interface.name) {
    s.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (is == xdg_wm_base_interface.name) {
    s.wmBase =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {.global = OnGlobal, .global_remove = OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase = {.ping = OnPing};

// The constructor waits for this flag, since a buffer may not be attached before the first
// configure is acknowledged.
void OnConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<State*>(data)->configured = true;
}
const xdg_surface_listener kXdgSurface = {.configure = OnConfigure};

// Proposed sizes are ignored: the buffers keep the size given to the constructor.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnClose(void*, xdg_toplevel*) {}
void OnBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {.configure = OnToplevelConfigure,
                                         .close = OnClose,
                                         .configure_bounds = OnBounds,
                                         .wm_capabilities = OnCapabilities};

void OnFrame(void* data, wl_callback* callback, uint32_t) {
  auto& s = *static_cast<State*>(data);
  wl_callback_destroy(callback);
  // Ends AwaitFrame's wait and keeps Put and ~State from destroying the callback again.
  s.frame = nullptr;
}
const wl_callback_listener kFrame = {.done = OnFrame};

// Reads and handles what comes until `done` holds or `limit` has passed.
template <typename Done>
bool DispatchUntil(wl_display* display, Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Events already queued come first, as poll would not wake for them.
    if (wl_display_dispatch_pending(display) < 0) return false;
    if (done()) break;
    // Requests still buffered here must go out before the sleep, or the awaited answer may never
    // come.
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // Less than 1 ms left truncates to 0 and ends the wait, so poll never gets a negative timeout,
    // which would block without limit.
    if (left.count() <= 0) return false;
    pollfd watch{wl_display_get_fd(display), POLLIN, 0};
    // Fails while events are queued, so the loop goes back to dispatch them. Once it succeeds, it
    // must be paired with a read or a cancel.
    if (wl_display_prepare_read(display) != 0) continue;
    if (poll(&watch, 1, static_cast<int>(left.count())) > 0) {
      wl_display_read_events(display);
    } else {
      wl_display_cancel_read(display);
    }
  }
  return true;
}

// Empty when the buffer cannot be made.
Buffer WhiteBuffer(wl_shm* shm, display::Size size) {
  Buffer made;
  // Rows have no padding: 1920x1080 gives a stride of 7680 and 8294400 bytes.
  made.stride = static_cast<std::size_t>(size.width) * 4;
  made.bytes = made.stride * static_cast<std::size_t>(size.height);
  const int fd = memfd_create("varnholt-bench-floor", MFD_CLOEXEC);
  if (fd < 0) return {};
  if (ftruncate(fd, static_cast<off_t>(made.bytes)) == 0) {
    void* pixels = mmap(nullptr, made.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
      made.pixels = static_cast<char*>(pixels);
      std::memset(pixels, 0xFF, made.bytes);
      wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(made.bytes));
      made.buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, size.width * 4,
                                              WL_SHM_FORMAT_XRGB8888);
      // The buffer keeps the pool's memory alive, so the pool and the descriptor can go now, while
      // the mapping stays for Whiten.
      wl_shm_pool_destroy(pool);
    }
  }
  close(fd);
  if (made.buffer == nullptr && made.pixels != nullptr) munmap(made.pixels, made.bytes);
  return made.buffer != nullptr ? made : Buffer{};
}

}  // namespace

WaylandPut::WaylandPut(display::Size size, int buffers) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.display = wl_display_connect(nullptr);
  if (s.display == nullptr) throw std::runtime_error("the floor cannot reach the compositor");
  s.registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(s.registry, &kRegistry, &s);
  // By the time this returns, OnGlobal has seen the globals announced at connection, which the
  // check below relies on.
  wl_display_roundtrip(s.display);
  if (s.compositor == nullptr || wl_compositor_get_version(s.compositor) < 4 || s.shm == nullptr ||
      s.wmBase == nullptr) {
    throw std::runtime_error("the compositor lacks wl_compositor, wl_shm or xdg_wm_base");
  }
  xdg_wm_base_add_listener(s.wmBase, &kWmBase, &s);
  s.surface = wl_compositor_create_surface(s.compositor);
  s.xdgSurface = xdg_wm_base_get_xdg_surface(s.wmBase, s.surface);
  xdg_surface_add_listener(s.xdgSurface, &kXdgSurface, &s);
  s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
  xdg_toplevel_add_listener(s.toplevel, &kToplevel, &s);
  xdg_toplevel_set_title(s.toplevel, "varnholt-bench floor");
  // A first commit without a buffer is what asks the compositor for the configure.
  wl_surface_commit(s.surface);
  if (!DispatchUntil(
          s.display, [&] { return s.configured; }, std::chrono::seconds(2))) {
    throw std::runtime_error("the floor's window was not configured within 2 s");
  }
  for (int n = 0; n < buffers; ++n) {
    const Buffer made = WhiteBuffer(s.shm, size);
    if (made.buffer == nullptr) throw std::runtime_error("the floor cannot make its buffer");
    s.buffers.push_back(made);
    // With two buffers, next is 0 after the first put (1 % 1) and 1 after the second.
    Put(display::Whole(size));
    AwaitFrame();
  }
}

WaylandPut::~WaylandPut() = default;

// Returns at once when no callback is pending. After 1 s it gives up silently, as a compositor may
// hold back callbacks for a hidden window.
void WaylandPut::AwaitFrame() {
  State& s = *state_;
  DispatchUntil(
      s.display, [&] { return s.frame == nullptr; }, std::chrono::seconds(1));
}

void WaylandPut::Whiten(const display::Rect& area) {
  const Buffer& next = state_->buffers[state_->next];
  bench::Whiten(next.pixels, next.stride, area);
}

void WaylandPut::Put(const display::Rect& area) {
  State& s = *state_;
  wl_surface_attach(s.surface, s.buffers[s.next].buffer, 0, 0);
  // Two buffers alternate 0, 1, 0; a single one stays at 0. The list must not be empty.
  s.next = (s.next + 1) % s.buffers.size();
  wl_surface_damage_buffer(s.surface, area.left, area.top, area.right - area.left,
                           area.bottom - area.top);
  // A put without an AwaitFrame since the last may find the old callback still pending; only the
  // newest is tracked.
  if (s.frame != nullptr) wl_callback_destroy(s.frame);
  // The request takes effect with the next commit, so it has to come before it.
  s.frame = wl_surface_frame(s.surface);
  wl_callback_add_listener(s.frame, &kFrame, &s);
  wl_surface_commit(s.surface);
  // Waits until the compositor has processed the commit, and may already run OnFrame.
  if (wl_display_roundtrip(s.display) < 0) throw std::runtime_error("the compositor is gone");
}

}  // namespace bench

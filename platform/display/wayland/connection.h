#pragma once

#include "protocols.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "display/error.h"
#include "outputs.h"
#include "proxy.h"

// The link to one compositor and the globals the back end binds, shared by
// a display and its windows.
namespace display::wayland {

// Where the compositor is looked for, as the library looks: the descriptor
// in $WAYLAND_SOCKET ("WAYLAND_SOCKET=N"), else $WAYLAND_DISPLAY, else
// wayland-0; a name without a slash lives in $XDG_RUNTIME_DIR.
std::string SocketName();

class Connection {
 public:
  // Throws Error naming the compositor when it cannot be reached, does not
  // answer within the set-up's deadline, or lacks what a window needs.
  Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  wl_display* Get() const { return display_.get(); }
  const std::string& Name() const { return name_; }
  wl_compositor* Compositor() const { return compositor_.get(); }
  wl_shm* Shm() const { return shm_.get(); }
  xdg_wm_base* WmBase() const { return wmBase_.get(); }
  // Null when the compositor draws no frames of its own.
  zxdg_decoration_manager_v1* DecorationManager() const { return decorations_.get(); }
  // What libdecor's plugins draw frames with; we bind none ourselves.
  bool OffersSubcompositor() const { return subcompositor_; }
  // Both, or neither: a fractional scale is shown through a viewport.
  wp_fractional_scale_manager_v1* FractionalScales() const {
    return viewporter_ ? fractionalScales_.get() : nullptr;
  }
  wp_viewporter* Viewporter() const { return fractionalScales_ ? viewporter_.get() : nullptr; }
  const Outputs& outputs() const { return outputs_; }

  // Sends what is queued, as far as the socket takes it; never throws (a
  // lost compositor is found by the next read).
  void Flush();
  // Reads what the compositor has sent, waiting up to `timeout` for it
  // (-1 ms: as long as it takes). False if nothing came in that time.
  bool Read(std::chrono::milliseconds timeout);
  // Runs the handlers of what has been read. Throws Error when the
  // connection has failed.
  void DispatchPending();
  // Throws Error, one line, when the compositor is gone or has reported a
  // protocol error.
  void ThrowIfFailed() const;
  // Waits for the compositor to have handled everything sent so far; past
  // `deadline`, throws Error.
  void RoundTrip(std::chrono::steady_clock::time_point deadline);
  // What set-up, the first round trips and whatever else starts with the
  // connection, must be done by.
  std::chrono::steady_clock::time_point SetUpDeadline() const { return setUpDeadline_; }

 private:
  static void OnGlobal(void* self, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void OnGlobalRemove(void* self, wl_registry* registry, uint32_t name);
  static void OnPing(void* self, xdg_wm_base* base, uint32_t serial);

  void Require(const void* global, const char* interface, std::uint32_t version) const;

  static const wl_registry_listener kRegistryListener;
  static const xdg_wm_base_listener kWmBaseListener;

  std::string name_;  // printable
  std::chrono::steady_clock::time_point setUpDeadline_;
  Proxy<wl_display> display_;
  Proxy<wl_registry> registry_;
  Proxy<wl_compositor> compositor_;
  Proxy<wl_shm> shm_;
  Proxy<xdg_wm_base> wmBase_;
  Proxy<zxdg_decoration_manager_v1> decorations_;
  Proxy<zxdg_output_manager_v1> outputManager_;
  Proxy<wp_viewporter> viewporter_;
  Proxy<wp_fractional_scale_manager_v1> fractionalScales_;
  bool subcompositor_ = false;
  Outputs outputs_;  // after the manager: an xdg output goes before it
};

}  // namespace display::wayland

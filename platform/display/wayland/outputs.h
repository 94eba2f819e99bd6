#pragma once

#include "protocols.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "display/rect.h"
#include "proxy.h"

// The compositor's outputs: their integer scale and their size in logical
// pixels, which is all the back end reads of them (never millimetres).
namespace display::wayland {

class Output {
 public:
  Output(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::uint32_t Name() const { return name_; }
  wl_output* Get() const { return output_.get(); }
  int Scale() const { return scale_; }
  // xdg-output's logical size where known, else the mode's size over the
  // scale; empty before the compositor has said either. A logical size
  // equal to the mode while the scale is above 1 is in device pixels (as
  // mutter 43 gives it at an integer scale), so it too is over the scale.
  Size LogicalSize() const;
  void Describe(zxdg_output_manager_v1* manager);

 private:
  static void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                         const char*, const char*, int32_t) {}
  static void OnMode(void* self, wl_output*, uint32_t flags, int32_t width, int32_t height,
                     int32_t refresh);
  static void OnDone(void* self, wl_output*);
  static void OnScale(void* self, wl_output*, int32_t factor);
  // Never sent: the version bound is older.
  static void OnName(void*, wl_output*, const char*) {}
  static void OnDescription(void*, wl_output*, const char*) {}
  static void OnLogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
  static void OnLogicalSize(void* self, zxdg_output_v1*, int32_t width, int32_t height);
  static void OnLogicalDone(void*, zxdg_output_v1*) {}
  static void OnLogicalName(void*, zxdg_output_v1*, const char*) {}
  static void OnLogicalDescription(void*, zxdg_output_v1*, const char*) {}

  static const wl_output_listener kListener;
  static const zxdg_output_v1_listener kLogicalListener;

  std::uint32_t name_;
  Proxy<wl_output> output_;
  Proxy<zxdg_output_v1> logical_;
  // As the last done event left them; the others wait for the next.
  int scale_ = 1;
  Size mode_{};
  int pendingScale_ = 1;
  Size pendingMode_{};
  Size logicalSize_{};
};

class Outputs {
 public:
  void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version,
           zxdg_output_manager_v1* manager);
  // The output is gone at once, for all that asks of outputs; its proxy
  // stays until ReleaseRemoved.
  void Remove(std::uint32_t name);
  // Lets go of the proxies of removed outputs, once nothing queued names
  // them: libwayland (1.21) never frees a proxy destroyed while an event
  // naming it waits on a queue (a surface's leave after the removal).
  void ReleaseRemoved();
  // Asks for the logical size of those that have not been asked yet.
  void Describe(zxdg_output_manager_v1* manager);

  // The global name of the output behind `output`, if it is one of ours.
  std::optional<std::uint32_t> NameOf(const wl_output* output) const;
  std::optional<int> ScaleOf(std::uint32_t name) const;
  int LargestScale() const;
  // Whether every output has that scale (true of none).
  bool AllAtScale(int scale) const;
  // The first output's; empty without one.
  Size FirstLogicalSize() const;
  // `bounds` a compositor suggests, in logical pixels: bounds wider or
  // taller than every output, while the scale is above 1, are in device
  // pixels (mutter 43 gives them so before the window is on an output).
  Size LogicalBounds(Size bounds) const;

 private:
  std::vector<std::unique_ptr<Output>> all_;
  std::vector<std::unique_ptr<Output>> removed_;
};

}  // namespace display::wayland

/*
 * Keeps the compositor's outputs and answers questions about their scale and logical size. Mode
 * and scale events fill pending fields, which the done event makes current; the logical size comes
 * by a separate xdg-output object, asked for once its manager is there. A removed output leaves
 * the searched list at once, while its proxy waits in a second list for ReleaseRemoved. The
 * queries read the first list alone.
 */
#include "outputs.h"

#include <algorithm>
#include <iterator>

#include "compositor_numbers.h"

namespace display::wayland {
namespace {

// Events of later versions would find no handler.
constexpr std::uint32_t kOutputVersion = 3;

}  // namespace

// libwayland aborts on an event whose handler is null, so the events we ignore have empty handlers
// too.
const wl_output_listener Output::kListener = {
    .geometry = &Output::OnGeometry,
    .mode = &Output::OnMode,
    .done = &Output::OnDone,
    .scale = &Output::OnScale,
    .name = &Output::OnName,
    .description = &Output::OnDescription,
};

const zxdg_output_v1_listener Output::kLogicalListener = {
    .logical_position = &Output::OnLogicalPosition,
    .logical_size = &Output::OnLogicalSize,
    .done = &Output::OnLogicalDone,
    .name = &Output::OnLogicalName,
    .description = &Output::OnLogicalDescription,
};

// The listener keeps `this`, so an Output must stay at one address; the list holds it by pointer
// for that. A compositor offering version 4 is bound at 3, one offering 1 at 1.
Output::Output(wl_registry* registry, std::uint32_t name, std::uint32_t version)
    : name_(name),
      output_(static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface,
                                                       std::min(version, kOutputVersion)))) {
  wl_output_add_listener(output_.get(), &kListener, this);
}

Size Output::LogicalSize() const {
  const bool known = logicalSize_.width > 0 && logicalSize_.height > 0;
  // With a mode of 3840x2160 at scale 2, a logical size of 1920x1080 is returned as it is, while
  // one of 3840x2160 falls through and gives 1920x1080.
  if (known && !(scale_ > 1 && logicalSize_ == mode_)) return logicalSize_;
  return {mode_.width / scale_, mode_.height / scale_};
}

// Does nothing without a manager or when already asked, so it can be called again whenever a
// manager may have turned up.
void Output::Describe(zxdg_output_manager_v1* manager) {
  if (logical_ || manager == nullptr) return;
  logical_.reset(zxdg_output_manager_v1_get_xdg_output(manager, output_.get()));
  zxdg_output_v1_add_listener(logical_.get(), &kLogicalListener, this);
}

void Output::OnMode(void* self, wl_output*, uint32_t flags, int32_t width, int32_t height,
                    int32_t) {
  // A compositor may also list modes that are not in use.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto& output = *static_cast<Output*>(self);
  output.pendingMode_ = SizeFrom(width, height);
  // Before version 2 there is no done event to wait for.
  if (wl_output_get_version(output.output_.get()) < WL_OUTPUT_DONE_SINCE_VERSION) {
    output.mode_ = output.pendingMode_;
  }
}

// Both change together, so LogicalSize does not divide a new mode by an old scale.
void Output::OnDone(void* self, wl_output*) {
  auto& output = *static_cast<Output*>(self);
  output.scale_ = output.pendingScale_;
  output.mode_ = output.pendingMode_;
}

void Output::OnScale(void* self, wl_output*, int32_t factor) {
  static_cast<Output*>(self)->pendingScale_ = ScaleFrom(factor);
}

// Counts at once, without waiting for a done event.
void Output::OnLogicalSize(void* self, zxdg_output_v1*, int32_t width, int32_t height) {
  static_cast<Output*>(self)->logicalSize_ = SizeFrom(width, height);
}

void Outputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version,
                  zxdg_output_manager_v1* manager) {
  // The manager may still be null here; the later Describe of the whole list then catches up.
  all_.push_back(std::make_unique<Output>(registry, name, version));
  all_.back()->Describe(manager);
}

// The partition is stable, so the others keep their order and FirstLogicalSize its meaning. The
// pointers are moved out before the erase, which would otherwise destroy the proxies. An unknown
// name moves nothing.
void Outputs::Remove(std::uint32_t name) {
  const auto gone =
      std::ranges::stable_partition(all_, [name](const auto& o) { return o->Name() != name; });
  removed_.insert(removed_.end(), std::make_move_iterator(gone.begin()),
                  std::make_move_iterator(gone.end()));
  all_.erase(gone.begin(), gone.end());
}

void Outputs::ReleaseRemoved() {
  removed_.clear();
}

void Outputs::Describe(zxdg_output_manager_v1* manager) {
  for (const auto& output : all_) output->Describe(manager);
}

// A removed output is no longer found, so a late event naming it gives nullopt.
std::optional<std::uint32_t> Outputs::NameOf(const wl_output* output) const {
  const auto found =
      std::ranges::find_if(all_, [output](const auto& o) { return o->Get() == output; });
  if (found == all_.end()) return std::nullopt;
  return (*found)->Name();
}

std::optional<int> Outputs::ScaleOf(std::uint32_t name) const {
  const auto found =
      std::ranges::find_if(all_, [name](const auto& o) { return o->Name() == name; });
  if (found == all_.end()) return std::nullopt;
  return (*found)->Scale();
}

int Outputs::LargestScale() const {
  int scale = 1;
  for (const auto& output : all_) scale = std::max(scale, output->Scale());
  return scale;
}

bool Outputs::AllAtScale(int scale) const {
  return std::ranges::all_of(all_, [scale](const auto& o) { return o->Scale() == scale; });
}

Size Outputs::FirstLogicalSize() const {
  return all_.empty() ? Size{} : all_.front()->LogicalSize();
}

// At scale 2 with one output of 1920x1080, bounds of 3840x2100 become 1920x1050, while 1900x1000
// fits and is returned as it is, as is 0x0. Both sides must fit the same output.
Size Outputs::LogicalBounds(Size bounds) const {
  const int scale = LargestScale();
  if (scale == 1 || all_.empty()) return bounds;
  for (const auto& output : all_) {
    const Size logical = output->LogicalSize();
    if (bounds.width <= logical.width && bounds.height <= logical.height) return bounds;
  }
  return {std::max(bounds.width / scale, 1), std::max(bounds.height / scale, 1)};
}

}  // namespace display::wayland

#include "wayland_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "compositor_numbers.h"
#include "display/default_client.h"

namespace display::wayland {
namespace {

// Rounded half away from zero, as the fractional-scale protocol rounds.
Size Times(Size logical, int scale120) {
  const auto side = [scale120](int length) {
    return static_cast<int>((static_cast<long long>(length) * scale120 + 60) / 120);
  };
  return {side(logical.width), side(logical.height)};
}

// A side of 0 is ours to choose; a compositor may choose one side only.
Size Chosen(Size asked, Size ours) {
  return {asked.width > 0 ? asked.width : ours.width,
          asked.height > 0 ? asked.height : ours.height};
}

}  // namespace

const wl_surface_listener WaylandWindow::kSurfaceListener = {
    .enter = &WaylandWindow::OnEnter,
    .leave = &WaylandWindow::OnLeave,
};

const wl_callback_listener WaylandWindow::kFrameListener = {.done = &WaylandWindow::OnFrame};

const wp_fractional_scale_v1_listener WaylandWindow::kScaleListener = {
    .preferred_scale = &WaylandWindow::OnPreferredScale,
};

WaylandWindow::WaylandWindow(std::shared_ptr<Client> client, const WindowSpec& wanted)
    : client_(std::move(client)),
      caption_(wanted.caption),
      surface_(wl_compositor_create_surface(connection().Compositor())),
      logical_{std::max(wanted.client.width, 1), std::max(wanted.client.height, 1)},
      scale120_(client_->scale120),
      chosen_(logical_) {
  buffers_ = Buffers(connection().Shm(), Times(logical_, scale120_));
  wl_surface_add_listener(surface_.get(), &kSurfaceListener, this);
  if (wp_fractional_scale_manager_v1* scales = connection().FractionalScales()) {
    viewport_.reset(wp_viewporter_get_viewport(connection().Viewporter(), surface_.get()));
    preferred_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(scales, surface_.get()));
    wp_fractional_scale_v1_add_listener(preferred_.get(), &kScaleListener, this);
  }
  client_->windows.push_back(this);
}

WaylandWindow::~WaylandWindow() {
  std::erase(client_->windows, this);
  frame_.reset();
  toplevel_.reset();
  buffers_ = Buffers();
  preferred_.reset();
  viewport_.reset();
  surface_.reset();
  connection().Flush();
}

// Drawing nowhere, a caller reads the latest pixels where they are, even
// in a buffer the compositor holds.
Surface WaylandWindow::Pixels(const Rect& drawn, bool erases) {
  if (drawn.Empty()) return buffers_.Current().Pixels();
  return buffers_.Drawable(erases ? drawn : Rect{});
}

// The first commit carries no buffer: it asks for the configure that the
// first buffer answers. A maximised start is asked for before it. Sent at
// once, so that the compositor answers while the first buffer is made
// white.
void WaylandWindow::Show(ShowState state) {
  const bool first = !toplevel_;
  state_ = state;
  if (first) {
    MakeToplevel();
  } else if (state != ShowState::kMinimized) {
    toplevel_->SetMaximized(state == ShowState::kMaximized);
  } else {
    toplevel_->SetMinimized();
  }
  connection().Flush();
  if (first) buffers_.Whiten();
}

void WaylandWindow::MakeToplevel() {
  toplevel_.emplace(*client_, surface_.get(), caption_, chosen_);
  if (state_ == ShowState::kMaximized) toplevel_->SetMaximized(true);
  toplevel_->Map();
  if (state_ == ShowState::kMinimized) toplevel_->SetMinimized();
}

// Before the first configure is answered, nothing is mapped: our
// toplevel and its decoration go, and libdecor's frame asks for a
// configure of its own. The one that came with the answer is the old
// toplevel's.
bool WaylandWindow::FrameItOurselves() {
  if (configured_ || !client_->FramesLeftToUs()) return false;
  toplevel_.reset();
  MakeToplevel();
  connection().Flush();
  return true;
}

// Unmapped, the surface may be made a toplevel again. Its role's objects
// go out with whatever follows.
void WaylandWindow::Hide() {
  if (!toplevel_) return;
  frame_.reset();
  configured_ = false;
  damage_ = {};
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  Commit();
  toplevel_.reset();
  acked_ = false;
  shown_ = false;
  answered_ = false;
  entered_.clear();
}

// Paced by the frame callback, but for the answer to a configure, which the
// compositor waits for even where it shows no frames.
void WaylandWindow::Present(const Rect& area) {
  const Rect clipped = Intersect(area, Whole(ClientSize()));
  if (clipped.Empty()) return;
  buffers_.Drawn(clipped);
  damage_ = Union(damage_, clipped);
  if (configured_ && (!frame_ || acked_)) Commit();
}

// Every commit of the shown surface but its first: the current buffer
// where something was presented since the last commit (never before the
// first configure), and whatever else the commit applies: the ack of a
// configure, libdecor's frame, the unmapping. Sent at once, so that what
// is presented is on its way; left for the next read, it saved nothing
// measurable.
void WaylandWindow::Commit() {
  wl_surface* surface = surface_.get();
  const bool attach = configured_ && !damage_.Empty();
  if (attach) {
    ShmBuffer& buffer = buffers_.Current();
    wl_surface_attach(surface, buffer.Get(), 0, 0);
    SetScale();
    wl_surface_damage_buffer(surface, damage_.left, damage_.top, damage_.right - damage_.left,
                             damage_.bottom - damage_.top);
    frame_.reset(wl_surface_frame(surface));
    wl_callback_add_listener(frame_.get(), &kFrameListener, this);
    buffer.Hold();
  }
  wl_surface_commit(surface);
  damage_ = {};
  acked_ = false;
  if (attach) toplevel_->Mapped();
  connection().Flush();
}

int WaylandWindow::Report(EventSink& sink) {
  Asked asked = toplevel_ ? toplevel_->Take() : Asked{};
  if (asked.clientFrames && FrameItOurselves()) asked = toplevel_->Take();
  int delivered = 0;
  if (asked.configure) delivered += Apply(*asked.configure, sink);
  delivered += FollowScale(sink);
  delivered += ReportShown(sink);
  // A configure's answer, still to come, commits for the frame too.
  if (asked.commit && !acked_) Commit();
  if (asked.close) {
    sink.CloseRequested(*this);
    ++delivered;
  }
  return delivered;
}

// The first configure asks for a buffer, exposed whole, as nothing is
// drawn yet; the compositor maps the window when it gets one.
int WaylandWindow::Apply(const Configure& configure, EventSink& sink) {
  const bool first = !configured_;
  if (first && configure.bounds && !client_->sizeAsked) {
    chosen_ = DefaultClient(connection().outputs().LogicalBounds(*configure.bounds));
  }
  toplevel_->Ack(configure);
  configured_ = true;
  acked_ = true;
  int delivered = 0;
  const bool resized = Resize(Chosen(configure.size, chosen_), scale120_);
  if (resized) {
    sink.Resized(*this, ClientSize());
    ++delivered;
  }
  if (first) {
    sink.Exposed(*this, Whole(ClientSize()));
    ++delivered;
  } else if (!resized) {
    // Nothing to repaint: the buffer committed last answers.
    Commit();
  }
  return delivered;
}

// On the screen once a buffer is committed and the compositor has answered
// it: the surface on an output, or its frame callback done (cage sends no
// enter), where every output has the scale it is drawn at (rounded up to a
// whole one, as an output gives a fractional scale). A tiling compositor
// chooses the size only when the first buffer maps the window, and
// configures it again before either: a configure still to be answered
// holds the report back.
int WaylandWindow::ReportShown(EventSink& sink) {
  const bool answered = answered_ && connection().outputs().AllAtScale((scale120_ + 119) / 120);
  if (shown_ || !configured_ || acked_ || (entered_.empty() && !answered)) return 0;
  shown_ = true;
  sink.Shown(*this);
  return 1;
}

int WaylandWindow::FollowScale(EventSink& sink) {
  const int scale120 = WantedScale();
  if (scale120 == 0 || scale120 == scale120_) return 0;
  client_->scale120 = scale120;
  if (!Resize(logical_, scale120)) return 0;
  sink.Resized(*this, ClientSize());
  return 1;
}

// The compositor's preferred scale where it says one; else the largest
// integer scale of the outputs it is on, so that it is sharp on each. On
// none, it keeps the one it has.
int WaylandWindow::WantedScale() {
  if (viewport_) return preferred120_;
  // An output removed before its leave came is left with its removal.
  std::erase_if(entered_,
                [&](std::uint32_t name) { return !connection().outputs().ScaleOf(name); });
  int scale = 0;
  for (const std::uint32_t name : entered_) {
    scale = std::max(scale, connection().outputs().ScaleOf(name).value_or(0));
  }
  return scale * 120;
}

// A viewport shows the buffer at the logical size, with buffer scale 1;
// without one, the buffer scale is the integer scale.
void WaylandWindow::SetScale() {
  if (viewport_) {
    if (committedLogical_ != logical_) {
      wp_viewport_set_destination(viewport_.get(), logical_.width, logical_.height);
    }
    committedLogical_ = logical_;
    return;
  }
  const int scale = scale120_ / 120;
  if (committedScale_ != scale) wl_surface_set_buffer_scale(surface_.get(), scale);
  committedScale_ = scale;
}

bool WaylandWindow::Resize(Size logical, int scale120) {
  const Size pixels = Times(logical, scale120);
  logical_ = logical;
  scale120_ = scale120;
  if (pixels == ClientSize()) return false;
  // The buffers take the new size as each is free, when first needed.
  buffers_.Resize(pixels);
  damage_ = {};
  return true;
}

void WaylandWindow::OnEnter(void* self, wl_surface*, wl_output* output) {
  auto& window = *static_cast<WaylandWindow*>(self);
  if (const auto name = window.connection().outputs().NameOf(output)) window.entered_.insert(*name);
}

void WaylandWindow::OnLeave(void* self, wl_surface*, wl_output* output) {
  auto& window = *static_cast<WaylandWindow*>(self);
  if (const auto name = window.connection().outputs().NameOf(output)) window.entered_.erase(*name);
}

void WaylandWindow::OnPreferredScale(void* self, wp_fractional_scale_v1*, uint32_t scale120) {
  static_cast<WaylandWindow*>(self)->preferred120_ = Scale120From(scale120);
}

void WaylandWindow::OnFrame(void* self, wl_callback*, uint32_t) {
  auto& window = *static_cast<WaylandWindow*>(self);
  window.frame_.reset();
  window.answered_ = true;
  if (!window.damage_.Empty()) window.Commit();
}

}  // namespace display::wayland

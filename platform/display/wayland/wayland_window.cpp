#include "wayland_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "display/default_client.h"

namespace display::wayland {
namespace {

Size Times(Size logical, int scale) {
  return {logical.width * scale, logical.height * scale};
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

WaylandWindow::WaylandWindow(std::shared_ptr<Client> client, const WindowSpec& wanted)
    : client_(std::move(client)),
      caption_(wanted.caption),
      surface_(wl_compositor_create_surface(connection().Compositor())),
      logical_{std::max(wanted.client.width, 1), std::max(wanted.client.height, 1)},
      scale_(client_->scale),
      chosen_(logical_) {
  buffers_ = Buffers(connection().Shm(), Times(logical_, scale_));
  wl_surface_add_listener(surface_.get(), &kSurfaceListener, this);
  client_->windows.push_back(this);
}

WaylandWindow::~WaylandWindow() {
  std::erase(client_->windows, this);
  frame_.reset();
  toplevel_.reset();
  buffers_ = Buffers();
  surface_.reset();
  connection().Flush();
}

// The first commit carries no buffer: it asks for the configure that the
// first buffer answers, and the buffer is made white while that is on its
// way. A maximised start is asked for before it.
void WaylandWindow::Show(ShowState state) {
  if (!toplevel_) {
    toplevel_ = NewRole(*client_, surface_.get(), caption_, chosen_);
    if (state == ShowState::kMaximized) toplevel_->SetMaximized(true);
    toplevel_->Map();
    if (state == ShowState::kMinimized) toplevel_->SetMinimized();
    connection().Flush();
    buffers_.Whiten();
    return;
  }
  if (state == ShowState::kMinimized) {
    toplevel_->SetMinimized();
  } else {
    toplevel_->SetMaximized(state == ShowState::kMaximized);
  }
  connection().Flush();
}

void WaylandWindow::Hide() {
  if (!toplevel_) return;
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  wl_surface_commit(surface_.get());
  frame_.reset();
  toplevel_.reset();
  configured_ = false;
  acked_ = false;
  shown_ = false;
  answered_ = false;
  entered_.clear();
  connection().Flush();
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

// Sent with whatever follows it, when the display is next read or synced:
// one wake-up of the compositor where a flush here would cost two.
void WaylandWindow::Commit() {
  wl_surface* surface = surface_.get();
  ShmBuffer& buffer = buffers_.Current();
  wl_surface_attach(surface, buffer.Get(), 0, 0);
  if (committedScale_ != scale_) wl_surface_set_buffer_scale(surface, scale_);
  committedScale_ = scale_;
  wl_surface_damage_buffer(surface, damage_.left, damage_.top, damage_.right - damage_.left,
                           damage_.bottom - damage_.top);
  frame_.reset(wl_surface_frame(surface));
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface);
  buffer.Hold();
  damage_ = {};
  acked_ = false;
}

int WaylandWindow::Report(EventSink& sink) {
  int delivered = 0;
  if (toplevel_) {
    if (const auto configure = toplevel_->TakeConfigure()) delivered += Apply(*configure, sink);
  }
  delivered += FollowScale(sink);
  delivered += ReportShown(sink);
  // A configure's answer, still to come, commits for the frame too.
  if (toplevel_ && toplevel_->TakeCommit() && !acked_) wl_surface_commit(surface_.get());
  if (toplevel_ && toplevel_->TakeClose()) {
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
  toplevel_->Ack(configure.serial);
  configured_ = true;
  acked_ = true;
  int delivered = 0;
  const bool resized = Resize(Chosen(configure.size, chosen_), scale_);
  if (resized) {
    sink.Resized(*this, ClientSize());
    ++delivered;
  }
  if (first) {
    sink.Exposed(*this, Whole(ClientSize()));
    ++delivered;
  } else if (!resized) {
    // Nothing to repaint: the same buffer answers.
    wl_surface_commit(surface_.get());
    acked_ = false;
    connection().Flush();
  }
  return delivered;
}

// On the screen once a buffer is committed and the compositor has answered
// it: the surface on an output, or its frame callback done (cage sends no
// enter), where every output has the scale it is drawn at. A tiling
// compositor chooses the size only when the first buffer maps the window,
// and configures it again before either: a configure still to be answered
// holds the report back.
int WaylandWindow::ReportShown(EventSink& sink) {
  const bool answered = answered_ && connection().outputs().AllAtScale(scale_);
  if (shown_ || !configured_ || acked_ || (entered_.empty() && !answered)) return 0;
  shown_ = true;
  sink.Shown(*this);
  return 1;
}

// Drawn at the largest scale of the outputs it is on, so that it is sharp
// on each; on none, it keeps the one it has.
int WaylandWindow::FollowScale(EventSink& sink) {
  // An output removed before its leave came is left with its removal.
  std::erase_if(entered_,
                [&](std::uint32_t name) { return !connection().outputs().ScaleOf(name); });
  int scale = 0;
  for (const std::uint32_t name : entered_) {
    scale = std::max(scale, client_->connection.outputs().ScaleOf(name).value_or(0));
  }
  if (scale == 0 || scale == scale_) return 0;
  client_->scale = scale;
  if (!Resize(logical_, scale)) return 0;
  sink.Resized(*this, ClientSize());
  return 1;
}

bool WaylandWindow::Resize(Size logical, int scale) {
  const Size pixels = Times(logical, scale);
  logical_ = logical;
  scale_ = scale;
  if (pixels == ClientSize()) return false;
  // The old buffers go now; the new ones are made when first needed.
  buffers_ = Buffers(connection().Shm(), pixels);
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

void WaylandWindow::OnFrame(void* self, wl_callback*, uint32_t) {
  auto& window = *static_cast<WaylandWindow*>(self);
  window.frame_.reset();
  window.answered_ = true;
  if (!window.damage_.Empty()) window.Commit();
}

}  // namespace display::wayland

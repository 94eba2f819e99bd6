#include "libdecor_frame.h"

#include "base/identity.h"
#include "compositor_numbers.h"

namespace display::wayland {

// Its reserved members stay null.
libdecor_frame_interface LibdecorFrame::Interface() {
  libdecor_frame_interface interface {};
  interface.configure = &LibdecorFrame::OnConfigure;
  interface.close = &LibdecorFrame::OnClose;
  interface.commit = &LibdecorFrame::OnCommit;
  interface.dismiss_popup = &LibdecorFrame::OnDismissPopup;
  return interface;
}

libdecor_frame_interface LibdecorFrame::kInterface = LibdecorFrame::Interface();

LibdecorFrame::LibdecorFrame(const Libdecor& libdecor, wl_surface* surface,
                             const std::string& title, Size ours, Asked& asked)
    : f_(libdecor.Functions()),
      frame_(f_.libdecor_decorate(libdecor.Get(), surface, &kInterface, this)),
      ours_(ours),
      asked_(asked) {
  f_.libdecor_frame_set_title(frame_, title.c_str());
  f_.libdecor_frame_set_app_id(frame_, std::string(base::kProgramName).c_str());
}

LibdecorFrame::~LibdecorFrame() {
  f_.libdecor_frame_unref(frame_);
}

void LibdecorFrame::Map() {
  f_.libdecor_frame_map(frame_);
}

bool LibdecorFrame::HasToplevel() const {
  return f_.libdecor_frame_get_xdg_toplevel(frame_) != nullptr;
}

void LibdecorFrame::SetMaximized(bool maximized) {
  if (!HasToplevel()) return;
  if (maximized) {
    f_.libdecor_frame_set_maximized(frame_);
  } else {
    f_.libdecor_frame_unset_maximized(frame_);
  }
}

void LibdecorFrame::SetMinimized() {
  if (HasToplevel()) f_.libdecor_frame_set_minimized(frame_);
}

Size LibdecorFrame::ContentSize(libdecor_configuration* configuration) const {
  int width = 0;
  int height = 0;
  if (!f_.libdecor_configuration_get_content_size(configuration, frame_, &width, &height))
    return {};
  return SizeFrom(width, height);
}

void LibdecorFrame::Commit(Size size, libdecor_configuration* configuration) {
  libdecor_state* state = f_.libdecor_state_new(size.width, size.height);
  f_.libdecor_frame_commit(frame_, state, configuration);
  f_.libdecor_state_free(state);
}

// The configuration lives only in here, so it is answered here: with our
// size where it leaves one to us. The frame's size follows the state
// committed, so the content's is asked again once the state is the new
// one (a maximised frame has no border): the window must come to exactly
// the size the compositor asked for.
void LibdecorFrame::OnConfigure(libdecor_frame*, libdecor_configuration* configuration,
                                void* self) {
  auto& frame = *static_cast<LibdecorFrame*>(self);
  const Size asked = frame.ContentSize(configuration);
  Size size{asked.width > 0 ? asked.width : frame.ours_.width,
            asked.height > 0 ? asked.height : frame.ours_.height};
  frame.Commit(size, configuration);
  const Size now = frame.ContentSize(configuration);
  if (now.width > 0 && now.height > 0 && now != size) {
    size = now;
    frame.Commit(size, nullptr);
  }
  frame.asked_.configure = Configure{.serial = 0, .size = size, .bounds = std::nullopt};
}

void LibdecorFrame::OnClose(libdecor_frame*, void* self) {
  static_cast<LibdecorFrame*>(self)->asked_.close = true;
}

void LibdecorFrame::OnCommit(libdecor_frame*, void* self) {
  static_cast<LibdecorFrame*>(self)->asked_.commit = true;
}

}  // namespace display::wayland

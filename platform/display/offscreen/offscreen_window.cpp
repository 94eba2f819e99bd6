#include "offscreen_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace display {

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

}  // namespace

OffscreenWindow::OffscreenWindow(WindowList& live, int id, Size client, Size screen)
    : live_(&live), id_(id), screen_(screen), bitmap_(client.width, client.height, kWhite) {
  live.push_back(this);
}

OffscreenWindow::~OffscreenWindow() {
  if (live_ != nullptr) std::erase(*live_, this);
}

void OffscreenWindow::Show(ShowState state) {
  // Restoring or minimising keeps the size: there is no window manager to
  // remember another one.
  if (state != ShowState::kMaximized || ClientSize() == screen_) return;
  bitmap_ = Bitmap(screen_.width, screen_.height, kWhite);
  resized_ = true;
}

bool OffscreenWindow::TakeResize() {
  return std::exchange(resized_, false);
}

bool OffscreenWindow::TakeCloseRequest() {
  return !std::exchange(close_requested_, true);
}

}  // namespace display

/*
 * Keeps a window's pixels in a bitmap and records what Show changed as marks, each of which a Take
 * method returns and resets in one step.
 */
#include "offscreen_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace display {

OffscreenWindow::OffscreenWindow(WindowList& live, Size client, Size screen)
    : live_(&live), screen_(screen), bitmap_(client.width, client.height, kWhite) {
  live.push_back(this);
}

OffscreenWindow::~OffscreenWindow() {
  // Null when there is no list left to leave.
  if (live_ != nullptr) std::erase(*live_, this);
}

void OffscreenWindow::Show(ShowState state) {
  if (state == ShowState::kMinimized) {
    onScreen_ = false;
    return;
  }
  // Restoring keeps the size: there is no window manager to remember another.
  const bool grows = state == ShowState::kMaximized && ClientSize() != screen_;
  if (grows) {
    bitmap_ = Bitmap(screen_.width, screen_.height, kWhite);
    resized_ = true;
  }
  // A new bitmap is all white, and a window coming back needs painting too; showing a visible one
  // unchanged exposes nothing.
  if (grows || !onScreen_) exposed_ = Whole(ClientSize());
  // A second Show before the mark is taken must not lose it.
  shown_ = shown_ || !onScreen_;
  onScreen_ = true;
}

bool OffscreenWindow::TakeResize() {
  return std::exchange(resized_, false);
}

bool OffscreenWindow::TakeShown() {
  return std::exchange(shown_, false);
}

Rect OffscreenWindow::TakeExposure() {
  return std::exchange(exposed_, Rect{});
}

}  // namespace display

#include "web_window.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "display/error.h"

namespace display {
namespace {

// What the page reports is bounded before it is used, as a server's
// numbers are.
constexpr int kLargestSide = 32767;

Size Bounded(Size size) {
  return {std::clamp(size.width, 1, kLargestSide), std::clamp(size.height, 1, kLargestSide)};
}

std::size_t PixelCount(Size size) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

// 0xTTRRGGBB to the canvas's bytes R, G, B, A (little-endian 0xAABBGGRR),
// opaque.
std::uint32_t CanvasPixel(std::uint32_t pixel) {
  return 0xFF000000 | (pixel & 0x0000FF00) | ((pixel >> 16) & 0xFF) | ((pixel & 0xFF) << 16);
}

}  // namespace

WebWindow::WebWindow(PageWindows& windows, const WindowSpec& spec) : windows_(&windows) {
  page::SetTitle(spec.caption);
  const Size size = Bounded(page::OpenCanvas(*this));
  try {
    bitmap_ = Bitmap(size.width, size.height, kWhite);
    rgba_.reset(new std::uint32_t[PixelCount(size)]);
    windows.live.push_back(this);
  } catch (const std::bad_alloc&) {
    page::CloseCanvas(*this);
    throw OutOfMemoryFor(size);
  }
  page::SizeCanvas(*this, size);
}

WebWindow::~WebWindow() {
  page::CloseCanvas(*this);
  if (windows_ != nullptr) std::erase(windows_->live, this);
}

// A page has no minimised or maximised state: it shows its one canvas.
void WebWindow::Show(ShowState) {
  if (onPage_) return;
  page::ShowCanvas(*this, true);
  onPage_ = true;
  shown_ = true;
  exposed_ = Whole(ClientSize());
}

void WebWindow::Hide() {
  page::ShowCanvas(*this, false);
  onPage_ = false;
}

void WebWindow::Present(const Rect& area) {
  const Rect put = Intersect(area, Whole(ClientSize()));
  if (put.Empty()) return;
  const Surface pixels = bitmap_.View();
  std::uint32_t* out = rgba_.get();
  for (int y = put.top; y < put.bottom; ++y) {
    out = std::transform(pixels.Row(y) + put.left, pixels.Row(y) + put.right, out, CanvasPixel);
  }
  page::PutPixels(*this, rgba_.get(), put);
}

void WebWindow::CanvasResized(Size size) {
  if (windows_ == nullptr) return;
  Resize(Bounded(size));
  Wake();
}

void WebWindow::PageHidden() {
  if (windows_ == nullptr) return;
  closeRequested_ = true;
  Wake();
}

// A new size starts white, as a new window does; one there is no memory for
// keeps the old pixels, and the failure is reported instead.
void WebWindow::Resize(Size size) {
  if (size == ClientSize()) return;
  try {
    Bitmap bitmap(size.width, size.height, kWhite);
    rgba_.reset(new std::uint32_t[PixelCount(size)]);
    bitmap_ = std::move(bitmap);
  } catch (const std::bad_alloc&) {
    unmade_ = size;
    return;
  }
  page::SizeCanvas(*this, size);
  resized_ = true;
}

// The handler may end the run, and this window with it: it is called last,
// from a copy of its own.
void WebWindow::Wake() const {
  const std::function<void()> handler = windows_->handler;
  if (handler) handler();
}

bool WebWindow::TakeResize() {
  return std::exchange(resized_, false);
}

bool WebWindow::TakeShown() {
  return std::exchange(shown_, false);
}

Rect WebWindow::TakeExposure() {
  return std::exchange(exposed_, Rect{});
}

bool WebWindow::TakeCloseRequest() {
  return std::exchange(closeRequested_, false);
}

}  // namespace display

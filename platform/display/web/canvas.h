#pragma once

#include <cstdint>
#include <string>

#include "display/rect.h"

// The page's side of a window: a canvas that fills the page, in the page's
// own script. Everything the display says to the page goes through here.
namespace display::page {

class CanvasOwner;

// Makes the canvas, hidden, and starts watching its size and the page's
// end for `owner`, which hears of them until the canvas goes. Returns its
// size in device pixels as it is now.
Size OpenCanvas(CanvasOwner& owner);
void CloseCanvas(CanvasOwner& owner);
void ShowCanvas(CanvasOwner& owner, bool shown);
// Gives the canvas `size` device pixels, cleared.
void SizeCanvas(CanvasOwner& owner, Size size);
// Puts `rgba` (`area`'s pixels, rows end to end, bytes R, G, B, A) on the
// canvas at `area`.
void PutPixels(CanvasOwner& owner, const std::uint32_t* rgba, const Rect& area);
void SetTitle(const std::string& title);
double DevicePixelRatio();
// The page's viewport in device pixels.
Size ViewportSize();

// What the page reports of a canvas.
class CanvasOwner {
 public:
  virtual void CanvasResized(Size size) = 0;
  virtual void PageHidden() = 0;

 protected:
  ~CanvasOwner() = default;
};

}  // namespace display::page

#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "display/rect.h"
#include "display/surface.h"

// The program's picture as a user without our platform would draw it: the
// same erase, pens and one-pixel outlines on an image surface of Cairo's.
namespace bench {

class CairoPicture {
 public:
  // Throws std::runtime_error when Cairo cannot make the surface.
  explicit CairoPicture(display::Size size);

  // Erases `clip` (everything if none) and draws the five figures in it.
  void Paint(const std::optional<display::Rect>& clip);
  display::Surface Pixels() const;

 private:
  struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
  };

  display::Size size_;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
  std::unique_ptr<cairo_t, ContextFree> cr_;
};

}  // namespace bench

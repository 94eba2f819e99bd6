#include "cairo_picture.h"

#include <stdexcept>
#include <vector>

#include "figures.h"

namespace bench {
namespace {

void SetColour(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void FillBox(cairo_t* cr, const display::Rect& box) {
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_fill(cr);
}

// The interior in the brush's white, then the outline through the boundary
// pixels' centres. A dashed figure is whitened whole first: its gaps are
// the background's colour, as an opaque background paints them.
void Draw(cairo_t* cr, const Figure& figure) {
  const display::Rect& b = figure.box;
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (figure.dashed) {
    FillBox(cr, b);
  } else if (b.right - b.left > 2 && b.bottom - b.top > 2) {
    FillBox(cr, {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1});
  }
  SetColour(cr, figure.colour);
  static constexpr double kDash[] = {18, 6};
  // Shifted by half a pixel, so that each dash begins and ends on a pixel's
  // edge along the first side.
  cairo_set_dash(cr, kDash, figure.dashed ? 2 : 0, -0.5);
  cairo_rectangle(cr, b.left + 0.5, b.top + 0.5, b.right - b.left - 1, b.bottom - b.top - 1);
  cairo_stroke(cr);
}

}  // namespace

CairoPicture::CairoPicture(display::Size size)
    : size_(size),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height)),
      cr_(cairo_create(surface_.get())) {
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") +
                             cairo_status_to_string(cairo_status(cr_.get())));
  }
  // Every edge lies on a pixel's edge or centre: coverage is all or nothing,
  // and Cairo's rectilinear paths need no antialiasing to say so.
  cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr_.get(), 1);
  cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_BUTT);
}

void CairoPicture::Paint(const std::optional<display::Rect>& clip) {
  cairo_t* cr = cr_.get();
  cairo_save(cr);
  if (clip) {
    cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr);
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  static const std::vector<Figure> figures = ProgramFigures(96);
  for (const Figure& figure : figures) Draw(cr, figure);
  cairo_restore(cr);
  cairo_surface_flush(surface_.get());
}

display::Surface CairoPicture::Pixels() const {
  cairo_surface_t* s = surface_.get();
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)), size_.width,
          size_.height, cairo_image_surface_get_stride(s) / 4};
}

}  // namespace bench

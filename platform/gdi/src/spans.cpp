#include "spans.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>

namespace gdi {
namespace {

// The C library's wmemset stores long runs as memset does, whole cache lines
// without reading them first; a loop of vector stores cannot, and falls
// behind by a tenth on a full surface.
static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset must store whole pixels");
constexpr std::ptrdiff_t kShortSpan = 16;

void FillSpan(Pixel* start, std::ptrdiff_t count, Pixel pixel) {
  // An outline's spans are a pixel or a few wide: stores beat a call.
  if (count < kShortSpan) {
    std::fill_n(start, count, pixel);
    return;
  }
  std::wmemset(reinterpret_cast<wchar_t*>(start), static_cast<wchar_t>(pixel),
               static_cast<std::size_t>(count));
}

}  // namespace

void FillBox(const Canvas& canvas, const DeviceBox& box, Pixel pixel) {
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  const std::ptrdiff_t width = area.right - area.left;
  // Whole rows without a gap between them are one span, which the C library
  // can store the way memset stores a large block.
  if (width == canvas.surface.stride) {
    FillSpan(canvas.surface.Row(static_cast<int>(area.top)), width * (area.bottom - area.top),
             pixel);
    return;
  }
  for (auto y = static_cast<int>(area.top); y < area.bottom; ++y) {
    FillSpan(canvas.surface.Row(y) + area.left, width, pixel);
  }
}

}  // namespace gdi

/*
 * Copies the embedded application icon's pictures, in their stored order, for a window; any other
 * handle gets an empty list.
 */
#include "stock_icons.h"

#include "embedded_icons.h"

namespace user {

std::vector<display::Icon> IconPictures(HICON icon) {
  if (icon != kApplicationIcon) return {};
  std::vector<display::Icon> pictures;
  for (const EmbeddedIcon& data : ApplicationIconData()) {
    pictures.push_back({data.size, {data.pixels.begin(), data.pixels.end()}});
  }
  return pictures;
}

}  // namespace user

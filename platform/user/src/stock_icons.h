#pragma once

#include <vector>

#include "display/display.h"
#include "user/user.h"

namespace user {

// IDI_APPLICATION's handle: the program's own picture (data/icons), so that
// the window manager shows what the desktop's menus show.
inline constexpr HICON kApplicationIcon{1};

// The pictures of `icon` for the window manager, smallest first; none for a
// null or unknown icon.
std::vector<display::Icon> IconPictures(HICON icon);

}  // namespace user

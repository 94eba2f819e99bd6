#pragma once

#include <vector>

#include "display/display.h"
#include "user/user.h"

namespace user {

// The platform's generic application icon, for windows whose program has
// none of its own.
inline constexpr HICON kApplicationIcon{1};

// The pictures of `icon` for the window manager, smallest first; none for a
// null or unknown icon.
std::vector<display::Icon> IconPictures(HICON icon);

}  // namespace user

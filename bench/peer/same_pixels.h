#pragma once

#include <string>
#include <vector>

#include "display/surface.h"
#include "figures.h"

namespace bench {

// Empty if both surfaces hold the same picture, else what differs. Along a
// dashed outline either may hold the pen's colour or the background's
// where the other holds the other: the pattern's phase around the corners
// is the one thing a peer does not share. The top byte is nobody's.
std::string Differences(const display::Surface& ours, const display::Surface& theirs,
                        const std::vector<Figure>& figures);

}  // namespace bench

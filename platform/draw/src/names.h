#pragma once

#include <string>

#include "draw/types.h"

// How the trace shows the layer's handles and identifiers.
namespace draw {

// "hpen 3", "hbrush 1", "hdc 2", a stock name, "NULL", or the bare number.
std::string ObjectName(HGDIOBJ object);
std::string DcName(HDC dc);

// The identifier's name, or the number when it has none.
std::string PenStyleName(int style);
std::string MapModeName(int mode);

std::string ColorText(COLORREF color);  // RGB(r, g, b)

}  // namespace draw

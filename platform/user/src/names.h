#pragma once

#include <string>

#include "display/rect.h"
#include "user/user.h"

// How the window system's calls show in the trace.
namespace user {

std::string Name(HWND hwnd);
std::string Name(HDC hdc);
std::string ShowCommandName(int command);
std::string StyleName(DWORD style);
std::string Coordinate(int value);  // CW_USEDEFAULT by name
std::string Box(const display::Rect& r);

}  // namespace user

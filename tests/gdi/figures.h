#pragma once

#include "gdi/types.h"

namespace gdi_test {

// The demonstration's paint, call for call, on `dc`: five rectangles in
// MM_TEXT, MM_HIMETRIC, MM_LOMETRIC, MM_LOENGLISH and MM_ANISOTROPIC, then
// the four pens put back and deleted.
void PaintFigures(HDC dc);

}  // namespace gdi_test

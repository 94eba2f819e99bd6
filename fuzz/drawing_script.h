#pragma once

#include <cstdint>
#include <span>
#include <string>

// A fuzz input run as drawing calls on a context over a small guarded
// surface, checking after every call that the drawing layer kept its rules:
// no write outside the surface, the clip or the figure; return values and
// the live-object count as the object rules say; transformed points within
// the clamping limits. At the end everything made is deleted and the count
// must be back where it started.
//
// The input: five header bytes, then calls.
//   header  clip left, top, right, bottom as signed bytes (the context cuts
//           the clip to the 64x48 surface); the resolution, 24 + byte x 2376
//           / 255 dpi
//   call    an opcode byte, taken modulo the number of calls, then its
//           arguments; ints and handles as ScriptReader reads them:
//     0 SetMapMode(mode)            8 SelectObject(handle)
//     1 SetViewportExtEx(x, y)      9 DeleteObject(handle)
//     2 SetWindowExtEx(x, y)       10 SetBkMode(mode)
//     3 SetViewportOrgEx(x, y)     11 SetBkColor(color)
//     4 SetWindowOrgEx(x, y)       12 FillRect(left, top, right, bottom, handle)
//     5 Rectangle(l, t, r, b)      13 LPtoDP(x, y)
//     6 CreatePen(style, width, color)  14 the session's quota := n mod 16
//     7 CreateSolidBrush(color)
// The run ends at the first call whose arguments run out.
namespace fuzz {

struct ScriptOutcome {
  std::string fault;  // the first rule broken; empty if none
  int calls = 0;      // calls made after the context
};

ScriptOutcome RunDrawingScript(std::span<const std::uint8_t> input);

}  // namespace fuzz

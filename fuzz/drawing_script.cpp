/*
 * Interprets fuzz bytes as drawing calls and holds the results against a model kept beside the
 * real context. Run opens the context, hands each opcode byte to a handler through kCalls, then
 * deletes what was made. A typical handler reads its arguments, works out from objects_ and
 * context_ what the call must answer, makes the call and compares. A mismatch throws a Fault,
 * which RunDrawingScript turns into the outcome's text. The model must change exactly when the
 * real state does, or later calls are blamed wrongly.
 */
#include "drawing_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "draw/draw.h"
#include "draw/session.h"
#include "draw/surface_dc.h"
#include "guarded_surface.h"
#include "object_model.h"
#include "script_reader.h"

namespace fuzz {
namespace {

// Transformed points are clamped to +/- this.
constexpr std::int64_t kDeviceLimit = std::int64_t{1} << 30;

// Logical minus origin takes 33 bits, the extent 32 more and the doubling for rounding another,
// which passes 64; __extension__ keeps pedantic builds from warning of the type.
__extension__ typedef __int128 Wide;

struct Fault {
  std::string what;
};

[[noreturn]] void Fail(std::string what) {
  throw Fault{std::move(what)};
}

std::string Hex(std::uint64_t value) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "0x%016llx", static_cast<unsigned long long>(value));
  return text.data();
}

template <class T>
void Expect(const char* call, T got, T expected) {
  if (got != expected) {
    Fail(std::string(call) + " returned " + std::to_string(got) + ", not " +
         std::to_string(expected));
  }
}

void ExpectObject(const char* call, HGDIOBJ got, HGDIOBJ expected) {
  if (got != expected) {
    Fail(std::string(call) + " returned " + Hex(got.value) + ", not " + Hex(expected.value));
  }
}

std::uint64_t Magnitude(std::int32_t value) {
  // Subtracting in unsigned arithmetic gives INT32_MIN its magnitude, 2147483648, where negating
  // the int32 would overflow.
  return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                   : static_cast<std::uint64_t>(value);
}

// floor(numerator / denominator + 1/2), the transform's rounding.
Wide RoundedQuotient(Wide numerator, Wide denominator) {
  // Window extents may be negative, and the floor correction below holds only for a positive
  // denominator.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  // Division truncates toward zero, so a negative result with a remainder needs one less: -5 / 3
  // gives twice = -7, -7 / 6 = -1, then -2. -3 / 2 gives -4 / 4 = -1 exactly, the half going up.
  const Wide twice = 2 * numerator + denominator;
  const Wide quotient = twice / (2 * denominator);
  return twice % (2 * denominator) != 0 && twice < 0 ? quotient - 1 : quotient;
}

// One axis of the transform, exactly, then clamped.
std::int32_t MapAxis(std::int32_t logical, std::int32_t window_org, std::int32_t window_ext,
                     std::int32_t viewport_ext, std::int32_t viewport_org) {
  // The viewport origin is added before the clamp, so an opposite origin can still bring a
  // quotient past the limit back into range.
  const Wide device =
      RoundedQuotient((Wide{logical} - window_org) * viewport_ext, window_ext) + viewport_org;
  return static_cast<std::int32_t>(std::clamp<Wide>(device, -kDeviceLimit, kDeviceLimit));
}

// A pen's device width: |width x viewport / window| halves up, at least 1;
// width 0 is one pixel. Unclamped, so never narrower than the drawn one.
std::int64_t PenPixels(std::int32_t width, const SIZE& viewport, const SIZE& window) {
  if (width == 0) return 1;
  // With INT32_MIN for both, the doubled product is 2^63, which fits only unsigned. Width 10 with
  // viewport 98 and window 254 gives (1960 + 254) / 508 = 4 pixels.
  const std::uint64_t twice = 2 * Magnitude(width) * Magnitude(viewport.cx) + Magnitude(window.cx);
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(twice / (2 * Magnitude(window.cx))));
}

struct Extents {
  SIZE window;
  SIZE viewport;
};

// What SetMapMode installs; none for MM_ANISOTROPIC, which keeps them.
std::optional<Extents> ExtentsOf(int mode, LONG dpi) {
  const auto metric = [dpi](LONG units) { return Extents{{units, units}, {dpi, -dpi}}; };
  switch (mode) {
    case MM_TEXT:
      return Extents{{1, 1}, {1, 1}};
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
      return metric(254);
    case MM_HIMETRIC:
      return metric(2540);
    case MM_LOENGLISH:
      return metric(100);
    case MM_HIENGLISH:
      return metric(1000);
    case MM_TWIPS:
      return metric(1440);
    default:
      return std::nullopt;
  }
}

// What the context holds: as a new one starts, then as the script set it.
struct ContextModel {
  HGDIOBJ pen = GetStockObject(BLACK_PEN);
  HGDIOBJ brush = GetStockObject(WHITE_BRUSH);
  int mode = MM_TEXT;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  POINT window_org;
  POINT viewport_org;
};

using ExtentSetter = BOOL (*)(HDC, int, int, SIZE*);
using ExtentGetter = BOOL (*)(HDC, SIZE*);
using OriginSetter = BOOL (*)(HDC, int, int, POINT*);

// Holds the real context and its model side by side. session_ is the first member, so it exists
// before objects_ and context_ ask for stock objects. Copying is barred because the destructor
// deletes the objects.
class Script {
 public:
  explicit Script(std::span<const std::uint8_t> input) : reader_(input), objects_(0) {}
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  ~Script() { Release(); }

  void Run();
  int Calls() const { return calls_; }
  // Run counts a call before making it, so the first is call 1; a fault in Finish carries the last
  // call's number.
  std::string Where() const { return "call " + std::to_string(calls_) + ": "; }

 private:
  using Call = void (Script::*)();
  static const std::array<Call, 15> kCalls;

  bool Open();
  void Finish();
  void Release();

  void MapMode();
  void ViewportExt() { Extent("SetViewportExtEx", SetViewportExtEx, GetViewportExtEx); }
  void WindowExt() { Extent("SetWindowExtEx", SetWindowExtEx, GetWindowExtEx); }
  void ViewportOrg() { Origin("SetViewportOrgEx", SetViewportOrgEx, context_.viewport_org); }
  void WindowOrg() { Origin("SetWindowOrgEx", SetWindowOrgEx, context_.window_org); }
  void DrawRectangle();
  void MakePen();
  void MakeBrush();
  void Select();
  void Delete();
  void BkMode();
  void BkColor();
  void Fill();
  void Transform();
  void Quota();

  void Extent(const char* call, ExtentSetter set, ExtentGetter get);
  void Origin(const char* call, OriginSetter set, POINT& model);
  SIZE Get(ExtentGetter get) const;
  HGDIOBJ Resolve(const HandlePick& pick) const;
  bool Accept(HGDIOBJ made, bool valid, const char* call) const;
  Box DeviceBoxOf(const std::array<std::int32_t, 4>& corners) const;
  std::int64_t PenMargin() const;
  void CheckDrawing(const char* call, const Box& figure);
  void CheckState() const;

  // Each script a run of its own: handles count from 1, the quota is the
  // default until the script sets it.
  draw::Session session_;
  ScriptReader reader_;
  GuardedSurface surface_;
  std::size_t quota_ = draw::kDefaultObjectQuota;
  ObjectModel objects_;
  ContextModel context_;
  HDC dc_;
  int dpi_ = 96;
  Box clip_;
  int calls_ = 0;
};

// The position is the opcode, so reordering changes what saved inputs do; byte 17 gives 17 % 15 =
// 2, WindowExt.
const std::array<Script::Call, 15> Script::kCalls = {
    &Script::MapMode,   &Script::ViewportExt,   &Script::WindowExt, &Script::ViewportOrg,
    &Script::WindowOrg, &Script::DrawRectangle, &Script::MakePen,   &Script::MakeBrush,
    &Script::Select,    &Script::Delete,        &Script::BkMode,    &Script::BkColor,
    &Script::Fill,      &Script::Transform,     &Script::Quota,
};

void Script::Run() {
  if (!Open()) return;
  // A handler that runs out of arguments returns without its call, and the reader stays exhausted,
  // so the loop ends and Finish still runs.
  while (const auto op = reader_.Byte()) {
    ++calls_;
    (this->*kCalls[*op % kCalls.size()])();
    CheckState();
  }
  Finish();
}

bool Script::Open() {
  std::array<std::int8_t, 4> edges{};
  // Missing edges read as 0, but a missing resolution ends the run before anything is made, with
  // no fault and no calls.
  for (std::int8_t& edge : edges) edge = static_cast<std::int8_t>(reader_.Byte().value_or(0));
  const auto resolution = reader_.Byte();
  if (!resolution) return false;
  dpi_ = 24 + *resolution * 2376 / 255;
  const RECT clip{edges[0], edges[1], edges[2], edges[3]};
  dc_ = draw::CreateSurfaceDC(surface_.View(), clip, dpi_);
  const HGDIOBJ made{dc_.value};
  if (!Accept(made, true, "CreateSurfaceDC")) return false;
  objects_.Made(made, {KnownObject::kContext});
  clip_ = Intersect({clip.left, clip.top, clip.right, clip.bottom}, GuardedSurface::Bounds());
  CheckState();
  return true;
}

// Everything made goes, checked; the count must then be where it started
// and nothing outside the clip touched.
void Script::Finish() {
  // Selected objects refuse deletion, so the stock pair goes back in first; what it replaces is a
  // last check of the model's pen and brush.
  ExpectObject("SelectObject", SelectObject(dc_, GetStockObject(BLACK_PEN)), context_.pen);
  ExpectObject("SelectObject", SelectObject(dc_, GetStockObject(WHITE_BRUSH)), context_.brush);
  // Loops over a copy, as Deleted erases from the list being walked.
  for (const HGDIOBJ object : std::vector(objects_.MadeLive())) {
    if (object.value == dc_.value) continue;
    if (!DeleteObject(object)) Fail("could not delete " + Hex(object.value) + " at the end");
    objects_.Deleted(object);
  }
  // dc_ is cleared before the result is known, so the destructor does not delete the context
  // twice.
  if (!DeleteDC(std::exchange(dc_, HDC{}))) Fail("DeleteDC failed");
  if (draw::LiveObjectCount() != 0) {
    Fail("the end: " + std::to_string(draw::LiveObjectCount()) + " live objects, not 0");
  }
  // Calls that draw nothing are not checked for pixels as they run; comparing with the starting
  // pattern catches their writes outside the clip.
  const std::string stray = surface_.StrayChangesSinceStart(clip_);
  if (!stray.empty()) Fail("the end: something " + stray);
}

// After a fault: whatever is left goes, unchecked, before the session does.
void Script::Release() {
  if (!dc_) return;
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  SelectObject(dc_, GetStockObject(WHITE_BRUSH));
  // Answers are ignored, as a throw from the destructor would end the process. Deleted is not
  // called, so the list stays unchanged during the loop.
  for (const HGDIOBJ object : objects_.MadeLive()) DeleteObject(object);
  DeleteDC(dc_);
}

void Script::MapMode() {
  const auto mode = reader_.Int();
  if (!mode) return;
  const bool known = *mode >= MM_TEXT && *mode <= MM_ANISOTROPIC;
  // Read before the call, since MM_ANISOTROPIC must keep these extents, and so must an unknown
  // mode, for which ExtentsOf also gives nothing.
  const Extents before{Get(GetWindowExtEx), Get(GetViewportExtEx)};
  Expect("SetMapMode", SetMapMode(dc_, *mode), known ? std::exchange(context_.mode, *mode) : 0);
  Expect("GetMapMode", GetMapMode(dc_), context_.mode);
  const Extents expected = ExtentsOf(*mode, dpi_).value_or(before);
  if (Get(GetWindowExtEx) != expected.window || Get(GetViewportExtEx) != expected.viewport) {
    Fail("SetMapMode(" + std::to_string(*mode) + ") left the wrong extents");
  }
}

// A zero in either part must be refused. In the fixed modes good values return TRUE yet change
// nothing: (2, 3) in MM_TEXT leaves {1, 1}. MM_ISOTROPIC may adjust what it is given, so only
// MM_ANISOTROPIC is held to the exact pair.
void Script::Extent(const char* call, ExtentSetter set, ExtentGetter get) {
  const auto xy = reader_.Ints<2>();
  if (!xy) return;
  const auto [x, y] = *xy;
  const SIZE before = Get(get);
  SIZE previous{};
  const BOOL valid = x != 0 && y != 0 ? TRUE : FALSE;
  Expect(call, set(dc_, x, y, &previous), valid);
  const SIZE after = Get(get);
  if (valid && previous != before) Fail(std::string(call) + " reported the wrong previous extents");
  const bool scalable = context_.mode == MM_ISOTROPIC || context_.mode == MM_ANISOTROPIC;
  if ((!valid || !scalable) && after != before) {
    Fail(std::string(call) + " changed the extents where it must not");
  }
  if (valid && context_.mode == MM_ANISOTROPIC && after != SIZE{x, y}) {
    Fail(std::string(call) + " did not install the extents");
  }
}

// Any pair must be accepted in every mode, zeros included. `model` is the matching origin in
// context_, which Transform's expectation also uses.
void Script::Origin(const char* call, OriginSetter set, POINT& model) {
  const auto xy = reader_.Ints<2>();
  if (!xy) return;
  POINT previous{};
  Expect(call, set(dc_, (*xy)[0], (*xy)[1], &previous), TRUE);
  if (previous != model) Fail(std::string(call) + " reported the wrong previous origin");
  model = {(*xy)[0], (*xy)[1]};
}

void Script::DrawRectangle() {
  const auto corners = reader_.Ints<4>();
  if (!corners) return;
  const auto [left, top, right, bottom] = *corners;
  const Box figure = DeviceBoxOf(*corners);
  Expect("Rectangle", Rectangle(dc_, left, top, right, bottom), TRUE);
  // An empty box draws nothing; a wide pen's band reaches `a` beyond it.
  const std::int64_t a = PenMargin();
  const Box reach = figure.Empty()
                        ? Box{}
                        : Box{figure.left - a, figure.top - a, figure.right + a, figure.bottom + a};
  CheckDrawing("Rectangle", reach);
}

void Script::Fill() {
  const auto corners = reader_.Ints<4>();
  const auto pick = reader_.Handle();
  if (!corners || !pick) return;
  const auto [left, top, right, bottom] = *corners;
  const HGDIOBJ brush = Resolve(*pick);
  // A dead handle, a pen or the context must give 0 and leave the pixels alone. No pen margin is
  // added, since a fill has no outline.
  const bool valid = objects_.Live(brush, KnownObject::kBrush);
  const Box figure = DeviceBoxOf(*corners);
  const RECT rect{left, top, right, bottom};
  Expect("FillRect", FillRect(dc_, &rect, HBRUSH{brush}), valid ? 1 : 0);
  CheckDrawing("FillRect", valid ? figure : Box{});
}

void Script::MakePen() {
  const auto args = reader_.Ints<3>();
  if (!args) return;
  const auto [style, width, color] = *args;
  const HPEN pen = CreatePen(style, width, static_cast<COLORREF>(color));
  const bool valid = style >= PS_SOLID && style <= PS_NULL;
  if (Accept(pen, valid, "CreatePen")) {
    objects_.Made(pen, {KnownObject::kPen, false, true, style, width});
  }
}

void Script::MakeBrush() {
  const auto color = reader_.Int();
  if (!color) return;
  const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(*color));
  if (Accept(brush, true, "CreateSolidBrush")) {
    objects_.Made(brush, {KnownObject::kBrush});
  }
}

void Script::Select() {
  const auto pick = reader_.Handle();
  if (!pick) return;
  const HGDIOBJ object = Resolve(*pick);
  // Stays null for a handle that is no live pen or brush, and null is then the answer expected,
  // with the model unchanged.
  HGDIOBJ replaced;
  if (objects_.Live(object, KnownObject::kPen)) replaced = std::exchange(context_.pen, object);
  if (objects_.Live(object, KnownObject::kBrush)) replaced = std::exchange(context_.brush, object);
  ExpectObject("SelectObject", SelectObject(dc_, object), replaced);
}

void Script::Delete() {
  const auto pick = reader_.Handle();
  if (!pick) return;
  const HGDIOBJ object = Resolve(*pick);
  const KnownObject* known = objects_.Find(object);
  // Stock objects stay and say yes; held ones and contexts stay and say no.
  const bool goes = known && known->live && !known->stock && known->kind != KnownObject::kContext &&
                    object != context_.pen && object != context_.brush;
  const bool yes = goes || (known && known->stock);
  Expect("DeleteObject", DeleteObject(object), yes ? TRUE : FALSE);
  // Only a real deletion moves the handle to the deleted list, where later picks can try it again;
  // a second delete then expects FALSE.
  if (goes) objects_.Deleted(object);
}

void Script::BkMode() {
  const auto mode = reader_.Int();
  if (!mode) return;
  const bool known = *mode == TRANSPARENT || *mode == OPAQUE;
  Expect("SetBkMode", SetBkMode(dc_, *mode), known ? std::exchange(context_.bk_mode, *mode) : 0);
}

void Script::BkColor() {
  const auto color = reader_.Int();
  if (!color) return;
  const auto value = static_cast<COLORREF>(*color);
  Expect("SetBkColor", SetBkColor(dc_, value), std::exchange(context_.bk_color, value));
}

void Script::Transform() {
  const auto xy = reader_.Ints<2>();
  if (!xy) return;
  // Extents are read from the context because the model does not track them; origins come from
  // context_. In MM_LOMETRIC at 98 dpi with origins 0, (100, 100) must give (39, -39).
  const SIZE window = Get(GetWindowExtEx);
  const SIZE viewport = Get(GetViewportExtEx);
  const POINT expected{
      MapAxis((*xy)[0], context_.window_org.x, window.cx, viewport.cx, context_.viewport_org.x),
      MapAxis((*xy)[1], context_.window_org.y, window.cy, viewport.cy, context_.viewport_org.y)};
  POINT point{(*xy)[0], (*xy)[1]};
  Expect("LPtoDP", LPtoDP(dc_, &point, 1), TRUE);
  if (point != expected) {
    Fail("LPtoDP(" + std::to_string((*xy)[0]) + ", " + std::to_string((*xy)[1]) + ") gave (" +
         std::to_string(point.x) + ", " + std::to_string(point.y) + "), not (" +
         std::to_string(expected.x) + ", " + std::to_string(expected.y) + ")");
  }
}

void Script::Quota() {
  const auto quota = reader_.Int();
  if (!quota) return;
  // Unsigned, so that the remainder is never negative: -1 gives 15. The quota may fall below the
  // live count; at 1 the context alone fills it.
  quota_ = static_cast<std::uint32_t>(*quota) % 16;
  session_.SetObjectQuota(quota_);
}

SIZE Script::Get(ExtentGetter get) const {
  SIZE extent{};
  if (!get(dc_, &extent)) Fail("could not read the extents");
  return extent;
}

HGDIOBJ Script::Resolve(const HandlePick& pick) const {
  const auto nth = [&](const std::vector<HGDIOBJ>& objects) {
    return objects.empty() ? HGDIOBJ{} : objects[pick.which % objects.size()];
  };
  const auto near = [&](std::uint64_t value) {
    // Flips one of the low 32 bits of a real handle. The result may happen to name a known object,
    // so handlers look it up.
    return HGDIOBJ{value ^ (std::uint64_t{1} << pick.which)};
  };
  switch (pick.what) {
    case HandlePick::kLive:
      return nth(objects_.MadeLive());
    case HandlePick::kDeleted:
      return nth(objects_.MadeDeleted());
    case HandlePick::kStock: {
      const HGDIOBJ stock = GetStockObject(pick.which);
      const KnownObject* known = objects_.Find(stock);
      if ((pick.which <= NULL_PEN) != (known && known->stock)) {
        Fail("GetStockObject(" + std::to_string(pick.which) + ") returned " + Hex(stock.value));
      }
      return stock;
    }
    case HandlePick::kContext:
      return HGDIOBJ{dc_.value};
    case HandlePick::kNull:
      return HGDIOBJ{};
    case HandlePick::kNearDc:
      return near(dc_.value);
    case HandlePick::kNearMade:
      return near(objects_.Newest().value);
    case HandlePick::kRaw:
      return HGDIOBJ{pick.raw};
  }
  return HGDIOBJ{};
}

// Whether `made` is a new object; an object only where the arguments are
// good and the quota has room, and never a handle handed out before.
bool Script::Accept(HGDIOBJ made, bool valid, const char* call) const {
  const bool room = objects_.LiveCount() < quota_;
  const std::string name(call);
  if (!made) {
    if (valid && room) Fail(name + " refused with room in the quota");
    return false;
  }
  if (!valid) Fail(name + " made an object of bad arguments");
  if (!room) Fail(name + " made an object past the quota");
  if (objects_.Find(made)) Fail(name + " handed out " + Hex(made.value) + " again");
  return true;
}

Box Script::DeviceBoxOf(const std::array<std::int32_t, 4>& corners) const {
  std::array<POINT, 2> points{{{corners[0], corners[1]}, {corners[2], corners[3]}}};
  if (!LPtoDP(dc_, points.data(), 2)) Fail("LPtoDP failed");
  const auto [p, q] = points;
  // Negative extents flip an axis, so the corners are sorted: (100, 100) to (200, 200) in
  // MM_LOMETRIC at 98 dpi gives x 39 to 77 and y -77 to -39.
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

std::int64_t Script::PenMargin() const {
  // Find cannot give null here: context_.pen is BLACK_PEN or a pen Select found live, and entries
  // are not removed.
  const KnownObject& pen = *objects_.Find(context_.pen);
  if (pen.style == PS_NULL) return 0;
  // The reach beyond the centre pixel: a pen of 4 pixels gives (4 - 1) / 2 = 1, one of 5 gives 2.
  return (PenPixels(pen.width, Get(GetViewportExtEx), Get(GetWindowExtEx)) - 1) / 2;
}

void Script::CheckDrawing(const char* call, const Box& figure) {
  // Covers all changes since the previous look, so a stray write by a call in between is reported
  // under this call's name.
  const std::string stray = surface_.StrayChanges(Intersect(figure, clip_));
  if (!stray.empty()) Fail(std::string(call) + " " + stray);
}

void Script::CheckState() const {
  if (draw::LiveObjectCount() != objects_.LiveCount()) {
    Fail(std::to_string(draw::LiveObjectCount()) + " live objects, not " +
         std::to_string(objects_.LiveCount()));
  }
  const SIZE window = Get(GetWindowExtEx);
  const SIZE viewport = Get(GetViewportExtEx);
  // MapAxis and PenPixels divide by the window extents, so a zero must stop the run before the
  // next call.
  if (window.cx == 0 || window.cy == 0 || viewport.cx == 0 || viewport.cy == 0) {
    Fail("an extent is zero");
  }
}

}  // namespace

ScriptOutcome RunDrawingScript(std::span<const std::uint8_t> input) {
  // Lives outside the try so that the catch block can still read the call count; its destructor
  // cleans up after the outcome is built.
  Script script(input);
  try {
    script.Run();
  } catch (const Fault& fault) {
    return {script.Where() + fault.what, script.Calls()};
  }
  return {{}, script.Calls()};
}

}  // namespace fuzz

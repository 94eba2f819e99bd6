#include "targets.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {
namespace {

// A figure, or the fastest of several by median, added or taken away.
struct Term {
  std::vector<std::string> fastestOf;
  double sign = 1;
};

// The sum of `over` against the sum of `under` (1 where there is none), at
// most `target`.
struct Ratio {
  std::string label;
  std::vector<Term> over;
  std::vector<Term> under;
  std::optional<double> target;
};

Term Of(const std::string& figure) {
  return {{figure}};
}

Term Less(const std::string& figure) {
  return {{figure}, -1};
}

// The three ways of writing every pixel once: a full paint's limit.
Term Limit(const std::string& size) {
  return {{"BM_Memset/" + size, "BM_RowFill/" + size, "BM_StreamFill/" + size}};
}

std::string Cross(std::string size) {
  size[size.find('/')] = 'x';
  return size;
}

void Paints(std::vector<Ratio>& r) {
  for (const std::string s : {"640/480", "1920/1080", "3840/2160"}) {
    const std::string x = Cross(s);
    r.push_back(
        {"PaintFull / CairoFull, " + x, {Of("BM_PaintFull/" + s)}, {Of("BM_CairoFull/" + s)}, 1.0});
    r.push_back({"PaintClip64 / CairoClip64, " + x,
                 {Of("BM_PaintClip64/" + s)},
                 {Of("BM_CairoClip64/" + s)},
                 1.0});
    r.push_back({"PaintFull / limit, " + x, {Of("BM_PaintFull/" + s)}, {Limit(s)}, 1.05});
  }
  r.push_back({"PaintClip64 / PaintFull, 3840x2160",
               {Of("BM_PaintClip64/3840/2160")},
               {Of("BM_PaintFull/3840/2160")},
               0.002});
  r.push_back({"Present / Memcpy, 3840x2160",
               {Of("BM_Present/3840/2160")},
               {Of("BM_Memcpy/3840/2160")},
               1.0});
}

// Each server's frame against its floor's put plus our paint; then as the
// frame meets them: a full frame against a floor that writes every pixel
// of the area with memset, the limit, before it puts, into a buffer as cold
// as the frame's paint finds its own, and a 64x64 frame against the floor's
// put plus our paint after the same quiet. On Wayland against floors that
// put two buffers by turns, as the window does.
void Frames(std::vector<Ratio>& r) {
  for (const std::string v : {"X11", "Wayland"}) {
    const std::string floor = "BM_" + v + "Floor/";
    const std::string twin = v == "Wayland" ? "BM_WaylandFloorTwoBuffers/" : floor;
    const std::string whitening = "BM_" + v + "FloorWhitening/";
    const std::string frame = "BM_" + v + "Frame/";
    const std::string twinNamed = v == "Wayland" ? "two-buffer floor 64" : "floor 64";
    for (const std::string s : {"1920/1080", "3840/2160"}) {
      const std::string x = Cross(s);
      r.push_back({v + " frame / (floor + PaintFull), " + x,
                   {Of(frame + s + "/0")},
                   {Of(floor + s + "/0"), Of("BM_PaintFull/" + s)},
                   1.1});
      r.push_back({v + " frame / whitening floor, " + x,
                   {Of(frame + s + "/0")},
                   {Of(whitening + s + "/0")},
                   1.1});
      r.push_back({v + " frame 64 / (floor 64 + PaintClip64), " + x,
                   {Of(frame + s + "/1")},
                   {Of(floor + s + "/1"), Of("BM_PaintClip64/" + s)},
                   1.1});
      r.push_back({v + " frame 64 / (" + twinNamed + " + PaintClip64Quiet), " + x,
                   {Of(frame + s + "/1")},
                   {Of(twin + s + "/1"), Of("BM_PaintClip64Quiet/" + s)},
                   1.1});
    }
    r.push_back({v + " frame 64 / frame, 3840x2160",
                 {Of(frame + "3840/2160/1")},
                 {Of(frame + "3840/2160/0")},
                 0.02});
    r.push_back({v + " floor 64 / whitening floor, 3840x2160 (the floor's own)",
                 {Of(twin + "3840/2160/1")},
                 {Of(whitening + "3840/2160/0")},
                 {}});
    r.push_back({v + " whitening floor's memset / Memset, 3840x2160 (cold / hot)",
                 {Of(whitening + "3840/2160/0"), Less(twin + "3840/2160/0")},
                 {Of("BM_Memset/3840/2160")},
                 {}});
  }
  r.push_back({"PaintClip64Quiet / PaintClip64, 3840x2160 (cold / hot)",
               {Of("BM_PaintClip64Quiet/3840/2160")},
               {Of("BM_PaintClip64/3840/2160")},
               {}});
  r.push_back({"X11 floor / Memcpy, 3840x2160 (the server's copy)",
               {Of("BM_X11Floor/3840/2160/0")},
               {Of("BM_Memcpy/3840/2160")},
               {}});
  r.push_back({"Wayland floor, two buffers / one, 3840x2160 (the compositor's)",
               {Of("BM_WaylandFloorTwoBuffers/3840/2160/0")},
               {Of("BM_WaylandFloor/3840/2160/0")},
               {}});
}

// Exec to the first frame and peak memory, the program against the floor
// (and, on X, xlogo); under weston the program loads libdecor, so those
// figures have no target.
void Startups(std::vector<Ratio>& r) {
  const struct {
    const char* display;
    const char* peer;
    std::optional<double> time;
    std::optional<double> memory;
  } held[] = {
      {"x11", "floor", 1.1, 1.25},
      {"x11", "xlogo", 0.85, {}},
      {"sway", "floor", 1.1, 1.3},
      {"weston", "floor", {}, {}},
  };
  for (const auto& h : held) {
    const std::string d = h.display;
    const std::string p = h.peer;
    r.push_back({d + " start-up, demo / " + p,
                 {Of("startup/" + d + "/demo")},
                 {Of("startup/" + d + "/" + p)},
                 h.time});
    if (p == "floor") {
      r.push_back({d + " peak memory, demo / " + p,
                   {Of("memory/" + d + "/demo")},
                   {Of("memory/" + d + "/" + p)},
                   h.memory});
    }
  }
}

// Figures held on their own, with nothing under them: the right picture
// soon after the last of a storm of resizes, and at most one paint for each
// batch of events (no more paints than changes of size, none at the size
// of the paint before).
void Storm(std::vector<Ratio>& r) {
  r.push_back({"resize storm: ms to the right picture after the last resize",
               {Of("storm/right_ms")},
               {},
               100});
  r.push_back(
      {"resize storm: paints / changes of size", {Of("storm/paints")}, {Of("storm/sizes")}, 1.0});
  r.push_back(
      {"resize storm: paints at the size of the paint before", {Of("storm/repeats")}, {}, 0});
}

std::vector<Ratio> Table() {
  std::vector<Ratio> r;
  Paints(r);
  Frames(r);
  Startups(r);
  Storm(r);
  return r;
}

// The figure a term stands for in this run, if it was measured.
const std::pair<const std::string, Result>* Find(const Results& results, const Term& term) {
  const std::pair<const std::string, Result>* best = nullptr;
  for (const std::string& name : term.fastestOf) {
    const auto found = results.find(name);
    if (found != results.end() && (best == nullptr || found->second.median < best->second.median)) {
      best = &*found;
    }
  }
  return best;
}

struct Sums {
  Result over;
  Result under;
  std::string chosen;  // the limit taken, where a term had a choice
};

// The sums' medians, and their least and most for the ratio's extremes.
bool Add(const Results& results, const std::vector<Term>& terms, Result& sum, std::string& chosen) {
  for (const Term& term : terms) {
    const auto* figure = Find(results, term);
    if (figure == nullptr) return false;
    const Result& f = figure->second;
    sum.median += term.sign * f.median;
    sum.min += term.sign * (term.sign > 0 ? f.min : f.max);
    sum.max += term.sign * (term.sign > 0 ? f.max : f.min);
    if (term.fastestOf.size() > 1) chosen = figure->first.substr(3, figure->first.find('/') - 3);
  }
  return true;
}

}  // namespace

void PrintRatios(const Results& results, std::FILE* out) {
  bool header = false;
  for (const Ratio& ratio : Table()) {
    Sums s;
    if (ratio.under.empty()) s.under = {1, 1, 1};
    if (!Add(results, ratio.over, s.over, s.chosen) ||
        !Add(results, ratio.under, s.under, s.chosen))
      continue;
    if (!header) {
      std::fprintf(out, "  %-64s %9s  %21s  %s\n", "figure or ratio of medians", "measured",
                   "spread", "target");
      header = true;
    }
    const std::string label = s.chosen.empty() ? ratio.label : ratio.label + " (" + s.chosen + ")";
    const double r = s.over.median / s.under.median;
    std::fprintf(out, "  %-64s %9.4f  %9.4f - %-9.4f", label.c_str(), r, s.over.min / s.under.max,
                 s.over.max / s.under.min);
    if (ratio.target) {
      std::fprintf(out, "  <= %-6.3g %s", *ratio.target, r <= *ratio.target ? "holds" : "MISSED");
    }
    std::fputc('\n', out);
  }
}

}  // namespace bench

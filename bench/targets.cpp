#include "targets.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {
namespace {

// A figure, or the fastest of several by median, added or taken away.
struct Term {
  std::vector<std::string> fastestOf;
  double sign = 1;
};

struct Ratio {
  std::string label;
  std::vector<Term> over;
  std::vector<Term> under;
  std::optional<double> target;
};

// A row of the table: `over` against `under`, at most `target`. Each is a
// sum of figures ("a + b", "a - b"; "a | b" is the faster of the two by
// median), and an empty `under` is 1. A row may name {s}, the size as the
// benchmarks' arguments give it, {x}, the same as WxH, {v}, the server, and
// {twin}, the floor that puts buffers as the server's window does, and is
// repeated for each.
struct Row {
  const char* label;
  const char* over;
  const char* under;
  std::optional<double> target;
};

constexpr Row kEachPaintSize[] = {
    {"PaintFull / CairoFull, {x}", "BM_PaintFull/{s}", "BM_CairoFull/{s}", 1.0},
    {"PaintClip64 / CairoClip64, {x}", "BM_PaintClip64/{s}", "BM_CairoClip64/{s}", 1.0},
    // The limit: the fastest of the three ways of writing every pixel once.
    {"PaintFull / limit, {x}", "BM_PaintFull/{s}",
     "BM_Memset/{s} | BM_RowFill/{s} | BM_StreamFill/{s}", 1.05},
};

constexpr Row kPaints[] = {
    {"PaintClip64 / PaintFull, 3840x2160", "BM_PaintClip64/3840/2160", "BM_PaintFull/3840/2160",
     0.002},
    {"Present / Memcpy, 3840x2160", "BM_Present/3840/2160", "BM_Memcpy/3840/2160", 1.0},
};

// Each server's frame against its floor's put plus our paint; then as the
// frame meets them: a full frame against a floor that writes every pixel
// of the area with memset, the limit, before it puts, into a buffer as cold
// as the frame's paint finds its own, and a 64x64 frame against the put of
// the floor that puts buffers as the window does, plus our paint after the
// same quiet.
constexpr Row kEachFrameSize[] = {
    {"{v} frame / (floor + PaintFull), {x}", "BM_{v}Frame/{s}/0",
     "BM_{v}Floor/{s}/0 + BM_PaintFull/{s}", 1.1},
    {"{v} frame / whitening floor, {x}", "BM_{v}Frame/{s}/0", "BM_{v}FloorWhitening/{s}/0", 1.1},
    {"{v} frame 64 / (floor 64 + PaintClip64), {x}", "BM_{v}Frame/{s}/1",
     "BM_{v}Floor/{s}/1 + BM_PaintClip64/{s}", 1.1},
    {"{v} frame 64 / ({twin} 64 + PaintClip64Quiet), {x}", "BM_{v}Frame/{s}/1",
     "BM_{twin}/{s}/1 + BM_PaintClip64Quiet/{s}", 1.1},
};

// The rows without a target show where a floor's own time goes.
constexpr Row kEachServer[] = {
    {"{v} frame 64 / frame, 3840x2160", "BM_{v}Frame/3840/2160/1", "BM_{v}Frame/3840/2160/0", 0.02},
    {"{twin} 64 / {v}FloorWhitening, 3840x2160 (the floor's own)",
     "BM_{twin}/3840/2160/1",
     "BM_{v}FloorWhitening/3840/2160/0",
     {}},
    {"{v} whitening floor's memset / Memset, 3840x2160 (cold / hot)",
     "BM_{v}FloorWhitening/3840/2160/0 - BM_{twin}/3840/2160/0",
     "BM_Memset/3840/2160",
     {}},
};

// Exec to the first frame and peak memory, the program against its floor
// (and, on X, xlogo). Under weston the program loads libdecor, so those have
// no target. Then a storm of resizes: the right picture soon after the
// last, and at most one paint for each batch of events (no more paints than
// changes of size, none at the size of the paint before).
constexpr Row kOnce[] = {
    {"PaintClip64Quiet / PaintClip64, 3840x2160 (cold / hot)",
     "BM_PaintClip64Quiet/3840/2160",
     "BM_PaintClip64/3840/2160",
     {}},
    {"X11 floor / Memcpy, 3840x2160 (the server's copy)",
     "BM_X11Floor/3840/2160/0",
     "BM_Memcpy/3840/2160",
     {}},
    {"Wayland floor, two buffers / one, 3840x2160 (the compositor's)",
     "BM_WaylandFloorTwoBuffers/3840/2160/0",
     "BM_WaylandFloor/3840/2160/0",
     {}},
    {"x11 start-up, demo / floor", "startup/x11/demo", "startup/x11/floor", 1.1},
    {"x11 peak memory, demo / floor", "memory/x11/demo", "memory/x11/floor", 1.25},
    {"x11 start-up, demo / xlogo", "startup/x11/demo", "startup/x11/xlogo", 0.85},
    {"sway start-up, demo / floor", "startup/sway/demo", "startup/sway/floor", 1.1},
    {"sway peak memory, demo / floor", "memory/sway/demo", "memory/sway/floor", 1.3},
    {"weston start-up, demo / floor", "startup/weston/demo", "startup/weston/floor", {}},
    {"weston peak memory, demo / floor", "memory/weston/demo", "memory/weston/floor", {}},
    {"resize storm: ms to the right picture after the last resize", "storm/right_ms", "", 100},
    {"resize storm: paints / changes of size", "storm/paints", "storm/sizes", 1.0},
    {"resize storm: paints at the size of the paint before", "storm/repeats", "", 0},
    // The cost of a storm of 200 sizes: on X11 against xlogo, on sway
    // against the 391 ms the program took while it made a buffer a size
    // (at most 0.6 of it); and memory at the last size against a fresh
    // start at that size.
    {"x11 storm: program CPU, demo / xlogo", "stormcost/x11/demo/cpu", "stormcost/x11/xlogo/cpu",
     1.0},
    {"x11 storm again, its pages still there: program CPU, demo / xlogo",
     "stormcost/x11/demo_again/cpu",
     "stormcost/x11/xlogo/cpu",
     {}},
    {"x11 storm: program CPU, demo / floor",
     "stormcost/x11/demo/cpu",
     "stormcost/x11/floor/cpu",
     {}},
    {"x11 storm: server CPU, demo / xlogo",
     "stormcost/x11/demo/server",
     "stormcost/x11/xlogo/server",
     {}},
    {"x11 storm: first resize to last damage, demo / xlogo",
     "stormcost/x11/demo/painted",
     "stormcost/x11/xlogo/painted",
     {}},
    {"x11 storm: segments made", "stormcost/x11/demo/allocations", "", {}},
    {"x11 storm: memory after / fresh start at that size", "stormcost/x11/demo/rss_after",
     "stormcost/x11/demo/rss_fresh", 1.02},
    {"sway storm: program CPU, ms", "stormcost/sway/demo/cpu", "", 235},
    {"sway storm: program CPU, demo / floor",
     "stormcost/sway/demo/cpu",
     "stormcost/sway/floor/cpu",
     {}},
    {"sway storm: compositor CPU, demo / floor",
     "stormcost/sway/demo/server",
     "stormcost/sway/floor/server",
     {}},
    {"sway storm: memory files made", "stormcost/sway/demo/allocations", "", {}},
    {"sway storm: memory after / fresh start at that size", "stormcost/sway/demo/rss_after",
     "stormcost/sway/demo/rss_fresh", 1.02},
};

using Names = std::vector<std::pair<std::string, std::string>>;

std::string Expand(std::string text, const Names& names) {
  for (const auto& [name, value] : names) {
    const std::string mark = "{" + name + "}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
      at += value.size();
    }
  }
  return text;
}

std::vector<Term> Terms(const std::string& sum) {
  std::vector<Term> terms;
  std::istringstream words(sum);
  char op = '+';
  for (std::string word; words >> word;) {
    if (word == "+" || word == "-" || word == "|") {
      op = word[0];
    } else if (op == '|') {
      terms.back().fastestOf.push_back(word);
    } else {
      terms.push_back({{word}, op == '-' ? -1.0 : 1.0});
    }
  }
  return terms;
}

// "W/H" as WxH.
std::string Cross(std::string size) {
  size[size.find('/')] = 'x';
  return size;
}

template <std::size_t N>
void Add(std::vector<Ratio>& table, const Row (&rows)[N], const Names& names = {}) {
  for (const Row& row : rows) {
    table.push_back({Expand(row.label, names), Terms(Expand(row.over, names)),
                     Terms(Expand(row.under, names)), row.target});
  }
}

std::vector<Ratio> Table() {
  std::vector<Ratio> table;
  for (const char* s : {"640/480", "1920/1080", "3840/2160"}) {
    Add(table, kEachPaintSize, {{"s", s}, {"x", Cross(s)}});
  }
  Add(table, kPaints);
  for (const char* v : {"X11", "Wayland"}) {
    const char* twin = std::string_view(v) == "X11" ? "X11Floor" : "WaylandFloorTwoBuffers";
    for (const char* s : {"1920/1080", "3840/2160"}) {
      Add(table, kEachFrameSize, {{"s", s}, {"x", Cross(s)}, {"v", v}, {"twin", twin}});
    }
    Add(table, kEachServer, {{"v", v}, {"twin", twin}});
  }
  Add(table, kOnce);
  return table;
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
bool Sum(const Results& results, const std::vector<Term>& terms, Result& sum, std::string& chosen) {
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
    if (!Sum(results, ratio.over, s.over, s.chosen) ||
        !Sum(results, ratio.under, s.under, s.chosen))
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

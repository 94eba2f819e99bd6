# Reads varnholt-bench's CSV of aggregates (median, min, max of each
# benchmark) and prints every benchmark and every ratio with its target.
# A ratio's spread is the least and the most its parts' extremes allow.
NR > 1 {
  name = $1; gsub(/"/, "", name)
  stat = name; sub(/.*_/, "", stat); sub(/_[a-z]+$/, "", name)
  gsub(/\/(real_time|manual_time|iterations:[0-9]+)/, "", name)
  t[name, stat] = $3 / 1000  # ns to us
  if (!(name in seen)) { seen[name] = 1; order[++names] = name }
}
function have(n) { return (n, "median") in t }
function row(label, r, low, high, limit, note) {
  printf "  %-56s %9.4f  %9.4f - %-9.4f %-8s %s\n", label, r, low, high,
         limit == "" ? "" : sprintf("<= %.3g", limit), limit == "" ? note : (r <= limit ? "holds" : "MISSED") note
}
function ratio(label, a, b, limit) {
  if (!have(a) || !have(b)) return
  row(label, t[a, "median"] / t[b, "median"], t[a, "min"] / t[b, "max"], t[a, "max"] / t[b, "min"],
      limit, "")
}
# a over the sum of b and c.
function ratio_sum(label, a, b, c, limit) {
  if (!have(a) || !have(b) || !have(c)) return
  row(label, t[a, "median"] / (t[b, "median"] + t[c, "median"]),
      t[a, "min"] / (t[b, "max"] + t[c, "max"]), t[a, "max"] / (t[b, "min"] + t[c, "min"]), limit, "")
}
# (a - b) over c.
function ratio_less(label, a, b, c) {
  if (!have(a) || !have(b) || !have(c)) return
  row(label, (t[a, "median"] - t[b, "median"]) / t[c, "median"],
      (t[a, "min"] - t[b, "max"]) / t[c, "max"], (t[a, "max"] - t[b, "min"]) / t[c, "min"], "", "")
}
# The fastest of the three ways to write every pixel once, by median.
function limit_of(size,    k, n, best) {
  split("BM_Memset BM_RowFill BM_StreamFill", ways, " ")
  best = ""
  for (k = 1; k <= 3; ++k) {
    n = ways[k] "/" size
    if (have(n) && (best == "" || t[n, "median"] < t[best, "median"])) best = n
  }
  return best
}
END {
  for (i = 2; i <= names; ++i) {  # insertion sort by name: a few dozen
    v = order[i]
    for (j = i - 1; j >= 1 && order[j] > v; --j) order[j + 1] = order[j]
    order[j + 1] = v
  }
  printf "  %-34s %12s  %23s\n", "benchmark", "median (us)", "min - max (us)"
  for (k = 1; k <= names; ++k) {
    n = order[k]
    printf "  %-34s %12.2f  %10.2f - %10.2f\n", n, t[n, "median"], t[n, "min"], t[n, "max"]
  }
  printf "  %-56s %9s  %21s %-8s\n", "ratio of medians", "measured", "spread", "target"
  split("640/480 1920/1080 3840/2160", sizes, " ")
  for (k = 1; k <= 3; ++k) {
    s = sizes[k]; x = s; sub("/", "x", x)
    ratio("PaintFull / CairoFull, " x, "BM_PaintFull/" s, "BM_CairoFull/" s, 1.0)
    ratio("PaintClip64 / CairoClip64, " x, "BM_PaintClip64/" s, "BM_CairoClip64/" s, 1.0)
    limit = limit_of(s); way = limit; sub(/\/.*/, "", way); sub(/^BM_/, "", way)
    ratio("PaintFull / limit (" way "), " x, "BM_PaintFull/" s, limit, 1.05)
  }
  ratio("PaintClip64 / PaintFull, 3840x2160", "BM_PaintClip64/3840/2160", "BM_PaintFull/3840/2160", 0.002)
  ratio("Present / Memcpy, 3840x2160", "BM_Present/3840/2160", "BM_Memcpy/3840/2160", 1.0)
  # Each server's frame against its floor's put plus our paint; then as the
  # frame meets them: a full frame against a floor that writes every pixel
  # of the area with memset, the limit, before it puts, as cold as the
  # frame's paint finds the buffer, and a 64x64 frame against the floor's
  # put plus our paint after the same quiet. On Wayland, floors that put
  # two buffers by turns, as the window does.
  split("X11 Wayland", servers, " ")
  for (j = 1; j <= 2; ++j) {
    v = servers[j]
    twin = v == "Wayland" ? "BM_WaylandFloorTwoBuffers" : "BM_X11Floor"
    floor = "BM_" v "Floor/"; also = v == "Wayland" ? "two-buffer " : ""
    for (k = 2; k <= 3; ++k) {
      s = sizes[k]; x = s; sub("/", "x", x)
      f = "BM_" v "Frame/" s
      ratio_sum(v " frame / (floor + PaintFull), " x, f "/0", floor s "/0", "BM_PaintFull/" s, 1.10)
      ratio(v " frame / whitening floor, " x, f "/0", "BM_" v "FloorWhitening/" s "/0", 1.10)
      ratio_sum(v " frame 64 / (floor 64 + PaintClip64), " x, f "/1", floor s "/1",
                "BM_PaintClip64/" s, 1.10)
      ratio_sum(v " frame 64 / (" also "floor 64 + PaintClip64Quiet), " x, f "/1", twin "/" s "/1",
                "BM_PaintClip64Quiet/" s, 1.10)
    }
    ratio(v " frame 64 / frame, 3840x2160", "BM_" v "Frame/3840/2160/1", "BM_" v "Frame/3840/2160/0", 0.02)
    ratio(v " floor 64 / whitening floor, 3840x2160 (the floor's own)", twin "/3840/2160/1",
          "BM_" v "FloorWhitening/3840/2160/0", "")
    ratio_less(v " whitening floor's memset / Memset, 3840x2160 (cold / hot)",
               "BM_" v "FloorWhitening/3840/2160/0", twin "/3840/2160/0", "BM_Memset/3840/2160")
  }
  ratio("PaintClip64Quiet / PaintClip64, 3840x2160 (cold / hot)", "BM_PaintClip64Quiet/3840/2160",
        "BM_PaintClip64/3840/2160", "")
  ratio("X11 floor / Memcpy, 3840x2160 (the server's copy)", "BM_X11Floor/3840/2160/0", "BM_Memcpy/3840/2160", "")
  ratio("Wayland floor, two buffers / one, 3840x2160 (the compositor's)",
        "BM_WaylandFloorTwoBuffers/3840/2160/0", "BM_WaylandFloor/3840/2160/0", "")
}

"""The page against its floor (floor.html), in a headless Chromium of its
own at 1920x1080 and devicePixelRatio 1: the page's sizes, the time from
navigation to the first contentful paint (the first presented frame), and
the cost of a full repaint, medians of interleaved runs.

  /usr/bin/python3 bench/web/page_bench.py build/web/varnholt-demo.html [RUNS]

A full repaint of the page is a resize (its whole client area invalid,
painted and put on the canvas), asked of it as the page's ResizeObserver
would, between 1920x1080 and 1920x1079; the floor's is the same resize of
its canvas and one putImageData of a buffer prepared for it.
"""

import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
import devtools  # noqa: E402

SIZE = (1920, 1080)
REPAINTS = 20

FIRST_FRAME = """new Promise(done => {
  const seen = () => performance.getEntriesByName('first-contentful-paint')[0];
  const look = () => seen() ? done(seen().startTime) : setTimeout(look, 10);
  look();
})"""

PAGE_REPAINT = f"""(() => {{
  const owner = Module.varnholtCanvases.keys().next().value;
  const times = [];
  for (let i = 0; i < {REPAINTS}; ++i) {{
    const start = performance.now();
    Module._varnholt_canvas_resized(owner, {SIZE[0]}, {SIZE[1]} - i % 2);
    times.push(performance.now() - start);
  }}
  return times;
}})()"""

FLOOR_REPAINT = f"Array.from({{length: {REPAINTS}}}, (_, i) => resized({SIZE[1]} - i % 2))"


def first_frame(browser, url, ready):
    browser.call("Page.navigate", url=url)
    browser.wait_for(ready)
    return browser.evaluate(FIRST_FRAME)


def main():
    page = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    floor = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor.html")
    with open(page, "rb") as file:
        data = file.read()
    print(f"page: {len(data)} bytes, {len(gzip.compress(data, 9))} gzipped")

    browser = devtools.Browser(1.0)
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=SIZE[0], height=SIZE[1],
                     deviceScaleFactor=0, mobile=False)
        figures = {"page": ([], []), "floor": ([], [])}
        for _ in range(runs):
            start, repaint = figures["page"]
            start.append(first_frame(browser, "file://" + page,
                                     "!!document.querySelector('canvas') && "
                                     "!!window.Module && !!Module.varnholtCanvases"))
            repaint.extend(browser.evaluate(PAGE_REPAINT)[2:])
            start, repaint = figures["floor"]
            start.append(first_frame(browser, "file://" + floor, "typeof resized === 'function'"))
            repaint.extend(browser.evaluate(FLOOR_REPAINT)[2:])
    finally:
        browser.close()
    print(f"{'':6} {'first frame ms':>15} {'full repaint ms':>16}")
    for name, (start, repaint) in figures.items():
        print(f"{name:6} {statistics.median(start):15.1f} {statistics.median(repaint):16.2f}")


if __name__ == "__main__":
    main()

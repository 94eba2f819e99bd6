"""The page in a real headless Chromium: its picture is that of the native
program's --offscreen at the same device size and resolution, its trace the
native trace, a bad option its line and exit status 2, and nothing escapes
as an uncaught exception.

  page_test.py PAGE NATIVE_PROGRAM
"""

import base64
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unittest

import devtools
import png

PAGE = NATIVE = None
# CSS pixels; each scale below makes them device pixels without a fraction.
VIEWPORT = (400, 300)
RESIZED = (322, 218)


def native_run(*args):
    """(exit status, standard error) of the native program."""
    run = subprocess.run([NATIVE, *args], capture_output=True, text=True, timeout=60)
    return run.returncode, run.stderr


@functools.lru_cache(maxsize=None)
def native_picture(width, height, dpi):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "shot.png")
        status, err = native_run("--offscreen", f"--size={width}x{height}", f"--dpi={dpi}",
                                 f"--screenshot={path}")
        if status != 0:
            raise AssertionError(f"the native program failed: {err}")
        with open(path, "rb") as file:
            return png.decode(file.read())


class Page:
    """The page open in a browser, from its file or served."""

    def __init__(self, browser, query="", url=None):
        self.browser = browser
        url = url or "file://" + os.path.abspath(PAGE)
        browser.take_events("Runtime.consoleAPICalled")
        browser.call("Emulation.setDeviceMetricsOverride", width=VIEWPORT[0], height=VIEWPORT[1],
                     deviceScaleFactor=0, mobile=False)
        browser.call("Page.navigate", url=url + query)
        browser.wait_for("document.readyState === 'complete'")

    def wait_started(self):
        self.browser.wait_for("!!document.querySelector('canvas') && "
                              "document.querySelector('canvas').style.visibility === 'visible'")
        self.settle()

    def settle(self):
        # The size the page reports comes with its next frames.
        self.browser.evaluate("new Promise(done => requestAnimationFrame(() => "
                              "requestAnimationFrame(() => done(true))))")

    def resize(self, width, height):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=0, mobile=False)
        self.settle()

    def screen(self):
        shot = self.browser.call("Page.captureScreenshot", format="png")
        return png.decode(base64.b64decode(shot["data"]))

    def exit_status(self):
        return self.browser.evaluate("document.documentElement.getAttribute('data-exit-status')")

    def close(self):
        """The page hidden for good, as leaving it does."""
        self.browser.evaluate("dispatchEvent(new PageTransitionEvent('pagehide', "
                              "{persisted: false})), true")

    def console(self, kind):
        return [" ".join(str(a.get("value", "")) for a in call["args"])
                for call in self.browser.take_events("Runtime.consoleAPICalled")
                if call["type"] == kind]


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    """The page's folder, served."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=os.path.dirname(os.path.abspath(PAGE)), **kwargs)

    def log_message(self, *args):
        pass


class BrowserCase(unittest.TestCase):
    scale = 1.0

    @classmethod
    def setUpClass(cls):
        cls.browser = devtools.Browser(cls.scale)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def tearDown(self):
        thrown = self.browser.take_events("Runtime.exceptionThrown")
        self.assertEqual(thrown, [], "an exception escaped on the page")
        # What a case did not read of the console holds no error.
        errors = [call for call in self.browser.take_events("Runtime.consoleAPICalled")
                  if call["type"] == "error"]
        self.assertEqual(errors, [], "an error line on the page")

    def device(self, css):
        width, height = (round(side * self.scale) for side in css)
        return width, height

    def assert_picture(self, page, css, dpi):
        width, height = self.device(css)
        expected = native_picture(width, height, dpi)
        shown = page.screen()
        self.assertEqual(shown[:2], (width, height), "the screen's size in device pixels")
        if shown[2] != expected[2]:
            first = next(i for i in range(len(expected[2])) if shown[2][i] != expected[2][i]) // 3
            self.fail(f"at {width}x{height}, {dpi} dpi, the page's pixel ({first % width}, "
                      f"{first // width}) is not --offscreen's")


class AtEachScale:
    """The same cases at every device pixel ratio."""

    def test_picture_is_the_offscreen_one_at_the_page_size_and_resolution(self):
        page = Page(self.browser)
        page.wait_started()
        self.assert_picture(page, VIEWPORT, round(96 * self.scale))
        page.resize(*RESIZED)
        self.assert_picture(page, RESIZED, round(96 * self.scale))
        self.assertIsNone(page.exit_status(), "the run lives on")


class AtScaleOne(AtEachScale, BrowserCase):
    scale = 1.0

    def test_a_dpi_asked_for_is_the_resolution(self):
        page = Page(self.browser, "?dpi=144")
        page.wait_started()
        self.assert_picture(page, VIEWPORT, 144)

    def test_trace_is_the_native_trace_and_closing_the_page_ends_the_run_with_zero(self):
        page = Page(self.browser, "?trace")
        page.wait_started()
        self.assertEqual(self.browser.evaluate("document.title"), "Varnholt demo", "the caption")
        page.close()
        self.assertEqual(page.exit_status(), "0")
        width, height = self.device(VIEWPORT)
        status, err = native_run("--offscreen", f"--size={width}x{height}", "--trace")
        self.assertEqual(status, 0)
        self.assertEqual(page.console("log"), err.splitlines())
        self.assertEqual(page.console("error"), [])

    def test_a_size_there_is_no_memory_for_ends_the_run_with_one_line_and_one(self):
        page = Page(self.browser)
        page.wait_started()
        page.resize(30000, 30000)
        self.browser.wait_for("document.documentElement.hasAttribute('data-exit-status')")
        self.assertEqual(page.exit_status(), "1")
        self.assertEqual(page.console("error"),
                         ["varnholt-demo: out of memory for a 30000x30000 window"])

    def test_a_bad_option_is_its_line_on_the_page_and_in_the_console_and_status_two(self):
        cases = [
            ("?dpi=7", ["--dpi=7"]),
            ("?size=0x1", ["--size=0x1"]),
            ("?colour", ["--colour"]),
            ("?show=%zz", ["--show=%zz"]),
        ]
        for query, args in cases:
            with self.subTest(query):
                page = Page(self.browser, query)
                page.browser.wait_for("document.documentElement.hasAttribute('data-exit-status')")
                status, err = native_run(*args)
                self.assertEqual(status, 2)
                self.assertEqual(page.exit_status(), "2")
                self.assertEqual(page.console("error"), err.splitlines())
                shown = self.browser.evaluate("document.getElementById('errors').textContent")
                self.assertEqual(shown, err)

    def test_what_a_page_cannot_do_is_refused_in_one_line(self):
        for option in ("screenshot=shot.png", "backend=x11", "display=:0", "offscreen"):
            with self.subTest(option):
                page = Page(self.browser, "?" + option)
                page.browser.wait_for("document.documentElement.hasAttribute('data-exit-status')")
                self.assertEqual(page.exit_status(), "2")
                name = "--" + option.split("=")[0]
                self.assertEqual(page.console("error"), [
                    f"varnholt-demo: option '{name}' is not available in a page",
                    "Try 'varnholt-demo --help'."])


class AtScaleOneAndAHalf(AtEachScale, BrowserCase):
    scale = 1.5


class AtScaleTwo(AtEachScale, BrowserCase):
    scale = 2.0

    def test_served_it_is_the_same_page_and_leaving_it_ends_the_run_with_zero(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), QuietFiles)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            folder = f"http://127.0.0.1:{server.server_port}/"
            page = Page(self.browser, url=folder + os.path.basename(PAGE))
            page.wait_started()
            self.assert_picture(page, VIEWPORT, 192)
            # Leaving the page closes the window: the run has ended with 0
            # when the page's next listener hears of it.
            self.browser.evaluate(
                "addEventListener('pagehide', event => sessionStorage.setItem('left', "
                "document.documentElement.getAttribute('data-exit-status') + ' ' + "
                "event.persisted)), true")
            self.browser.call("Page.navigate", url=folder)
            self.browser.wait_for("document.readyState === 'complete'")
            self.assertEqual(self.browser.evaluate("sessionStorage.getItem('left')"), "0 false")
        finally:
            server.shutdown()
            server.server_close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: page_test.py PAGE NATIVE_PROGRAM [unittest options]")
    PAGE, NATIVE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]])

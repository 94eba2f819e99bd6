#!/usr/bin/python3
"""What KWin and GNOME Shell say of their windows and show, over the
session bus of the compositor (DBUS_SESSION_BUS_ADDRESS), for the tests.

  desktop_bus.py kwin|gnome windows APP_ID     one line a window of that
      app_id: left top width height maximised minimised title, tab
      separated, the client area in logical pixels of the screen
  desktop_bus.py kwin|gnome close APP_ID       asks each such window to close
  desktop_bus.py kwin|gnome screenshot FILE
      what the screen shows, in its device pixels, as a PNG

Exit 1 with one line on standard error when the compositor does not
answer.
"""

import json
import os
import shutil
import struct
import sys
import tempfile
import time
import zlib

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

TIMEOUT_MS = 10000


def call(bus, name, path, interface, method, args=None, fds=None):
    if fds is None:
        return bus.call_sync(name, path, interface, method, args, None, 0, TIMEOUT_MS, None).unpack()
    result, _ = bus.call_with_unix_fd_list_sync(name, path, interface, method, args, None, 0,
                                                TIMEOUT_MS, fds, None)
    return result.unpack()


def write_png(path, width, height, rows):
    """`rows`: each row's pixels as bytes R, G, B."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 1)))
        out.write(chunk(b"IEND", b""))


# KWin: windows by its window runner and their details by uuid; scripts do
# what its bus has no method for.
def kwin_windows(bus, app_id):
    matches = call(bus, "org.kde.KWin", "/WindowsRunner", "org.kde.krunner1", "Match",
                   GLib.Variant("(s)", ("",)))[0]
    seen = set()
    for match in matches:
        uuid = match[0].split("_", 1)[1]
        if uuid in seen:
            continue
        seen.add(uuid)
        info = call(bus, "org.kde.KWin", "/KWin", "org.kde.KWin", "getWindowInfo",
                    GLib.Variant("(s)", (uuid,)))[0]
        if info.get("resourceClass") != app_id:
            continue
        maximised = info["maximizeHorizontal"] and info["maximizeVertical"]
        yield (info["x"], info["y"], info["width"], info["height"], maximised,
               info["minimized"], info["caption"])


def kwin_close(bus, app_id):
    script = ("for (const w of workspace.clientList()) if (String(w.resourceClass) == %s) "
              "w.closeWindow();" % json.dumps(app_id))
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
        f.write(script)
    name = "varnholt-close-%d" % os.getpid()
    try:
        # Started scripts run once KWin gets to them, after this returns: the
        # script stays loaded, for the session's short life.
        call(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
             GLib.Variant("(ss)", (f.name, name)))
        call(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start")
        deadline = time.monotonic() + 5
        while any(True for _ in kwin_windows(bus, app_id)) and time.monotonic() < deadline:
            time.sleep(0.01)
    finally:
        os.unlink(f.name)


def kwin_screenshot(bus, path):
    output = call(bus, "org.kde.KWin", "/KWin", "org.kde.KWin", "activeOutputName")[0]
    read_end, write_end = os.pipe()
    options = {"native-resolution": GLib.Variant("b", True)}
    try:
        meta = call(bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                    "CaptureScreen", GLib.Variant("(sa{sv}h)", (output, options, 0)),
                    Gio.UnixFDList.new_from_array([write_end]))[0]
    except BaseException:
        os.close(read_end)
        raise
    data = bytearray()
    with os.fdopen(read_end, "rb") as pipe:
        while chunk := pipe.read(1 << 20):
            data += chunk
    w, h, stride = meta["width"], meta["height"], meta["stride"]
    if meta.get("type") != "raw" or meta["format"] not in (4, 5, 6) or len(data) < stride * h:
        raise RuntimeError("KWin's screenshot is not 32-bit pixels: %r" % meta)
    # QImage's 32-bit formats: B, G, R, A in memory; the screen is opaque.
    rows = []
    for row in range(h):
        line = data[row * stride:row * stride + 4 * w]
        rgb = bytearray(3 * w)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    write_png(path, w, h, rows)


# GNOME Shell in unsafe mode: its own script, whose value it gives as
# JSON, and its screenshot service.
def gnome_eval(bus, script):
    ok, result = call(bus, "org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                      GLib.Variant("(s)", (script,)))
    if not ok:
        raise RuntimeError("GNOME Shell's Eval failed: " + result)
    return json.loads(result) if result else None


def gnome_windows(bus, app_id):
    # The buffer's rectangle is the surface's, the client area alone, in
    # the stage's pixels, which at an integer scale are device pixels.
    script = """global.get_window_actors().map(a => a.meta_window)
      .filter(w => w.get_wm_class() == %s).map(w => {
        const r = w.get_buffer_rect();
        const s = global.display.get_monitor_scale(w.get_monitor());
        return [r.x / s, r.y / s, r.width / s, r.height / s, w.get_maximized() == 3,
                w.minimized, w.get_title()];
      })""" % json.dumps(app_id)
    for row in gnome_eval(bus, script):
        yield tuple(row)


def gnome_close(bus, app_id):
    gnome_eval(bus, """global.get_window_actors().map(a => a.meta_window)
      .filter(w => w.get_wm_class() == %s)
      .forEach(w => w.delete(global.get_current_time())); ''""" % json.dumps(app_id))


# Its area shots are scaled; the whole screen is in device pixels. The
# shell writes the file itself, where its user may: in its runtime
# directory.
def gnome_screenshot(bus, path):
    made = os.path.join(os.environ["XDG_RUNTIME_DIR"], "screenshot-%d.png" % os.getpid())
    ok, _ = call(bus, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                 "org.gnome.Shell.Screenshot", "Screenshot",
                 GLib.Variant("(bbs)", (False, False, made)))
    if not ok:
        raise RuntimeError("GNOME Shell took no screenshot")
    shutil.move(made, path)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("kwin", "gnome"):
        print("usage: desktop_bus.py kwin|gnome windows|close APP_ID | screenshot FILE",
              file=sys.stderr)
        return 2
    desktop, command, args = argv[1], argv[2], argv[3:]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    functions = {
        "kwin": {"windows": kwin_windows, "close": kwin_close, "screenshot": kwin_screenshot},
        "gnome": {"windows": gnome_windows, "close": gnome_close, "screenshot": gnome_screenshot},
    }[desktop]
    if command == "windows" and len(args) == 1:
        for window in functions["windows"](bus, args[0]):
            print("\t".join(str(int(v)) if isinstance(v, bool) or v == int(v) else str(v)
                             for v in window[:6]) + "\t" + window[6])
    elif command == "close" and len(args) == 1:
        functions["close"](bus, args[0])
    elif command == "screenshot" and len(args) == 1:
        functions["screenshot"](bus, os.path.abspath(args[0]))
    else:
        return main([argv[0]])
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (GLib.Error, RuntimeError, OSError, ValueError, KeyError) as error:
        print("desktop_bus.py: %s" % error, file=sys.stderr)
        sys.exit(1)

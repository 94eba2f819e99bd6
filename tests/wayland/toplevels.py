#!/usr/bin/python3
"""What a wlroots compositor that offers zwlr_foreign_toplevel_manager_v1
(phoc does) says of its windows, and a window closed through it, as a
task bar would: a Wayland client of its own, speaking the wire protocol.

  toplevels.py list APP_ID    one line a window of that app_id: maximised
                              minimised title, tab separated
  toplevels.py close APP_ID   asks each such window to close

The compositor is WAYLAND_DISPLAY in XDG_RUNTIME_DIR. Exit 1 with one line
on standard error when it cannot be asked.
"""

import os
import socket
import struct
import sys

MANAGER = "zwlr_foreign_toplevel_manager_v1"
# Handle events and requests, by opcode.
TITLE, APP_ID, STATE, DONE, CLOSED = 0, 1, 4, 5, 6
CLOSE = 5
MAXIMIZED, MINIMIZED = 0, 1


def string(data, at):
    length = struct.unpack_from("<I", data, at)[0]
    text = data[at + 4:at + 4 + length - 1].decode("utf-8", "replace")
    return text, at + 4 + (length + 3) // 4 * 4


def encode_string(text):
    raw = text.encode() + b"\0"
    return struct.pack("<I", len(raw)) + raw + b"\0" * (-len(raw) % 4)


class Client:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(5)
        self.sock.connect(path)
        self.next_id = 2
        self.buffer = b""
        self.handlers = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, object_id, opcode, body=b""):
        self.sock.sendall(struct.pack("<II", object_id, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self):
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        done = []
        self.handlers[callback] = lambda opcode, body: done.append(True)
        while not done:
            self.read()

    def read(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise OSError("the compositor closed the connection")
        self.buffer += chunk
        while len(self.buffer) >= 8:
            object_id, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if object_id == 1 and word & 0xFFFF == 0:  # wl_display.error
                raise OSError("protocol error: " + string(body, 8)[0])
            handler = self.handlers.get(object_id)
            if handler:
                handler(word & 0xFFFF, body)


class Toplevel:
    def __init__(self):
        self.title = ""
        self.app_id = ""
        self.states = set()
        self.closed = False

    def event(self, opcode, body):
        if opcode == TITLE:
            self.title = string(body, 0)[0]
        elif opcode == APP_ID:
            self.app_id = string(body, 0)[0]
        elif opcode == STATE:
            length = struct.unpack_from("<I", body)[0]
            self.states = set(struct.unpack_from("<%dI" % (length // 4), body, 4))
        elif opcode == CLOSED:
            self.closed = True


def toplevels(client):
    registry = client.new_id()
    found = {}

    def on_global(opcode, body):
        if opcode == 0:
            name = struct.unpack_from("<I", body)[0]
            interface, at = string(body, 4)
            found[interface] = (name, struct.unpack_from("<I", body, at)[0])

    client.handlers[registry] = on_global
    client.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
    client.roundtrip()
    if MANAGER not in found:
        raise OSError("the compositor offers no " + MANAGER)
    name, version = found[MANAGER]
    manager = client.new_id()
    client.send(registry, 0, struct.pack("<I", name) + encode_string(MANAGER)
                + struct.pack("<II", min(version, 3), manager))
    handles = {}

    def on_toplevel(opcode, body):
        if opcode == 0:
            handle = struct.unpack_from("<I", body)[0]
            handles[handle] = Toplevel()
            client.handlers[handle] = handles[handle].event

    client.handlers[manager] = on_toplevel
    client.roundtrip()
    client.roundtrip()  # each handle's first state
    return {h: t for h, t in handles.items() if not t.closed}


def main(argv):
    if len(argv) != 3 or argv[1] not in ("list", "close"):
        print("usage: toplevels.py list|close APP_ID", file=sys.stderr)
        return 2
    client = Client()
    windows = {h: t for h, t in toplevels(client).items() if t.app_id == argv[2]}
    for handle, window in windows.items():
        if argv[1] == "list":
            print("%d\t%d\t%s" % (MAXIMIZED in window.states, MINIMIZED in window.states,
                                  window.title))
        else:
            client.send(handle, CLOSE)
    client.roundtrip()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, KeyError, struct.error) as error:
        print("toplevels.py: %s" % error, file=sys.stderr)
        sys.exit(1)

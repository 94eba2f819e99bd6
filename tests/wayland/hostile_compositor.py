#!/usr/bin/python3
"""A scripted compositor for fault injection: it speaks just enough of the
Wayland wire protocol for one client to open one window, and says what a
scenario asks, however hostile: huge or negative sizes and scales, missing
globals, outputs that come and go. Once the window has shown its first
buffer (and any churn of outputs is over), it asks the window to close, and
it ends when the client has gone.

Usage: hostile_compositor.py SOCKET [options]; SOCKET appears, listening,
once it is ready (bound under another name and renamed). Standard error
gets a line for each buffer the client commits, "buffer WxH scale S", and
one for the close, "close after N outputs" (those of the churn).
"""

import argparse
import array
import os
import select
import socket
import struct
import sys

# Requests that end their object, by interface: opcode.
DESTRUCTORS = {
    "wl_buffer": 0, "wl_surface": 0, "wl_region": 0, "wl_output": 0,
    "wl_shm_pool": 1, "wl_subcompositor": 0, "wl_subsurface": 0,
    "xdg_wm_base": 0, "xdg_positioner": 0, "xdg_surface": 0, "xdg_toplevel": 0,
    "zxdg_output_manager_v1": 0, "zxdg_output_v1": 0,
    "zxdg_decoration_manager_v1": 0, "zxdg_toplevel_decoration_v1": 0,
}

# Requests that make an object, whose first argument is its id: the new
# object's interface.
FACTORIES = {
    ("wl_display", 0): "wl_callback", ("wl_display", 1): "wl_registry",
    ("wl_compositor", 0): "wl_surface", ("wl_compositor", 1): "wl_region",
    ("wl_shm", 0): "wl_shm_pool", ("wl_shm_pool", 0): "wl_buffer",
    ("wl_surface", 3): "wl_callback",
    ("wl_subcompositor", 1): "wl_subsurface",
    ("xdg_wm_base", 1): "xdg_positioner", ("xdg_wm_base", 2): "xdg_surface",
    ("xdg_surface", 1): "xdg_toplevel",
    ("zxdg_output_manager_v1", 1): "zxdg_output_v1",
    ("zxdg_decoration_manager_v1", 1): "zxdg_toplevel_decoration_v1",
}

XRGB8888, ARGB8888 = 1, 0
MODE_CURRENT_PREFERRED = 3
SERVER_SIDE = 2


def size(text):
    width, height = text.split("x")
    return int(width), int(height)


def options():
    parser = argparse.ArgumentParser()
    parser.add_argument("socket")
    parser.add_argument("--mode", type=size, default=(1024, 768))
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--xdg-output", type=size, help="offer xdg-output with this logical size")
    parser.add_argument("--configure", type=size, default=(0, 0))
    parser.add_argument("--bounds", type=size, help="send configure_bounds")
    parser.add_argument("--no-subcompositor", action="store_true")
    parser.add_argument("--no-decoration", action="store_true", help="offer no xdg-decoration")
    parser.add_argument("--vanish-at-registry", type=int, default=0, metavar="N",
                        help="go, as a killed compositor does, when the client asks for its "
                        "Nth registry")
    parser.add_argument("--churn", type=int, default=0,
                        help="outputs to add, enter and remove before the close")
    return parser.parse_args()


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def words(*values):
    return b"".join(struct.pack("<i" if v < 0 else "<I", v) for v in values)


def message(object_id, opcode, body=b""):
    return struct.pack("<II", object_id, (8 + len(body)) << 16 | opcode) + body


class Vanished(Exception):
    """The compositor goes, mid-conversation."""


class Client:
    """One client's objects, as its requests made them, and the scenario
    played on them."""

    def __init__(self, connection, settings):
        self.connection = connection
        self.settings = settings
        self.objects = {1: "wl_display"}
        self.out = b""
        self.serial = 0
        self.buffers = {}  # id -> (width, height)
        self.surfaces = {}  # wl_surface id -> what a commit brings
        self.toplevels = {}  # xdg_surface id -> (wl_surface id, xdg_toplevel id)
        self.outputs = {}  # our global name -> the client's wl_output id, once bound
        self.globals = {}
        self.next_name = 1
        self.registry = None
        self.surface = None  # the window's, once it shows a buffer
        self.toplevel = None
        self.churned = 0
        self.closing = False
        self.registries = 0
        self.offer("wl_compositor", 4)
        self.offer("wl_shm", 1)
        self.offer("xdg_wm_base", 4)
        self.first_output = self.offer("wl_output", 3)
        if settings.xdg_output:
            self.offer("zxdg_output_manager_v1", 3)
        if not settings.no_subcompositor:
            self.offer("wl_subcompositor", 1)
        if not settings.no_decoration:
            self.offer("zxdg_decoration_manager_v1", 1)

    def offer(self, interface, version):
        name = self.next_name
        self.next_name += 1
        self.globals[name] = (interface, version)
        if self.registry is not None:
            self.send(self.registry, 0, words(name) + string(interface) + words(version))
        return name

    def send(self, object_id, opcode, body=b""):
        self.out += message(object_id, opcode, body)

    def flush(self):
        while self.out:
            sent = self.connection.send(self.out)
            self.out = self.out[sent:]

    def next_serial(self):
        self.serial += 1
        return self.serial

    def serve(self):
        data, fds = b"", []
        while True:
            chunk, more = self.receive()
            if not chunk:
                return
            data += chunk
            fds += more
            while len(data) >= 8:
                object_id, word = struct.unpack_from("<II", data)
                length = word >> 16
                if length < 8 or len(data) < length:
                    break
                self.handle(object_id, word & 0xFFFF, data[8:length], fds)
                data = data[length:]
            self.flush()

    def receive(self):
        fds = array.array("i")
        chunk, ancillary, _, _ = self.connection.recvmsg(
            65536, socket.CMSG_SPACE(28 * fds.itemsize))
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
        return chunk, list(fds)

    def handle(self, object_id, opcode, body, fds):
        interface = self.objects.get(object_id)
        if interface is None:
            return  # one the client has let go and we have forgotten
        args = struct.unpack_from("<%dI" % (len(body) // 4), body)
        made = FACTORIES.get((interface, opcode))
        if made is not None:
            self.objects[args[0]] = made
        if DESTRUCTORS.get(interface) == opcode:
            del self.objects[object_id]
            self.send(1, 1, words(object_id))  # wl_display.delete_id
            self.buffers.pop(object_id, None)
            return
        handler = getattr(self, "on_%s_%d" % (interface, opcode), None)
        if handler is not None:
            handler(object_id, args, body, fds)

    # wl_display.sync
    def on_wl_display_0(self, _, args, body, fds):
        self.send(args[0], 0, words(self.next_serial()))
        self.send(1, 1, words(args[0]))

    # wl_display.get_registry
    def on_wl_display_1(self, _, args, body, fds):
        self.registries += 1
        if self.registries == self.settings.vanish_at_registry:
            raise Vanished()
        self.registry = args[0]
        for name, (interface, version) in self.globals.items():
            self.send(self.registry, 0, words(name) + string(interface) + words(version))

    # wl_registry.bind: name, interface, version, new id
    def on_wl_registry_0(self, _, args, body, fds):
        name = args[0]
        length = args[1]
        interface = body[8:8 + length - 1].decode()
        version, new_id = struct.unpack_from("<II", body, 8 + length + (-length % 4))
        self.objects[new_id] = interface
        if interface == "wl_shm":
            self.send(new_id, 0, words(ARGB8888))
            self.send(new_id, 0, words(XRGB8888))
        elif interface == "wl_output":
            self.outputs[name] = new_id
            self.describe_output(new_id, version)
            if name != self.first_output:
                self.churn_step(name, new_id)

    def describe_output(self, output, version):
        width, height = self.settings.mode
        self.send(output, 0, words(0, 0, 300, 200, 0) + string("hostile") + string("output")
                  + words(0))
        self.send(output, 1, words(MODE_CURRENT_PREFERRED, width, height, 60000))
        if version >= 2:
            self.send(output, 3, words(self.settings.scale))
            self.send(output, 2)

    # zxdg_output_manager_v1.get_xdg_output: new id, output
    def on_zxdg_output_manager_v1_1(self, _, args, body, fds):
        width, height = self.settings.xdg_output
        self.send(args[0], 0, words(0, 0))
        self.send(args[0], 1, words(width, height))
        self.send(args[1], 2)  # wl_output.done

    # wl_shm.create_pool: new id, fd, size
    def on_wl_shm_0(self, _, args, body, fds):
        os.close(fds.pop(0))

    # wl_shm_pool.create_buffer: new id, offset, width, height, stride, format
    def on_wl_shm_pool_0(self, _, args, body, fds):
        _, _, width, height, _, _ = struct.unpack("<Iiiiii", body)
        self.buffers[args[0]] = (width, height)

    # wl_compositor.create_surface
    def on_wl_compositor_0(self, _, args, body, fds):
        self.surfaces[args[0]] = {"buffer": None, "frames": [], "scale": 1, "shown": False}

    # wl_surface.attach: buffer, x, y
    def on_wl_surface_1(self, surface, args, body, fds):
        self.surfaces[surface]["buffer"] = args[0]

    # wl_surface.frame
    def on_wl_surface_3(self, surface, args, body, fds):
        self.surfaces[surface]["frames"].append(args[0])

    # wl_surface.set_buffer_scale
    def on_wl_surface_8(self, surface, args, body, fds):
        self.surfaces[surface]["scale"] = struct.unpack("<i", body)[0]

    # wl_surface.commit
    def on_wl_surface_6(self, surface, args, body, fds):
        state = self.surfaces[surface]
        role = next(((s, t) for s, (w, t) in self.toplevels.items() if w == surface and t), None)
        if role is None:
            return
        xdg_surface, toplevel = role
        if not state.get("configured"):
            state["configured"] = True
            self.configure(xdg_surface, toplevel)
        buffer = state["buffer"]
        state["buffer"] = None
        for frame in state["frames"]:
            self.send(frame, 0, words(0))
            self.send(1, 1, words(frame))
        state["frames"] = []
        if buffer in self.buffers:
            width, height = self.buffers[buffer]
            print("buffer %dx%d scale %d" % (width, height, state["scale"]), file=sys.stderr,
                  flush=True)
            self.send(buffer, 0)  # wl_buffer.release
            if not state["shown"]:
                state["shown"] = True
                self.surface = surface
                self.toplevel = toplevel
                self.send(surface, 0, words(self.outputs[self.first_output]))
                self.churn_step(None, None)

    def configure(self, xdg_surface, toplevel):
        if self.settings.bounds:
            self.send(toplevel, 2, words(*self.settings.bounds))
        self.send(toplevel, 0, words(*self.settings.configure) + words(0))
        self.send(xdg_surface, 0, words(self.next_serial()))

    # Each output of the churn is offered, entered once bound, and removed,
    # with the window's leave and a last word of its own after its removal,
    # as an unplugged monitor's are; the next is offered then, and the
    # close follows the last.
    def churn_step(self, name, output):
        if output is not None:
            self.send(self.surface, 0, words(output))
            self.send(self.registry, 1, words(name))
            self.send(self.surface, 1, words(output))
            self.send(output, 2)  # wl_output.done
            del self.globals[name]
        if self.churned < self.settings.churn:
            self.churned += 1
            self.offer("wl_output", 3)
        elif not self.closing:
            self.closing = True
            print("close after %d outputs" % self.churned, file=sys.stderr, flush=True)
            self.send(self.toplevel, 1)  # xdg_toplevel.close

    # xdg_wm_base.get_xdg_surface: new id, surface
    def on_xdg_wm_base_2(self, _, args, body, fds):
        self.toplevels[args[0]] = (args[1], None)

    # xdg_surface.get_toplevel
    def on_xdg_surface_1(self, xdg_surface, args, body, fds):
        self.toplevels[xdg_surface] = (self.toplevels[xdg_surface][0], args[0])

    # zxdg_toplevel_decoration_v1.set_mode
    def on_zxdg_toplevel_decoration_v1_1(self, decoration, args, body, fds):
        self.send(decoration, 0, words(SERVER_SIDE))


def listen(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".new")
    server.listen(1)
    os.rename(path + ".new", path)
    return server


def main():
    settings = options()
    server = listen(settings.socket)
    ready, _, _ = select.select([server], [], [], 30)
    if not ready:
        sys.exit("hostile compositor: no client came")
    connection, _ = server.accept()
    try:
        Client(connection, settings).serve()
    except (ConnectionResetError, BrokenPipeError):
        pass  # the client went; what it did is in the lines written
    except Vanished:
        connection.close()


if __name__ == "__main__":
    main()

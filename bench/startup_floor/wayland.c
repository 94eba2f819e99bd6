/* The Wayland floor for start-up: the least a wl_shm client does to put a
   picture on the screen. It makes an xdg_toplevel, fills one XRGB8888
   buffer white at the size it is given (else three quarters of the size the
   compositor bounds it to, else of the output's logical size), commits it,
   waits for a roundtrip, and stays until it is closed or the compositor goes.
   The floor of a resize too: at each new size the compositor configures it
   commits a buffer of that size from one white pool of the output's size,
   prepared at the first resize.

     varnholt-wayland-floor [WxH] */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client.h"

/* What the compositor has told us, filled in by the listeners through their data pointer and read
   by main between dispatches. The output's size is in hardware pixels, the bounds and the
   configured size in logical ones; a size of 0 means none was given. */
struct floor {
  struct wl_compositor* compositor;
  uint32_t compositor_version;
  struct wl_shm* shm;
  struct xdg_wm_base* wm_base;
  struct wl_output* output;
  int32_t output_width, output_height, scale;
  int32_t bounds_width, bounds_height;
  int32_t configured_width, configured_height;
  int configured, closed;
};

static void output_geometry(void* data, struct wl_output* output, int32_t x, int32_t y,
                            int32_t mm_width, int32_t mm_height, int32_t subpixel, const char* make,
                            const char* model, int32_t transform) {
  (void)data, (void)output, (void)x, (void)y, (void)mm_width, (void)mm_height, (void)subpixel;
  (void)make, (void)model, (void)transform;
}

static void output_mode(void* data, struct wl_output* output, uint32_t flags, int32_t width,
                        int32_t height, int32_t refresh) {
  struct floor* floor = data;
  (void)output, (void)refresh;
  /* An output may list several modes; only the one in use gives its size. */
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    floor->output_width = width;
    floor->output_height = height;
  }
}

static void output_done(void* data, struct wl_output* output) {
  (void)data, (void)output;
}

static void output_scale(void* data, struct wl_output* output, int32_t factor) {
  struct floor* floor = data;
  (void)output;
  /* choose_size divides by the scale, so it must stay positive. */
  if (factor > 0) floor->scale = factor;
}

/* Bound at version 2: no name or description. */
static const struct wl_output_listener output_listener = {
    .geometry = output_geometry, .mode = output_mode, .done = output_done, .scale = output_scale};

/* A client that leaves pings unanswered may be treated as hung. */
static void ping(void* data, struct xdg_wm_base* wm_base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(wm_base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {.ping = ping};

/* Binds each global at the lower of the version offered and the highest one used here, since
   asking for more than is offered is a protocol error: an offer of 6 is bound at 4, one of 3 at 3. */
static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  struct floor* floor = data;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    /* Kept because surfaces take their version from the compositor object, and main must know
       which surface requests it may send. */
    floor->compositor_version = version < 4 ? version : 4;
    floor->compositor =
        wl_registry_bind(registry, name, &wl_compositor_interface, floor->compositor_version);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    floor->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    /* Version 4 brings configure_bounds. */
    floor->wm_base =
        wl_registry_bind(registry, name, &xdg_wm_base_interface, version < 4 ? version : 4);
    xdg_wm_base_add_listener(floor->wm_base, &wm_base_listener, floor);
  } else if (strcmp(interface, wl_output_interface.name) == 0 && floor->output == NULL) {
    /* Only the first output announced is used. Version 2 brings the scale event; at version 1 the
       scale stays 1. */
    floor->output =
        wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? version : 2);
    wl_output_add_listener(floor->output, &output_listener, floor);
  }
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {.global = global,
                                                              .global_remove = global_remove};

/* Closes a configure sequence: the toplevel's size and bounds have come before it, so they are
   complete when the flag is set. The acknowledgement must go out before the commit that answers
   it. The flag is not cleared again; it serves only the wait for the first configure. */
static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
  struct floor* floor = data;
  xdg_surface_ack_configure(surface, serial);
  floor->configured = 1;
}

static const struct xdg_surface_listener surface_listener = {.configure = surface_configure};

/* A width or height of 0 leaves that choice to the client. The size is only stored here; main acts
   on it after the dispatch. */
static void toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                               int32_t height, struct wl_array* states) {
  struct floor* floor = data;
  (void)toplevel, (void)states;
  floor->configured_width = width;
  floor->configured_height = height;
}

static void toplevel_close(void* data, struct xdg_toplevel* toplevel) {
  struct floor* floor = data;
  (void)toplevel;
  floor->closed = 1;
}

static void toplevel_bounds(void* data, struct xdg_toplevel* toplevel, int32_t width,
                            int32_t height) {
  struct floor* floor = data;
  (void)toplevel;
  floor->bounds_width = width;
  floor->bounds_height = height;
}

/* Bound at version 4 at most: no wm_capabilities. */
static const struct xdg_toplevel_listener toplevel_listener = {
    .configure = toplevel_configure, .close = toplevel_close, .configure_bounds = toplevel_bounds};

/* Returns the exit status, so that main can report and leave in one statement. */
static int fail(const char* what) {
  fprintf(stderr, "varnholt-wayland-floor: %s\n", what);
  return 1;
}

/* The logical size: the compositor's, else the one asked for, else three
   quarters of the bounds or of the output. */
static void choose_size(const struct floor* floor, int32_t width, int32_t height, int32_t* w,
                        int32_t* h) {
  /* Both sides must be set for the compositor's size to win. On a 3840x2160 output at scale 2 with
     nothing else given, the last branch makes 1920x1080 logical and then 1440x810. Without an
     output it gives 0x0, which main refuses. */
  if (floor->configured_width > 0 && floor->configured_height > 0) {
    *w = floor->configured_width;
    *h = floor->configured_height;
  } else if (width > 0) {
    *w = width;
    *h = height;
  } else if (floor->bounds_width > 0 && floor->bounds_height > 0) {
    *w = floor->bounds_width * 3 / 4;
    *h = floor->bounds_height * 3 / 4;
  } else {
    *w = floor->output_width / floor->scale * 3 / 4;
    *h = floor->output_height / floor->scale * 3 / 4;
  }
}

/* A white pool of `width` x `height` pixels, for buffers of any size
   within it. */
static struct wl_shm_pool* white_pool(struct wl_shm* shm, int32_t width, int32_t height) {
  /* Four bytes a pixel, multiplied as size_t so that the product is not made in 32 bits: 1440x810
     takes 4665600 bytes. */
  const size_t size = (size_t)width * 4 * (size_t)height;
  const int fd = memfd_create("varnholt-wayland-floor", MFD_CLOEXEC);
  if (fd < 0) return NULL;
  /* A new memfd is empty and must be given its length before its pages can be written. */
  if (ftruncate(fd, (off_t)size) != 0) {
    close(fd);
    return NULL;
  }
  /* Shared, so that the fill reaches the file the compositor will map, not a private copy. */
  void* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return NULL;
  }
  /* With every byte 0xFF the pool reads as white at any offset and stride, which lets buffers of
     different sizes use the same memory. */
  memset(pixels, 0xFF, size);
  munmap(pixels, size);
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
  /* libwayland duplicates the descriptor when it queues the request, so ours can be closed before
     anything is sent. */
  close(fd);
  return pool;
}

/* One white buffer of `width` x `height` pixels, in a pool of its own. */
static struct wl_buffer* white_buffer(struct wl_shm* shm, int32_t width, int32_t height) {
  struct wl_shm_pool* pool = white_pool(shm, width, height);
  if (pool == NULL) return NULL;
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  /* The server keeps the pool's memory for as long as a buffer made from it lives. */
  wl_shm_pool_destroy(pool);
  return buffer;
}

static int parse_size(const char* text, int32_t* width, int32_t* height) {
  char rest;
  /* The extra %c catches trailing text: "800x600" converts two items and passes, "800x600a"
     converts three and fails. Both sides must lie in 1 to 16384. */
  return sscanf(text, "%dx%d%c", width, height, &rest) == 2 && *width >= 1 && *width <= 16384 &&
         *height >= 1 && *height <= 16384;
}

/* Connects, binds the globals, creates the window, waits for its first configure, draws once, then
   follows resizes until closed. Exits with 0 when closed, 1 on a failure, 2 on a bad command line. */
int main(int argc, char** argv) {
  int32_t width = 0, height = 0;
  if (argc > 2 || (argc == 2 && !parse_size(argv[1], &width, &height))) {
    fputs("usage: varnholt-wayland-floor [WxH]\n", stderr);
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) return fail("cannot connect to the Wayland display");
  struct floor floor = {.scale = 1};
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &floor);
  /* When this returns, the globals the compositor announced have been through the registry
     listener, so a missing one can be reported. */
  if (wl_display_roundtrip(display) < 0) return fail("the compositor went away");
  if (floor.compositor == NULL || floor.shm == NULL || floor.wm_base == NULL) {
    return fail("the compositor offers no wl_compositor, wl_shm or xdg_wm_base");
  }

  struct wl_surface* surface = wl_compositor_create_surface(floor.compositor);
  struct xdg_surface* xdg_surface = xdg_wm_base_get_xdg_surface(floor.wm_base, surface);
  xdg_surface_add_listener(xdg_surface, &surface_listener, &floor);
  struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg_surface);
  xdg_toplevel_add_listener(toplevel, &toplevel_listener, &floor);
  xdg_toplevel_set_app_id(toplevel, "varnholt-wayland-floor");
  /* xdg-shell wants a first commit without a buffer; the compositor answers it with a configure,
     and a buffer may be attached only after that. */
  wl_surface_commit(surface);
  /* The output's mode and scale arrive during this wait as well: its bind was queued ahead of the
     surface's requests, so its events come before the configure. */
  while (!floor.configured) {
    if (wl_display_dispatch(display) < 0) return fail("the compositor went away");
  }

  int32_t w, h;
  choose_size(&floor, width, height, &w, &h);
  if (w <= 0 || h <= 0) return fail("no size: none given and no output to take one from");
  /* Buffer scale came with wl_surface version 3. */
  const int32_t scale = floor.compositor_version >= 3 ? floor.scale : 1;
  /* The buffer is in pixels, the window in logical units: 1440x810 at scale 2 needs 2880x1620. */
  struct wl_buffer* buffer = white_buffer(floor.shm, w * scale, h * scale);
  if (buffer == NULL) return fail("cannot make a buffer");
  if (scale > 1) wl_surface_set_buffer_scale(surface, scale);
  wl_surface_attach(surface, buffer, 0, 0);
  /* damage_buffer counts in buffer pixels, the older damage in surface units, hence the two sizes. */
  if (floor.compositor_version >= 4) {
    wl_surface_damage_buffer(surface, 0, 0, w * scale, h * scale);
  } else {
    wl_surface_damage(surface, 0, 0, w, h);
  }
  wl_surface_commit(surface);
  /* Returns once the compositor has processed the commit. */
  if (wl_display_roundtrip(display) < 0) return fail("the compositor went away");

  /* Stays NULL until the first resize, so the first frame does not pay for filling it. */
  struct wl_shm_pool* pool = NULL;
  int32_t pool_width = 0, pool_height = 0; /* buffer pixels */
  while (!floor.closed) {
    if (wl_display_dispatch(display) < 0) return fail("the compositor went away");
    const int32_t nw = floor.configured_width, nh = floor.configured_height;
    /* Any event ends a dispatch, so most passes may bring no new size; a configure without a size,
       or with the current one, needs no new buffer. */
    if (nw <= 0 || nh <= 0 || (nw == w && nh == h)) continue;
    if (pool == NULL) {
      /* Each side is the larger of the output's and the first new size's: on a 1920 pixel wide
         output, a window of 2000 pixels makes the pool 2000 wide. */
      pool_width = floor.output_width > nw * scale ? floor.output_width : nw * scale;
      pool_height = floor.output_height > nh * scale ? floor.output_height : nh * scale;
      pool = white_pool(floor.shm, pool_width, pool_height);
      if (pool == NULL) return fail("cannot make a buffer");
    }
    w = nw;
    h = nh;
    /* The pool never grows, so a later size beyond it is cut to the pool's, which keeps the buffer
       inside its memory. */
    const int32_t bw = w * scale < pool_width ? w * scale : pool_width;
    const int32_t bh = h * scale < pool_height ? h * scale : pool_height;
    /* Each buffer starts at offset 0 with a stride of its own width and shares its bytes with the
       others; nothing is written after the fill, so no resize has pixels to draw. */
    struct wl_buffer* sized =
        wl_shm_pool_create_buffer(pool, 0, bw, bh, bw * 4, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(surface, sized, 0, 0);
    if (floor.compositor_version >= 4) {
      wl_surface_damage_buffer(surface, 0, 0, bw, bh);
    } else {
      wl_surface_damage(surface, 0, 0, w, h);
    }
    wl_surface_commit(surface);
    /* The old buffer goes only after the commit that replaces it on the surface. The first one
       came from its own pool, later ones from the shared one, which stays. */
    wl_buffer_destroy(buffer);
    buffer = sized;
  }
  /* The compositor drops the remaining objects when the exit closes the connection. */
  return 0;
}

/*
 * The least a client does to show a white client area in libdecor's frame
 * on an output of integer scale: one XRGB8888 buffer of the content size
 * times the scale, committed with that buffer scale, nothing of ours.
 * Against it the tests tell what libdecor or the compositor put on the
 * client area from what the program does.
 *
 *   framed_client WIDTH HEIGHT SCALE   runs until the compositor ends or
 *                                      the window is closed
 */
#define _GNU_SOURCE
#include <libdecor.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

/* The callbacks and main share this one struct, passed as user data. The size is in logical
   pixels, so the buffer's sides are these times the scale. */
struct client {
  struct wl_compositor* compositor;
  struct wl_shm* shm;
  struct wl_surface* surface;
  struct wl_buffer* buffer;
  int width, height, scale;
  int closed;
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
  struct client* c = data;
  (void)version;
  /* The surface requests used here set the versions: damage_buffer exists only from wl_compositor
     version 4, set_buffer_scale from 3. */
  if (strcmp(interface, "wl_compositor") == 0)
    c->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
  else if (strcmp(interface, "wl_shm") == 0)
    c->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

static struct wl_buffer* white_buffer(struct client* c) {
  /* For 320x240 at scale 2 the buffer is 640x480, with a stride of 2560 bytes and a size of
     1228800. */
  const int width = c->width * c->scale, height = c->height * c->scale, stride = width * 4;
  const size_t size = (size_t)stride * height;
  const int fd = memfd_create("framed-client", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return NULL;
  void* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return NULL;
  /* All bytes 0xff make each pixel white; XRGB8888 ignores the top byte. */
  memset(pixels, 0xff, size);
  munmap(pixels, size);
  struct wl_shm_pool* pool = wl_shm_create_pool(c->shm, fd, (int32_t)size);
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  /* The buffer keeps the pool's memory alive, and the compositor has its own descriptor for it, so
     pool, mapping and fd can all go before the buffer is used. */
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

static void on_configure(struct libdecor_frame* frame, struct libdecor_configuration* configuration,
                         void* data) {
  struct client* c = data;
  /* The size stays the one asked for on the command line, whatever the configuration suggests. */
  struct libdecor_state* state = libdecor_state_new(c->width, c->height);
  /* This acknowledges the configure and must come before the surface commit below, which makes the
     new state take effect. */
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  /* One buffer serves every configure, since neither its size nor its pixels change. */
  if (c->buffer == NULL) c->buffer = white_buffer(c);
  wl_surface_attach(c->surface, c->buffer, 0, 0);
  wl_surface_set_buffer_scale(c->surface, c->scale);
  /* Damage is in buffer pixels and is clipped to the buffer, so the largest extent covers it at
     any scale. */
  wl_surface_damage_buffer(c->surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(c->surface);
}

static void on_close(struct libdecor_frame* frame, void* data) {
  (void)frame;
  ((struct client*)data)->closed = 1;
}

static void on_commit(struct libdecor_frame* frame, void* data) {
  (void)frame;
  /* libdecor asks for this when its decorations changed: the state of synchronized subsurfaces
     shows only once the parent surface commits. */
  wl_surface_commit(((struct client*)data)->surface);
}

static void on_error(struct libdecor* context, enum libdecor_error error, const char* message) {
  (void)context, (void)error;
  fprintf(stderr, "framed_client: libdecor: %s\n", message);
  exit(1);
}

static struct libdecor_interface context_interface = {.error = on_error};
static struct libdecor_frame_interface frame_interface = {
    .configure = on_configure, .close = on_close, .commit = on_commit};

int main(int argc, char** argv) {
  struct client c = {0};
  /* The count is checked first, so no missing argument is read; atoi gives 0 for text that is no
     number, which is refused too. */
  if (argc != 4 || (c.width = atoi(argv[1])) <= 0 || (c.height = atoi(argv[2])) <= 0 ||
      (c.scale = atoi(argv[3])) <= 0) {
    fprintf(stderr, "usage: framed_client WIDTH HEIGHT SCALE\n");
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "framed_client: no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, &c);
  /* The registry's globals are announced within this round trip, so both pointers are settled when
     it returns. */
  wl_display_roundtrip(display);
  if (c.compositor == NULL || c.shm == NULL) {
    fprintf(stderr, "framed_client: no wl_compositor or wl_shm\n");
    return 1;
  }
  c.surface = wl_compositor_create_surface(c.compositor);
  struct libdecor* context = libdecor_new(display, &context_interface);
  struct libdecor_frame* frame = libdecor_decorate(context, c.surface, &frame_interface, &c);
  libdecor_frame_set_title(frame, "framed client");
  libdecor_frame_set_app_id(frame, "framed-client");
  libdecor_frame_map(frame);
  /* A timeout of -1 waits for events without end; a negative result means that the connection
     failed, and the exit status is then 1. */
  while (!c.closed && libdecor_dispatch(context, -1) >= 0) {
  }
  return c.closed ? 0 : 1;
}

/* The floor for start-up: the least an X client does to put a 768x576
   picture on the screen. It maps a window, puts one white image into it on
   the first Expose, and waits until it is killed or its connection ends.
   The floor of a resize too: at each new size it puts one white image of
   the screen's size, prepared at the first resize, over the window. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 768, kHeight = 576 };

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fputs("varnholt-x11-floor: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth,
                                            kHeight, 0, 0, WhitePixel(display, screen));
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);

  char* pixels = malloc((size_t)kWidth * kHeight * 4);
  if (pixels == NULL) return 1;
  memset(pixels, 0xFF, (size_t)kWidth * kHeight * 4);
  XImage* image =
      XCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                   ZPixmap, 0, pixels, kWidth, kHeight, 32, 0);
  int shown = 0;
  int width = kWidth, height = kHeight;
  XImage* screenful = NULL;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && !shown) {
      XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
      XSync(display, False);
      shown = 1;
    } else if (event.type == ConfigureNotify && !event.xconfigure.send_event &&
               (event.xconfigure.width != width || event.xconfigure.height != height)) {
      width = event.xconfigure.width;
      height = event.xconfigure.height;
      if (screenful == NULL) {
        const int w = DisplayWidth(display, screen), h = DisplayHeight(display, screen);
        char* white = malloc((size_t)w * h * 4);
        if (white == NULL) return 1;
        memset(white, 0xFF, (size_t)w * h * 4);
        screenful = XCreateImage(display, DefaultVisual(display, screen),
                                 (unsigned)DefaultDepth(display, screen), ZPixmap, 0, white,
                                 (unsigned)w, (unsigned)h, 32, 0);
      }
      const unsigned w = (unsigned)(width < screenful->width ? width : screenful->width);
      const unsigned h = (unsigned)(height < screenful->height ? height : screenful->height);
      XPutImage(display, window, DefaultGC(display, screen), screenful, 0, 0, 0, 0, w, h);
      XSync(display, False);
    }
  }
}

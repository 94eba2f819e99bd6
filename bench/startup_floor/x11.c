/* The floor for start-up: the least an X client does to put a 768x576
   picture on the screen. It maps a window, puts one white image into it on
   the first Expose, and waits until it is killed or its connection ends. */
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
  XSelectInput(display, window, ExposureMask);
  XMapWindow(display, window);

  char* pixels = malloc((size_t)kWidth * kHeight * 4);
  if (pixels == NULL) return 1;
  memset(pixels, 0xFF, (size_t)kWidth * kHeight * 4);
  XImage* image =
      XCreateImage(display, DefaultVisual(display, screen), (unsigned)DefaultDepth(display, screen),
                   ZPixmap, 0, pixels, kWidth, kHeight, 32, 0);
  int shown = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && !shown) {
      XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
      XSync(display, False);
      shown = 1;
    }
  }
}

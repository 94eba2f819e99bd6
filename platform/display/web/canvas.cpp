/*
 * Shows pixels in the browser page: the C++ functions at the end wrap scripts that open, size,
 * show, paint and close a canvas laid over the viewport. Opening stores the element, its observer,
 * listener and 2D context in a map on Module; the other canvas calls need that entry, so they
 * belong between opening and closing. Sizes cross in device pixels.
 */
#include "canvas.h"

#include <emscripten/emscripten.h>

// The page's script for a canvas, kept to what a canvas needs: each canvas
// is found by its owner's address, and reports to it through the two
// exported calls below until it is closed.

// clang-format off
EM_JS(void, varnholt_open_canvas, (void* owner, int* size), {
  var canvas = document.createElement('canvas');
  canvas.style.cssText =
      'position:fixed;left:0;top:0;width:100%;height:100%;display:block;visibility:hidden';
  document.body.appendChild(canvas);
  // Where the browser cannot tell the size in device pixels, the CSS size
  // times the ratio, rounded, is the nearest it can say.
  var observer = new ResizeObserver(function(entries) {
    var entry = entries[entries.length - 1];
    if (entry.devicePixelContentBoxSize) {
      var box = entry.devicePixelContentBoxSize[0];
      _varnholt_canvas_resized(owner, box.inlineSize, box.blockSize);
    } else {
      // For example, 333 CSS pixels at a ratio of 1.5 are 499.5, reported as 500.
      _varnholt_canvas_resized(owner, Math.round(entry.contentRect.width * devicePixelRatio),
                               Math.round(entry.contentRect.height * devicePixelRatio));
    }
  });
  try {
    // A browser that does not know this box throws; the plain observation then brings entries
    // without the device-pixel size, which take the rounding branch above.
    observer.observe(canvas, {box: 'device-pixel-content-box'});
  } catch (error) {
    observer.observe(canvas);
  }
  var hidden = function(event) {
    // A persisted page may come back from the browser's cache, so its owner is not told.
    if (!event.persisted) _varnholt_page_hidden(owner);
  };
  addEventListener('pagehide', hidden);
  if (!Module.varnholtCanvases) Module.varnholtCanvases = new Map();
  Module.varnholtCanvases.set(owner, {
    canvas: canvas, observer: observer, hidden: hidden,
    context: canvas.getContext('2d', {alpha: false})
  });
  var box = canvas.getBoundingClientRect();
  HEAP32[size >> 2] = Math.round(box.width * devicePixelRatio);
  HEAP32[(size >> 2) + 1] = Math.round(box.height * devicePixelRatio);
});

// The observer and the listener hold the owner's address, so both must go before the owner does.
// Removing the listener takes the same function object, which is why the entry keeps it.
EM_JS(void, varnholt_close_canvas, (void* owner), {
  var entry = Module.varnholtCanvases.get(owner);
  Module.varnholtCanvases.delete(owner);
  entry.observer.disconnect();
  removeEventListener('pagehide', entry.hidden);
  entry.canvas.remove();
});

// Visibility, unlike display, keeps the element's layout box, so a hidden canvas still has a size
// to measure and observe.
EM_JS(void, varnholt_show_canvas, (void* owner, int shown), {
  Module.varnholtCanvases.get(owner).canvas.style.visibility = shown ? 'visible' : 'hidden';
});

// Setting either side clears the canvas, even to the value it had, so the pixels must be put again
// afterwards.
EM_JS(void, varnholt_size_canvas, (void* owner, int width, int height), {
  var canvas = Module.varnholtCanvases.get(owner).canvas;
  canvas.width = width;
  canvas.height = height;
});

// The array is a view of the program's memory, copied by putImageData before it returns. Rows must
// be packed, starting at the area's own first pixel: 10 by 4 reads 160 bytes. ImageData refuses an
// empty area.
EM_JS(void, varnholt_put_pixels, (void* owner, const void* rgba, int x, int y, int width,
                                  int height), {
  var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.varnholtCanvases.get(owner).context.putImageData(
      new ImageData(bytes, width, height), x, y);
});

EM_JS(void, varnholt_set_title, (const char* title), {
  document.title = UTF8ToString(title);
});

EM_JS(double, varnholt_device_pixel_ratio, (), {
  return devicePixelRatio;
});

// HEAP32 counts in four-byte integers, so the byte address is shifted: 4096 becomes index 1024,
// and the height goes to 1025.
EM_JS(void, varnholt_viewport_size, (int* size), {
  HEAP32[size >> 2] = Math.round(innerWidth * devicePixelRatio);
  HEAP32[(size >> 2) + 1] = Math.round(innerHeight * devicePixelRatio);
});
// clang-format on

// The page calls these; nothing may escape them into its script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void varnholt_canvas_resized(void* owner, int width, int height) {
  // The cast is exact because OpenCanvas handed over a CanvasOwner pointer, not one to a derived
  // class.
  static_cast<display::page::CanvasOwner*>(owner)->CanvasResized({width, height});
}

EMSCRIPTEN_KEEPALIVE void varnholt_page_hidden(void* owner) {
  static_cast<display::page::CanvasOwner*>(owner)->PageHidden();
}

}  // extern "C"

namespace display::page {

// Measured during the call, since the observer first reports only after control is back with the
// browser.
Size OpenCanvas(CanvasOwner& owner) {
  int size[2] = {0, 0};
  varnholt_open_canvas(&owner, size);
  return {size[0], size[1]};
}

void CloseCanvas(CanvasOwner& owner) {
  varnholt_close_canvas(&owner);
}

void ShowCanvas(CanvasOwner& owner, bool shown) {
  varnholt_show_canvas(&owner, shown ? 1 : 0);
}

void SizeCanvas(CanvasOwner& owner, Size size) {
  varnholt_size_canvas(&owner, size.width, size.height);
}

void PutPixels(CanvasOwner& owner, const std::uint32_t* rgba, const Rect& area) {
  varnholt_put_pixels(&owner, rgba, area.left, area.top, area.right - area.left,
                      area.bottom - area.top);
}

void SetTitle(const std::string& title) {
  varnholt_set_title(title.c_str());
}

double DevicePixelRatio() {
  return varnholt_device_pixel_ratio();
}

Size ViewportSize() {
  int size[2] = {0, 0};
  varnholt_viewport_size(size);
  return {size[0], size[1]};
}

}  // namespace display::page

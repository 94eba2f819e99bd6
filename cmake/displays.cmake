# Which real displays the program is built with. Each is on where its
# development files are found, and off, said so, where they are not; a
# display switched on by hand without them stops the configuration in its
# own folder, naming what is missing. With both off the program draws
# offscreen only and links no display library.
find_package(X11 QUIET)
if(X11_FOUND AND X11_XShm_INCLUDE_PATH)
  set(x11_found ON)
else()
  set(x11_found OFF)
endif()
option(VARNHOLT_X11 "Build the X11 display (needs libx11-dev, libxext-dev)" ${x11_found})

find_package(PkgConfig QUIET)
set(wayland_found OFF)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(VARNHOLT_WAYLAND_PROBE QUIET wayland-client wayland-scanner wayland-protocols
                    libdecor-0)
  set(wayland_found ${VARNHOLT_WAYLAND_PROBE_FOUND})
endif()
option(VARNHOLT_WAYLAND
       "Build the Wayland display (needs libwayland-dev, wayland-protocols, libdecor-0-dev)"
       ${wayland_found})

if(NOT VARNHOLT_X11)
  if(x11_found)
    message(STATUS "The X11 display is left out: VARNHOLT_X11 is off")
  else()
    message(STATUS "The X11 display is left out: no Xlib with MIT-SHM here (libx11-dev, "
                   "libxext-dev)")
  endif()
endif()
if(NOT VARNHOLT_WAYLAND)
  if(wayland_found)
    message(STATUS "The Wayland display is left out: VARNHOLT_WAYLAND is off")
  else()
    message(STATUS "The Wayland display is left out: no libwayland-client, wayland-scanner, "
                   "wayland-protocols or libdecor here (libwayland-dev, wayland-protocols, "
                   "libdecor-0-dev)")
  endif()
endif()

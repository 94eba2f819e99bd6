# The Debian package: `cpack -G DEB` in the build directory, which takes
# dpkg-dev and file to find the libraries the binary links.
set(VARNHOLT_MAINTAINER "Varnholt developers <dev@varnholt.invalid>"
    CACHE STRING "The Debian package's maintainer")
set(VARNHOLT_HOMEPAGE "https://varnholt.example/demo/" CACHE STRING "The project's home page")

set(CPACK_PACKAGE_NAME varnholt-demo)
set(CPACK_PACKAGE_VENDOR "Varnholt developers")
set(CPACK_PACKAGE_CONTACT "${VARNHOLT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show one rectangle under five coordinate mapping modes")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop program for people learning how coordinate mapping modes\n"
    "place and scale drawing. It opens one window and draws five rectangles\n"
    "from one set of numbers, each under another mapping mode: device pixels,\n"
    "hundredths and tenths of a millimetre, hundredths of an inch, and a freely\n"
    "scaled system. It can also draw offscreen and save the picture as PNG.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "${VARNHOLT_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNHOLT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded with dlopen, so the linker never sees them: libpng for screenshots,
# libX11 and libXext (MIT-SHM) for a run on X, libwayland-client for one on
# Wayland; only those of the displays built.
set(depends libpng16-16)
if(VARNHOLT_X11)
  list(APPEND depends libx11-6 libxext6)
endif()
if(VARNHOLT_WAYLAND)
  list(APPEND depends libwayland-client0)
  # Loaded with dlopen too, and only for window frames where a Wayland
  # compositor draws none: the program runs without them.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-0, libdecor-0-plugin-1-cairo")
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

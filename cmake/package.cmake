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
# Loaded with dlopen, so dpkg-shlibdeps never sees them: libpng for
# screenshots, libX11 and libXext (MIT-SHM) for a run on X; and, only for
# window frames where a Wayland compositor draws none, libdecor with its
# plugin, without which the program runs; only those of the displays built.
# cmake/debian_depends.cmake versions each from the list of the functions
# the program calls in it.
set(display_dir ${PROJECT_SOURCE_DIR}/platform/display)
set(CPACK_VARNHOLT_LOADED_DEPENDS libpng16-16=${display_dir}/png/libpng_names.h)
set(listed ${display_dir}/png/libpng_names.h)
if(VARNHOLT_X11)
  list(APPEND CPACK_VARNHOLT_LOADED_DEPENDS libx11-6=${display_dir}/x11/libx11_names.h
       libxext6=${display_dir}/x11/libxext_names.h)
  list(APPEND listed ${display_dir}/x11/libx11_names.h ${display_dir}/x11/libxext_names.h)
endif()
if(VARNHOLT_WAYLAND)
  set(CPACK_VARNHOLT_LOADED_RECOMMENDS libdecor-0-0=${display_dir}/wayland/libdecor_names.h)
  list(APPEND listed ${display_dir}/wayland/libdecor_names.h)
  # The plugin's interface is in its name; the program calls nothing in it.
  set(CPACK_VARNHOLT_RECOMMENDS libdecor-0-plugin-1-cairo)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/debian_depends.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/listed_functions.cmake)
foreach(list ${VARNHOLT_FUNCTION_LISTS})
  if(NOT list IN_LIST listed)
    continue()
  endif()
  string(FIND "${CPACK_VARNHOLT_LOADED_DEPENDS};${CPACK_VARNHOLT_LOADED_RECOMMENDS}" "=${list}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${list} is the list of no package the Debian package depends on")
  endif()
endforeach()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)

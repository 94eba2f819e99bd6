#pragma once

// The core protocol and the extensions the back end speaks: libwayland-client
// and the requests wayland-scanner made from the protocols' XML.
#include <fractional-scale-v1-client.h>
#include <viewporter-client.h>
#include <wayland-client.h>
#include <xdg-decoration-unstable-v1-client.h>
#include <xdg-output-unstable-v1-client.h>
#include <xdg-shell-client.h>

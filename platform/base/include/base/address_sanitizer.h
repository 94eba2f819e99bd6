#pragma once

// VARNHOLT_ADDRESS_SANITIZER is defined in a build that AddressSanitizer
// instruments, under either compiler: each names it its own way.
#if defined(__SANITIZE_ADDRESS__)
#define VARNHOLT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNHOLT_ADDRESS_SANITIZER 1
#endif
#endif

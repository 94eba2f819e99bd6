#pragma once

#include "xlib_functions.h"

namespace display::x11 {

// One of Xlib's functions, called through the loaded table by its own name,
// so that the code reads as Xlib code and only a run on X loads the library.
// Each is an object: found by a call in this namespace, it hides Xlib's own
// declaration, from argument-dependent lookup too.
template <typename Function>
class XlibCall;

template <typename Result, typename... Parameters>
class XlibCall<Result (*)(Parameters...)> {
 public:
  using Slot = Result (*XlibFunctions::*)(Parameters...);  // a member holding such a pointer

  constexpr explicit XlibCall(Slot slot) : slot_(slot) {}

  Result operator()(Parameters... parameters) const { return (Xlib().*slot_)(parameters...); }

 private:
  Slot slot_;
};

#define VARNHOLT_LIBX11(name) \
  inline constexpr XlibCall<decltype(&::name)> name{&XlibFunctions::name};
#define VARNHOLT_LIBXEXT VARNHOLT_LIBX11
#include "libx11_names.h"
#include "libxext_names.h"
#undef VARNHOLT_LIBX11
#undef VARNHOLT_LIBXEXT

}  // namespace display::x11

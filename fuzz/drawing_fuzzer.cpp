// The fuzz target: each input a drawing script; a broken rule aborts, so
// that the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "drawing_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = fuzz::RunDrawingScript(std::span(data, size)).fault;
  if (!fault.empty()) {
    std::fprintf(stderr, "drawing script: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}

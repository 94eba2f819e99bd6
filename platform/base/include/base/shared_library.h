#pragma once

#include <memory>
#include <string>

// A library loaded at run time, for what only some runs need: what a run
// does not use, it does not pay to load.
namespace base {

struct LibraryCloser {
  void operator()(void* handle) const;
};
using Library = std::unique_ptr<void, LibraryCloser>;

// Throws std::runtime_error in the loader's words, which name the library.
// Its own calls into other libraries are bound as a linked library's are,
// each when it is first made.
Library OpenLibrary(const std::string& soname);

// The address of the library's `name`; throws std::runtime_error naming
// both.
void* FindAddress(const Library& library, const std::string& soname, const char* name);

// `function` becomes the library's `name`; the pointer's type is the
// declaration's, so that no function lands in the wrong slot.
template <typename Function>
void FindSymbol(const Library& library, const std::string& soname, const char* name,
                Function& function) {
  function = reinterpret_cast<Function>(FindAddress(library, soname, name));
}

}  // namespace base

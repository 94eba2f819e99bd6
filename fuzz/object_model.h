#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "draw/draw.h"

// What a script knows of every handle it has been given: the objects rules
// say what each call on one must do. A handle it was never given is no live
// object, since each run deletes all it made.
namespace fuzz {

struct KnownObject {
  enum Kind { kPen, kBrush, kContext };
  Kind kind = kPen;
  bool stock = false;
  bool live = true;
  int style = PS_SOLID;  // pens only
  int width = 0;         // pens only, logical units
};

class ObjectModel {
 public:
  // `others`: objects alive before the script, which count against the quota.
  // Knows the stock objects from the start.
  explicit ObjectModel(std::size_t others);

  // Null for a handle never handed out.
  const KnownObject* Find(HGDIOBJ object) const;
  bool Live(HGDIOBJ object, KnownObject::Kind kind) const;

  void Made(HGDIOBJ object, const KnownObject& what);
  void Deleted(HGDIOBJ object);

  // What draw::LiveObjectCount must say.
  std::size_t LiveCount() const { return others_ + made_.size(); }

  // Made objects, oldest first; the context is one of them.
  const std::vector<HGDIOBJ>& MadeLive() const { return made_; }
  const std::vector<HGDIOBJ>& MadeDeleted() const { return deleted_; }
  // The newest object made, deleted or not; BLACK_PEN before any.
  HGDIOBJ Newest() const { return newest_; }

 private:
  std::unordered_map<std::uint64_t, KnownObject> known_;
  std::vector<HGDIOBJ> made_;
  std::vector<HGDIOBJ> deleted_;
  HGDIOBJ newest_;
  std::size_t others_;
};

}  // namespace fuzz

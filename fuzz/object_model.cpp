/*
 * Keeps the record of handles that the script's expectations rest on: known_ holds the state of
 * each one, while made_ and deleted_ list the live and the dead for picking. Stock objects are in
 * known_ alone, so they do not enter LiveCount.
 */
#include "object_model.h"

#include <algorithm>

namespace fuzz {

ObjectModel::ObjectModel(std::size_t others) : newest_(GetStockObject(BLACK_PEN)), others_(others) {
  for (const int id :
       {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH}) {
    known_[GetStockObject(id).value] = {KnownObject::kBrush, true};
  }
  known_[GetStockObject(WHITE_PEN).value] = {KnownObject::kPen, true, true, PS_SOLID, 0};
  known_[GetStockObject(BLACK_PEN).value] = {KnownObject::kPen, true, true, PS_SOLID, 0};
  known_[GetStockObject(NULL_PEN).value] = {KnownObject::kPen, true, true, PS_NULL, 0};
}

const KnownObject* ObjectModel::Find(HGDIOBJ object) const {
  const auto it = known_.find(object.value);
  return it == known_.end() ? nullptr : &it->second;
}

bool ObjectModel::Live(HGDIOBJ object, KnownObject::Kind kind) const {
  const KnownObject* known = Find(object);
  return known && known->live && known->kind == kind;
}

void ObjectModel::Made(HGDIOBJ object, const KnownObject& what) {
  known_[object.value] = what;
  made_.push_back(object);
  if (what.kind != KnownObject::kContext) newest_ = object;
}

void ObjectModel::Deleted(HGDIOBJ object) {
  // The entry stays, marked dead, so that a handle given out a second time is recognised.
  known_[object.value].live = false;
  std::erase(made_, object);
  deleted_.push_back(object);
}

}  // namespace fuzz

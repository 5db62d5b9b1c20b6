#pragma once
// A route head's fields by what they hold; the record keeps their saved
// names.
#include "formats/save/objects/person_route.hpp"

namespace sim::world {

// Where the route leads: the place of the order, (-1, -1) for none (saved
// as `pos_14`).
inline formats::save::objects::Pos& destination(formats::save::objects::person::RouteHead& head) { return head.pos_14; }
inline const formats::save::objects::Pos& destination(const formats::save::objects::person::RouteHead& head) {
  return head.pos_14;
}

}  // namespace sim::world

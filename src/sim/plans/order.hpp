#pragma once
// A compact summary of one order, taken from the head of a saved route.
#include <cstdint>

#include "formats/save/objects/person_route.hpp"

namespace sim::plans::order {

struct Order {
  std::int32_t target = 0;  // tile x in the low half, tile y in the high half
  std::int32_t value = 0;
  std::uint16_t flags = 0;  // program order
  std::uint16_t extra = 0;
  std::uint8_t number = 0;  // the order (crime) type
  std::uint8_t men = 0;
  std::uint8_t order_class = 0;  // the type, or 255 above 60

  static Order from_head(const formats::save::objects::person::RouteHead& head);
  static Order from_route(const formats::save::objects::person::Route& route) { return from_head(route.head); }
  bool operator==(const Order&) const = default;
};

}  // namespace sim::plans::order

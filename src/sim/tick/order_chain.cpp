/*
 * Packs the twelve flag bytes of a civilian-type record into one 32-bit word and unpacks them
 * again. Reading and writing both walk FIELDS, so they stay inverse to each other for bytes that
 * fit their widths. Objects outside the class range, or without civilian data, read as 0 and
 * ignore writes.
 */
#include "sim/tick/order_chain.hpp"

#include <array>

namespace sim::tick::order_chain {

namespace {

using world::object::Class;

// Fields must not overlap. Bits 7 and 22 to 31 belong to none, so they read as 0 and are dropped
// on a write.
struct Field {
  std::uint8_t shift;
  std::uint8_t width;
};
// Byte i of `bits_64` holds bits shift .. shift + width - 1 of the word.
constexpr std::array<Field, 12> FIELDS = {{{0, 1},
                                           {1, 1},
                                           {2, 5},
                                           {8, 3},
                                           {11, 1},
                                           {12, 1},
                                           {13, 3},
                                           {16, 1},
                                           {17, 1},
                                           {18, 1},
                                           {19, 1},
                                           {20, 2}}};

// A width of 5 gives 31. The width must stay below 32, the size of the shifted type.
constexpr std::uint32_t mask(Field f) { return (1u << f.width) - 1; }

bool has_flags(Class c) {
  // The range test relies on the order of the Class values, both ends included.
  auto n = static_cast<std::uint8_t>(c);
  return n >= static_cast<std::uint8_t>(Class::Civilian) && n <= static_cast<std::uint8_t>(Class::T24);
}

}  // namespace

std::uint32_t flags64(const world::World& w, world::ObjId id) {
  const auto& o = w.obj(id);
  const auto* c = has_flags(o.cls) ? o.data.civilian() : nullptr;
  if (!c) return 0;
  std::uint32_t v = 0;
  // A byte 2 holding 9 adds 9 << 2 = 36; a value too wide for its field is cut instead of spilling
  // into the next.
  for (std::size_t i = 0; i < FIELDS.size(); ++i) v |= (c->bits_64[i] & mask(FIELDS[i])) << FIELDS[i].shift;
  return v;
}

void set_flags64(world::World& w, world::ObjId id, std::uint32_t value) {
  const auto& o = w.obj(id);
  if (!has_flags(o.cls) || !o.data.civilian()) return;
  // obj_mut is called only after the tests above pass, so an ignored write leaves the object
  // alone.
  auto& bytes = w.obj_mut(id).data.civilian()->bits_64;
  for (std::size_t i = 0; i < FIELDS.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>((value >> FIELDS[i].shift) & mask(FIELDS[i]));
}

}  // namespace sim::tick::order_chain

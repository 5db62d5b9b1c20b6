#pragma once
// The loader's link tables: each turns one saved reference record into the
// named links of the object being built, with the lookup each saved id needs.
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/save/refs.hpp"
#include "sim/world/object.hpp"

namespace sim::lifecycle::build {

using Links = std::vector<world::object::Link>;
namespace refs = formats::save::refs;

// A target for a saved optional id: unresolved with the lookup when set,
// null when not.
world::object::Ref target(const refs::OptId& id, world::object::Lookup how = world::object::Lookup::ById);
// A target for an id of a plain list, always unresolved.
world::object::Ref target(refs::Id id, world::object::Lookup how = world::object::Lookup::ById);

// Appends one link.
void push(Links& out, std::string_view field, world::object::Ref to, std::uint32_t a = 0, std::uint32_t b = 0,
          std::uint32_t c = 0);

struct L {
  // "+0x48", one "+0x2C" per listed id, the route's links, "+0x68" (Chunk20).
  static void civ(Links& out, const refs::CivRefs& r);
  // The civilian's links, "routes_78" per route, "+0x88", "+0x8C".
  static void t11(Links& out, const refs::Type11Refs& r);
  // The civilian's links, "routes_88" per route, "+0x74", "+0x78", "+0xA4".
  static void hood_base(Links& out, const refs::HoodBaseRefs& r);
  // One `step` link per step (at: route, its step number), then `tail`.
  static void route(Links& out, std::string_view step, std::string_view tail, std::uint32_t n,
                    const refs::RouteRefs& r);
  // Each route of the list, numbered by position.
  static void routes(Links& out, std::string_view step, std::string_view tail,
                     const std::vector<refs::RouteRefs>& r);
  // One "+0x28" per listed id, then "+0x134", "+0x138", "+0x148".
  static void vehicle(Links& out, const refs::VehicleRefs& r);
  // A crime event's links; an owner of 2 or more makes "+0x2C" Ignored.
  static void event(Links& out, const refs::CrimeEventRefs& r, std::uint32_t owner);
};

}  // namespace sim::lifecycle::build

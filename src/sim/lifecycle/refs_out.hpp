#pragma once
// Writing the world's links back into the saved reference lists.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "formats/save/game.hpp"
#include "formats/save/refs.hpp"
#include "sim/world/gang_tiles.hpp"
#include "sim/world/id_set.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::refs_out {

namespace r = formats::save::refs;
namespace p = formats::save::objects::person;
using world::object::ObjId;

// The saved identifier of a link target: an object's game id (live or
// not; absent for an object outside `written`, the objects a save writes,
// when given), a kept id for CourtCase and Ignored, else absent. The readers
// below hand on the `written` of the save they belong to (none: every
// object).
r::OptId saved_id(const world::World& w, const world::object::Ref& target, const world::id_set::IdSet* written);

// The links of one object (or the world's own) read by key and place.
struct Lk {
  const world::World& w;
  std::span<const world::object::Link> links;
  const world::id_set::IdSet* written;  // the objects the save writes; none: all

  // Links of the key whose place starts with the prefix, stably by place.
  std::vector<const world::object::Link*> all(std::string_view key, std::span<const std::uint32_t> prefix = {}) const;
  // Their saved ids, absent ones dropped.
  r::IdList ids(std::string_view key, std::span<const std::uint32_t> prefix = {}) const;
  r::IdList ids(std::string_view key, std::initializer_list<std::uint32_t> prefix) const {
    return ids(key, std::span<const std::uint32_t>(prefix.begin(), prefix.size()));
  }
  // The first link of the key at the place, in link order.
  const world::object::Link* find(std::string_view key, std::array<std::uint32_t, 3> at) const;
  r::OptId opt(std::string_view key, std::array<std::uint32_t, 3> at) const;
  r::OptId opt0(std::string_view key) const { return opt(key, {0, 0, 0}); }
};

Lk links_of(const world::World& w, ObjId id, const world::id_set::IdSet* written);

// The live children of every child list of that name, joined in order.
std::vector<ObjId> live_kids(const world::World& w, ObjId id, std::string_view list);

// A gang's tile lists: positions on existing tiles give the tile's identity
// word, others row * 65536 + column.
std::array<std::vector<r::TilePos>, 5> tile_lists_out(const formats::save::game::GameState& g,
                                                      const world::GangTiles& tiles);

// The r family.
r::ActorRefs r_actor(const Lk& l, const p::Actor& a);
r::RouteRefs r_route(const Lk& l, std::string_view list, std::uint32_t index, const p::Route& route);
std::vector<r::RouteRefs> r_routes(const Lk& l, std::string_view list, const std::vector<p::Route>& routes);
r::CivRefs r_civ(const Lk& l, const p::Civilian& c);
r::CivRefs r_civ_of(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type11Refs r_t11(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type12Refs r_t12(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type19Refs r_t19(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::HoodBaseRefs r_hood_base(const Lk& l, const p::HoodBase& h);
r::HoodRefs r_hood_parts(const Lk& l, const p::Hood& h);
r::HoodRefs r_hood(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type1ARefs r_t1a(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type1BRefs r_t1b(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type1CRefs r_t1c(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type1FRefs r_t1f(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::AnyHoodRefs r_any_hood(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::VehicleRefs r_vehicle(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::CrimeEventRefs r_event(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type21Refs r_t21(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type22Refs r_t22(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::Type23Refs r_t23(const world::World& w, ObjId id, const world::id_set::IdSet* written);
r::GangRefs r_gang(const world::World& w, ObjId id, const world::id_set::IdSet* written);
// The chunk-15 record of an acting object; none for other classes.
std::optional<r::ObjectRefs> r_object(const world::World& w, ObjId id, const world::id_set::IdSet* written);

// All reference lists of the world.
r::Refs to_refs(const world::World& w);

}  // namespace sim::lifecycle::refs_out

#pragma once
// Policemen made squads and back: the renewal that ends each pass of the
// patrol planner, the car squads' sweep, and the conversions and member
// moves the police phases share.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

// The police record's position; (-1, -1, 48, 48) without a police object.
formats::save::objects::Pos police_pos(const world::World& w);

// A policeman (or a squad's boss) made a new `T12` in the police's list
// `list`, with an empty "members" list and his links but his squad link (and, with
// `detective_links`, but the route links). The old object is retired.
// `at` is the answer of the position copy draws taken before.
struct MadeSquad {
  world::object::ObjId squad = 0;
  std::optional<world::Pos> at;
};
MadeSquad squad_from(world::World& w, world::object::ObjId police, world::object::ObjId id, std::string_view list,
                     bool detective_links);
// The same, then on the tile lists: at the drawn position, else on his old
// building tile unless the squad is retired, else on none.
MadeSquad listed_squad_from(world::World& w, world::object::ObjId police, world::object::ObjId id,
                            std::string_view list);

// Takes the person off his owner's list and makes him a member of the squad
// with one squad link to it.
void attach_member(world::World& w, world::object::ObjId squad, world::object::ObjId member);
// As attach_member on the front of the police's free list, up to `count`
// times while the list has people; the number made members. The people the
// free list owns go in one pass over it.
std::uint32_t attach_from_free(world::World& w, world::object::ObjId police, world::object::ObjId squad,
                               std::uint32_t count);

// His queued routes and current one, of a policeman or a squad's boss; 0
// for anyone else.
std::size_t routes_of(const world::World& w, world::object::ObjId id);

// The grid of `width` by `height` blocks with the blocks of [x0, x1) by
// [y0, y1) that lie inside set, the highest bit of each byte first.
formats::save::objects::BitGrid block_area(std::int32_t width, std::int32_t height, std::int32_t x0, std::int32_t y0,
                                           std::int32_t x1, std::int32_t y1);

// An id slot of a business record with its post, when it has one.
struct Posting {
  world::object::ObjId* slot = nullptr;
  std::optional<formats::save::objects::Pos> at;
};

// The end of a planner pass: the pool's squads back as policemen (dismissed
// members only move to the station), then each newly posted policeman a
// squad of `list` with one route of kind `kind` to his post.
void renew(world::World& w, world::object::ObjId police, std::vector<world::object::ObjId>& pool,
           const std::vector<Posting>& postings, std::string_view list, const world::map::Map& map,
           std::uint8_t kind, const std::unordered_map<world::object::ObjId, std::uint16_t>& serials,
           const std::vector<world::object::ObjId>& dismissed, const std::vector<world::object::ObjId>& retaken);

// A station car for the squad at `at`; when none is made, two draws are
// dropped.
void car_or_filler(world::World& w, const world::map::Map& map, world::object::ObjId squad, const world::Pos& at);

struct SweepCounts {
  std::uint32_t carless = 0;
  std::uint32_t formed = 0;
  std::uint32_t members = 0;
  bool operator==(const SweepCounts&) const = default;
};

// Cars for the car squads that lack one, then up to 16 new car squads of up
// to four free policemen, each on patrol over the whole city. None without
// a police object.
std::optional<SweepCounts> sweep_squads(world::World& w);

}  // namespace sim::law::police_week

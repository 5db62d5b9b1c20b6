#pragma once
// The short-lived context through which the newspaper and the message texts
// turn objects and tiles into words. It changes nothing in the world.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace formats::names {
struct Names;
}

namespace sim::world {
struct World;
namespace map {
struct Map;
}
}  // namespace sim::world

namespace sim::news {

using world::object::ObjId;

inline constexpr std::string_view UNKNOWN = "Unknown";
inline constexpr std::string_view NO_NAME = "?";

struct Office {
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::optional<ObjId> controller;
  bool operator==(const Office&) const = default;
};

struct Ctx {
  std::vector<std::uint32_t> block_types;
  const world::World& world;
  std::shared_ptr<const world::map::Map> map;
  const formats::names::Names* names = nullptr;
  std::uint8_t player_slot = 0;

  Ctx(const world::World& w, const formats::names::Names* names);

  // The full name of a person or gang boss; "?" when there is none.
  std::string person_name(ObjId id) const;
  // Part 1 first name, 2 last name, 3 nickname; "?" when missing.
  static std::string name_get(const formats::names::Names* names, std::uint32_t index, std::uint32_t group,
                              std::uint8_t part, bool female);
  // Where the tile lies, in sentence form; empty when there is no phrase.
  std::string place(std::int32_t x, std::int32_t y) const;
  // Phrase n naming the building at the tile; "Unknown" when none.
  std::string building_phrase(std::int32_t x, std::int32_t y, std::uint32_t n) const;
  std::string tile_phrase(std::int32_t x, std::int32_t y, std::uint32_t n) const;
  // The kind of the map tile, or none off the map.
  std::optional<std::uint8_t> map_kind(std::int64_t x, std::int64_t y) const;
  // The gang that controls the tile.
  std::optional<ObjId> controller_gang(std::int32_t x, std::int32_t y) const;
  // The office blocks, in block order, with their controllers.
  std::vector<Office> offices() const;
  // One byte per block, 1 where the news keeps quiet: around the offices of
  // every gang but `except`; the grid starts at column 0 unless `wide`.
  std::vector<std::uint8_t> censored(std::optional<ObjId> except, bool wide) const;

 private:
  std::pair<std::int32_t, std::int32_t> main_tile(std::int32_t x, std::int32_t y) const;
};

std::string tile_phrase(const world::World& w, std::int32_t x, std::int32_t y, std::uint32_t n);
std::string tile_name(const world::World& w, std::int32_t x, std::int32_t y);

// The object's actor part's first-name / last-name / group / female values.
bool is_gang_person(world::object::Class c);

}  // namespace sim::news

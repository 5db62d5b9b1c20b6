#pragma once
// Places on the street for patrols and new officers, and whether a walker
// with a car takes it. `pick_point` is evaluated fast (groups of four tries
// from one generator state, a column filter, a modulo table, a closed-form
// skip) with the same result and generator state as its plain loop.
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/pos.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::law::patrol::point {

// Runs the plain block loop beside the fast one and stops on a difference.
inline constinit core::EnvCell PICK_VERIFY{"QZ_PICK_VERIFY", core::EnvRule::ExactlyOne};

// i mod `modulus` for every 15-bit draw value, kept per thread.
struct ModTable {
  std::uint32_t modulus = 0;
  std::vector<std::uint8_t> table;
};
inline constexpr std::size_t MOD_ENTRIES = 32768;
// The thread's table for the modulus (1 to 256), rebuilt only when the
// modulus changes.
const std::vector<std::uint8_t>& mod_table(std::uint32_t modulus);

// The generator step taken n times: state -> a * state + c.
struct Jump {
  std::uint32_t a = 1;
  std::uint32_t c = 0;
  bool operator==(const Jump&) const = default;
};
Jump jump(std::uint64_t n);
// Moves the generator on by n draws without making them.
void advance(core::rng::GameRng& rng, std::uint64_t n);

// Whether the area grid's cell (one bit per block, first bit the highest)
// is set; cells outside the grid or its bytes are clear.
bool cell(const formats::save::objects::BitGrid& grid, std::uint32_t x, std::uint32_t y);

// The result of the block phase; `count` is the 1-based try that hit.
struct BlockHit {
  bool found = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t count = 0;
  bool operator==(const BlockHit&) const = default;
};
// `count` tries of two draws (column mod w, row mod h) until a set cell.
BlockHit block_tries(core::rng::GameRng& rng, std::uint32_t w, std::uint32_t h,
                     const formats::save::objects::BitGrid& grid, std::uint32_t count);
// The same, looking at rows only for columns in `cols`, columns read from
// the modulo table of w.
BlockHit block_tries_cols(core::rng::GameRng& rng, std::uint32_t w, std::uint32_t h,
                          const formats::save::objects::BitGrid& grid, std::uint32_t count,
                          const std::bitset<256>& cols, const std::vector<std::uint8_t>& mods);

// A random pavement place in a random set block of the grid, within
// `tries` tries (at least one); none without one or on a map of no blocks.
std::optional<world::Pos> pick_point(const world::map::Map& map, core::rng::GameRng& rng,
                                     const formats::save::objects::BitGrid& grid, std::uint32_t tries);
// The plain loop of the same.
std::optional<world::Pos> pick_point_plain(const world::map::Map& map, core::rng::GameRng& rng,
                                           const formats::save::objects::BitGrid& grid, std::uint32_t tries);
// The tiles on which a business search's try finds a legal business (its
// own kind, or its anchor's), one entry a tile of the map, with their
// running sums for counting them in a rectangle.
class BusinessTiles {
 public:
  explicit BusinessTiles(const world::map::Map& map);
  bool any() const { return !sums_.empty() && sums_.back() != 0; }
  // Whether a try at the tile finds such a business.
  bool at(std::int32_t x, std::int32_t y) const {
    const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
    // A tile off the grid reads the clear entry at the end.
    const std::size_t i = ux < across_ && uy < down_ ? ux + std::size_t{uy} * across_ : clear_entry();
    return tiles_[i] != 0;
  }
  // Whether column x holds such a tile.
  bool column(std::int32_t x) const {
    const auto ux = static_cast<std::uint32_t>(x);
    return columns_[ux < across_ ? ux : across_] != 0;
  }
  // The tile bytes, x + y * across(), then a clear entry and three more
  // bytes to read a word there.
  const std::uint8_t* tile_bytes() const { return tiles_.data(); }
  std::uint32_t across() const { return across_; }
  std::uint32_t down() const { return down_; }
  std::uint32_t clear_entry() const { return across_ * down_; }
  // Whether no such tile lies within `half` tiles of (x, y) either way.
  bool none_near(std::int64_t x, std::int64_t y, std::int64_t half) const;

 private:
  std::vector<std::uint8_t> tiles_ = std::vector<std::uint8_t>(4, 0);  // x + y * across_, then clear entries
  std::vector<std::uint8_t> columns_{0};  // by x, then a clear entry
  std::vector<std::uint32_t> sums_;   // tiles above and left of each corner, (across_ + 1) a row
  std::uint32_t across_ = 0;
  std::uint32_t down_ = 0;
};

// A map's business tiles, made on the first search that needs them and
// kept for the later searches on that map, which must not change between.
class BusinessCache {
 public:
  const BusinessTiles& of(const world::map::Map& map) {
    if (!tiles_ || map_ != &map) {
      tiles_.emplace(map);
      map_ = &map;
    }
    return *tiles_;
  }

 private:
  std::optional<BusinessTiles> tiles_;
  const world::map::Map* map_ = nullptr;
};

// A legal business near a random set block of the grid. The block tries
// are made in groups from one generator state, like pick_point's.
std::optional<world::Pos> start_pos(const world::map::Map& map, core::rng::GameRng& rng,
                                    const formats::save::objects::BitGrid& grid, std::uint32_t tries,
                                    BusinessCache* cache = nullptr);
// The plain loop of the same.
std::optional<world::Pos> start_pos_plain(const world::map::Map& map, core::rng::GameRng& rng,
                                          const formats::save::objects::BitGrid& grid, std::uint32_t tries);
// Runs the plain business search beside the fast one and stops on a
// difference.
inline constinit core::EnvCell NEAR_VERIFY{"QZ_NEAR_VERIFY", core::EnvRule::ExactlyOne};
// Makes the business search read its tries four at a time where the
// processor could read eight.
inline constinit core::EnvCell NEAR_NARROW{"QZ_NEAR_NARROW", core::EnvRule::ExactlyOne};

// A legal business tile with a walkers' door, searched at random around
// the tile with a radius growing every twelve tries. On a map without a
// legal business tile the tries after the first few are skipped (four
// draws each) instead of made; the others look the tile up in the map's
// business tiles (from `cache` when given).
std::optional<world::Pos> near_business(const world::map::Map& map, core::rng::GameRng& rng, std::int32_t cx,
                                        std::int32_t cy, std::uint32_t tries, BusinessCache* cache = nullptr);
// NEAR_VERIFY's check of a fast search's answer: the plain loop from `rng`,
// the generator as it was before the search, must find `found` and leave
// the generator as `after`; stops the program otherwise.
void check_near(const world::map::Map& map, core::rng::GameRng rng, std::int32_t cx, std::int32_t cy,
                std::uint32_t tries, const std::optional<world::Pos>& found, const core::rng::GameRng& after);
// The plain loop of the same.
std::optional<world::Pos> near_business_plain(const world::map::Map& map, core::rng::GameRng& rng, std::int32_t cx,
                                              std::int32_t cy, std::uint32_t tries);
// Whether a walker with a car (none: no car) drives to the target.
bool drives(const world::map::Map& map, const world::Pos& from, const std::optional<world::Pos>& car,
            const world::Pos& target);

}  // namespace sim::law::patrol::point

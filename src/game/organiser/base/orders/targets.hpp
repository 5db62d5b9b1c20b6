#pragma once
// The target lists: for each of the 25 order verbs the player's gang may
// give, the sorted ids of its targets and the grid of their tiles, plus the
// grids of free building lots. Built once per opening of the organiser over
// a per-tile fact cache, on up to four threads; the result does not depend
// on their number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/orders/knowledge.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

struct State;

using BitGrid = formats::save::objects::BitGrid;

inline constexpr std::size_t VERBS = 25;

// The grids of free lots: block centres that may take a nine-cell lot,
// cells for a one-cell business, and the three-, eight- and nine-cell lots
// of the blocks' inner squares.
struct Lots {
  BitGrid centres, lots1, lots3, lots8, lots9;
  // The largest lot size (9, 8, 3, 1 or 0) and whether a centre is free.
  static std::pair<std::uint8_t, bool> max_size(const Lots& lots);
};

// The per-cell facts, in the order of a cell's record.
enum Fact : std::size_t { F_KIND, F_ANCHOR, F_KNOWN, F_OURS, F_PROTECTED, F_GROUP, F_RIVAL_CTRL, F_RIVAL_OWNED };

// The fact cache: -1 (or controller flag 2) while not computed.
struct Tiles {
  std::vector<std::array<std::int16_t, 8>> cells;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ctrl;  // flag 1 with id, 0 none
  std::vector<std::optional<std::vector<Xy>>> foot;
  std::vector<Xy> bcells;  // the building cells, in cell order
};

// The block facts the rules read, from the cache where it holds them.
struct B {
  const sim::world::World* world = nullptr;
  const Ctx* ctx = nullptr;
  const Tiles* tiles = nullptr;
  bool has_gang = false;
  Id gang = 0;
  std::int32_t w = 0, h = 0;
  std::uint8_t number = 0;
  BitGrid marks;
  std::set<Id> targets;

  static B make(const sim::world::World& world, const Ctx& ctx);

  std::uint8_t kind(std::int32_t x, std::int32_t y) const;
  bool anchor(std::int32_t x, std::int32_t y) const;
  bool known(std::int32_t x, std::int32_t y) const;
  std::uint8_t group(std::int32_t x, std::int32_t y) const;
  std::optional<Id> controller(std::int32_t x, std::int32_t y) const;
  // The position's own tile (not redirected) is a building.
  bool building(std::int32_t x, std::int32_t y) const;
  bool ours(std::int32_t x, std::int32_t y) const;
  bool is_protected(std::int32_t x, std::int32_t y) const;
  bool rival_ctrl(std::int32_t x, std::int32_t y) const;
  bool rival_owned(std::int32_t x, std::int32_t y) const;
  std::uint8_t nib_a0(std::int32_t x, std::int32_t y) const;
  std::uint8_t btype(std::int32_t x, std::int32_t y) const;
  // Marks the cell and, on a building, its footprint.
  void mark(std::int32_t x, std::int32_t y);
  // The tile's people whose slots are not dead.
  std::vector<Id> people(std::int32_t x, std::int32_t y) const;
  // The person's gang link ("+0x74") lets him be a target: a link to the
  // gang itself fails, and so does no link when there is no gang.
  bool link_test(Id p) const;
  void people_attack(std::int32_t x, std::int32_t y);
  std::vector<Xy> all() const;
  // The nine cells from (x0, y0), x outer.
  std::array<Xy, 9> inner(std::int32_t x0, std::int32_t y0) const;

  // The footprint of the building at the cell.
  std::vector<Xy> footprint(std::int32_t x, std::int32_t y) const;

 private:
  std::optional<std::size_t> cached(std::int32_t x, std::int32_t y) const {
    if (!tiles || x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
    const auto i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    if (i >= tiles->cells.size()) return std::nullopt;
    return i;
  }
  std::optional<std::int16_t> fact(std::int32_t x, std::int32_t y, Fact f) const {
    const auto i = cached(x, y);
    if (!i || tiles->cells[*i][f] == -1) return std::nullopt;
    return tiles->cells[*i][f];
  }
  std::pair<bool, bool> ours_rival(std::int32_t x, std::int32_t y) const;
};

// What one part of the rules computed.
struct Part {
  struct Entry {
    std::uint8_t verb = 0;
    std::vector<Id> ids;
    BitGrid grid;
  };
  std::vector<Entry> entries;
  std::optional<std::pair<BitGrid, BitGrid>> lots;  // centres, lots1
};

struct TargetLists {
  std::array<std::vector<Id>, VERBS> lists;
  std::array<BitGrid, VERBS> grids;
  Lots lots;

  // The lists of gang slot `slot` with as many threads as the system offers.
  static TargetLists build(const sim::world::World& w, std::uint32_t slot);
  // The same with `processors` standing for the system's count.
  static TargetLists build_with(const sim::world::World& w, std::uint32_t slot, std::size_t processors);
  // Four rows of eight order-button states: 0 usable, 2 without targets.
  std::array<std::uint8_t, 32> verb_states() const;
};

// ---- the build's steps ----
// The workers of the fact cache and how many rows each fills.
std::vector<std::int32_t> cache_rows(std::int32_t h, std::size_t processors);
Tiles fill_cache(const sim::world::World& w, const Ctx& ctx, std::size_t processors);
// The merge of the parts and the derived lots.
TargetLists merge(std::vector<Part> parts, std::int32_t w, std::int32_t h);
void derive_lots(Lots& lots, const BitGrid& own);

// ---- small operations ----
// The set cells, row by row.
std::vector<Xy> cells(const BitGrid& grid);
// Cell to target: a target takes the cell it stands on, and the footprint
// of its building where no earlier target took it.
std::unordered_map<std::int64_t, Id> target_table(const sim::world::World& w, std::span<const Id> ids,
                                                  const BitGrid& grid);
inline std::int64_t cell_key(std::int32_t x, std::int32_t y) { return std::int64_t{x} << 32 | std::uint32_t(y); }
bool tile_ours(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y);
std::optional<std::pair<std::int16_t, std::int16_t>> obj_pos(const sim::world::World& w, Id id);
std::pair<std::int32_t, std::int32_t> tile_dims(const sim::world::World& w);
BitGrid tile_grid(const sim::world::World& w);

// The organiser's lists for the player's gang, built on first use and kept
// until the organiser closes.
std::shared_ptr<const TargetLists> targets_for(State& st, session::Session& s);

}  // namespace game::organiser::orders

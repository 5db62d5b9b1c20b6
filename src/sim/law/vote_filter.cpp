/*
 * Counts the city blocks that matter to the mayoral vote, using grids of one bit a block.
 * neutral_blocks joins the gangs' grids, inverts the result and passes it through
 * election_block_filter, which needs the FilterMap taken from the same world.
 * two_candidate_shares_world hands those counts, with the first candidate's standing towards each
 * gang, to the election rules. election_load works apart from this path and reads a single gang's
 * figures from its unfiltered grid.
 */
#include "sim/law/vote_filter.hpp"

#include <bit>

#include "base/fatal.hpp"
#include "sim/law/election/election.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::vote_filter {

using world::object::Class;

FilterMap FilterMap::from_world(const world::World& w) {
  const auto& g = w.game;
  FilterMap f;
  f.block_types.reserve(g.city.blocks.size());
  for (const auto& b : g.city.blocks) f.block_types.push_back(b.block_type);
  for (const auto& p : world::game_fields::avenue_pairs(g)) f.pairs.push_back(p);
  for (const auto& p : world::game_fields::extra_avenues(g)) f.pairs.emplace_back(p.first, p.second);
  for (const auto& e : g.chunk0.entries)
    f.bands.emplace_back(world::game_fields::band_bits(e), world::game_fields::band_offset(e));
  f.width = g.city.width;
  f.height = g.city.height;
  return f;
}

bool BlockGrid::get(std::int64_t col, std::int64_t row) const {
  if (col < 0 || row < 0 || col >= w || row >= h) return false;
  // In a grid 40 wide, column 3 of row 2 is bit 83: byte 10, mask 0x80 >> 3 = 0x10.
  const auto i = static_cast<std::uint64_t>(row) * w + static_cast<std::uint64_t>(col);
  return i / 8 < bytes.size() && (bytes[i / 8] & (0x80u >> (i % 8))) != 0;
}

void BlockGrid::set(std::int64_t col, std::int64_t row, bool on) {
  // Positions outside the grid are ignored, which the filter relies on when a band or an avenue
  // leaves the map.
  if (col < 0 || row < 0 || col >= w || row >= h) return;
  const auto i = static_cast<std::uint64_t>(row) * w + static_cast<std::uint64_t>(col);
  if (i / 8 >= bytes.size()) return;
  const auto mask = static_cast<std::uint8_t>(0x80u >> (i % 8));
  bytes[i / 8] = static_cast<std::uint8_t>(on ? bytes[i / 8] | mask : bytes[i / 8] & ~mask);
}

std::uint32_t BlockGrid::count() const {
  const std::uint64_t cells = std::uint64_t{w} * h;
  std::uint32_t n = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    std::uint8_t b = bytes[k];
    const std::uint64_t first = std::uint64_t{k} * 8;
    if (first >= cells) break;
    // The last byte may have bits past the final block, and inverting a grid sets them. With 12
    // cells the second byte has 4 left, so 0xFF00 >> 4 keeps its upper four bits.
    if (cells - first < 8) b = static_cast<std::uint8_t>(b & (0xFF00u >> (cells - first)));
    n += static_cast<std::uint32_t>(std::popcount(b));
  }
  return n;
}

void election_block_filter(BlockGrid& grid, const FilterMap& f) {
  const std::int64_t W = f.width, H = f.height;
  const auto type_at = [&](std::int64_t col, std::int64_t row) -> std::optional<std::uint32_t> {
    const auto i = static_cast<std::uint64_t>(row * W + col);
    if (i >= f.block_types.size()) return std::nullopt;
    return f.block_types[i];
  };
  // A block without a type, because the list is too short, is cleared like one of type 0.
  for (std::int64_t i = 0; i < H; ++i)
    for (std::int64_t j = 0; j < W; ++j)
      if (const auto t = type_at(j, i); !t || *t == 0) grid.set(j, i, false);
  // Each pair clears a whole column and a whole row, not just the block where they cross.
  for (const auto& [x, y] : f.pairs) {
    for (std::int64_t c = 0; c < W; ++c) grid.set(c, y, false);
    for (std::int64_t r = 0; r < H; ++r) grid.set(x, r, false);
  }
  // The first band's bits 1 to 7 give the starting row: 21 gives row 10. Without bands the line
  // runs along row 0.
  std::int64_t row = f.bands.empty() ? 0 : (f.bands[0].first >> 1) & 0x7F;
  if (row < H) {
    for (std::int64_t i = 0; i < W; ++i) {
      if (static_cast<std::size_t>(i) < f.bands.size() && (f.bands[i].first & 1)) {
        // The signed offset moves the line up or down within this column, clearing each row it
        // passes. From row 10 an offset of -2 clears 10 and 9, then 8 below, and the next column
        // goes on from row 8.
        const std::int64_t s = f.bands[i].second;
        const std::int64_t dir = s > 0 ? 1 : -1;
        for (std::int64_t k = 0; k < (s > 0 ? s : -s); ++k) {
          grid.set(i, row, false);
          row += dir;
        }
      }
      grid.set(i, row, false);
    }
  }
  for (std::int64_t i = 0; i < H; ++i)
    for (std::int64_t j = 0; j < W; ++j)
      if (const auto t = type_at(j, i); t && ((*t >= 25 && *t <= 33) || (*t >= 62 && *t <= 67))) grid.set(j, i, false);
}

std::pair<std::int32_t, std::array<std::int32_t, 8>> neutral_blocks(const world::World& w) {
  const FilterMap f = FilterMap::from_world(w);
  BlockGrid grid{f.width, f.height, std::vector<std::uint8_t>((std::uint64_t{f.width} * f.height + 7) / 8)};
  std::array<std::int32_t, 8> held{};
  for (std::size_t g = 0; g < 8 && g < w.gang_slots.size(); ++g) {
    const auto& o = w.obj(w.gang_slots[g].gang);
    const auto* gang = o.cls == Class::Gang ? o.data.get<Class::Gang>() : nullptr;
    if (!gang) continue;
    const auto& b = gang->grid_b;
    // Held blocks are counted before the filter, so blocks that do not count for the vote are
    // included here.
    held[g] = static_cast<std::int32_t>(BlockGrid{b.w, b.h, b.data.bytes()}.count());
    // The grids are joined byte by byte, so the bits match the same blocks only when the gang's
    // grid is as wide as the city.
    for (std::size_t k = 0; k < grid.bytes.size() && k < b.data.size(); ++k) grid.bytes[k] |= b.data[k];
  }
  // The inversion must come before the filter, which only clears bits; the other way round, the
  // excluded blocks would turn up as neutral.
  for (auto& byte : grid.bytes) byte = static_cast<std::uint8_t>(~byte);
  election_block_filter(grid, f);
  return {static_cast<std::int32_t>(grid.count()), held};
}

std::optional<std::pair<std::int32_t, std::int32_t>> two_candidate_shares_world(const world::World& w,
                                                                                world::object::ObjId first) {
  const auto& o = w.obj(first);
  const auto* a = world::object::is_actor(o.cls) ? o.data.actor() : nullptr;
  if (!a) return std::nullopt;
  std::array<std::uint8_t, 8> q{};
  for (std::size_t g = 0; g < 8; ++g)
    q[g] = static_cast<std::uint8_t>(128 + ((std::int32_t{a->hostility[g]} - std::int32_t{a->fear[g]}) >> 1));
  const auto [neutral, held] = neutral_blocks(w);
  return election::two_candidate_shares(neutral, held, q);
}

ElectionFigures election_load(const world::World& w, std::uint32_t slot) {
  constexpr std::size_t MIN_BLOCKS = 120, DIVISOR = 121;
  ElectionFigures f;
  f.slot = static_cast<std::uint8_t>(slot);
  const auto sized = map::map_size::constants_of_size(w);
  f.block_threshold = sized->items[MIN_BLOCKS];
  f.divisor = sized->items[DIVISOR];
  // From here on an early return still carries the slot, threshold and divisor, with the gang's
  // own figures left at zero or false.
  if (slot >= w.gang_slots.size()) return f;
  const world::object::ObjId id = w.gang_slots[slot].gang;
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return f;
  const auto* gang = w.obj(id).data.get<Class::Gang>();
  if (!gang) return f;
  const BlockGrid grid{gang->grid_b.w, gang->grid_b.h, gang->grid_b.data.bytes()};
  f.blocks = static_cast<std::int32_t>(grid.count());
  const auto& blocks = w.game.city.blocks;
  const std::uint32_t width = w.game.city.width;
  std::uint32_t sum = 0;
  // The width test comes first because the loop divides by it to turn a block index into column
  // and row.
  for (std::size_t i = 0; width != 0 && i < blocks.size(); ++i)
    if (grid.get(static_cast<std::int64_t>(i % width), static_cast<std::int64_t>(i / width))) sum += blocks[i].land_value;
  f.land_value = static_cast<std::int32_t>(sum);
  f.cash = static_cast<std::int32_t>(gang->cash);
  f.allowance = static_cast<std::int32_t>(gang->allowance);
  f.has_lawyer = !w.obj(id).child_list(world::link_names::LAWYER).empty();
  f.running = gang->running_for_mayor != 0;
  return f;
}

}  // namespace sim::law::vote_filter

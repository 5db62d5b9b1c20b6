#include "sim/week/block_week.hpp"

#include <algorithm>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/economy/block_lots.hpp"
#include "sim/week/access.hpp"
#include "sim/week/business_week.hpp"
#include "sim/week/city_week.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace city = formats::save::city;
namespace gf = world::game_fields;

namespace {

constexpr std::size_t COUNTED_DOWN = 4, RECORD_CHOSEN = 5, BUILT_NOTHING = 6, NOT_BUILT = 7, DEBT_CLEARED = 8,
                      RESCALED = 9;
constexpr std::uint32_t POSITIONS = 25;
// The economy's record classes of the legal businesses of kinds 3 and 9.
constexpr std::size_t KIND3_CLASS = 0, KIND9_CLASS = 7;

std::uint32_t tile_of(std::uint32_t p) { return p / 5 + 5 * (p % 5); }

// The (a != -1, kind) cells of the block's tiles, read from the summary;
// none beyond the block's tile count.
city_week::Cells cells_of(const world::World& w, std::uint32_t block) {
  city_week::Cells cells{};
  const auto& blocks = w.game.city.blocks;
  std::array<world::tile_summary::Summary::KindPart, city::TILES_PER_BLOCK> e;
  world::tile_summary::kept().peek_kinds(blocks, block, e);
  const std::uint8_t n = tile_count(blocks[block]);
  for (std::uint32_t t = 0; t < n; ++t) cells[t] = {e[t].part, e[t].kind};
  return cells;
}

// QZ_BLOCK_WEEK_VERIFY: the block's business count read from its tiles
// themselves, not through the summary.
std::uint32_t business_count(const world::World& w, std::uint32_t block) {
  const auto& tiles = w.game.city.blocks[block].tiles;
  city_week::Cells cells{};
  const std::uint8_t n = tile_count(w.game.city.blocks[block]);
  for (std::uint32_t t = 0; t < n; ++t) cells[t] = {tiles[t].a != -1, tiles[t].kind};
  return city_week::count_buildings(cells);
}

}  // namespace

struct KeptPlotRecords::State {
  bool valid = false;
  economy::lot_build::LotRecords records;
};

namespace {

using KeptState = KeptPlotRecords::State;

// The records of a lot choice: the kept copy, brought up to the economy's
// records after every lot cleared or built (QZ_PLOT_RECORDS_VERIFY compares
// it with them at each choice), else `own`.
const economy::lot_build::LotRecords& records_for(const world::World& w, KeptState* kept,
                                                  economy::lot_build::LotRecords& own) {
  if (!kept) {
    own.assign(plot_records(w));
    return own;
  }
  if (!kept->valid) {
    // Read in place: a lot changes the lots held of a record or two.
    const auto& list = w.game.economy.businesses;
    kept->records.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) kept->records.set(i, plot_record(list[i]));
    kept->valid = true;
  } else if (PLOT_RECORDS_VERIFY.on() && !std::ranges::equal(kept->records.all(), plot_records(w))) {
    base::fatal("QZ_PLOT_RECORDS_VERIFY: the kept lot-choice records differ from the economy's");
  }
  return kept->records;
}

// A lot cleared or built: the kept records are made again at the next choice.
void records_changed(KeptState* kept) {
  if (kept) kept->valid = false;
}

// QZ_BLOCK_WEEK_VERIFY: a tile's links read from the live list against the
// link map's snapshot.
void verify_link(const world::fast_hash::LinkMap& links, std::uint32_t block, std::uint32_t t,
                 const world::object::Ref& controller, bool owner_linked) {
  world::object::Ref want;
  bool want_owner = false;
  if (const auto it = links.find({block, static_cast<std::uint8_t>(t)}); it != links.end()) {
    want = it->second.first;
    want_owner = it->second.second.to().has_value();
  }
  if (!(want == controller) || want_owner != owner_linked)
    base::fatal(base::cat("QZ_BLOCK_WEEK_VERIFY: block ", block, " tile ", t,
                          ": the live links differ from the link map's"));
}

// Tries to rebuild the free lot at (x, y); whether a record was chosen.
bool rebuild_lot(world::World& w, std::uint32_t block, std::uint32_t x, std::uint32_t y, Figures& fig,
                 KeptState* kept) {
  const auto& b = w.game.city.blocks[block];
  if (!economy::lot_build::may_choose(x, y, b.block_type)) return false;
  economy::lot_build::LotRecords own;
  const auto& records = records_for(w, kept, own);
  const auto classes = economy::block_lots::econ_groups(w);
  // Tiles the choice does not read stay empty.
  const auto tiles = economy::lot_build::reads_tiles(b.block_type, b.land_value, classes, records)
                         ? economy::block_lots::lot_tiles(w, block)
                         : economy::lot_build::LotTiles{};
  const auto record =
      economy::lot_build::choose_record(tiles, x, y, b.block_type, b.land_value, classes, records, w.rng);
  if (!record) return false;
  records_changed(kept);
  fig[RECORD_CHOSEN] += 1;
  (void)economy::block_lots::tile_clear_building(w, block, x, y);
  const auto built = economy::block_lots::lot_build(w, block, x, y, *record);
  if (!built) fig[NOT_BUILT] += 1;
  else if (!*built) fig[BUILT_NOTHING] += 1;
  return true;
}

}  // namespace

std::uint16_t block_week_one(world::World& w, std::uint32_t block, Figures& fig,
                             KeptPlotRecords* records) {
  KeptState* kept = records ? &records->state() : nullptr;
  if (block >= w.game.city.blocks.size())
    base::fatal(base::cat("block ", block, " out of range (", w.game.city.blocks.size(), ")"));
  const std::uint8_t district = w.game.city.blocks[block].land_value;
  // The cells follow the tiles' kinds: only lot builds and clearings
  // change them, and both read them again.
  auto cells = cells_of(w, block);
  // Which tiles take part: lots but the centre one, illegal businesses and
  // legal businesses of their own.
  auto part = city_week::open_tiles(cells, false);

  auto& summary = world::tile_summary::kept();
  const auto& blocks = w.game.city.blocks;
  // The next block's business and lot records are fetched while this one
  // is worked.
  if (block + 1 < blocks.size()) {
    const auto& next = blocks[block + 1].tiles;
    std::array<world::tile_summary::Summary::KindPart, city::TILES_PER_BLOCK> kinds;
    summary.peek_kinds(blocks, block + 1, kinds);
    for (std::uint32_t t = 0; t < next.size(); ++t) {
      const std::uint8_t k = kinds[t].kind;
      if (k != 1 && k != 2 && k != 3 && k != 9) continue;
      const auto* body = reinterpret_cast<const char*>(&next[t].body);
      __builtin_prefetch(body);
      __builtin_prefetch(body + sizeof(next[t].body) - 1);
    }
  }
  // Tile t alone was written since the block's stamp was `before`: its
  // summary entry is made again, the block's others kept.
  const auto noted = [&](std::uint32_t t, std::uint64_t before) {
    if (blocks.stamps()[block] != before) summary.note_write(blocks, block, t, before);
  };

  for (std::uint32_t p = 0; p < POSITIONS; ++p) {
    const std::uint32_t t = tile_of(p);
    if (!part[t] || cells[t].kind != 1) continue;
    const auto* lot = std::get_if<city::body::Kind1>(&blocks[block].tiles[t].body);
    if (!lot || lot->building.pause == 0) continue;
    const std::uint64_t before = blocks.stamps()[block];
    std::get<city::body::Kind1>(w.game.city.blocks.tile_mut(block, t)->body).building.pause -= 1;
    noted(t, before);
    fig[COUNTED_DOWN] += 1;
  }

  for (std::uint32_t p = 0; p < POSITIONS; ++p) {
    const std::uint32_t x = p / 5, y = p % 5, t = tile_of(p);
    if (!part[t]) continue;
    // The live list's last link of the tile is the one the link map holds.
    world::object::Ref controller;
    bool owner_linked = false;
    if (const auto* l = w.tile_links.find_last(block, t)) {
      controller = l->controller;
      owner_linked = l->owner.to().has_value();
    }
    if (BLOCK_WEEK_VERIFY.on()) [[unlikely]]
      verify_link(*w.tile_links.link_map(), block, t, controller, owner_linked);
    const map::CtrlInfo c = map::ctrl_info(w, controller);
    const city::Tile& tile = w.game.city.blocks[block].tiles[t];
    if (BLOCK_WEEK_VERIFY.on() && cells[t].kind != tile.kind) [[unlikely]]
      base::fatal(base::cat("QZ_BLOCK_WEEK_VERIFY: block ", block, " tile ", t, ": the kept kind ", int{cells[t].kind},
                            " differs from the tile's ", int{tile.kind}));
    switch (cells[t].kind) {
      case 1: {
        const auto* lot = std::get_if<city::body::Kind1>(&tile.body);
        if (!lot || lot->building.pause != 0 || c.present) break;
        if (!rebuild_lot(w, block, x, y, fig, kept)) break;
        cells = cells_of(w, block);
        part = city_week::open_tiles(cells, false);
        break;
      }
      case 2: {
        const std::uint64_t before = blocks.stamps()[block];
        illegal_tile(w, fig, block, t, district, c, owner_linked);
        noted(t, before);
        break;
      }
      case 3:
      case 9: {
        const std::uint8_t kind = cells[t].kind;
        const std::uint64_t before = blocks.stamps()[block];
        const bool worked = legal_tile(w, fig, block, t, district, c, owner_linked);
        noted(t, before);
        if (!worked) break;
        const city::Tile& now = w.game.city.blocks[block].tiles[t];
        const city::Kind3* k3 = nullptr;
        if (const auto* b3 = std::get_if<city::body::Kind3>(&now.body)) k3 = &b3->k3;
        if (const auto* b9 = std::get_if<city::body::Kind9>(&now.body)) k3 = &b9->k3;
        if (!k3) break;
        const auto& e = w.game.economy;
        const std::int64_t index = kind == 3 ? std::int64_t{k3->business} + gf::class_first(e, KIND3_CLASS)
                                             : std::int64_t{gf::class_first(e, KIND9_CLASS)};
        if (index < 0 || index >= static_cast<std::int64_t>(e.businesses.size())) break;
        if (static_cast<std::int32_t>(k3->cash) >= 0 ||
            gf::business_income_divisor(e.businesses[static_cast<std::size_t>(index)]) == 0)
          break;
        (void)economy::block_lots::tile_clear_building(w, block, x, y);
        records_changed(kept);
        cells = cells_of(w, block);
        fig[DEBT_CLEARED] += 1;
        break;
      }
      default: break;
    }
  }

  const std::uint32_t count = city_week::count_buildings(cells);
  if (BLOCK_WEEK_VERIFY.on() && count != business_count(w, block)) [[unlikely]]
    base::fatal(base::cat("QZ_BLOCK_WEEK_VERIFY: block ", block, ": the kept business count differs"));
  const auto& b = w.game.city.blocks[block];
  if (b.b_6e == 0 || b.b_6e == count) return static_cast<std::uint16_t>(count);
  const auto scaled = static_cast<std::uint16_t>(std::uint32_t{b.land_value} * count / b.b_6e);
  auto* m = w.game.city.blocks.get_mut(block);
  m->land_value = std::max(static_cast<std::uint8_t>(scaled), m->b_6f);
  m->b_6e = static_cast<std::uint8_t>(count);
  fig[RESCALED] += 1;
  return scaled;
}

KeptPlotRecords::KeptPlotRecords() : state_(std::make_unique<State>()) {}
KeptPlotRecords::~KeptPlotRecords() = default;

Figures block_week_single(world::World& w, std::uint32_t block) {
  Figures fig{};
  (void)block_week_one(w, block, fig);
  return fig;
}

}  // namespace sim::week

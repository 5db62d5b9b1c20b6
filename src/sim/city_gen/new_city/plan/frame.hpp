#pragma once
// The street plan of a new city: a grid of blocks of 5 by 5 tiles, created
// by create_blocks and typed by the four plan steps (layout, place_sites,
// seed_blocks, finish_plan) through the lot layer, the TileLayer.
//
// Blocks lie row by row (x + y * width); the claims grid lies column by
// column with the stride plan_stride() (y + x * stride). Positions are
// signed block numbers; (-1, -1) is a position not set.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/build.hpp"
#include "sim/core/faults.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/map.hpp"

namespace sim::city_gen::new_city::plan {

using core::rng::GameRng;

// Block kinds the plan writes (the played game's block types).
namespace kind {
inline constexpr std::uint32_t OUTSKIRTS = 0;  // also a park
inline constexpr std::uint32_t RIVER_BEND = 19;
inline constexpr std::uint32_t RIVER = 20;
inline constexpr std::uint32_t TURN_DOWN = 21;
inline constexpr std::uint32_t TURN_UP = 22;
inline constexpr std::uint32_t TURN_DOWN_END = 23;
inline constexpr std::uint32_t TURN_UP_END = 24;
inline constexpr std::uint32_t AVENUE_H = 34;
inline constexpr std::uint32_t AVENUE_V = 35;
inline constexpr std::uint32_t CROSSING = 36;
inline constexpr std::uint32_t BRIDGE = 37;
inline constexpr std::uint32_t STATION = 38;
inline constexpr std::uint32_t RAILWAY = 39;
inline constexpr std::uint32_t RAIL_BRIDGE = 40;
inline constexpr std::uint32_t RAIL_CROSSING = 41;
inline constexpr std::uint32_t LANDMARK = 49;
inline constexpr std::uint32_t CENTRE = 50;
inline constexpr std::uint32_t EMPTY = 58;
}  // namespace kind

// Claim owners that are no seed.
inline constexpr std::uint8_t FIXED = 254;
inline constexpr std::uint8_t FREE = 255;

// The lot layer's routines the plan asks for by their played-game address.
namespace routine {
inline constexpr std::uint32_t TRAIN = 0x52B680;
inline constexpr std::uint32_t PAIR_BLOCK = 0x548BB0;
inline constexpr std::uint32_t SEED = 0x5370B0;
inline constexpr std::uint32_t DOCKS = 0x552170;
inline constexpr std::uint32_t INNER = 0x553840;
}  // namespace routine

// The plan's size rule: 40 to 80 blocks across, 32 to 64 down.
inline constexpr std::int32_t MIN_WIDTH = 40, MAX_WIDTH = 80, MIN_HEIGHT = 32, MAX_HEIGHT = 64;

struct Pos {
  std::int32_t x = -1;
  std::int32_t y = -1;
  bool is_set() const { return x != -1 || y != -1; }
  bool operator==(const Pos&) const = default;
};

struct BlockPlan {
  std::uint32_t kind = kind::EMPTY;
  std::uint8_t look = 1;
  std::uint8_t variant = 0;  // 0..3, drawn when the plan is made
  std::uint8_t x = 0;        // written whenever a step types the block
  std::uint8_t y = 0;
  bool operator==(const BlockPlan&) const = default;
};

// The river in one block column; it runs west to east.
struct RiverColumn {
  std::uint8_t turn = 0;  // 1: the river changes row in this column
  std::uint8_t row = 0;   // the row it enters at; the height without river
  std::int8_t step = 0;   // rows moved within the column
  bool operator==(const RiverColumn&) const = default;
};

struct Claim {
  std::uint8_t level = 0;
  std::uint8_t owner = FREE;  // a seed's index, FIXED or FREE
  bool operator==(const Claim&) const = default;
};

struct GrowthSeed {
  std::int32_t quota = 0;       // blocks the seed may hold
  std::int32_t spread = 0;      // percent of random spread of a claim level
  std::int32_t floor = 0;       // lowest claim level
  std::int32_t grown_kind = 0;  // kind its blocks get
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t look = 0;  // also the claim level at distance 0
  bool operator==(const GrowthSeed&) const = default;
};

// A test's or a tool's override of the layout draws; empty in a game.
struct LargeLayoutEdit {
  std::array<std::optional<std::int32_t>, 6> avenue_cols{};
  std::array<std::optional<std::int32_t>, 6> avenue_rows{};
  std::array<std::optional<Pos>, 3> secondary{};
  bool is_empty() const;
  bool operator==(const LargeLayoutEdit&) const = default;
};

struct LayoutEdit {
  std::vector<std::optional<std::uint8_t>> river_draws;  // by the plan's river draw count
  std::vector<Pos> parks;
  std::array<std::optional<std::int32_t>, 4> avenue_cols{};
  std::array<std::optional<std::int32_t>, 4> avenue_rows{};
  std::optional<std::int32_t> rail_col;
  std::optional<std::int32_t> station_row;
  std::array<std::optional<std::int32_t>, 3> growth{};
  std::array<std::uint32_t, 2> size{40, 32};  // nothing reads it
  std::optional<Pos> centre;
  LargeLayoutEdit large;
  std::optional<bool> river;
  std::optional<bool> rail;

  bool is_empty() const;
  // `river` if set, else true when a river draw is given, else nothing.
  std::optional<bool> wants_river() const;
  bool operator==(const LayoutEdit&) const = default;
};

struct LayoutReport {
  std::vector<std::string> notes;
  std::vector<std::uint8_t> river_draws;
  std::vector<std::uint8_t> river_masks;
  std::vector<Pos> parks;
  std::vector<std::int32_t> large_cols, large_rows;
  std::vector<Pos> secondary;
  std::vector<std::uint64_t> secondary_quadrants;
  std::optional<std::int32_t> station;
  std::array<std::int32_t, 4> avenue_cols{}, avenue_rows{};
  Pos centre{0, 0};
  std::uint32_t cols = 40, rows = 32;
  std::int32_t rail_col = 0;
  std::array<std::int32_t, 3> growth{};
  bool rail = false, river = false;
  bool centre_given = false, growth_given = false, secondary_given = false;

  // The report as one line of text.
  std::string spec() const;
  bool operator==(const LayoutReport&) const = default;
};

struct CityPlan {
  std::vector<BlockPlan> blocks;
  std::vector<RiverColumn> river;  // one per column
  std::vector<std::int32_t> avenue_cols;
  std::vector<std::int32_t> avenue_rows;
  std::vector<Claim> claims;
  std::vector<GrowthSeed> seeds;
  std::vector<std::vector<Pos>> secondaries;  // large city: centre, then satellites
  Pos centre{0, 0};
  std::array<Pos, 6> landmarks{};
  std::array<Pos, 6> core_sites{};
  std::array<bool, 6> core_taken{};
  std::array<Pos, 4> kind16_sites{};
  std::array<Pos, 4> kind4_sites{};
  std::array<Pos, 4> kind7_sites{};
  std::array<Pos, 4> pair_sites{};
  std::array<Pos, 4> kind57_sites{};
  Pos kind56_site{};
  std::array<Pos, 4> inner_sites{};
  Pos dock{};
  std::array<Pos, 2> dock_sites{};
  std::optional<Pos> station;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t river_row = 0;
  std::int32_t river_top = 0;
  std::int32_t river_bottom = 0;
  std::int32_t rail_col = 0;
  bool has_river = false;
  bool has_railway = false;
  // The corrections of the played game's faults the city is built with
  // (the base world's).
  core::Faults faults;
  // The layout edit the choosers apply and their record of the values used.
  LayoutEdit layout_edit;
  LayoutReport layout_report;

  bool on_plan(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The block; a position off the plan is a fault of the caller (fatal).
  BlockPlan& block(std::int32_t x, std::int32_t y);
  const BlockPlan& block(std::int32_t x, std::int32_t y) const;
  bool empty_at(std::int32_t x, std::int32_t y) const { return block(x, y).kind == kind::EMPTY; }
  // The claims stride: max(height, 32).
  std::int32_t plan_stride() const { return height > 32 ? height : 32; }
  // The claim of block (x, y) (element y + x * stride); checked like block().
  Claim& claim(std::int32_t x, std::int32_t y);
  const Claim& claim(std::int32_t x, std::int32_t y) const;
  // Element i of the claims grid; an index outside is fatal.
  Claim& claim_at(std::int64_t i);
  // Wider than 40 or taller than 32 blocks.
  bool large() const { return width > 40 || height > 32; }
  // The seed list's limit: 32 in a large city, else 12.
  std::size_t seed_limit() const { return large() ? 32 : 12; }
  bool operator==(const CityPlan&) const = default;
};

// One extra look the finishing passes chose on a park tile.
struct FinishLook {
  std::uint32_t block = 0;
  std::uint8_t tile = 0;
  std::int32_t kind = 0;
  bool operator==(const FinishLook&) const = default;
};

// The lot layer: turns each decision of the plan into tiles, lots and
// buildings. The steps call it in their own order with the city's
// generator, which fixes the order of the layer's draws.
class TileLayer {
 public:
  virtual ~TileLayer() = default;
  // Block (x, y) has been typed; the result is not used.
  virtual bool set_type(GameRng& rng, std::int32_t x, std::int32_t y, std::uint32_t requested,
                        std::uint32_t old_kind, std::uint32_t new_kind, std::uint8_t look) = 0;
  virtual void train(GameRng& rng, bool found, std::int32_t row) = 0;
  // One of the played game's routines by its address; the result is a
  // handled flag only.
  virtual bool call(GameRng& rng, std::uint32_t routine, std::span<const std::int32_t> args,
                    std::uint32_t count) = 0;
  // A block of a lot of several blocks, with its edge code.
  virtual void lot(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t code, bool fenced) = 0;
  virtual void no_docks() = 0;
  virtual void decorate(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t kind) = 0;
  virtual void fences(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) = 0;
  // A kind that replaces the one just written, once.
  virtual std::optional<std::uint32_t> drawn_type() = 0;
  virtual void actor38(GameRng& rng, std::int32_t x, std::int32_t y) = 0;
  virtual void close_lot_streets(std::int32_t x, std::int32_t y, bool horizontal) = 0;
  // The finishing passes; called last.
  virtual std::vector<FinishLook> finish(GameRng& rng, const CityPlan& plan) = 0;
};

using Result = std::expected<void, build::BuildError>;

// Nothing when the size fits the size rule, else the Layout error.
Result check_size(std::int32_t width, std::int32_t height);

// A fresh plan: one draw per block in row order (its variant), or the
// Layout error before any draw.
std::expected<CityPlan, build::BuildError> create_blocks(std::int32_t width, std::int32_t height, GameRng& rng);

// The kind rule: whether `requested` is written over `old_kind`, and the
// kind written.
std::pair<bool, std::uint32_t> set_type_result(std::uint32_t old_kind, std::uint32_t requested);

// Types block (x, y) with `requested` by the kind rule: writes x and y,
// the combined kind when applied, the railway look rule, then set_type and
// drawn_type.
void type_block(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y,
                std::uint32_t requested);
// Fixes block (x, y): its claim (look, FIXED) and its look.
void fix(CityPlan& plan, std::int32_t x, std::int32_t y, std::uint8_t look);
// fix, then type_block.
void place(CityPlan& plan, TileLayer& layer, GameRng& rng, std::int32_t x, std::int32_t y, std::uint8_t look,
           std::uint32_t kind);

// Entry i of an avenue list; a missing entry is a fault of the caller
// (fatal).
std::int32_t avenue_at(std::span<const std::int32_t> list, std::size_t i);

// 4 avenues each way when width < 41 and height < 33, else 6.
std::size_t avenue_count(std::int32_t width, std::int32_t height);
// The first min(n, 4) values, the rest 0.
std::array<std::int32_t, 4> four(std::span<const std::int32_t> values, std::size_t n);

// A tram's way along an avenue: start tile with its sub-tile offsets, end
// tile beyond the edge, line indexes and direction.
struct TramRoute {
  std::int16_t x = 0, y = 0;
  std::uint8_t sub_x = 0, sub_y = 0;
  std::int16_t end_x = 0, end_y = 0;
  std::uint8_t line = 0, line2 = 0;
  std::int8_t dx = 0, dy = 0;
  bool operator==(const TramRoute&) const = default;
};
// The 64 tram ways of a city with four avenues each way: per avenue four
// trams each way, w (or h) blocks apart from w / 2 on, on the avenue's
// middle tile row or column. No draws.
std::vector<TramRoute> tram_starts(std::int32_t width, std::int32_t height, const std::array<std::int32_t, 4>& rows,
                                   const std::array<std::int32_t, 4>& cols);

// The plan's river columns as the map's bands, and its blocks as the map's
// block cells (kind and look).
std::vector<world::map::Band> bands_of(const CityPlan& plan);
std::vector<world::map::BlockCell> cells_of(const CityPlan& plan);

// The four steps in order, as the driver runs them; nothing calls it.
Result economy_new(CityPlan& plan, GameRng& rng, TileLayer& layer);

}  // namespace sim::city_gen::new_city::plan

#pragma once
// The lot layer of a new city: the working state that turns the street
// plan's block decisions into ground kinds, looks, pavements, building
// parts, street furniture and the owners of the lots. The plan drives it
// through its TileLayer operations (layer.cpp); the population step reads
// it out through the hand-overs below.
//
// Blocks lie row by row (row * cols + column). The 25 cells of a block are
// numbered column by column: cell = 5 * u + v, u the offset along the map's
// x axis and v along its y axis, so the map tile of (block, cell) is
// x = 5 * (block % cols) + cell / 5, y = 5 * (block / cols) + cell % 5.
// Cells 0..4 are the block's low-x column, 0, 5, .. 20 its low-y row;
// 6..8, 11..13, 16..18 the inner square and 12 its centre.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/tables/economics.hpp"
#include "sim/city_gen/new_city/plan/finish.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/city_gen/new_city/train.hpp"
#include "sim/economy/new_business/looks.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/face_slot.hpp"

namespace sim::city_gen::new_city::lots {

namespace nb = economy::new_business;
using plan::GameRng;
using Look = nb::Look;
using Furn = plan::finish::Furn;
using NewTrain = new_city::train::NewTrain;

inline constexpr std::size_t CELLS = 25;
template <class T>
using PerCell = std::array<T, CELLS>;
using Used = PerCell<bool>;
using Bytes = PerCell<std::optional<std::uint8_t>>;

// The building part standing on one cell, in the fields of the map tile it
// becomes.
struct BuildTile {
  std::uint32_t bits38 = 0;
  std::uint32_t bits40 = 0;
  std::uint32_t main = 0;
  std::uint16_t building_type = 0;  // the look number of the part's look
  std::uint8_t kind = 0;            // 1 centre, 3 business part, 6, 7 shop, 8, 9 house, 10, 12 square, 13 filler
  std::uint8_t flags28 = 0;
  std::uint8_t attack_marks = 0;
  std::uint8_t sub44 = 0;
  std::optional<std::uint8_t> anchor;  // the main part's cell, on every other cell of the building
  bool operator==(const BuildTile&) const = default;
};

// One economics row as the builders read it.
struct EconRec {
  std::int32_t need = 0;      // the room the row's businesses may take
  std::int32_t need_alt = 0;  // used when need is 0
  std::uint8_t band_low = 0;  // lowest block value it stands on
  std::uint8_t band_high = 0;
  std::uint8_t rank = 0;  // its lot size in cells (1, 3 or 8)
  bool operator==(const EconRec&) const = default;
};

// The economics view: one record and one supply counter per row, and the
// first row and row count of each of the eight group slots.
struct Econ {
  std::vector<EconRec> recs;
  std::vector<std::int32_t> supply;
  std::array<std::uint32_t, 8> group_first{};
  std::array<std::int32_t, 8> group_count{};
  bool operator==(const Econ&) const = default;
};

// An owner's set-up: house owner flag, the house owner's share (0 to 50), a
// share (10 to 90) and a value (80 to 120).
struct OwnerSetup {
  std::uint8_t house = 0;
  std::uint8_t house_share = 0;
  std::uint8_t share = 0;
  std::uint8_t value = 0;
  bool operator==(const OwnerSetup&) const = default;
};

// What the owners' person draws take: the five owner settings and sixteen
// further bytes of settings, kept unchanged.
struct OwnerInitArgs {
  nb::OwnerSettings settings{};
  std::array<std::uint8_t, 16> extra{};
  bool operator==(const OwnerInitArgs&) const = default;
};

// An owner's lot: its block and the owner's cell; -1 for none.
struct OwnerLot {
  std::int64_t block = -1;
  std::int32_t cell = -1;
  bool operator==(const OwnerLot&) const = default;
};

struct BlockCell {
  std::uint32_t block = 0;
  std::uint8_t cell = 0;
  bool operator==(const BlockCell&) const = default;
};

// A map tile (x, y).
using TilePos = std::pair<std::int32_t, std::int32_t>;

struct StreetTiles final : plan::TileLayer {
  const world::assets::AssetViews* views = nullptr;  // the look tables; outlive the value
  std::uint32_t cols = 0;
  std::uint32_t block_count = 0;

  std::vector<Used> used;
  std::vector<Bytes> business_rows;
  std::vector<std::uint32_t> green_mask;
  std::optional<Econ> econ;
  std::optional<std::uint32_t> drawn_kind;  // handed back to the plan by drawn_type
  std::vector<Bytes> kinds;
  std::uint32_t current_block = 0;
  std::vector<Bytes> pavement;
  std::vector<PerCell<std::optional<BuildTile>>> buildings;
  std::vector<PerCell<std::optional<std::uint16_t>>> street_looks;
  std::vector<PerCell<std::vector<Furn>>> furniture;
  std::vector<PerCell<std::optional<Look>>> tile_looks;
  std::deque<Look> recent_looks;  // at most 64, oldest first
  std::array<std::uint8_t, 256> row_marks{};
  std::optional<BlockCell> last_set;
  std::vector<OwnerLot> owner_lots;
  std::optional<NewTrain> train_rec;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> owner_spots;  // (owner index, cell)
  std::vector<Bytes> overlay;
  std::optional<OwnerInitArgs> owner_init;
  std::vector<world::FaceSlot> faces;
  std::map<std::uint32_t, nb::ActorInit> owner_inits;
  std::map<std::uint32_t, OwnerSetup> owner_setups;
  std::vector<BlockCell> kind7_tiles;
  std::uint32_t house_count = 0;
  std::uint32_t small_lot_count = 0;
  bool no_docks_set = false;

  // An empty lot layer of cols * rows blocks (none when that product is
  // below 1).
  static StreetTiles create(const world::assets::AssetViews& views, std::int32_t cols, std::int32_t rows);

  // The block's index into the tables; a block outside them is fatal.
  std::size_t at(std::uint64_t block) const;
  // The index of block (x, y); a block off the grid is fatal.
  std::uint32_t block_at(std::int64_t x, std::int64_t y) const;
  std::uint32_t rows() const { return cols == 0 ? 0 : block_count / cols; }
  // The look tables' ground look base (entry 0 of the first-look list).
  std::uint16_t ground_base() const;

  // ---- the plan's operations (layer.cpp) ----
  bool set_type(GameRng& rng, std::int32_t x, std::int32_t y, std::uint32_t requested, std::uint32_t old_kind,
                std::uint32_t new_kind, std::uint8_t look) override;
  void train(GameRng& rng, bool found, std::int32_t row) override;
  bool call(GameRng& rng, std::uint32_t routine, std::span<const std::int32_t> args, std::uint32_t count) override;
  void lot(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t code, bool fenced) override;
  void no_docks() override;
  void decorate(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t kind) override;
  void fences(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  std::optional<std::uint32_t> drawn_type() override;
  void actor38(GameRng& rng, std::int32_t x, std::int32_t y) override;
  void close_lot_streets(std::int32_t x, std::int32_t y, bool horizontal) override;
  std::vector<plan::FinishLook> finish(GameRng& rng, const plan::CityPlan& plan) override;
};

// The economics view of the table's groups and rows; a group id above 7 is
// left out (a divergence note).
StreetTiles with_economics(StreetTiles st, const formats::tables::economics::Economics& table);
inline constexpr const char* NOTE_GROUP_ID = "lot layer: economics group id above 7 ignored";
StreetTiles with_owner_init(StreetTiles st, const OwnerInitArgs& args, std::vector<world::FaceSlot> faces);

// The map tile of (block, cell).
TilePos tile_of(std::uint32_t cols, std::int64_t block, std::int64_t cell);

// ---- hand-overs ----
std::vector<PerCell<std::optional<Look>>> tile_looks(const StreetTiles& st);
std::map<std::uint32_t, OwnerSetup> owner_setups(const StreetTiles& st);
std::map<std::uint32_t, nb::ActorInit> owner_inits(const StreetTiles& st);
std::vector<world::FaceSlot> take_faces(StreetTiles& st);
// Owner index -> the tile of its last spot.
std::map<std::uint32_t, TilePos> owner_positions(const StreetTiles& st);
// One per owner lot: none for a lot without a cell.
std::vector<std::optional<TilePos>> owner_tiles(const StreetTiles& st);
std::vector<TilePos> kind7_constructed(const StreetTiles& st);
// The supply counters with the houses and small lots counted in.
std::optional<std::vector<std::int32_t>> supply(const StreetTiles& st);
// The furniture of the cells that have a ground kind.
std::vector<PerCell<std::vector<Furn>>> furniture(const StreetTiles& st);
std::optional<NewTrain> new_train(const StreetTiles& st);

}  // namespace sim::city_gen::new_city::lots

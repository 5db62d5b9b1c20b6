#pragma once
// What a computer gang knows of the city and the other gangs: the tile
// facts of its intelligence, the records rebuilt at each tree turn, and the
// building anchors every tile lookup goes through.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/ai/link_table.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::gang_intel {

using formats::save::objects::BitGrid;
using world::object::ObjId;
using TilePos = std::pair<std::uint16_t, std::uint16_t>;

// ---- building anchors ----
// The anchor of a building tile (kind 3 or 9) whose offsets are both 0 to
// 4; any other position unchanged.
std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y);
// The own_x, own_y pair of a building tile's anchor tile; none without a usable
// anchor.
std::optional<std::pair<std::uint16_t, std::uint16_t>> linked_anchor_bytes(const world::World& w, std::int32_t x,
                                                                           std::int32_t y);
// The anchor position of the building at (x, y): the linked anchor of a
// building tile, the street-path anchor of kinds 6 to 8; else (x, y).
std::pair<std::int32_t, std::int32_t> tile_anchor_world(const world::World& w, std::int32_t x, std::int32_t y);
// tile_anchor_world from the position the tile's own_x, own_y name.
std::pair<std::int32_t, std::int32_t> tile_anchor_own(const world::World& w, std::int32_t x, std::int32_t y);

// ---- people ----
// Bit 8 + g of the person's flags; false for g above 7 or without a person part.
bool marked_for_gang(const world::World& w, ObjId person, std::uint32_t g);
// The people of the slot's gang marked for g, in list order.
std::vector<ObjId> people_of(const world::World& w, std::uint32_t g, std::uint32_t slot);

// ---- tile facts ----
// known, anchor record, kind, controlling gang (15 none), owning gang (255
// none), facts present (kind 1 to 10).
using Facts = std::array<std::uint8_t, 6>;
inline constexpr Facts NO_FACTS = {0, 0, 0, 15, 255, 0};
// known by own, controlled by other, owned by other, anchor record, kind.
using TileView = std::array<std::uint8_t, 5>;

// The facts every gang shares, kept between the gangs' turns (gang_intel.cpp).
struct KeptIntel;

class IntelMap {
 public:
  virtual ~IntelMap() = default;
  virtual std::pair<std::int32_t, std::int32_t> blocks() const = 0;
  virtual TileView tile(std::int32_t x, std::int32_t y, std::uint32_t own, std::uint32_t other) const = 0;
};

class WorldIntel : public IntelMap {
 public:
  explicit WorldIntel(const world::World& w);
  static WorldIntel make(const world::World& w) { return WorldIntel(w); }

  std::pair<std::int32_t, std::int32_t> blocks() const override;
  TileView tile(std::int32_t x, std::int32_t y, std::uint32_t own, std::uint32_t other) const override;
  Facts facts(std::int32_t x, std::int32_t y, std::uint32_t gang) const;
  // The controlling gang of a reference: the slot of a gang, the gang of a
  // gang person, 15 for anything else.
  std::uint8_t ctrl_gang(const world::object::Ref& r) const;
  std::optional<std::uint8_t> gang_ctrl(std::int32_t x, std::int32_t y) const;
  std::optional<std::uint8_t> gang_ctrl_anchored(std::int32_t x, std::int32_t y, const world::map::Map& anchors) const;
  std::vector<TilePos> uncontrolled_anchors(std::int32_t bx, std::int32_t by) const;
  const world::World& world() const { return w_; }
  // Puts every tile's link in a table by tile, for a pass over the whole
  // city (the facts of every block); the table is kept for the next gang
  // while the links stay the same.
  void index_links() const;

 private:
  friend class TileFacts;
  using LinkValue = world::fast_hash::LinkMap::mapped_type;
  const LinkValue* link(std::int32_t x, std::int32_t y) const;
  const LinkValue* link_at(std::uint32_t block, std::uint8_t tile) const;
  // This thread's kept facts, brought up to date with the world and its links.
  const KeptIntel& kept() const;
  const world::World& w_;
  std::shared_ptr<const world::fast_hash::LinkMap> links_;
  mutable std::shared_ptr<const link_table::LinkTable> table_;  // none until index_links
};

// The facts of one gang for the inner 3 x 3 tiles of every block.
class TileFacts : public IntelMap {
 public:
  TileFacts(const WorldIntel& intel, std::uint32_t gang);
  std::pair<std::int32_t, std::int32_t> blocks() const override { return {w_, h_}; }
  TileView tile(std::int32_t x, std::int32_t y, std::uint32_t own, std::uint32_t other) const override;
  // The tile view of the i-th inner tile in the order blocks by row, then
  // the tile's x, then its y, as tile() gives it for the table's gang.
  TileView view(std::size_t i, std::uint32_t other) const {
    const Facts& f = table_[i];
    return {f[0], static_cast<std::uint8_t>(f[5] && f[3] == other), static_cast<std::uint8_t>(f[5] && f[4] == other),
            f[1], f[2]};
  }

 private:
  const WorldIntel& intel_;
  std::uint32_t gang_ = 0;
  std::int32_t w_ = 0, h_ = 0;
  std::vector<Facts> table_;
};

// One gang's view of another.
struct IntelRecord {
  std::vector<TilePos> lots;       // known kind-2 tiles the other controls
  std::vector<TilePos> buildings;  // known building anchors it controls
  std::vector<TilePos> owned;      // known building anchors it owns, not controls
  std::vector<ObjId> people;       // its people the gang knows
  BitGrid presence;                // blocks, grown by one around each
  std::uint32_t blocks() const;
  bool operator==(const IntelRecord&) const = default;
};
// A block grid of w x h, all clear.
BitGrid block_grid(std::uint32_t w, std::uint32_t h);
// The size of the records' presence grids: 40 x 32 up to that city, else the city's.
std::pair<std::uint32_t, std::uint32_t> presence_size(const world::World& w);

// Records for slots 0 to 3 (whatever the number of gangs).
std::vector<IntelRecord> intel_update_world(const world::World& w, std::uint32_t own);
IntelRecord intel_update(const IntelMap& map, std::uint32_t own, std::uint32_t other, std::uint32_t width,
                         std::uint32_t height);

// ---- businesses ----
struct BizTile {
  bool has_owner = false;
  ObjId owner = 0;
  std::uint32_t owner_pos = 0;  // spot_x | spot_y << 16
  TilePos linked{};
  TilePos anchor{};
  bool operator==(const BizTile&) const = default;
};
BizTile biz_tile(const world::World& w, std::int32_t x, std::int32_t y);

struct BizIntel {
  TilePos at{};  // the record's position
  BizTile tile;
  std::uint8_t mark = 2;            // the front's owner mark: 2 none, else 0 or 1
  std::optional<BizTile> front;     // the legal front of an illegal business
  bool operator==(const BizIntel&) const = default;
};
// The first list (illegal) when the flag is set, else the second (legal).
std::vector<BizIntel> biz_intel_world(const world::World& w, std::span<const TilePos> illegal,
                                      std::span<const TilePos> legal, bool flag);
inline std::vector<BizIntel> biz_intel_world(const world::World& w, const IntelRecord& r, bool illegal) {
  return biz_intel_world(w, r.lots, r.buildings, illegal);
}

}  // namespace sim::ai::gang_intel

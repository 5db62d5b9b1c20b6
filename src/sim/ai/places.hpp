#pragma once
// The property goals' view of the city: candidate places (one per block,
// standing for its centre tile) in their scan orders, the grading of a
// place for an illegal business type from the eight tiles around the
// block's centre, and the per-thread cache of block facts the grading
// reads.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/ai/econ.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::ai::link_table {
class LinkTable;
}

namespace sim::ai::places {

using world::object::ObjId;
using world::object::Ref;

// x in the low 16 bits, y in the next 16.
inline std::uint32_t pack(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
         static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16;
}
inline std::pair<std::int32_t, std::int32_t> unpack(std::uint32_t p) {
  return {static_cast<std::int32_t>(p & 0xFFFF), static_cast<std::int32_t>(p >> 16)};
}

struct Place {
  std::uint32_t pos = 0;   // the block's centre tile
  std::uint32_t spot = 0;  // the tile that gave the grade
  std::uint8_t grade = 0;  // 0 to 4
  bool operator==(const Place&) const = default;
};

struct ScanFacts {
  bool closed = false;
  std::optional<std::uint8_t> ctrl;  // set for anchor kinds 1 to 10: the controlling gang, 15 none
  std::uint8_t kind = 0;
  std::uint8_t business = 0;
  bool operator==(const ScanFacts&) const = default;
};
std::string to_text(const ScanFacts& f);

struct LinkStamp {
  ObjId object = 0;
  std::uint64_t stamp = 0;  // the store's epoch << 32 | the object's write counter
  bool operator==(const LinkStamp&) const = default;
};

struct BlockFacts {
  std::array<std::optional<LinkStamp>, 8> links{};
  std::array<ScanFacts, 8> facts{};
  std::uint64_t block_stamp = ~std::uint64_t{0};
  bool operator==(const BlockFacts&) const = default;
};

struct FactCache {
  std::vector<ObjId> gangs;
  std::shared_ptr<const world::fast_hash::LinkMap> link_index;  // held, so a rebuilt map is a new one
  std::uint64_t blocks_id = 0;
  std::unordered_map<std::uint32_t, BlockFacts> entries;
};

// This thread's cache, borrowed for one grading at a time.
std::optional<FactCache>& facts();
// Empties the thread's cache for a test and puts it back afterwards.
class FactsReset {
 public:
  FactsReset();
  ~FactsReset();
  FactsReset(const FactsReset&) = delete;
  FactsReset& operator=(const FactsReset&) = delete;

 private:
  std::optional<FactCache> saved_;
};

// Recomputes the kept facts at every use and stops when they differ.
inline constinit core::EnvCell FACTS_VERIFY{"QZ_FACTS_VERIFY", core::EnvRule::SetNotZero};
inline bool facts_verify() { return FACTS_VERIFY.on(); }

// The city as the scans read it, through a building's anchor tile.
class ScanMap {
 public:
  virtual ~ScanMap() = default;
  virtual std::pair<std::int32_t, std::int32_t> blocks() = 0;
  virtual bool ours(std::int32_t bx, std::int32_t by) = 0;
  virtual std::uint8_t kind(std::int32_t x, std::int32_t y) = 0;
  virtual bool ctrl(std::int32_t x, std::int32_t y, std::uint8_t gang) = 0;
  virtual bool closed(std::int32_t x, std::int32_t y) = 0;
  virtual std::uint8_t business(std::int32_t x, std::int32_t y) = 0;
  // Whether the building can be reached from the street; may draw.
  virtual bool street(std::int32_t x, std::int32_t y) = 0;
  virtual std::pair<bool, std::uint8_t> ctrl_gang_at(std::int32_t x, std::int32_t y) = 0;
};

// The controlling gang slot an object stands for; 15 for none.
std::uint8_t ctrl_gang(const world::World& w, const Ref& r);

// The business type byte at (x, y) through its anchor; 0 for none.
std::uint8_t business_at(const world::World& w, std::int32_t x, std::int32_t y);
// The anchor of a part tile in its block, else the tile itself.
std::pair<std::int32_t, std::int32_t> anchor_of(const world::World& w, std::int32_t x, std::int32_t y);
// The gang slot that holds the building at (x, y), through its anchor; 15
// for none (and for a tile without a building kind).
std::uint8_t holder_gang(const world::World& w, std::int32_t x, std::int32_t y);

// The street view that asks about one position through its anchor.
class AnchorStreets : public map::behaviour::MapStreets {
 public:
  AnchorStreets(const world::map::Map& map, std::pair<std::int32_t, std::int32_t> asked,
                std::pair<std::int32_t, std::int32_t> anchor)
      : MapStreets(map), asked_(asked), anchor_(anchor) {}
  std::optional<map::behaviour::TileView> tile(std::int32_t x, std::int32_t y) override;

 private:
  std::pair<std::int32_t, std::int32_t> asked_, anchor_;
};

class WorldScan : public ScanMap {
 public:
  // Stops through the fatal path when the world has no shared map.
  WorldScan(const world::World& w, std::uint32_t slot);
  std::pair<std::int32_t, std::int32_t> blocks() override;
  bool ours(std::int32_t bx, std::int32_t by) override;
  std::uint8_t kind(std::int32_t x, std::int32_t y) override;
  bool ctrl(std::int32_t x, std::int32_t y, std::uint8_t gang) override;
  bool closed(std::int32_t x, std::int32_t y) override;
  std::uint8_t business(std::int32_t x, std::int32_t y) override;
  bool street(std::int32_t x, std::int32_t y) override;
  std::pair<bool, std::uint8_t> ctrl_gang_at(std::int32_t x, std::int32_t y) override;

  // The first reference of the tile's link; null when none.
  Ref link(std::int32_t x, std::int32_t y) const;
  BlockFacts block_facts(std::uint32_t pos, std::uint64_t block_stamp);

  const std::shared_ptr<const world::fast_hash::LinkMap>& links() const { return links_; }
  core::rng::GameRng rng;

 private:
  const world::World& w_;
  std::shared_ptr<const world::fast_hash::LinkMap> links_;
  mutable std::shared_ptr<const link_table::LinkTable> table_;  // of links_, at the first look-up
  std::shared_ptr<const world::map::Map> map_;
  std::uint32_t slot_;
};

// The set-up goal's candidates: pass 1 the gang's own empty land, pass 2
// the closed land near its blocks (column 0 and row 0 only with GA17).
std::vector<Place> places_pass1(ScanMap& m, std::uint8_t gang);
std::vector<Place> places_pass2(ScanMap& m, bool ga17);
// The new headquarters' candidates near the positions of `near`.
std::vector<Place> hq_places_pass1(ScanMap& m, std::uint8_t gang,
                                   const std::vector<std::pair<std::uint16_t, std::uint16_t>>& near);
std::vector<Place> hq_places_pass2(ScanMap& m, bool ga17,
                                   const std::vector<std::pair<std::uint16_t, std::uint16_t>>& near);
// The headquarters, then the slot's bases.
std::vector<std::pair<std::uint16_t, std::uint16_t>> hq_near_world(const world::World& w, std::uint32_t slot);
// The world forms: the scan's draws are the world's.
std::vector<Place> places_world(world::World& w, std::uint32_t slot, std::uint32_t pass, bool ga17);
std::vector<Place> hq_places_world(world::World& w, std::uint32_t slot, std::uint32_t pass, bool ga17);

// Grades one place from its ring facts; `street` is asked for kinds 1 and 3.
void grade_place(Place& place, const std::array<ScanFacts, 8>& ring, const std::function<bool(std::int32_t, std::int32_t)>& street,
                 const econ::Econ& econ, std::uint8_t gang, std::uint8_t type);
// The ring facts of a place read live.
std::array<ScanFacts, 8> ring_facts(ScanMap& m, std::uint32_t pos);
// The grading read live over any view.
void filter_places_scan(ScanMap& m, const econ::Econ& econ, std::uint8_t gang, std::vector<Place>& places,
                        std::uint8_t type);
// The grading through the cache; the draws go back to the world.
void filter_places(world::World& w, std::uint32_t slot, std::vector<Place>& places, std::uint8_t type);

}  // namespace sim::ai::places

#pragma once
// The city's vote count of a running mayoral race, and the start of a race.
#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sim/law/election/election.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/world/fast_hash.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
namespace map {
struct Map;
}
}  // namespace sim::world

namespace sim::law::election_shares {

using vote_filter::BlockGrid;

// What the count knows of one tile; `gang_link` 2: no controller.
struct ElectionTile {
  std::uint8_t anchored = 0;
  std::uint8_t at_anchor = 0;
  std::uint8_t gang_link = 2;
  std::uint8_t ctrl_slot = 0;
  std::uint8_t ctrl_type = 0;
  std::uint8_t ctrl_number = 0;
  std::array<std::uint8_t, 8> hostility{};
  std::array<std::uint8_t, 8> fear{};
  std::uint8_t kind = 0;
  bool operator==(const ElectionTile&) const = default;
};

// The city as the count sees it.
class ElectionMap {
 public:
  virtual ~ElectionMap() = default;
  virtual std::pair<std::int32_t, std::int32_t> size() const = 0;
  // 0 past the block list.
  virtual std::uint32_t block_type(std::int32_t col, std::int32_t row) const = 0;
  virtual ElectionTile tile(std::int32_t x, std::int32_t y) const = 0;
};

class WorldElection final : public ElectionMap {
 public:
  explicit WorldElection(const world::World& w);
  std::pair<std::int32_t, std::int32_t> size() const override;
  std::uint32_t block_type(std::int32_t col, std::int32_t row) const override;
  ElectionTile tile(std::int32_t x, std::int32_t y) const override;

 private:
  const world::World& w_;
  std::shared_ptr<const world::fast_hash::LinkMap> controllers_;
  std::shared_ptr<const world::map::Map> map_;
};

struct SharesInput {
  std::vector<BlockGrid> grids;  // one a considered gang slot
  std::vector<std::int32_t> weights;
  std::vector<std::uint8_t> attitude_a, attitude_b;
  std::vector<std::uint8_t> gangs;  // the gang candidates' slots, at most 4
};

// The record type number of a class (0 for none).
std::uint8_t record_type(world::object::Class c);
// Types 0x1A to 0x1F: the gang-side records.
bool is_hood_class(std::uint8_t type);
const world::object::rec::Actor* actor_of(const world::World& w, world::object::ObjId id);
// The race's six places as its "g_2554" links hold them.
std::array<std::optional<world::object::ObjId>, 6> candidate_slots(const world::World& w);

std::uint32_t free_blocks(const ElectionMap& m, BlockGrid& grid);
void buy_blocks(const ElectionMap& m, BlockGrid& gang, BlockGrid& open, std::int32_t n);
std::int32_t gang_votes(const ElectionMap& m, std::uint8_t slot, BlockGrid& grid, bool qz13);
election::Shares gang_election_shares(const ElectionMap& m, const vote_filter::FilterMap& f, const SharesInput& in,
                                      bool qz13);

struct CampaignEntry {
  std::uint8_t type = 0;
  std::optional<std::uint8_t> extra;
};
std::int32_t campaign_weight(std::span<const CampaignEntry> entries);
std::int32_t campaign_weight_world(const world::World& w, std::uint32_t slot);

// The six shares of the race's places; none when an official candidate is
// missing or no person.
std::optional<election::Shares> shares_world(const world::World& w, const election::Election& e);

// One official place: none, the mayor, a judge of the list by index, or a
// new judge (the index the list's length at the pick).
struct Pick {
  enum Kind : std::int8_t { None = -1, Mayor = 0, Judge = 1, NewJudge = 2 };
  Kind kind = None;
  std::size_t index = 0;
  bool operator==(const Pick&) const = default;
};

inline constexpr const char* NOTE_NO_JUDGE = "Election_start: no judge (the original reads an uninitialised local)";
inline constexpr const char* NOTE_NO_TABLES =
    "Election_start: a new judge is needed and the World has no data-file tables (World::create_judge)";
inline constexpr const char* NOTE_NO_TEMPLATE = "Election_start: World::create_judge found no template";

// The judge rule on the judges' flags; it does not mark.
Pick judge_pick(std::span<const std::uint8_t> flags);
// Both picks, marking the flags (a new judge appends a flag).
std::pair<Pick, Pick> election_start(bool mayor_runs, std::vector<std::uint8_t>& flags);
// The two picks (A, B), or the note that stopped the start.
std::variant<std::pair<Pick, Pick>, std::string> start_world(world::World& w);

}  // namespace sim::law::election_shares

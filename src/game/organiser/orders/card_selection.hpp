#pragma once
// The open job card's selection: its order class, the chosen area and the
// operations that change them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/money/business_card.hpp"
#include "game/organiser/orders/knowledge.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::organiser::orders {

struct TargetLists;

struct CardSel {
  std::uint8_t order_class = 0;
  // The tiles that are valid targets, and those the player has chosen.
  formats::save::objects::BitGrid target_set, area;
  // The order can be given.
  bool ready = false;
  // Texts that replace the job card's rows 1 to 3, and one wrapped over them.
  std::array<std::optional<std::string>, 3> rows;
  std::optional<std::string> wrapped;
  // The map-pick mode, 0 when nothing is picked on the map.
  std::uint8_t mode = 0;
  // 26, 27 or 29 on a recruit card.
  std::uint8_t recruit_type = 0;
  // The level row (its arrows 0 usable, 2 disabled) and the cost row.
  bool level_row = false, cost_row = false;
  std::int32_t level = 2, amount = 0;
  std::uint8_t level_down = 0, level_up = 0;
  // A set-up card's business panel.
  std::optional<money::Biz> biz;

  // The selection of a card of order class `cls` for the lieutenant, from a
  // stored order when one is given; none for a class without one.
  static std::optional<CardSel> open(const sim::world::World& w, const TargetLists& lists, std::uint8_t cls,
                                     bool has_lt, std::uint32_t lt,
                                     const std::optional<sim::orders::order_issue::PlanLine>& from);
  // Takes the tiles of the blocks out of the target set and the area.
  void exclude_taken(const sim::world::World& w, const std::vector<Xy>& blocks);

  // The chosen person (none without `has`), with the quoted cost when `quote`.
  void set_person_with_quote(session::Session& s, bool has, std::uint32_t person, bool quote, std::int32_t cost);
  // The texts, cost and readiness after `area` changed.
  void changed_with_quote(session::Session& s, bool quote, std::int32_t cost = 0);
  // A recruit card takes the recruit type; whether that changed it.
  bool set_recruit(const sim::world::World& w, const TargetLists& lists, std::uint8_t type);
  // The building at tile (x, y) marked in `area`, or cleared.
  void building(const sim::world::World& w, std::int32_t x, std::int32_t y, bool on);

  bool operator==(const CardSel&) const = default;
};

// The blocks the gang's other lieutenants already collect protection in.
std::vector<Xy> collect_taken_blocks(const sim::world::World& w, std::uint32_t gang, bool has_lt, std::uint32_t lt);

}  // namespace game::organiser::orders

#pragma once
// The open job card's selection: its order class, the valid and chosen
// tiles, the chosen person, recruit type, level and business, the texts the
// card shows, the quoted cost and whether the order can be given; and the
// pickers that change the chosen tiles on the plan and rooftop panels.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/money/business_card.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/store.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::organiser::orders {

struct TargetLists;
using CellXy = std::pair<std::int32_t, std::int32_t>;

// The business panel of a set-up card, its front chooser and what they chose.
struct CardBiz {
  money::BizPanel panel;
  money::FrontPanel front;
  std::int32_t front_x = 0, front_y = 0;  // the chosen front tile
  std::int32_t type = 0;                  // the chosen business type, group and name
  std::uint8_t group = 0;
  std::string name;
  bool shown = true;  // the panel is drawn beside the card
  bool place_missing = true, front_pending = false;
  std::uint8_t front_bit = 255;  // 1 << direction, 255 none
  std::uint64_t memory = 0;  // what the organiser keeps from one card to the next
  bool operator==(const CardBiz&) const = default;
};

// What a press on the card's plan panel did.
struct Press {
  enum class Kind : std::uint8_t { Nothing, Changed, Zoom } kind = Kind::Nothing;
  std::int32_t fx = 0, fy = 0;  // the fine position to zoom to
  bool operator==(const Press&) const = default;
};

struct CardSel {
  std::uint8_t order_class = 0;
  // The tiles that are valid targets, and those the player has chosen.
  formats::save::objects::BitGrid target_set, area;
  // The order can be given.
  bool ready = false;
  std::uint8_t form = 1;  // 0 the business form, 1 a target list's
  std::size_t list = 0;   // the target list of the target-list form
  std::unordered_map<std::int64_t, sim::world::object::ObjId> target_table;  // by cell_key
  std::vector<CellXy> taken;  // tiles other lieutenants already collect from
  std::array<std::optional<std::string>, 3> rows;  // the card's rows 1 to 3, absent: its own
  std::optional<std::string> wrapped;              // replaces rows 1 to 3
  std::optional<sim::world::object::ObjId> person;
  std::int32_t amount = 0;  // the quote; -1 when no set-up price can be had
  std::int32_t level = 2;
  std::optional<CardBiz> biz;
  std::uint8_t mode = 0;       // the map-pick mode 0 to 6
  std::uint8_t footprint = 0;  // 1, 3, 8 or 9 for a chosen business
  std::uint8_t level_down = 0, level_up = 0;  // 0 usable, 2 disabled
  bool no_target = false, location_card = false, person_card = false, no_person = false, area_card = false;
  bool cost_row = false, level_row = false;
  std::uint8_t recruit_type = 0;

  // The selection of a card of order class 1 to 23 on the gang's target
  // lists, from the lieutenant's areas and a viewed order's line; none for
  // another class.
  static std::optional<CardSel> open(const sim::world::World& w, const TargetLists& lists, std::uint8_t cls,
                                     std::optional<sim::world::object::ObjId> lt,
                                     const std::optional<sim::orders::order_issue::PlanLine>& line);

  // The chosen person (none without `has`), with the quoted cost when `quote`.
  void set_person_with_quote(session::Session& s, bool has, std::uint32_t person, bool quote, std::int32_t cost);
  void set_person(session::Session& s, bool has, std::uint32_t p) { set_person_with_quote(s, has, p, false, 0); }
  // The texts, cost and readiness after `area` changed.
  void changed_with_quote(session::Session& s, bool quote, std::int32_t cost = 0);
  void changed(session::Session& s) { changed_with_quote(s, false, 0); }
  // An area card's target flag, row 2 and readiness from `area` alone.
  void changed_quiet();
  // A recruit card takes the recruit type; whether that changed it.
  bool set_recruit(const sim::world::World& w, const TargetLists& lists, std::uint8_t type);
  void recruit_rows();
  // The building at tile (x, y) marked in `area`, or cleared.
  void building(const sim::world::World& w, std::int32_t x, std::int32_t y, bool on);
  // Drops the blocks' tiles from the targets (kept in `taken`) and the area.
  void exclude_taken(const sim::world::World& w, const std::vector<CellXy>& blocks);
  // The plan store's order card of the finished selection, its grids sized by the city.
  sim::plans::store::OrderCard order_card(const sim::world::World& w, std::uint8_t crime, std::uint8_t men,
                                          std::uint16_t options) const;
  void recompute_ready();

  // ---- pickers ----
  Press plan_press(const sim::world::World& w, std::int32_t bx, std::int32_t by);
  bool plan_release(const sim::world::World& w, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  bool roof_press(const sim::world::World& w, std::int32_t x, std::int32_t y);
  bool roof_release(const sim::world::World& w, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
  // The footprint the business would take at the tile, in 20 units a tile.
  std::optional<std::array<std::int32_t, 4>> roof_hover(std::int32_t x, std::int32_t y) const;
  bool roof_press6(std::int32_t x, std::int32_t y);
  Press plan_press6(const sim::world::World& w, std::int32_t bx, std::int32_t by);
  // Sets the footprint of `code` anchored at (x, y) in `area`; whether placed.
  bool place_footprint(std::uint8_t code, std::int32_t x, std::int32_t y);
  void biz_pick_row(session::Session& s, const TargetLists& lists);
  void biz_changed(session::Session& s);
  void biz_front(session::Session& s, bool accept);
  void front_ok(session::Session& s);
  void front_cancel(session::Session& s);
  void level_step(std::int8_t step);

  bool operator==(const CardSel&) const = default;
};

// The recruit card's row 1 and row 3 for a recruit type.
std::pair<std::string, std::string> recruit_labels(std::uint8_t type);
// The level text of levels 0 to 4; none above.
std::optional<std::string> level_text(std::int32_t level);
// The blocks of protection orders of the gang's other lieutenants (the
// first eight members), in order, each once.
std::vector<CellXy> collect_taken_blocks(const sim::world::World& w, sim::world::object::ObjId gang,
                                         std::optional<sim::world::object::ObjId> lt);
// The redirected tile kind: a part tile answers for its main tile; 0 without a tile.
std::uint8_t card_kind(const sim::world::World& w, std::int32_t x, std::int32_t y);
// The tile that stands for the building at a cell.
CellXy card_anchor(const sim::world::World& w, std::int32_t x, std::int32_t y);

// Quotes taken on the interface thread: the valuation rewrites the valued
// business's trend word, which is put back.
std::int32_t quote_tile_value(sim::world::World& w, std::int32_t x, std::int32_t y);
std::optional<std::int32_t> quote_setup_price(sim::world::World& w, std::int32_t x, std::int32_t y,
                                              std::uint8_t group, std::uint8_t type);

}  // namespace game::organiser::orders

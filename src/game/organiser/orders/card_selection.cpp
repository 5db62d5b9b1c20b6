/*
 * Holds the state of an order card while its target is chosen, and turns the result into a plan
 * order. CardSel::open sets the card up for an order class; after a pick changes area,
 * changed_quiet or changed_with_quote derive the text rows, the price and the no_target and
 * no_person flags from it. recompute_ready folds those flags into ready, so it has to run after
 * them. order_card reads the finished selection and fills the fields its order class uses.
 */
#include "game/organiser/base/orders/card_selection.hpp"

#include <algorithm>
#include <bit>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/org_art/exe.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/ai/econ.hpp"
#include "sim/ai/gang_intel.hpp"
#include "sim/economy/building_window/value.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/news/location.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::orders {

namespace city = formats::save::city;
using sim::world::gbit;
using sim::world::gclear;
using sim::world::gset;
using sim::world::object::Class;
using sim::world::object::ObjId;

namespace {

std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }
std::string exe64(std::uint32_t va) { return std::string(org_art::exe_text_at(va, 64).value_or("")); }

constexpr std::uint32_t PICK_PLACE = formats::exe_addr::PICK_PLACE, PICK_AREA = formats::exe_addr::PICK_AREA, PICK_PERSON = formats::exe_addr::PICK_PERSON,
                        PICK_RECRUIT = formats::exe_addr::PICK_RECRUIT, PICK_VICTIM = formats::exe_addr::PICK_VICTIM, AREA_CHOSEN = formats::exe_addr::AREA_CHOSEN,
                        FREE_LOT = formats::exe_addr::FREE_LOT;

bool any_cell(const BitGrid& g) {
  return std::any_of(g.data.begin(), g.data.end(), [](std::uint8_t b) { return b != 0; });
}

// The first group of eight cells holding a set cell, and in it the highest.
std::optional<CellXy> leading_cell(const BitGrid& g) {
  // A grid without width has no columns to divide the index by.
  if (g.w == 0) return std::nullopt;
  for (std::size_t i = 0; i < g.data.size(); ++i) {
    const std::uint8_t b = g.data[i];
    if (b == 0) continue;
    // Cells are packed with the first one in the highest bit, so the lowest set bit is the highest
    // cell of the byte. With w = 20, byte 3 holding 0x14 has two trailing zeros: 24 + 7 - 2 = 29,
    // which is x 9, y 1.
    const std::uint64_t idx = 8 * std::uint64_t{i} + 7 - static_cast<std::uint64_t>(std::countr_zero(b));
    return CellXy{static_cast<std::int32_t>(idx % g.w), static_cast<std::int32_t>(idx / g.w)};
  }
  return std::nullopt;
}

// The list's grid and its table, for list index `list`.
void take_list(CardSel& c, const sim::world::World& w, const TargetLists& lists, std::size_t list) {
  // An index past the lists is a programming error, so it stops the program before the arrays are
  // read.
  if (list >= VERBS) base::fatal(base::cat("card selection: target list ", list, " beyond the lists"));
  c.list = list;
  c.target_set = lists.grids[list];
  // The table is built from the card's own copy of the grid, so target_set must be assigned first.
  c.target_table = target_table(w, lists.lists[list], c.target_set);
}

std::size_t recruit_list(std::uint8_t type) { return type == 26 ? 16 : type == 27 ? 17 : 15; }

// Asks from the view of the player's own gang. Without gang slots nothing is known.
bool known_tile(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  if (w.gang_slots.empty()) return false;
  const Ctx ctx = Ctx::make(w, player_slot(w));
  return ctx.tile_known(x, y, ctx.local);
}

// The place of a living person. A dead one, an id past the table or an object without an entity
// record has none.
std::optional<CellXy> person_xy(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id)) return std::nullopt;
  const auto* e = w.obj(id).data.entity();
  if (!e) return std::nullopt;
  return CellXy{e->pos.x, e->pos.y};
}

struct ClassRow {
  std::size_t list;
  std::uint8_t mode;
};
// Classes 0 to 23: the target list and the map-pick mode at opening.
constexpr std::array<ClassRow, 24> CLASSES = {{{0, 0},  {4, 1},  {0, 0},  {8, 1},  {1, 3},  {22, 5},
                                               {24, 1}, {12, 4}, {9, 1},  {6, 3},  {0, 3},  {15, 2},
                                               {7, 1},  {13, 4}, {11, 2}, {2, 2},  {18, 1}, {19, 4},
                                               {3, 1},  {10, 4}, {3, 1},  {3, 1},  {20, 4}, {5, 3}}};

// Puts the trend word of the business at (x, y)'s main tile back after `f`.
template <class F>
auto restoring(sim::world::World& w, std::int32_t x, std::int32_t y, F f) {
  std::optional<std::pair<std::pair<std::uint32_t, std::uint32_t>, std::uint16_t>> kept;
  if (w.on_map(x, y))
    if (auto at = sim::economy::building_window::tile_index(w, x, y)) {
      auto [block, cell] = *at;
      const auto& blk = w.game.city.blocks[block];
      const city::Tile& t = blk.tiles[cell];
      // Kinds 3 and 9 point at the main tile of their building inside a block of five by five: a =
      // 2, b = 3 is cell 2 + 5 * 3 = 17. Offsets outside 0 to 4 are ignored and the tile stands
      // for itself.
      if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4 &&
          static_cast<std::size_t>(t.a + 5 * t.b) < blk.tiles.size())
        cell = static_cast<std::uint32_t>(t.a + 5 * t.b);
      if (const auto* k3 = sim::economy::buildings::business_of(blk.tiles[cell].body))
        kept = std::pair{std::pair{block, cell}, k3->net};
    }
  auto r = f();
  if (kept) {
    const auto [where, trend] = *kept;
    // Looked up afresh, since f could change the world and with it the tile's body.
    auto* k3 = sim::economy::buildings::business_of(w.game.city.blocks[where.first].tiles[where.second].body);
    // The mutable tile is fetched only if the word really differs, so an unchanged business is not
    // touched.
    if (k3 && k3->net != trend)
      sim::economy::buildings::business_of(sim::map::tile_controller::tile_mut(w, where.first, where.second).body)
          ->net = trend;
  }
  return r;
}

}  // namespace

std::int32_t quote_tile_value(sim::world::World& w, std::int32_t x, std::int32_t y) {
  return restoring(w, x, y, [&] { return sim::ai::econ::tile_value(w, x, y); });
}

std::optional<std::int32_t> quote_setup_price(sim::world::World& w, std::int32_t x, std::int32_t y,
                                              std::uint8_t group, std::uint8_t type) {
  return restoring(w, x, y, [&] { return sim::ai::econ::setup_price(w, x, y, group, type); });
}

// The kind of the whole building: a tile of kind 3 or 9 answers with its main tile's kind when its
// offsets are usable. Off the map the answer is 0, which the callers treat as no building.
std::uint8_t card_kind(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = tile_at(w, x, y);
  if (!at) return 0;
  const city::Tile& t = *at->t;
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4)
    if (const auto main = tile_at(w, sim::world::block_corner(x) + t.a, sim::world::block_corner(y) + t.b)) return main->t->kind;
  return t.kind;
}

// Gives every tile of a building one common position, so that picks can be compared. Without a
// tile at (x, y) the point comes back unchanged.
CellXy card_anchor(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  if (!tile_at(w, x, y)) return {x, y};
  return sim::ai::gang_intel::tile_anchor_world(w, x, y);
}

std::pair<std::string, std::string> recruit_labels(std::uint8_t type) {
  const std::uint32_t va = type == 26 ? formats::exe_addr::RECRUIT_A_LAWYER : type == 29 ? formats::exe_addr::RECRUIT_A_LIEUTENANT : type == 27 ? formats::exe_addr::RECRUIT_AN_ACCOUNTANT : 0;
  // An unknown type, or a text that is missing from the executable, falls through to the plain
  // label for any hood.
  if (va != 0)
    if (std::string t = exe(va); !t.empty()) return {std::move(t), ""};
  return {"Recruit", exe(formats::exe_addr::ANY_HOOD)};
}

// Level 2 gives FIRMLY, for example. A level outside 0 to 4 has no word, and open maps it to 4
// itself before it asks.
std::optional<std::string> level_text(std::int32_t level) {
  static constexpr std::array<std::uint32_t, 5> VA = {formats::exe_addr::QUIETLY, formats::exe_addr::GENTLY, formats::exe_addr::FIRMLY, formats::exe_addr::HARD, formats::exe_addr::BRUTALLY};
  if (level < 0 || level > 4) return std::nullopt;
  return exe(VA[static_cast<std::size_t>(level)]);
}

// The blocks that other lieutenants' plans of order type 7 already cover, each once and in the
// order found. lt is the lieutenant whose own card is being filled, so his plans are left out.
std::vector<CellXy> collect_taken_blocks(const sim::world::World& w, ObjId gang, std::optional<ObjId> lt) {
  std::vector<ObjId> ids;
  if (gang < w.objects.size())
    for (const std::string_view list : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
      for (const ObjId id : w.obj(gang).child_list(list))
        if (ids.size() < 8) ids.push_back(id);
  std::vector<CellXy> out;
  for (const ObjId id : ids) {
    if ((lt && id == *lt) || id >= w.objects.size() || w.obj(id).cls != Class::Lieutenant) continue;
    const auto* rec = w.obj(id).data.get<Class::Lieutenant>();
    if (!rec) continue;
    for (const auto& plan : rec->plans_a) {
      if (plan.head.order_type != 7) continue;
      for (const CellXy& c : cells(plan.head.grid_28))
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
  }
  return out;
}

std::optional<CardSel> CardSel::open(const sim::world::World& w, const TargetLists& lists, std::uint8_t cls,
                                     std::optional<ObjId> lt,
                                     const std::optional<sim::orders::order_issue::PlanLine>& line) {
  CardSel c;
  c.order_class = cls;
  // Class 2 has its own path: it takes no target list, because its place comes from the business
  // panel, and its readiness depends on that panel's flags.
  if (cls == 2) {
    const auto [size, centres] = Lots::max_size(lists.lots);
    CardBiz b;
    b.panel = money::biz_panel_open(w, size, centres);
    c.biz = std::move(b);
    c.form = 0;
    c.target_set = tile_grid(w);
    c.area = tile_grid(w);
    c.rows = {std::nullopt, exe(PICK_PLACE), std::string()};
    c.recompute_ready();
    return c;
  }
  // Also keeps the index into CLASSES in range.
  if (cls == 0 || cls > 23) return std::nullopt;
  c.form = 1;
  // Without an earlier plan line the recruit card starts on type 29.
  const std::uint8_t recruit = cls == 11 ? (line ? line->hire_kind : std::uint8_t{29}) : std::uint8_t{0};
  take_list(c, w, lists, cls == 11 ? recruit_list(recruit) : CLASSES[cls].list);
  c.area = tile_grid(w);
  // Only class 5 takes its level from the plan line, where it is kept in the money field;
  // order_card writes it back to the same field. The default is 2.
  c.level = cls == 5 && line ? line->money : 2;
  c.mode = CLASSES[cls].mode;
  switch (cls) {
    case 4:
    case 5:
    case 9:
      c.area_card = true;
      if (cls == 5) {
        // A level outside 0 to 3 shows the word for 4, so 7 reads BRUTALLY. Only the text is
        // bounded here, not the level.
        c.rows[2] = level_text(c.level >= 0 && c.level <= 3 ? c.level : 4);
        c.level_row = true;
      }
      // Starts the card with the lieutenant's own blocks selected. His grid counts blocks, while
      // area counts tiles, so each block is spread over its inner three by three tiles, offsets 1
      // to 3, and only those that are valid targets are set.
      if (lt && *lt < w.objects.size() && w.obj(*lt).cls == Class::Lieutenant)
        if (const auto* rec = w.obj(*lt).data.get<Class::Lieutenant>())
          for (const auto& [bx, by] : cells(rec->grid))
            for (std::int64_t y = sim::world::block_start(std::int64_t{by}) + 1; y <= sim::world::block_start(std::int64_t{by}) + 3; ++y)
              for (std::int64_t x = sim::world::block_start(std::int64_t{bx}) + 1; x <= sim::world::block_start(std::int64_t{bx}) + 3; ++x)
                if (gbit(c.target_set, x, y)) gset(c.area, x, y);
      // Has to come after the area is filled, since it derives no_target, the middle row and ready
      // from it.
      c.changed_quiet();
      break;
    case 7:
    case 13:
    case 17:
    case 19:
    case 22:
      c.person_card = c.no_person = true;
      c.rows[1] = exe(PICK_PERSON);
      break;
    case 10:
    case 23:
      c.no_target = cls == 10;
      c.area_card = true;
      c.rows[1] = exe(PICK_AREA);
      break;
    case 11:
      c.no_target = c.person_card = c.no_person = true;
      c.recruit_type = recruit;
      c.rows[1] = exe(recruit == 29 ? PICK_RECRUIT : PICK_AREA);
      c.recruit_rows();
      break;
    case 14:
      c.no_target = c.person_card = c.no_person = true;
      c.rows[1] = exe64(PICK_VICTIM);
      break;
    case 15:
      c.no_target = true;
      c.rows[1] = exe(PICK_AREA);
      break;
    default:
      c.no_target = c.location_card = true;
      c.rows[1] = exe(PICK_PLACE);
      break;
  }
  return c;
}

// Must be called after any change to no_person, no_target or the business flags; ready is not
// updated by itself. Only a business card looks past the first two flags.
void CardSel::recompute_ready() {
  if (no_person || no_target) {
    ready = false;
  } else if (!biz) {
    ready = true;
  } else {
    ready = !biz->place_missing && !biz->front_pending;
  }
}

void CardSel::recruit_rows() {
  auto [one, three] = recruit_labels(recruit_type);
  rows[0] = std::move(one);
  rows[2] = std::move(three);
}

// The update for pure area cards, without a price. Location and person cards are left alone
// because their rows need the world, which changed_with_quote has.
void CardSel::changed_quiet() {
  if (location_card || person_card) return;
  no_target = !any_cell(area);
  rows[1] = exe(any_cell(area) ? AREA_CHOSEN : PICK_AREA);
  recompute_ready();
}

// Brings the card into line with area after a pick. With q set, c is a price already in hand and
// is used as it is; otherwise the price is worked out here.
void CardSel::changed_with_quote(session::Session& s, bool q, std::int32_t c) {
  sim::world::World& w = s.world;
  bool other = !location_card;
  if (person_card) {
    std::vector<CellXy> anchors;
    // Counts buildings, not tiles: all the tiles of one building share an anchor, so they leave
    // one entry after sorting. At most one building means a single person is being picked. More of
    // them, or class 11, make the pick an area.
    for (const auto& [x, y] : cells(area)) anchors.push_back(card_anchor(w, x, y));
    std::sort(anchors.begin(), anchors.end());
    anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
    if (anchors.size() <= 1 && order_class != 11) {
      if (const auto lead = leading_cell(area)) {
        no_target = false;
        // The table is keyed by cell. A marked cell without an entry clears the person.
        const auto it = target_table.find(cell_key(lead->first, lead->second));
        if (it != target_table.end())
          set_person_with_quote(s, true, it->second, false, 0);
        else
          set_person_with_quote(s, false, 0, false, 0);
      } else {
        set_person_with_quote(s, false, 0, false, 0);
        if (order_class == 14) {
          // set_person_with_quote leaves the general prompt for a person in the row, so class 14
          // puts its own one back afterwards.
          no_target = true;
          rows[1] = exe64(PICK_VICTIM);
        }
      }
      recompute_ready();
      return;
    }
    other = true;
  }
  if (location_card && !person_card) {
    if (order_class == 12) {
      rows[0] = "Go to";
      rows[2] = std::string();
    }
    wrapped.reset();
    const auto lead = leading_cell(area);
    if (!lead) {
      no_target = true;
      rows[1] = exe(PICK_PLACE);
      cost_row = false;
      rows[2] = std::string();
      amount = 0;
      recompute_ready();
      return;
    }
    const auto [x, y] = *lead;
    bool is_building = false;
    const auto at = tile_at(w, x, y);
    std::uint8_t k = at ? at->t->kind : 0;
    if (at && (k == 3 || k == 9) && at->t->a >= 0 && at->t->a <= 4 && at->t->b >= 0 && at->t->b <= 4)
      if (const auto main = tile_at(w, sim::world::block_corner(x) + at->t->a, sim::world::block_corner(y) + at->t->b)) k = main->t->kind;
    if (at && k > 1) {
      const Ctx ctx = Ctx::make(w, player_slot(w));
      rows[1] = ctx.building_name(x, y);
      // Kinds above 10 still get a name but do not count as buildings, so class 1 asks no price
      // for them.
      is_building = k <= 10;
    } else if (at && k == 1) {
      rows[1] = exe(FREE_LOT);
      is_building = true;
    } else {
      const std::vector<std::uint32_t> types = sim::news::block_types(w);
      const sim::news::LocInput in = sim::news::LocInput::of(w, types);
      std::string phrase = sim::news::location(in, x, y).value_or("");
      sim::news::title_case(phrase);
      // Removes a leading "on" and the blank after it, so that "on Main Street" ends up as "Go to
      // Main Street".
      if (phrase.starts_with("on")) phrase.erase(0, std::min<std::size_t>(3, phrase.size()));
      wrapped = "Go to " + phrase;
    }
    no_target = false;
    recompute_ready();
    if (order_class == 1) {
      cost_row = true;
      if (!q && !is_building) {
        amount = 0;
        return;
      }
      if (!q) {
        // The price is asked for the tile that the player's view forwards to, not for the tile
        // clicked.
        const Xy f = is_building && w.gang_slots.size() ? Ctx::make(w, player_slot(w)).fwd(x, y) : Xy{x, y};
        c = quote_tile_value(w, f.first, f.second);
      }
      amount = c;
      if (c != 0) rows[2] = base::cat("Cost $", c);
    }
    return;
  }
  if (other) {
    if (any_cell(area)) {
      rows[1] = exe(AREA_CHOSEN);
      no_target = false;
      if (order_class == 11 || order_class == 14) {
        // For these classes an area serves instead of a person. Clearing the flag makes the card
        // ready, and dropping the person matters because order_card sends the area only when there
        // is none.
        no_person = false;
        person.reset();
      }
    } else {
      no_target = true;
      rows[1] = !person_card ? exe(PICK_AREA) : order_class == 11 ? exe(PICK_RECRUIT) : exe64(PICK_VICTIM);
    }
  }
  recompute_ready();
}

// Selects person id, or clears the choice if p is false or the person is dead or past the table.
// In both cases area is rebuilt from empty, so an earlier pick's tiles vanish.
void CardSel::set_person_with_quote(session::Session& s, bool p, std::uint32_t id, bool q, std::int32_t c) {
  if (!person_card) return;
  sim::world::World& w = s.world;
  area = tile_grid(w);
  const std::optional<CellXy> at = p ? person_xy(w, id) : std::nullopt;
  if (p && id < w.objects.size() && !w.is_dead(id)) {
    if (at) {
      const auto [x, y] = *at;
      const std::uint8_t k = card_kind(w, x, y);
      // A person inside a kind-2 place that the player does not know is still selected, but no
      // tile is marked, so the map does not give the place away.
      if (w.on_map(x, y) && k >= 1 && k <= 10 && (k != 2 || known_tile(w, x, y))) {
        gset(area, x, y);
        building(w, x, y, true);
      }
    }
    person = id;
    rows[1] = shell::names::person(w, id).value_or(base::cat("person #", id));
    no_person = false;
    if (order_class == 7) {
      cost_row = true;
      bool show = true;
      if (q) {
        amount = c;
        show = c != 0;
      } else {
        const auto* actor = w.obj(id).data.actor();
        const auto tile = actor ? tile_at(w, actor->base.pos.x, actor->base.pos.y) : std::nullopt;
        if (tile) {
          // The price rises with the land value of the block in steps of 16: a value of 50 gives
          // 50 >> 4 = 3, and 3 * 1250 + 2500 = 6250. Without a tile under the person no price is
          // shown.
          const std::int32_t v = w.game.city.blocks[tile->block].land_value >> 4;
          amount = v * 1250 + 2500;
        } else {
          amount = 0;
          show = false;
        }
      }
      if (show) rows[2] = base::cat("$", amount);
    } else if (order_class == 13) {
      cost_row = true;
      if (!q)
        c = sim::orders::lawyer::bribe_price(w, id, static_cast<std::uint8_t>(player_slot(w)));
      amount = c;
      if (c != 0) rows[2] = base::cat("With $", c);
    }
    if (order_class == 11) {
      // Picking a named person always means type 29, whichever type was chosen before, so the
      // labels are renewed as well.
      recruit_type = 29;
      no_target = false;
      recruit_rows();
    } else if (order_class == 14) {
      no_target = false;
    }
    mode = area_card ? (order_class == 5 ? 5 : 3) : 2;
  } else {
    person.reset();
    rows[1] = exe(PICK_PERSON);
    no_person = true;
    if (order_class == 7 || order_class == 13) {
      rows[2] = std::string();
      amount = 0;
      cost_row = false;
      level_row = false;
    }
    if (order_class == 14) no_target = true;
  }
  recompute_ready();
}

// Returns false and changes nothing for another order class, an unknown type or the type already
// chosen. Otherwise the old area and person go, because they were picked from the old type's list.
bool CardSel::set_recruit(const sim::world::World& w, const TargetLists& lists, std::uint8_t t) {
  if (order_class != 11 || t == recruit_type || (t != 26 && t != 27 && t != 29)) return false;
  recruit_type = t;
  form = 1;
  take_list(*this, w, lists, recruit_list(t));
  area = tile_grid(w);
  person.reset();
  no_person = no_target = true;
  rows[1] = exe(t == 29 ? PICK_RECRUIT : PICK_AREA);
  recruit_rows();
  recompute_ready();
  return true;
}

// Sets or clears a building's whole footprint in area. Tiles of a kind outside 1 to 10 have none
// and are left alone.
void CardSel::building(const sim::world::World& w, std::int32_t x, std::int32_t y, bool on) {
  const std::uint8_t k = card_kind(w, x, y);
  if (k < 1 || k > 10) return;
  for (const auto& [tx, ty] : money::building_vt70(w, x, y)) on ? gset(area, tx, ty) : gclear(area, tx, ty);
}

// Takes whole blocks of five by five tiles out of the choice. Tiles that were valid targets are
// remembered in taken, so they can be told apart from tiles that never were.
void CardSel::exclude_taken(const sim::world::World&, const std::vector<CellXy>& blocks) {
  for (const auto& [bx, by] : blocks)
    for (std::int64_t y = sim::world::block_start(std::int64_t{by}); y < sim::world::block_start(std::int64_t{by}) + 5; ++y)
      for (std::int64_t x = sim::world::block_start(std::int64_t{bx}); x < sim::world::block_start(std::int64_t{bx}) + 5; ++x) {
        if (gbit(target_set, x, y)) {
          taken.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
          gclear(target_set, x, y);
        }
        gclear(area, x, y);
      }
  // Keeps the table in step with target_set, or a removed tile could still lead to its person. The
  // key holds x in the upper 32 bits and y in the lower: 0x300000007 is x 3, y 7.
  std::erase_if(target_table, [&](const auto& e) {
    return !gbit(target_set, static_cast<std::int32_t>(e.first >> 32), static_cast<std::int32_t>(e.first));
  });
  changed_quiet();
}

sim::plans::store::OrderCard CardSel::order_card(const sim::world::World& w, std::uint8_t t, std::uint8_t men,
                                                 std::uint16_t options) const {
  sim::plans::store::OrderCard o;
  o.kind = t;
  o.men = men;
  o.flags = options;
  const Dims d = dims_of(w);
  const auto pos = [](std::int64_t x, std::int64_t y) {
    return sim::world::Pos::at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 48, 48);
  };
  // Reduces the chosen tiles to blocks; several tiles of one block set the same cell.
  const auto block_grid = [&] {
    BitGrid g = sim::plans::galloc(static_cast<std::int32_t>(d.blocks_w), static_cast<std::int32_t>(d.blocks_h));
    for (const auto& [x, y] : cells(area)) gset(g, sim::world::block_of(x), sim::world::block_of(y));
    return g;
  };
  const auto tile_cells = [&] {
    BitGrid g = sim::plans::galloc(d.w, d.h);
    for (const auto& [x, y] : cells(area)) gset(g, x, y);
    return g;
  };
  // Leaves target_pos as it was when the area has no centre.
  const auto centre = [&] {
    if (const auto c = sim::plans::gcentre(area)) o.target_pos = pos(c->first, c->second);
  };
  switch (order_class) {
    case 2:
      centre();
      if (biz) {
        o.setup_kind = biz->group;
        // Only the low byte of the type fits the field: 0x105 would be stored as 5.
        o.f_49 = static_cast<std::uint8_t>(biz->type & 0xFF);
        o.second_pos = pos(biz->front_x, biz->front_y);
      }
      o.money = amount;
      break;
    case 4:
    case 9:
    case 10:
    case 23: o.area = block_grid(); break;
    case 5:
      o.area = block_grid();
      o.money = level;
      break;
    case 7:
      if (person) {
        o.target_person = person;
        if (const auto at = person_xy(w, *person)) o.target_pos = pos(at->first, at->second);
      }
      o.money = amount;
      break;
    case 11:
    case 14:
      // Either the person or the area describes the target, never both.
      if (!person) o.area = tile_cells();
      o.target_person = person;
      if (order_class == 11) o.hire_kind = recruit_type;
      break;
    case 12: centre(); break;
    case 13:
      o.target_person = person;
      o.money = amount;
      break;
    case 15: o.area = tile_cells(); break;
    case 17:
    case 19:
    case 22:
      if (person) {
        o.target_person = person;
        if (const auto at = person_xy(w, *person)) {
          const auto [x, y] = *at;
          // Holds back the position if the person is in a kind-2 place unknown to the player. The
          // order still names the person.
          if (!(card_kind(w, x, y) == 2 && !known_tile(w, x, y))) o.target_pos = pos(x, y);
        }
      }
      break;
    case 1:
    case 3:
    case 6:
    case 8:
    case 16:
    case 18:
    case 20:
    case 21:
      if (const auto lead = leading_cell(area)) {
        // The anchor makes the order's position the same whichever tile of the building was
        // clicked.
        const auto [ax, ay] = card_anchor(w, lead->first, lead->second);
        o.target_pos = pos(ax, ay);
      }
      if (order_class == 1) o.money = amount;
      break;
    default: break;
  }
  return o;
}

}  // namespace game::organiser::orders

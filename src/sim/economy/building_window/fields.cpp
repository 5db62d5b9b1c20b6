/*
 * Turns a building window's view into the plain figures its body shows for one viewer. fields()
 * copies the view's own values first and goes on to the city's records only in mode 255, so other
 * modes come back with the defaults elsewhere. It then settles the side, which the people count
 * depends on, next what the viewer knows and the controller's details, and last the money figures
 * by body kind. The helpers turn dead links, missing parts and short tables into null, 15 or 0,
 * and the world is only read.
 */
#include "sim/economy/building_window/fields.hpp"

#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/news/message_text.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::building_window {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace person = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

// Relies on the order of Class: whatever is declared between Accountant and Lieutenant counts as
// gang side.
bool gang_side(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

// An empty link, an id past the object list and a dead object all give null, so callers need a
// single test. The pointer is borrowed from the world.
const world::object::Object* object_of(const world::World& w, const world::object::Ref& r) {
  const auto id = r.to();
  if (!id || *id >= w.objects.size() || w.is_dead(*id)) return nullptr;
  return &w.obj(*id);
}

// Objects without an entity part read as kind 0, which falls outside every kind range tested
// below.
std::uint8_t entity_kind(const world::object::Object& o) {
  const auto* e = o.data.entity();
  return e ? e->kind : 0;
}

// The low five bits of a gang-side object's status word; 15 for others.
std::uint8_t status_slot(const world::object::Object& o) {
  // A gang-side object without a HoodBase part also gives 15. Flags of 0x43 give slot 3.
  if (!gang_side(o.cls)) return 15;
  const auto* h = o.data.part<person::HoodBase>();
  return h ? static_cast<std::uint8_t>(h->flags & 31) : 15;
}

// Rows may differ in length, so both indices are checked, and a missing cell counts as 0.
std::int32_t value_at(const formats::save::economy::Table16& t, std::size_t row, std::size_t col) {
  return row < t.rows.size() && col < t.rows[row].size() ? t.rows[row][col] : 0;
}

// The works' remaining cost by body kind.
std::int32_t works_cost(const city::TileBody& body) {
  // The records are tried in turn and the first that fits gives the cost; for Kind7 it is the
  // third element of v_44. A body with none of them costs 0.
  if (const auto* k3 = buildings::business_of(body)) return static_cast<std::int32_t>(k3->works_cost);
  if (const auto* k6 = std::get_if<city::body::Kind6>(&body)) return static_cast<std::int32_t>(k6->works_cost);
  if (const auto* k7 = std::get_if<city::body::Kind7>(&body)) return static_cast<std::int32_t>(k7->v_44[2]);
  if (const auto* k2 = illegal_record(body)) return static_cast<std::int32_t>(k2->works_cost);
  return 0;
}

}  // namespace

// Slots 0 to 3 pass whatever the number of considered slots, but their raw colour byte must be at
// most 7. Slots 4 to 7 must lie below that number and have the byte masked to three bits. A colour
// of 4 or more needs at least five considered slots: with four, a byte of 5 in slot 1 gives 0.
std::uint8_t slot_colour(const world::World& w, std::uint32_t s) {
  const std::uint32_t L = legal_business::considered(w.gang_slots.size());
  if (s >= 8 || (s >= 4 && s >= L)) return 0;
  const std::uint8_t e = s >= 4 ? w.gang_colours[s] & 7 : w.gang_colours[s];
  if (e > 7 || (e >= 4 && L < 5)) return 0;
  return news::message_log::gang_ink(w, e);
}

// Each early return leaves a usable result in which the remaining members keep their defaults,
// such as side 15 and no controller.
BuildingFields fields(const world::World& w, const BuildingView& v, std::uint32_t viewer) {
  BuildingFields f;
  f.mode0 = v.mode == 0;
  f.mode1 = v.mode == 1;
  f.mode2 = v.mode == 2;
  f.kind = v.kind;
  f.viewer_controls = v.viewer_controls;
  f.value = v.value;
  // The block, cell and body checks that follow must come before any use of the building record.
  if (v.mode != 255) return f;
  const auto* blk = w.game.city.blocks.get(v.block);
  if (!blk || v.anchor_cell >= blk->tiles.size()) return f;
  const city::Tile& t = blk->tiles[v.anchor_cell];
  const city::Building* b = buildings::building_of(t.body);
  if (!b || std::holds_alternative<city::body::Kind8>(t.body)) return f;
  const auto& eco = w.game.economy;

  const auto* controller = object_of(w, v.controller_link);
  const auto* owner = object_of(w, v.owner_link);
  // The controller sets the side first and a live owner then overrides it, so the order of these
  // two steps matters.
  if (controller && entity_kind(*controller) >= 0x1C && entity_kind(*controller) <= 0x1F)
    f.side = status_slot(*controller);
  if (owner) {
    const auto s = world::gang_slot_of(w, *v.owner_link.to());
    f.side = s ? static_cast<std::uint8_t>(*s) : 0;
  }
  // Counts the living people on the anchor's position who belong to the side, stopping at 15. For
  // side 15 those are kinds 17 to 20, otherwise kinds 0x1C to 0x1F with the same slot, so the side
  // must be final by now.
  for (ObjId id : w.tile_people.at(static_cast<std::int16_t>(v.anchor_x), static_cast<std::int16_t>(v.anchor_y))) {
    if (f.present >= 15) break;
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const auto& o = w.obj(id);
    const std::uint8_t k = entity_kind(o);
    const bool counts = f.side == 15 ? k >= 17 && k <= 20 : k >= 0x1C && k <= 0x1F && status_slot(o) == f.side;
    if (counts) ++f.present;
  }

  // Viewers 0 to 3 have their known bits in the building itself; with bits_28 at 0b0100 only
  // viewer 2 knows it. A viewer above 7 knows nothing.
  if (viewer <= 3) {
    f.known = b->bits_28 >> viewer & 1;
  } else if (viewer <= 7) {
    // The key puts the block above five bits of cell, so block 2, cell 3 is 67. Viewer 4 uses bit
    // 0 of the entry, and a missing entry means not known.
    const auto it = w.wide_bits.tile_known_bits.find(v.anchor_cell | v.block << 5);
    f.known = it != w.wide_bits.tile_known_bits.end() && (it->second >> (viewer - 4) & 1);
  }
  f.bankrupt = b->pause != 0;
  // Bit 4 of the word whose bits 0 to 3 are the viewers' known bits.
  f.empty = b->bits_28 & 0x10;
  f.empty_unknown = f.empty && !f.known;
  f.setting_up = (b->bits_38_a & 7) == 4;
  f.not_closed = !(v.word & 0x40);

  // A viewer past the gang slots has no gang, which also rules out the headquarters,
  // own-controller and cash cases below.
  const std::optional<ObjId> viewer_gang =
      viewer < w.gang_slots.size() ? std::optional<ObjId>(w.gang_slots[viewer].gang) : std::nullopt;
  const auto* hq_gang = viewer_gang ? w.obj(*viewer_gang).data.get<Class::Gang>() : nullptr;
  const auto* k2 = illegal_record(t.body);
  // Needs both an illegal record of business 10 and the viewer's gang placed at the view's own x
  // and y.
  const bool at_headquarters = k2 && k2->business == 10 && hq_gang && hq_gang->pos_2d0.x == v.x && hq_gang->pos_2d0.y == v.y;
  const bool edition = edition_switch(w);
  if (controller && gang_side(controller->cls)) {
    WindowController c;
    if (const auto* e = controller->data.entity()) c.x = e->pos.x, c.y = e->pos.y;
    // With x at 5, a y of 26 is far and 25 is not.
    c.far = std::int32_t{c.y} - c.x > 20;
    c.slot = status_slot(*controller);
    c.colour = slot_colour(w, c.slot);
    f.controller = c;
  }
  if (controller) {
    const bool own = viewer_gang && status_slot(*controller) == viewer;
    // With a controller present, the flag is false in one case: the edition switch is on, the
    // controller is of the viewer's slot, and the building is not the viewer's headquarters.
    f.flag = !(edition && viewer_gang && own) || (at_headquarters && edition);
  }

  // Bits 2 to 5 give the table row: a value of 28 is row 7.
  const std::uint32_t land = (b->bits_40_lo >> 2) & 15;
  const auto& values = gf::cost_table(eco);
  std::visit(
      [&](const auto& body) {
        using B = std::decay_t<decltype(body)>;
        // The branch is picked at compile time from the body's type. Table costs are negated here,
        // so a cost of 50 becomes money of -50.
        if constexpr (std::is_same_v<B, city::body::Kind1> || std::is_same_v<B, city::body::Kind10>) {
          f.money = -value_at(values, land, 7);
        } else if constexpr (std::is_same_v<B, city::body::Kind6>) {
          f.money = -value_at(values, land, 6);
        } else if constexpr (std::is_same_v<B, city::body::Kind2> || std::is_same_v<B, city::body::Kind4>) {
          f.money = body.k2.w_62[1];
          f.second = body.k2.w_62[2];
          f.third = body.k2.w_46;
          f.business = body.k2.business;
          f.rate = static_cast<std::int32_t>(legal_business::market_illegal(w, body.k2.business));
          if (body.k2.business == 10 && hq_gang) f.cash = static_cast<std::int32_t>(hq_gang->cash);
        } else if constexpr (requires { body.k3; }) {
          // Reached by any remaining body type with a k3 member, so a new type having one lands
          // here unless it gets an earlier branch.
          const auto& k3 = body.k3;
          f.money = k3.w_58[0];
          f.share = k3.trend;
          f.business = k3.business;
          // This range starts at 0x1A, wider than the controller's test for the side. Without such
          // an owner the protection figures stay 0.
          if (owner && entity_kind(*owner) >= 0x1A && entity_kind(*owner) <= 0x1F) {
            f.protection = static_cast<std::int16_t>(k3.protection_fee);
            f.protection_b = static_cast<std::int16_t>(k3.fee_arrears);
            WindowOwner o;
            o.slot = status_slot(*owner);
            o.colour = slot_colour(w, o.slot);
            f.owner = o;
          }
          if (k3.business < eco.businesses.size()) {
            const auto& r = eco.businesses[k3.business];
            // A zero divisor gives rate 0. The product is taken in 64 bits; a base of 30 over a
            // divisor of 40 gives 75.
            const std::int64_t divisor = gf::business_income_divisor(r);
            f.rate = divisor == 0 ? 0 : static_cast<std::int32_t>(100 * std::int64_t{gf::business_income_base(r)} / divisor);
          }
        } else if constexpr (std::is_same_v<B, city::body::Kind7>) {
          // The sum is 64-bit so that it cannot wrap round and pass the bounds check below.
          const std::uint64_t index = std::uint64_t{gf::record_class_first(eco, 5)} + body.v_44[0];
          if (index < eco.businesses.size()) {
            const auto& r = eco.businesses[index];
            const std::uint8_t ckind = v.controller ? v.controller->kind : 0;
            const std::int16_t J = legal_business::per_gang(r, viewer < 8 ? std::optional<std::uint32_t>(viewer) : std::nullopt,
                                                            legal_business::considered(w.gang_slots.size()));
            f.money = legal_business::profit_kind7(ckind, v.owner_link.to().has_value(), values, land,
                                                   gf::business_cost_column(r), gf::business_extra_cost(r),
                                                   b->bits_38_a, J, gf::percent_table(eco));
          }
        }
      },
      t.body);
  // Any nonzero value in the low three bits brings the works figures, while setting_up needs
  // exactly 4.
  if (b->bits_38_a & 7) f.works = WindowWorks{works_cost(t.body), b->works_weeks};
  return f;
}

}  // namespace sim::economy::building_window

/*
 * Each press runs through a chain of tests in map_click that stops at the first one to claim it,
 * and map_hold sends a held button down the same chain. The tests on the map itself read the
 * items, drawables and pick rectangles kept by the street from its last frame. State between
 * presses lives in Orders: fresh_press keeps the label and balloon outcomes to a new press, and
 * press_used silences later holds. A press on a person may end in order_on, a selection toggle, or
 * the person being opened or named. lt_key stands apart, with its own cursor per key.
 */
#include "game/views/street/input.hpp"

#include <algorithm>

#include "formats/save/city.hpp"
#include "game/views/street/street.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace game::views::street {

using sim::world::object::Class;

std::optional<std::string> Click::message() const {
  if (const auto* o = std::get_if<Order>(&v)) return describe(o->act);
  return std::nullopt;
}

namespace {

// An id outside the object table gives 0xFF, which fails the class range tests of the callers, so
// they need no bounds check of their own.
std::uint8_t class_index(const sim::world::World& w, ObjId p) {
  return p < w.objects.size() ? static_cast<std::uint8_t>(w.obj(p).cls) : 0xFF;
}

// Kinds 12 to 14 pass whatever their state; kinds 15 to 36 pass only while bits 27 to 29 of the
// state are zero.
bool clickable(const Drawable& d) {
  if (d.kind >= 12 && d.kind <= 14) return true;
  return d.kind >= 15 && d.kind <= 36 && (d.state >> 27 & 7) == 0;
}

// The person drawable of a rectangle's item, if it is one.
std::optional<ObjId> person_of(const Street& s, const PickRect& r) {
  // Picks count from 1 and 0 means no item, so pick 1 is items[0] and a pick equal to the size is
  // still valid.
  if (r.pick == 0 || r.pick > s.last.items.size()) return std::nullopt;
  const Item& item = s.last.items[r.pick - 1];
  if (item.kind != 0 && item.kind != 3) return std::nullopt;
  if (item.drawable == NO_DRAWABLE || item.drawable >= s.last.objects.items.size()) return std::nullopt;
  const Drawable& d = s.last.objects.items[item.drawable];
  if (d.thing.tag != Thing::Tag::Obj || !clickable(d)) return std::nullopt;
  return d.thing.id;
}

bool marked(const sim::world::World& w, ObjId p) { return (f84(w, p) & (31u << 12)) != 0; }

// The remainder is never negative for a positive m, unlike plain %: pmod(-5, 32) is 27, where -5 %
// 32 is -5. Views scrolled to negative coordinates depend on this.
std::int64_t pmod(std::int64_t v, std::int64_t m) { return ((v % m) + m) % m; }

}  // namespace

Click order_on(const PressCtx& c, std::uint8_t mode, ObjId p) {
  auto& w = c.world;
  // Without a player gang g is 255, which fails the g < 8 test below, so an order on a civilian is
  // then refused.
  const std::uint32_t g = player_gang_number(w).value_or(0xFF);
  if (p < w.objects.size() && w.obj(p).cls == Class::Civilian) {
    bool knows = false;
    if (g >= 4) {
      knows = g < 8 && sim::map::gang_bits::tipped(w, p, g);
    } else {
      const auto& o = w.obj(p);
      // The three-bit field holds a gang number plus one, so gang 2 matches the value 3 and a
      // field of 0 matches no gang.
      if (const auto* civ = o.data.civilian()) knows = ((sim::world::flags64_from_saved(civ->bits_64) >> 13) & 7) == g + 1;
      if (const auto* a = o.data.actor(); !knows && a && a->bits_24.v.size() > 8) knows = (a->bits_24.v[8] >> g & 1) != 0;
    }
    if (!knows) {
      c.orders.not_valid = true;
      return Click{Click::Refused{}};
    }
  }
  const std::uint8_t ci = class_index(w, p);
  // Classes outside 11 to 30 get no order and leave the column open.
  if (ci >= 11 && ci <= 30) {
    Act a = give(w, c.run, c.orders, mode, p, std::nullopt);
    c.orders.column.hide();
    return Click{Click::Order{a}};
  }
  return Click{};
}

Click map_click(const PressCtx& c, std::int32_t x, std::int32_t y, bool ctrl, bool dbl, std::uint64_t now) {
  Orders& o = c.orders;
  auto& w = c.world;
  Street& s = c.street;
  // The column is asked first, so a button lying over the map takes the press before anything
  // beneath it.
  if (auto b = o.column.hit(x, y, c.docked)) return Click{Click::Order{press_column(o, w, c.run, *b)}};
  const std::uint32_t g = player_gang_number(w).value_or(0xFF);
  const std::uint8_t m = o.column.mode;

  bool fresh = o.fresh_press;
  if (o.balloons.label) {
    const auto& r = o.balloons.label->window_rect;
    if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) {
      if (fresh) {
        // The outcome is copied out before the reset, which destroys the label it reads from.
        const Click out{Click::OpenBuilding{o.balloons.label->tile_x, o.balloons.label->tile_y}};
        o.balloons.label.reset();
        o.press_used = true;
        return out;
      }
      fresh = false;
    }
  }
  const Balloon* hit = nullptr;
  for (const Balloon& b : o.balloons.list) {
    const std::int64_t x0 = std::max(b.wx, s.area_x), y0 = std::max(b.wy, s.area_y);
    // There is no break, so where balloons overlap the last one in the list wins. The origin is
    // clamped to the street area's left and top edges.
    if (x >= x0 && y >= y0 && x <= x0 + b.w && y <= y0 + b.h) hit = &b;
  }
  if (hit && fresh) {
    const ObjId p = hit->person;
    const std::uint8_t ci = class_index(w, p);
    if (ci >= 20 && ci <= 25) {
      if (marked(w, p)) {
        // When this person is the whole selection, it is dropped and the column hidden before the
        // person is opened; a larger selection stays.
        if (o.selected.size() == 1) {
          o.clear(w);
          o.column.hide();
        }
        return Click{Click::OpenPerson{p}};
      }
      if (m > 2) return Click{Click::OpenPerson{p}};
      if (gang_number(w, p) == g) return Click{Click::OpenPerson{p}};
      return order_on(c, m, p);
    }
    if (m <= 2) return order_on(c, m, p);
    return Click{Click::OpenPerson{p}};
  }
  // From here the press is no longer fresh, so a repeat from map_hold passes through the label and
  // the balloons to the map below.
  o.fresh_press = false;
  const auto [px, py] = s.client(x, y);
  const StreetView& v = s.view;
  std::optional<ObjId> person;
  bool person_in_cell = false;
  if (px >= 0 && px <= v.w && py >= 0 && py <= v.h) {
    // Finds the 32 by 16 cell under the pointer, aligned to the scrolled map and not to the
    // window. With v.x 40 and px 30 unmirrored, r is 8, (30 + 8) rounds down to 32, and cx0 is 24,
    // so the cell spans 24 to 55. Mirroring flips the offset within the cell, 8 becoming 23.
    std::int64_t r = pmod(v.x, 32);
    if (v.mirrored) r ^= 31;
    const std::int64_t q = pmod(std::int64_t{v.y} + 15, 16);
    const std::int64_t cx0 = ((px + r) & ~std::int64_t{31}) - r;
    const std::int64_t cy0 = v.mirrored ? ((py + 16 - q) & ~std::int64_t{15}) - pmod(1 - std::int64_t{v.y}, 16)
                                        : ((py + q) & ~std::int64_t{15}) - q;
    std::optional<Thing> tile;
    for (const PickRect& rect : s.canvas.rects) {
      if (!(rect.x0 < cx0 + 32 && rect.y0 < cy0 + 16 && rect.x1 > cx0 && rect.y1 > cy0)) continue;
      if (rect.pick == 0 || rect.pick > s.last.items.size()) continue;
      // One person rectangle touching the cell rules out the location, even if the pointer itself
      // misses the person. Otherwise the last matching tile is kept.
      if (person_of(s, rect)) {
        person_in_cell = true;
        break;
      }
      const Item& item = s.last.items[rect.pick - 1];
      if ((item.kind == 2 || item.kind > 4) && item.thing.tag == Thing::Tag::Tile) tile = item.thing;
    }
    if (!person_in_cell && tile && w.on_map(tile->x, tile->y) && tile_kind(w, tile->x, tile->y) != formats::save::city::tile_kind::STREET) {
      if (dbl) {
        o.balloons.label.reset();
        o.press_used = true;
        return Click{Click::OpenBuilding{tile->x, tile->y}};
      }
      o.balloons.show_label(c.art, w, s, tile->x, tile->y, px, py, now);
      return Click{Click::LabelShown{tile->x, tile->y}};
    }
  }
  // Walked from the back, so the last person rectangle containing the point wins. Right and bottom
  // edges are outside.
  for (auto it = s.canvas.rects.rbegin(); it != s.canvas.rects.rend(); ++it) {
    if (px < it->x0 || px >= it->x1 || py < it->y0 || py >= it->y1) continue;
    if (auto p = person_of(s, *it)) {
      person = p;
      break;
    }
  }
  if (person) {
    ObjId p = *person;
    o.balloons.list.clear();
    const std::uint8_t k0 = kind(w, p);
    // For these kinds the press goes to the first passenger of class 11 to 30 instead, and to
    // nobody if there is none.
    if (k0 == 8 || k0 == 12 || k0 == 13) {
      std::optional<ObjId> rider;
      for (ObjId q : sim::vehicles::car_riders::passengers(w, p)) {
        const std::uint8_t ci = class_index(w, q);
        if (ci >= 11 && ci <= 30) {
          rider = q;
          break;
        }
      }
      if (!rider) return Click{};
      p = *rider;
    }
    if (kind(w, p) <= 15) return Click{};
    Click out;
    if (is_own_hood(w, p, g)) {
      // Without Ctrl the old selection is cleared before the toggle; with Ctrl the person is added
      // to it or changed within it.
      if (!ctrl) o.clear(w);
      const std::uint8_t change = o.toggle(w, p);
      o.column.open_at(x, y, s.area_x, s.area_y, s.area_w, s.area_h);
      o.column.refresh();
      o.press_used = true;
      // A change of 2 is not reported as an order, so a single press then falls through to
      // NameShown.
      if (change != 2) out = Click{Click::Order{Act{Act::Selection{p, change}}}};
    }
    if (dbl) {
      const std::uint8_t k = kind(w, p);
      const bool gangster = k >= 26 && k <= 31 && alive(w, p);
      const bool own = gangster && gang_number(w, p) == g;
      // m was read at the start of the call, so opening the column above does not alter which
      // branch a double press takes.
      if (m > 2 || own) {
        o.press_used = true;
        if (gangster && marked(w, p) && o.selected.size() == 1) {
          o.clear(w);
          o.column.hide();
        }
        return Click{Click::OpenPerson{p}};
      }
      return order_on(c, m, p);
    }
    o.balloons.add(make(c.art, w, p), now);
    // A selection change outranks the name as the outcome, though the balloon has been added
    // either way.
    if (std::holds_alternative<Click::Order>(out.v)) return out;
    return Click{Click::NameShown{p}};
  }
  if (m == 3) {
    std::int64_t A, D;
    if (!v.mirrored) {
      A = std::int64_t{v.x} + px;
      D = std::int64_t{v.y} + py + 48;
    } else {
      A = std::int64_t{v.x} - px;
      D = std::int64_t{v.y} - py - 144;
    }
    // Undoes the view's projection, giving map units of 96 to a tile. With an unmirrored view at
    // 0, 0 and the pointer at 400, 52, A is 400 and D is 100, so X is 100 and Y is 300: tile 1, 3
    // with offsets 4 and 12.
    const std::int64_t X = A / 2 - D, Y = A / 2 + D;
    // The sign is tested before dividing, because -50 / 96 truncates to 0 and would pass for the
    // first tile.
    if (X < 0 || Y < 0 || X / 96 >= sim::world::tiles_across(std::int64_t{w.city_width()}) || Y / 96 >= sim::world::tiles_across(std::int64_t{w.city_height()}))
      return Click{};
    const sim::world::Pos place{static_cast<std::int16_t>(X / 96), static_cast<std::int16_t>(Y / 96),
                                static_cast<std::int8_t>(X % 96), static_cast<std::int8_t>(Y % 96)};
    Act a = give(w, c.run, o, 3, std::nullopt, place);
    o.column.hide();
    return Click{Click::Order{a}};
  }
  return Click{};
}

Click map_hold(const PressCtx& c, std::int32_t x, std::int32_t y, bool ctrl, std::uint64_t now) {
  // Once a press has opened something or changed the selection, holding the button must not repeat
  // it.
  if (c.orders.press_used || c.orders.column.hit(x, y, c.docked)) return Click{};
  return map_click(c, x, y, ctrl, false, now);
}

std::optional<ObjId> lt_key(Orders& o, const sim::world::World& w, Street& street, const gfx::Art& art, std::int32_t i,
                            std::uint64_t now) {
  if (i < 0 || i > 7 || w.gang_slots.empty()) return std::nullopt;
  // A player_gang beyond the table is clamped to the last slot; the empty table was turned away
  // above.
  const std::uint32_t slot = std::min<std::uint32_t>(w.player_gang, std::uint32_t(w.gang_slots.size() - 1));
  const ObjId gang = w.gang_slots[slot].gang;
  if (gang >= w.objects.size()) return std::nullopt;
  const auto lts = w.obj(gang).child_list(sim::world::link_names::LIEUTENANTS_A);
  if (std::size_t(i) >= lts.size()) return std::nullopt;
  const ObjId lt = lts[std::size_t(i)];
  if (lt >= w.objects.size()) return std::nullopt;
  const auto crew_span = w.obj(lt).child_list(sim::world::link_names::TYPE1C);
  std::vector<ObjId> cycle;
  bool leads = false;
  if (!w.is_dead(lt) && alive(w, lt))
    if (const auto* p = w.obj(lt).data.part<formats::save::objects::person::Person>(); p && p->route) leads = true;
  // The lieutenant heads his own cycle only if he is alive and has a route; otherwise it holds
  // just his crew.
  if (leads) cycle.push_back(lt);
  cycle.insert(cycle.end(), crew_span.begin(), crew_span.end());
  if (cycle.empty()) return std::nullopt;
  auto& c = o.lt_cycle[std::size_t(i)];
  // The cursor outlives the call while the crew may shrink: a cursor of 3 on a cycle of three
  // starts again at 0.
  if (c >= cycle.size()) c = 0;
  const ObjId p = cycle[c];
  if (p >= w.objects.size()) return std::nullopt;
  if (const auto* e = w.obj(p).data.entity())
    street.view.centre_on(std::int32_t{e->pos.x} * 96 + static_cast<std::int8_t>(e->pos.sx),
                          std::int32_t{e->pos.y} * 96 + static_cast<std::int8_t>(e->pos.sy), w);
  o.balloons.add(make(art, w, p), now);
  // The cursor moves on only after a person was shown, so an invalid id returns above without
  // advancing it.
  c += 1;
  return p;
}

}  // namespace game::views::street

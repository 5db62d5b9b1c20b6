/*
 * Turns the world's objects into a flat list of plan markers, then answers clicks and draws from
 * that list alone. markers() walks the objects, looks for a gang or special class along the
 * owners, and stores a colour slot and plan pixels. The picking and drawing functions read just
 * these stored values, so the list must be built again once the world has moved on. The highlight
 * belongs after the markers, or their dots would cover it.
 */
#include "game/views/plan/markers.hpp"

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/gfx/gang_colour.hpp"
#include "game/views/plan/coords.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace game::views::plan {

namespace {

using sim::world::object::Class;

// These classes skip the actor, life state and tile kind tests in markers(), so adding a class
// here also lifts those filters for it.
bool is_vehicle(Class c) {
  return c == Class::Tram || c == Class::Train || c == Class::TrainCarriage || c == Class::Vehicle0B ||
         c == Class::Truck || c == Class::Car;
}

// The object and up to 11 owners after it.
template <class F>
bool any_in_chain(const sim::world::World& w, std::uint32_t id, F&& test) {
  const auto* o = w.objects.get(id);
  // Step 0 is the object itself and step 11 its eleventh owner. The limit also ends the walk if
  // owner links form a loop.
  for (int step = 0; o; ++step) {
    if (test(id, *o)) return true;
    if (step == 11 || !o->owner) return false;
    id = o->owner->id;
    o = w.objects.get(id);
  }
  return false;
}

void draw_centred(gfx::Frame& f, const gfx::Colours& table, const formats::spr::Sprite& s, std::int32_t x,
                  std::int32_t y) {
  // A zero centre_width or lift falls back to the full size: a width of 9 puts the left edge 4
  // pixels left of x.
  const std::int32_t cw = s.centre_width ? s.centre_width : s.width, ch = s.lift ? s.lift : s.height;
  f.sprite(table, s, x - cw / 2, y - ch / 2);
}

}  // namespace

const formats::save::objects::person::Gang* gang_record(const sim::world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const auto* o = w.objects.get(w.gang_slots[slot].gang);
  if (!o || o->cls != Class::Gang) return nullptr;
  return o->data.get<Class::Gang>();
}

std::optional<std::uint32_t> gang_of(const sim::world::World& w, std::uint32_t id) {
  if (w.gang_slots.empty()) return std::nullopt;
  std::optional<std::uint32_t> out;
  // The object itself is tested first and the walk stops at a match, so the nearest gang up the
  // chain wins.
  any_in_chain(w, id, [&](std::uint32_t at, const sim::world::object::Object&) {
    for (std::size_t g = 0; g < w.gang_slots.size(); ++g)
      if (w.gang_slots[g].gang == at) {
        out = static_cast<std::uint32_t>(g);
        return true;
      }
    return false;
  });
  return out;
}

std::vector<Marker> markers(const sim::world::World& w) {
  const std::int64_t tw = sim::world::tiles_across(std::int64_t{w.city_width()}), th = sim::world::tiles_across(std::int64_t{w.city_height()});
  // Tiles that no block lists stay 255, so people without a gang are not shown there.
  std::vector<std::uint8_t> kinds(static_cast<std::size_t>(std::max<std::int64_t>(tw * th, 0)), 255);
  for (const auto& b : w.game.city.blocks)
    for (const auto& t : b.tiles) {
      const std::int64_t i = std::int64_t{t.base.own_y} * tw + t.base.own_x;
      if (i >= 0 && i < static_cast<std::int64_t>(kinds.size())) kinds[static_cast<std::size_t>(i)] = t.kind;
    }
  std::vector<Marker> out;
  for (std::uint32_t id = 0; id < w.objects.size(); ++id) {
    if (w.is_dead(id)) continue;
    const auto& o = w.objects[id];
    const bool vehicle = is_vehicle(o.cls);
    if (!vehicle) {
      if (!o.data.actor()) continue;
      const auto life = o.data.life_state();
      if (life && (*life == 2 || *life == 3)) continue;
    }
    const auto* e = o.data.entity();
    if (!e || e->pos.x < 0 || e->pos.y < 0 || e->pos.x >= tw || e->pos.y >= th) continue;
    const auto gang = gang_of(w, id);
    // This also holds for the two special classes. The position was checked against the city's
    // size above, so the index stays inside the table.
    if (!vehicle && !gang && kinds[static_cast<std::size_t>(std::int64_t{e->pos.y} * tw + e->pos.x)] != 0) continue;
    Marker m;
    m.gang = gang;
    m.id = id;
    m.vehicle = vehicle;
    if (gang) m.colour = gang_colour(w, *gang);
    else
      m.colour = any_in_chain(w, id,
                              [](std::uint32_t, const sim::world::object::Object& c) {
                                return c.cls == Class::PoliceHead || c.cls == Class::FbiHead;
                              })
                     ? 4
                     : 5;
    m.x = plan_px(e->pos.x, e->pos.sx);
    m.y = plan_px(e->pos.y, e->pos.sy);
    out.push_back(m);
  }
  return out;
}

std::optional<std::uint32_t> pick(std::span<const Marker> markers, std::int32_t x, std::int32_t y,
                                  std::int32_t radius) {
  const Marker* best = nullptr;
  std::int64_t best_d = 0;
  // The rim counts: with radius 5, a marker 3 across and 4 down gives 25 and is still taken.
  const std::int64_t r2 = std::int64_t{radius} * radius;
  for (const Marker& m : markers) {
    const std::int64_t dx = std::int64_t{m.x} - x, dy = std::int64_t{m.y} - y, d = dx * dx + dy * dy;
    if (d > r2) continue;
    // False sorts before true, so a person at distance 4 replaces a vehicle at distance 1, but not
    // the other way round.
    if (!best || m.vehicle < best->vehicle || (m.vehicle == best->vehicle && d < best_d)) best = &m, best_d = d;
  }
  if (!best) return std::nullopt;
  return best->id;
}

void draw_markers(gfx::Frame& f, const gfx::Art& art, const View& v,
                  std::span<const Marker> markers) {
  static constexpr std::uint32_t INKS[4] = {0xE02020, 0x20C020, 0x3050FF, 0xFF8000};
  const std::int32_t bx = v.x - v.off_x, by = v.y - v.off_y;
  for (const Marker& m : markers) {
    if (!m.vehicle) continue;
    std::uint32_t c = 0x202020;
    if (m.gang)
      c = m.colour >= 4 && m.colour <= 7 ? gfx::gang_colour::recolour_rgb(0xE02020, m.colour)
                                         : INKS[std::min<std::uint8_t>(m.colour, 3)];
    f.fill(bx + m.x - 1, by + m.y - 1, 3, 3, c);
  }
  for (const Marker& m : markers) {
    if (m.vehicle) continue;
    // People without a gang also carry slot 4 or 5, so the gang must be tested too: theirs are
    // dots 4 and 5 as they are, while a gang in slots 4 to 7 gets a recoloured dot 0.
    if (m.gang && m.colour >= 4 && m.colour <= 7) {
      if (art.dots.empty()) continue;
      gfx::Colours t = art.colours;
      for (std::size_t i = 1; i < t.size(); ++i) t[i] = gfx::gang_colour::recolour_rgb(art.colours[i], m.colour);
      draw_centred(f, t, art.dots[0], bx + m.x, by + m.y);
    } else if (m.colour < art.dots.size()) {
      draw_centred(f, art.colours, art.dots[m.colour], bx + m.x, by + m.y);
    }
  }
}

void draw_marker_focus(gfx::Frame& f, const gfx::Art& art, const View& v, std::span<const Marker> markers,
                       std::uint32_t id) {
  // The highlight is dot 6. An id that markers() filtered out draws nothing.
  if (art.dots.size() < 7) return;
  for (const Marker& m : markers)
    if (m.id == id) {
      draw_centred(f, art.colours, art.dots[6], v.x - v.off_x + m.x, v.y - v.off_y + m.y);
      return;
    }
}

}  // namespace game::views::plan

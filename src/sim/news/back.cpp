/*
 * Adds business items to a newspaper from the report entries, fills in a stock headline if it has
 * none, and sets its paper number from the map quarter of a chosen office. Entries in blocks
 * censored for the player's gang are left out. Any other headline must be set before back runs,
 * because back only fills an empty one.
 */
#include "sim/news/back.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/location.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

namespace rp = formats::save::report;
using world::object::Class;

std::pair<std::string, std::string> default_headline(std::uint32_t week, std::uint32_t d) {
  // Week 0 has the fixed pair 122 and 123. Later the low three bits of d pick one of eight pairs:
  // d = 13 gives 5, so texts 134 and 135.
  const auto n = static_cast<std::uint8_t>(week == 0 ? 122 : 124 + 2 * (d & 7));
  return {text(n), text(static_cast<std::uint8_t>(n + 1))};
}

std::int32_t office_distance(std::int64_t dx, std::int64_t dy) {
  const double a = 96.0 * static_cast<double>(dx), b = 96.0 * static_cast<double>(dy);
  // Each tile counts 96 units, so 3 by 4 tiles give 480. The clamp keeps the cast to 32 bits
  // defined.
  const double r = std::clamp(std::sqrt(a * a + b * b), -2147483648.0, 2147483647.0);
  return static_cast<std::int32_t>(std::trunc(r));
}

namespace {

bool censored_at(const std::vector<std::uint8_t>& mask, std::int64_t width, std::uint16_t x, std::uint16_t y) {
  const std::int64_t b = world::block_index(x, y, width);
  return b >= 0 && static_cast<std::uint64_t>(b) < mask.size() && mask[static_cast<std::size_t>(b)] != 0;
}

// The first letter as a capital (a to z, 0xE0 to 0xFE but 0xF7).
std::string capital_first(const std::string& s) {
  std::string b = low_bytes(s);
  if (!b.empty()) {
    const auto c = static_cast<std::uint8_t>(b[0]);
    // In Latin-1 a capital lies 0x20 below its small letter, so 0xE9 becomes 0xC9; 0xF7 is the
    // division sign.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) b[0] = static_cast<char>(c - 0x20);
  }
  return latin1(b);
}

}  // namespace

bool back(const Ctx& ctx, Newspaper& paper, std::uint32_t d, bool ge1) {
  const auto& w = ctx.world;
  std::optional<world::object::ObjId> g;
  if (ctx.player_slot < w.gang_count()) g = w.gang_slots[ctx.player_slot].gang;
  const auto mask = ctx.censored(g, ge1);
  const std::int64_t width = w.city_width();
  for (const auto& e : w.game.report.entries) {
    if (e.kind == 13) {
      const auto* p = std::get_if<rp::PlaceByte>(&e.data);
      if (!p || censored_at(mask, width, p->pos_a, p->pos_b) || p->byte >= w.gang_count()) continue;
      const std::int32_t x = p->pos_a, y = p->pos_b;
      paper.add(BUSINESS, capital_first(fmt(69, {ctx.building_phrase(x, y, 1), ctx.place(x, y),
                                                 ctx.person_name(w.gang_slots[p->byte].gang)})));
    } else if (e.kind == 14) {
      const auto* p = std::get_if<rp::Place>(&e.data);
      if (!p || censored_at(mask, width, p->pos_a, p->pos_b)) continue;
      const std::int32_t x = p->pos_a, y = p->pos_b;
      const auto c = ctx.controller_gang(x, y);
      // The gang is looked up at the place itself, as the entry carries none; without a controller
      // there is no item.
      if (!c) continue;
      paper.add(BUSINESS, fmt(70, {ctx.person_name(*c), ctx.building_phrase(x, y, 1), ctx.place(x, y)}));
    }
  }
  bool used = false;
  if (!paper.headline) {
    auto [h, s] = default_headline(w.week, d);
    paper.set_headline(std::move(h), std::move(s), std::nullopt);
    // True only when d chose the headline; in week 0 it had no effect.
    used = w.week != 0;
  }
  std::int64_t hx = 0, hy = 0;
  if (g) {
    if (const auto* rec = w.obj(*g).data.get<Class::Gang>()) hx = rec->pos_2d0.x, hy = rec->pos_2d0.y;
  }
  const auto offices = ctx.offices();
  const Office* best = nullptr;
  std::int32_t best_d = 0;
  const bool own = g && std::any_of(offices.begin(), offices.end(), [&](const Office& o) { return o.controller == g; });
  for (const auto& o : offices) {
    // Once the gang controls an office, only its own compete; otherwise all do. On equal distance
    // the earlier one stays.
    if (own && o.controller != g) continue;
    const auto dist = office_distance(5 * std::int64_t{o.column} + 2 - hx, 5 * std::int64_t{o.row} + 2 - hy);
    if (!best || dist < best_d) best = &o, best_d = dist;
  }
  paper.paper = 0;
  if (best) {
    const std::int64_t cx = 5 * std::int64_t{best->column} + 2, cy = 5 * std::int64_t{best->row} + 2;
    const std::int64_t half_w = (world::tiles_across(width)) >> 1, half_h = (world::tiles_across(std::int64_t{w.city_height()})) >> 1;
    // With halves of 100 and 80, an office in block column 25, row 3 has its centre at (127, 17)
    // and gives 2.
    paper.paper = static_cast<std::uint8_t>((cy >= half_h ? 1 : 0) + (cx >= half_w ? 2 : 0));
  }
  return used;
}

}  // namespace sim::news

/*
 * Decides how much the loiterers around a lost target help the leader who follows it.
 * `club_tail_test` answers only when the leader's place is a club. It scores each loiterer from
 * the squad's best intimidation, his attitude to both gangs and the target's stealth, and the
 * highest score picks 0, 1 or 2. The headquarters check and the attitude it uses are exported as
 * well, and nothing here writes to the world.
 */
#include "sim/orders/tail/club_tail.hpp"

#include <algorithm>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/tail/watch_spot.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::tail::club_tail {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::size_t INTIMIDATION = 6, STEALTH = 4;

bool gang_kind(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }
bool skilled(Class c) { return c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant; }

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::uint8_t slot_of(const world::World& w, ObjId id) {
  const auto* hb = w.obj(id).data.part<formats::save::objects::person::HoodBase>();
  return hb ? static_cast<std::uint8_t>(hb->flags & 0x1F) : 0;
}

}  // namespace

// An off-map position, a missing block or a tile index beyond the block's list gives false.
bool in_headquarters(const world::World& w, const formats::save::objects::Pos& p) {
  if (!w.on_map(p.x, p.y)) return false;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_index(p.x, p.y, w.city_width())));
  const auto cell = static_cast<std::size_t>(world::tile_in_block(p.x, p.y));
  if (!b || cell >= b->tiles.size()) return false;
  const auto* k2 = std::get_if<city::body::Kind2>(&b->tiles[cell].body);
  return k2 && k2->k2.business == 10;
}

std::uint8_t attitude(const world::World& w, ObjId id, std::uint8_t g) {
  const auto* a = w.obj(id).data.actor();
  if (g > 7 || !a || !world::is_person_class(w.obj(id).cls)) return 128;
  // Division rounds toward zero in C++, so a negative difference is rounded down by hand:
  // hostility 10 and fear 13 give d = -3, half = -2 and a result of 126.
  const std::int32_t d = std::int32_t{a->hostility[g]} - a->fear[g];
  const std::int32_t half = d >= 0 ? d / 2 : -((-d + 1) / 2);
  return static_cast<std::uint8_t>(128 + half);
}

std::uint8_t club_tail_test(const world::World& w, ObjId leader, const formats::save::objects::Pos& at, ObjId target) {
  if (!watch_spot::club_at(w, at.x, at.y)) return 0;
  std::int32_t f = 0;
  auto skill_of = [&](ObjId id, std::size_t i) -> std::int32_t {
    return id < w.objects.size() && skilled(w.obj(id).cls) ? fight::skill(w, id, i) : 0;
  };
  f = skill_of(leader, INTIMIDATION);
  for (ObjId m : w.obj(leader).child_list(world::link_names::HOODS)) f = std::max(f, skill_of(m, INTIMIDATION));

  const auto& t = w.obj(target);
  const auto* e = t.data.entity();
  const std::uint8_t type = e ? e->kind : 0;
  std::uint8_t gt = 15;
  // Outside types 0x1A to 0x1F gt stays 15, and `attitude` answers 128 for slots above 7, so such
  // a target counts as neutral.
  if (e && type >= 0x1A && type <= 0x1F) gt = gang_kind(t.cls) ? slot_of(w, target) : 0;
  std::int32_t h = 0;
  if ((type == 0x1C || type == 0x1D || type == 0x1F) && skilled(t.cls)) h = fight::skill(w, target, STEALTH) / 4;
  const bool open = !e || !in_headquarters(w, e->pos);
  const std::uint8_t gl = gang_kind(w.obj(leader).cls) ? slot_of(w, leader) : 0;

  std::vector<std::int32_t> js;
  if (e)
    for (ObjId id : w.tile_people.at(e->pos.x, e->pos.y)) {
      // The people asked stand on the target's tile. The bounds check comes first because
      // `record_type` looks the id up without one.
      if (id >= w.objects.size() || record_type(w, id) != 0x1D || !gang_kind(w.obj(id).cls) || slot_of(w, id) != 15)
        continue;
      const std::int32_t x = attitude(w, id, gt), y = attitude(w, id, gl);
      // With f = 60, x = 200, y = 120 and h = 20 the score is 60 + 80 / 8 - 20 = 50.
      js.push_back(f + (x - y) / 8 - h);
    }
  if (js.empty()) return 0;
  // A target in a headquarters or of type 0x1E is not given away: even a score of 50 then yields
  // only 1.
  if (open && type != 0x1E)
    for (std::int32_t j : js)
      if (j >= 48) return 2;
  return std::any_of(js.begin(), js.end(), [](std::int32_t j) { return j > 16; }) ? 1 : 0;
}

}  // namespace sim::orders::tail::club_tail

/*
 * Decides whom gang people notice and keeps their short seen lists in step with the gangs'
 * sighting counts. look_for_head picks the tiles from the head goal, look_at_tile gathers the
 * people and vehicle riders on them, and add_seen tests each one before listing him and marking
 * him through seen_by_gang. prune undoes the count for those no longer visible. search uses the
 * same tiles to find one wanted person but adds nobody to a list. Spotting tests draw from the
 * world's random generator, so the order of tiles and tests affects later results.
 */
#include "sim/people/hood_goals/sight.hpp"

#include <algorithm>
#include <cstdlib>

#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/news/message_log.hpp"

namespace sim::people::hood_goals {

namespace {

namespace rec = formats::save::objects::person;
using world::goals::Pos;

constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint64_t SPOTTED_PHRASE = 0x200000201;

const formats::save::objects::Entity* entity(const world::World& w, ObjId id) { return w.obj(id).data.entity(); }

bool gangster_kind(std::uint8_t k) { return k == 0x1C || k == 0x1D || k == 0x1F; }

std::uint8_t stealth(const world::World& w, ObjId id) {
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->skills[4] : 0;
}

std::uint32_t gang_word(const world::World& w, ObjId id) {
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  return h ? h->flags : 0;
}

bool line_clear(world::World& w, const PeopleRun& run, const Pos& from, const Pos& to) {
  auto ctx = run.ctx(w);
  return goals::line_of_sight(ctx, from, to, false);
}

bool vehicle_kind(std::uint8_t k) { return k == 0x0C || k == 0x0D; }

// The riders of a vehicle (its "+0x28" links) by place.
std::vector<ObjId> riders(const world::World& w, ObjId vehicle) {
  std::vector<std::pair<std::array<std::uint32_t, 3>, ObjId>> placed;
  for (const auto& l : w.obj(vehicle).links)
    if (l.field == world::link_names::AT_28)
      if (auto to = l.target.to()) placed.emplace_back(l.at, *to);
  // The sort compares the three place numbers in turn and is stable, so riders with equal places
  // keep their link order.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ObjId> out;
  for (const auto& [at, r] : placed) out.push_back(r);
  return out;
}

void report(world::World& w, PeopleRun& run, ObjId searcher, ObjId seen) {
  // The log entry needs a gang, but the spotting itself is reported for a searcher without one
  // too.
  if (gang_of(w, searcher) != NO_GANG)
    news::message_log::seen(w, searcher, gang_word(w, searcher), seen);
  people::hood_goals::report_spotted(w, run, searcher, seen, std::nullopt);
}

// Whether a search finds the wanted person c here; a gangster draws once.
bool accepts(const world::Person& s, world::World& w, PeopleRun& run, ObjId c, bool in_vehicle) {
  const auto* e = entity(w, c);
  if (!e || !alive(w, c) || !line_clear(w, run, s.pos, e->pos)) return false;
  const std::uint8_t g = gang_of(w, s.id);
  const auto* civ = w.obj(c).data.civilian();
  // Gang codes above 7 have no mark byte, so they are tested before the index is used and count
  // every sighting as new.
  const bool seen_new = g > 7 || !civ || civ->seen_by_gang[g] == 0;
  const std::uint8_t k = e->kind;
  if (k > 0x1F) return true;
  if (k == 0x1A || k == 0x1B || k == 0x1E) {
    if (seen_new) report(w, run, s.id, c);
    return true;
  }
  if (!gangster_kind(k)) return true;
  // The number is drawn before the outcome matters, so a gangster the gang already knows uses one
  // up too.
  const std::uint32_t r = w.rng.next();
  const auto* sh = w.obj(s.id).data.part<rec::HoodBase>();
  // The roll adds 0 to 62 to the searcher's intelligence. With intelligence 40 and a roll of 20,
  // stealth 59 is found and stealth 60 stays hidden.
  if (stealth(w, c) >= (sh ? sh->intelligence : 0u) + r % 63) return false;
  if (!seen_new) return in_vehicle;
  report(w, run, s.id, c);
  return true;
}

bool listed(const Seen& list, ObjId id) {
  const auto l = list.list();
  return std::find(l.begin(), l.end(), id) != l.end();
}

}  // namespace

std::optional<std::uint8_t> map_kind(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto& c = w.game.city;
  // Negative coordinates are refused first, because the casts to unsigned would turn them into
  // huge values.
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= world::tiles_across(c.width) || static_cast<std::uint32_t>(y) >= world::tiles_across(c.height))
    return std::nullopt;
  const auto* b = c.blocks.get(static_cast<std::uint32_t>(world::block_of(y)) * c.width + static_cast<std::uint32_t>(world::block_of(x)));
  if (!b) return std::nullopt;
  return b->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))].kind;
}

bool alive(const world::World& w, ObjId id) {
  if (w.is_dead(id)) return false;
  const auto* a = w.obj(id).data.actor();
  return a && a->base.kind > 0x0F && world::life_state(*a) == world::life::ALIVE;
}

std::size_t sighting_slots(const world::World& w) {
  const std::size_t g = std::min<std::size_t>(w.gang_slots.size(), 8);
  // Sizes 2, 3 and 5 to 8 stand for themselves, while 0, 1 and 4 give 4. The result can thus
  // exceed the real number of slots, and callers that index gang_slots must check its size as
  // well.
  return g > 4 || g == 2 || g == 3 ? g : 4;
}

std::uint8_t gang_of(const world::World& w, ObjId id) {
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  // The mask lets codes up to 31 through, so a caller must still check the range before using the
  // code as an index.
  return h ? static_cast<std::uint8_t>(h->flags & 0x1F) : NO_GANG;
}

bool can_see(const world::Person& looker, world::World& w, const PeopleRun& run, ObjId target) {
  const auto* e = entity(w, target);
  if (!e) return false;
  const std::int32_t ax = std::abs(e->pos.x - looker.pos.x), ay = std::abs(e->pos.y - looker.pos.y);
  switch (looker.kind) {
    case 0x1C:
    case 0x1F: {
      if (!alive(w, target)) return false;
      const auto* lt = w.obj(looker.id).data.part<rec::Type1C>();
      // With this flag set he sees only 3 tiles each way, and no clear line is needed, as for the
      // kinds in the default case.
      if (lt && (lt->squad_flags & 1) != 0) return ax < 4 && ay < 4;
      break;
    }
    case 0x1D:
      if (!alive(w, target)) return false;
      break;
    default:
      return alive(w, target) && ax <= 3 && ay < 4;
  }
  // Kind 0x1D, and 0x1C or 0x1F without the flag, see up to 9 tiles each way but need a clear
  // line.
  if (ax > 9 || ay > 9) return false;
  return line_clear(w, run, looker.pos, e->pos);
}

void seen_add(Seen& list, ObjId id, bool fix_gb2) {
  // The list holds three. A fourth id is not stored in either mode: with the option on the three
  // stay, with it off the list starts again from empty.
  if (list.count == 3) {
    if (!fix_gb2) list.count = 0;  // the fourth slot is written and the count wraps
    return;
  }
  list.ids[list.count++] = id;
}

void add_seen(const world::Person& looker, world::World& w, PeopleRun& run, ObjId target, Seen& list) {
  const std::uint8_t gang = gang_of(w, looker.id);
  if (gang == NO_GANG || target == looker.id || !alive(w, target)) return;
  const bool in_list = listed(list, target);
  if (gangster_kind(looker.kind)) {
    if (in_list) {
      const auto* c = w.obj(target).data.civilian();
      const std::uint8_t mark = c && gang < 8 ? c->seen_by_gang[gang] : 0;
      // A gangster goes on with someone already listed only while the gang's mark on him lasts and
      // GB4 is off; he can then be entered a second time.
      if (mark == 0 || run.opt(Opt::GB4) != 0) return;
    }
  } else if (in_list) {
    return;
  }
  const auto* e = entity(w, target);
  if (!e || !line_clear(w, run, looker.pos, e->pos)) return;

  const auto rc = law::patrol::officer::shooting_at(w, target);
  // Head goal kind 3 is the shooting goal. A fight that has a target and concerns another gang's
  // code is logged, whether or not the person is then added to the list.
  if (const auto v = law::patrol::officer::view(w, target);
      v && v->has_head && v->head_kind == 3 && v->head_target != 0 && rc && *rc != gang) {
    const auto at = news::message_log::pos_of(w, target);
    news::message_log::fight(w, looker.id, gang_word(w, looker.id), at ? *at : world::Pos::from_saved(e->pos));
  }
  // When rc is the looker's own gang, the person is listed without a spotting test. Anyone else
  // must be a gangster of another gang, with both slots from 0 to 3 and the looker's bit set in
  // his gang word: slot 2 tests bit 10.
  if (rc != gang) {
    const std::uint8_t tg = gang_of(w, target);
    if (!gangster_kind(e->kind) || tg == NO_GANG || tg == gang || tg > 3 || gang > 3 ||
        (gang_word(w, target) & (1u << (8 + gang))) == 0)
      return;
    const auto* lh = w.obj(looker.id).data.part<rec::HoodBase>();
    const std::uint32_t r = w.rng.next();
    if ((lh ? lh->intelligence : 0u) + r % 63 <= stealth(w, target)) return;
    const auto* c = w.obj(target).data.civilian();
    // The news goes out only while the gang's mark is 0. The mark is set at the end of this
    // function, so setting it earlier would silence every first sighting.
    if (c && c->seen_by_gang[gang] == 0) {
      news::message_log::seen(w, looker.id, gang_word(w, looker.id), target);
      people::hood_goals::report_spotted(w, run, looker.id, target, std::nullopt);
      if (sounds::is_local(w, looker.id))
        sounds::human_say1(w, true, looker.id, looker.pos, SPOTTED_PHRASE);
    }
  }
  seen_add(list, target, run.opt(Opt::GB2) != 0);
  people::hood_goals::seen_by_gang(w, target, gang);
}

void look_at_tile(const world::Person& looker, world::World& w, PeopleRun& run, std::int32_t x, std::int32_t y,
                  Seen& list) {
  if (map_kind(w, x, y) != std::uint8_t{0}) return;
  const auto here = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  // The ids are copied so that the loop does not depend on the tile's own list while add_seen
  // reports and logs.
  const std::vector<ObjId> ids(here.begin(), here.end());
  for (ObjId id : ids) {
    const auto* e = entity(w, id);
    if (!e) continue;
    if (e->kind > 0x0F) {
      add_seen(looker, w, run, id, list);
    } else if (vehicle_kind(e->kind)) {
      for (ObjId r : riders(w, id))
        if (const auto* re = entity(w, r); re && re->kind > 0x0F) add_seen(looker, w, run, r, list);
    }
  }
}

void look_around(const world::Person& looker, world::World& w, PeopleRun& run, Seen& list) {
  static const auto ORDER = map::behaviour::look_around_order();
  for (auto [dx, dy] : ORDER) look_at_tile(looker, w, run, looker.pos.x + dx, looker.pos.y + dy, list);
}

bool search(const world::Person& s, world::World& w, PeopleRun& run, bool mode, ObjId wanted) {
  if (!mode) return false;
  // Someone already in the searcher's list is found at once, without a line test or a random draw.
  if (listed(law::patrol::officer::seen(w, s.id), wanted)) return true;
  static const auto ORDER = map::behaviour::look_around_order();
  for (auto [dx, dy] : ORDER) {
    const std::int32_t x = s.pos.x + dx, y = s.pos.y + dy;
    if (map_kind(w, x, y) != std::uint8_t{0}) continue;
    const auto here = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    const std::vector<ObjId> ids(here.begin(), here.end());
    for (ObjId id : ids) {
      if (id == wanted) {
        if (accepts(s, w, run, id, false)) return true;
        continue;
      }
      const auto* e = entity(w, id);
      if (!e || !vehicle_kind(e->kind)) continue;
      for (ObjId r : riders(w, id))
        if (r == wanted && accepts(s, w, run, r, true)) return true;
    }
  }
  return false;
}

std::vector<std::pair<std::int16_t, std::int16_t>> look_ahead_order(std::int8_t dx, std::int8_t dy) {
  std::vector<std::pair<std::int16_t, std::int16_t>> out;
  auto at = [&](std::int32_t x, std::int32_t y) { out.emplace_back(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)); };
  if (dx != 0 && dy != 0) {
    for (std::int32_t s = 0; s <= 3; ++s) at(s * dx, s * dy);
    // The pairs (u, v) run (1,0), (1,1), (2,1), (2,2), (3,2), (3,3), widening the strip on both
    // sides in turn. For heading (1, 1) the first two lanes start at (0, 1) and (1, 0). With the
    // middle lane this makes 52 offsets.
    for (std::int32_t j = 1; j <= 6; ++j) {
      const std::int32_t u = (j + 1) / 2, v = j / 2;
      const std::int32_t ax = -v * dx, ay = u * dy, bx = u * dx, by = -v * dy;
      for (std::int32_t s = 0; s <= 3; ++s) {
        at(ax + s * dx, ay + s * dy);
        at(bx + s * dx, by + s * dy);
      }
    }
    return out;
  }
  // Swapping dx and dy gives the sideways direction. The middle lane has 5 tiles and the four
  // lanes on either side have 4 each, 37 in all, nearest lanes first. The order matters because
  // the seen list is so short.
  const std::int32_t qx = dy, qy = dx;
  for (std::int32_t s = 0; s <= 4; ++s) at(s * dx, s * dy);
  for (std::int32_t k = 1; k <= 4; ++k)
    for (std::int32_t s = 0; s <= 3; ++s) {
      at(k * qx + s * dx, k * qy + s * dy);
      at(-k * qx + s * dx, -k * qy + s * dy);
    }
  return out;
}

void look_ahead(const world::Person& looker, world::World& w, PeopleRun& run, std::int8_t dx, std::int8_t dy,
                Seen& list) {
  for (auto [ox, oy] : look_ahead_order(dx, dy)) look_at_tile(looker, w, run, looker.pos.x + ox, looker.pos.y + oy, list);
}

void look_for_head(const world::Person& looker, world::World& w, PeopleRun& run, Seen& list) {
  if (looker.goals.empty()) {
    look_around(looker, w, run, list);
    return;
  }
  const auto& head = looker.goals.front();
  switch (head.kind()) {
    case 1:
    case 3:
    case 6:
    case 7:
      look_around(looker, w, run, list);
      break;
    case 2:
      // For a goal of kind 2 the heading is read from the goal's bytes 8 and 9 as signed steps.
      look_ahead(looker, w, run, head.i8(8), head.i8(9), list);
      break;
    default:
      break;
  }
}

void prune(const world::Person& looker, world::World& w, PeopleRun& run, Seen& list) {
  Seen kept;
  std::vector<ObjId> dropped;
  for (ObjId id : list.list()) {
    if (alive(w, id) && can_see(looker, w, run, id))
      kept.ids[kept.count++] = id;
    else
      dropped.push_back(id);
  }
  list = kept;
  // With GB3 off the sightings are taken from gang slot 0, whatever the looker's gang. With it on,
  // a looker without a gang gives 15, which unseen_by_gang ignores.
  const std::uint8_t g = run.opt(Opt::GB3) != 0 ? gang_of(w, looker.id) : 0;
  for (ObjId id : dropped) people::hood_goals::unseen_by_gang(w, id, g);
}

}  // namespace sim::people::hood_goals

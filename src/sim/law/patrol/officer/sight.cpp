/*
 * Decides whom an officer notices on the street, keeps them in his stored seen list, and picks a
 * target or a person to stop. prune_and_scan and pick_target both copy the list out with seen,
 * drop people no longer visible, add new ones from the tiles around him, and write it back with
 * set_seen. Scanning filters each tile through street_at and then notices. The head goal's kind
 * sets which tiles are walked and in what order, which matters because the list holds three.
 * detective_stop and fbi_leader_stop take one person and may pass him to arrest_impl.
 */
#include "sim/law/patrol/officer/sight.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "sim/combat/rules.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/arrest/steps.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"

namespace sim::law::patrol::officer {

namespace {

namespace rec = formats::save::objects::person;
using Pos = formats::save::objects::Pos;

constexpr std::uint8_t STOP_PHRASE = 10;
constexpr std::uint8_t NO_GANG = 15;
constexpr std::size_t MAX_CANDIDATES = 10;

bool line_clear(world::World& w, const people::PeopleRun& run, const Pos& from, const Pos& to) {
  auto ctx = run.ctx(w);
  ctx.set_speed(w.speed);
  return people::goals::line_of_sight(ctx, from, to, false);
}

const Pos& pos_of(const world::World& w, ObjId id) { return w.obj(id).data.entity()->pos; }

bool listed(const std::vector<ObjId>& list, ObjId id) { return std::find(list.begin(), list.end(), id) != list.end(); }

std::uint8_t head_kind(const world::World& w, ObjId id) {
  const auto h = world::head_goal(w, id);
  return h ? h->kind : 0;
}

// The tile's kind byte; none off the map or on a missing block.
std::optional<std::uint8_t> tile_kind(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return std::nullopt;
  const auto* b = w.game.city.blocks.get(static_cast<std::uint32_t>(world::block_of(y)) * w.game.city.width +
                                         static_cast<std::uint32_t>(world::block_of(x)));
  if (!b) return std::nullopt;
  return b->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))].kind;
}

// Built on the first call and then shared. scan compares its address to tell the ring from a cone,
// so this must keep returning a reference to one object.
const std::vector<std::pair<std::int16_t, std::int16_t>>& ring_order() {
  static const auto order = [] {
    std::vector<std::pair<std::int16_t, std::int16_t>> out;
    for (auto [dx, dy] : map::behaviour::look_around_order()) out.emplace_back(dx, dy);
    return out;
  }();
  return order;
}

constexpr std::int32_t RING = 9, RING_SIDE = 2 * RING + 1;
using RingPlaces = std::array<std::int16_t, RING_SIDE * RING_SIDE>;

// The place of each offset of the ring order, over the ring's square.
const RingPlaces& ring_places() {
  // Places are indexed row by row: offset (2, -3) lands at (-3 + 9) * 19 + 2 + 9 = 125. The order
  // has to name all 361 offsets, because an unnamed one stays -1 and scan uses the place as an
  // index.
  static const auto places = [] {
    RingPlaces out{};
    out.fill(-1);
    const auto& order = ring_order();
    for (std::size_t i = 0; i < order.size(); ++i)
      out[static_cast<std::size_t>((order[i].second + RING) * RING_SIDE + order[i].first + RING)] =
          static_cast<std::int16_t>(i);
    return out;
  }();
  return places;
}

// The places in the ring order of the ring's tiles around `at` that have
// people listed, in that order; false when the tiles' lists are not all
// in the dense rows.
bool listed_ring_places(const world::World& w, const Pos& at, RingPlaces& out, std::size_t& count) {
  count = 0;
  // Off the map no tile is a street tile: the square is cut to the map.
  const std::int32_t x0 = std::max<std::int32_t>(at.x - RING, 0), y0 = std::max<std::int32_t>(at.y - RING, 0);
  const std::int32_t x1 = std::min<std::int32_t>(at.x + RING + 1, static_cast<std::int32_t>(world::tiles_across(std::int64_t{w.city_width()})));
  const std::int32_t y1 = std::min<std::int32_t>(at.y + RING + 1, static_cast<std::int32_t>(world::tiles_across(std::int64_t{w.city_height()})));
  if (x0 >= x1 || y0 >= y1) return true;
  const auto& lists = w.tile_people.lists;
  // Every tile of the cut square must have its list in the dense rows.
  const auto dense = [&](std::int32_t x, std::int32_t y) {
    return lists.is_dense({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
  };
  // Two opposite corners stand for the whole square, which holds while the dense rows cover a
  // rectangle.
  if (!dense(x0, y0) || !dense(x1 - 1, y1 - 1)) return false;
  const auto& places = ring_places();
  for (std::int32_t y = y0; y < y1; ++y) {
    const std::int32_t row = (y - at.y + RING) * RING_SIDE + RING - at.x;
    lists.each_listed_in_row(y, x0, x1, [&](std::int32_t x) { out[count++] = places[static_cast<std::size_t>(row + x)]; });
  }
  // The tiles were read in map order; sorting the places brings back ring order, which decides who
  // gets the three slots.
  std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count));
  return true;
}

// The slot is 3 * (x + 1) + (y + 1): direction (1, -1) uses 6 and (0, 0) uses 4. Larger components
// are clamped, so (5, -2) also uses 6.
const std::vector<std::pair<std::int16_t, std::int16_t>>& cone_order(std::int8_t dx, std::int8_t dy) {
  static const auto orders = [] {
    std::array<std::vector<std::pair<std::int16_t, std::int16_t>>, 9> all;
    for (std::int8_t x = -1; x <= 1; ++x)
      for (std::int8_t y = -1; y <= 1; ++y) all[3 * (x + 1) + (y + 1)] = people::hood_goals::look_ahead_order(x, y);
    return all;
  }();
  return orders[static_cast<std::size_t>(3 * (std::clamp<std::int8_t>(dx, -1, 1) + 1) + std::clamp<std::int8_t>(dy, -1, 1) + 1)];
}

bool police(std::uint8_t type) { return type == 0x11 || type == 0x12; }

// Whether the officer at `at` notices the gang person `id`.
bool notices(world::Person& o, world::World& w, const people::PeopleRun& run, const std::vector<ObjId>& list, ObjId id,
             std::uint8_t officer_bits) {
  const std::uint32_t status = status_word(w, id);
  const bool shooting = head_kind(w, id) == 3;
  if (police(o.kind)) {
    // Such a person is noticed without any test of sight, life state or the list.
    if (shooting_at(w, id)) return true;
    const std::uint32_t g = status & 0x1F;
    // Slots 8 and up have no bit in the mask and count as unknown. With officer_bits 0x05, slots 0
    // and 2 are known and their people are passed over.
    const bool unknown = g >= 8 || ((officer_bits >> g) & 1) == 0;
    return unknown && life_state(w, id) == 0 && !listed(list, id) &&
           (((status & 0x80) == 0 && (status & 0x60) != 0) || shooting) && line_clear(w, run, o.pos, pos_of(w, id));
  }
  // Other officers skip the mask and ask for no 0x60 bit: a clear 0x80 bit is enough, or a
  // shooting goal.
  return life_state(w, id) == 0 && !listed(list, id) && ((status & 0x80) == 0 || shooting) &&
         line_clear(w, run, o.pos, pos_of(w, id));
}

// The linked object when it is a live person with an entity.
std::optional<ObjId> if_live(const world::World& w, std::optional<ObjId> to) {
  return to && live(w, *to) ? to : std::nullopt;
}

// Candidates gathered from a preferred person's gang.
std::vector<ObjId> candidates(world::Person& o, world::World& w, const people::PeopleRun& run, ObjId p, bool fbi,
                              std::uint32_t options) {
  std::vector<ObjId> c;
  const std::uint8_t r = live(w, p) ? record_type(w, p) : 0;
  const bool leader = r != 0 && if_live(w, world::person_links::live_lieutenant_of(w, p)) == p;
  const auto q = r != 0 ? if_live(w, world::person_links::live_squad_leader_of(w, p)) : std::nullopt;
  // z is the person whose HOODS children are gathered: p himself for type 0x1C or a leading 0x1F,
  // otherwise q. Without z, p can be the sole candidate, and then only with fbi or
  // OPT_FBI_TARGETS.
  std::optional<ObjId> z;
  if (r == 0x1C) z = p;
  else if (r == 0x1D) z = q;
  else if (r == 0x1F) z = leader ? std::optional<ObjId>{p} : q;
  const auto usable = [&](ObjId id) {
    return live(w, id) && (status_word(w, id) & 0x80) == 0 && can_see(w, run, o.pos, id);
  };
  if (!z) {
    if ((r == 0x1D || r == 0x1F) && can_see(w, run, o.pos, p) && (fbi || (options & OPT_FBI_TARGETS) != 0))
      c.push_back(p);
    return c;
  }
  // z goes in first, so he survives the cut to three in pick_target; the limit of ten counts him
  // too.
  if (usable(*z)) c.push_back(*z);
  for (const ObjId m : w.obj(*z).child_list(world::link_names::HOODS)) {
    if (c.size() >= MAX_CANDIDATES) break;
    if (usable(m)) c.push_back(m);
  }
  return c;
}

}  // namespace

bool live(const world::World& w, ObjId id) {
  return id < w.objects.size() && !w.is_dead(id) && world::is_person_class(w.obj(id).data.cls()) &&
         w.obj(id).data.entity() != nullptr;
}

std::uint8_t record_type(const world::World& w, ObjId id) {
  if (!live(w, id)) return 0;
  return w.obj(id).data.entity()->kind;
}

// Without an actor part the answer is 0, the same value callers take as fit to act, so live has to
// be asked separately where that matters.
std::uint8_t life_state(const world::World& w, ObjId id) {
  const auto* a = id < w.objects.size() ? w.obj(id).data.actor() : nullptr;
  return a ? world::life_state(*a) : 0;
}

std::uint32_t status_word(const world::World& w, ObjId id) {
  const auto* h = id < w.objects.size() ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
  return h ? h->flags : 0;
}

bool gang_type(std::uint8_t type) { return type >= 0x1A && type <= 0x1F; }

// With the list at a, b, c, adding d leaves it empty and the next person becomes its first entry;
// with OPT_SEEN_NO_WRAP it stays a, b, c.
void seen_add(std::vector<ObjId>& list, ObjId id, std::uint32_t options) {
  if (list.size() == 3) {
    // The fourth slot is written and the two-bit count wraps.
    if ((options & OPT_SEEN_NO_WRAP) == 0) list.clear();
    return;
  }
  list.push_back(id);
}

bool can_see(world::World& w, const people::PeopleRun& run, const Pos& from, ObjId id) {
  if (!live(w, id) || life_state(w, id) != 0 || (status_word(w, id) & 0x80) != 0) return false;
  const Pos& at = pos_of(w, id);
  // The range is a square, not a circle: 9 tiles across and 9 down still passes, while 10 in
  // either direction fails before any line is traced.
  if (std::abs(at.x - from.x) > 9 || std::abs(at.y - from.y) > 9) return false;
  return line_clear(w, run, from, at);
}

bool reach(const world::Person& o, world::World& w, const people::PeopleRun& run, const Pos& to) {
  if (!line_clear(w, run, o.pos, to)) return false;
  const auto row = combat::rules::shot_row(record_weapon(w, o.id));
  if (!row || *row >= w.tables.hit_table.rows.size()) return false;
  // A tile is 96 fine units: from tile 10, sx 90 to tile 12, sx 10 is 2 * 96 - 80 = 112. The
  // division below rounds down, so a distance of 250 counts as 2 tiles.
  const std::int32_t dx = (std::int32_t{to.x} - o.pos.x) * 96 + (to.sx - o.pos.sx);
  const std::int32_t dy = (std::int32_t{to.y} - o.pos.y) * 96 + (to.sy - o.pos.sy);
  const auto tiles = static_cast<std::uint8_t>(people::pace::fine_distance(dx, dy) / 96);
  return combat::rules::hit_chance(w.tables.hit_table, *row, tiles) > 0;
}

void prune_list(const world::Person& o, world::World& w, const people::PeopleRun& run, std::vector<ObjId>& list,
                bool keep_sightings) {
  std::vector<ObjId> keep;
  for (const ObjId id : list)
    if (can_see(w, run, o.pos, id)) keep.push_back(id);
  std::vector<ObjId> removed;
  // If a, b and c are all out of sight, slot 0 drops a, slot 1 then holds c and drops it, and b
  // stays until the next call.
  for (std::size_t slot = 0; slot < list.size(); ++slot) {
    if (listed(keep, list[slot])) continue;
    removed.push_back(list[slot]);
    // The entry moving into the freed slot is looked at next time.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  if (keep_sightings) return;
  for (const ObjId id : removed) people::hood_goals::unseen_by_gang(w, id, 0);
}

void scan(world::Person& o, world::World& w, people::PeopleRun& run, std::vector<ObjId>& list, std::uint32_t options) {
  if (!o.head || o.goals.empty()) return;
  const auto& head = o.goals.front();
  const std::vector<std::pair<std::int16_t, std::int16_t>>* order = nullptr;
  // Kinds 1, 3 and 7 look all around, kind 2 looks along the direction in bytes 8 and 9, and any
  // other goal adds nobody.
  switch (head.kind()) {
    case 1:
    case 3:
    case 7: order = &ring_order(); break;
    case 2: order = &cone_order(head.i8(8), head.i8(9)); break;
    default: return;
  }
  const std::uint8_t bits = map::gang_bits::officer_mask(w, o.id);
  std::vector<ObjId> here;
  const auto look_at = [&](std::int32_t x, std::int32_t y) {
    // Only tiles of kind 0 are searched. Off the map tile_kind gives nullopt, which never equals
    // 0, so those tiles stop here too.
    if (tile_kind(w, x, y) != std::uint8_t{0}) return;
    street_at(w, x, y, here);
    for (const ObjId id : here) {
      if (!world::is_person_class(w.obj(id).data.cls())) continue;
      if (notices(o, w, run, list, id, bits)) seen_add(list, id, options);
    }
  };
  if (order == &ring_order()) {
    RingPlaces places;
    std::size_t count = 0;
    // On false nothing has been looked at yet, so the walk below can cover the ring from its start
    // in the same order.
    if (listed_ring_places(w, o.pos, places, count)) {
      for (std::size_t i = 0; i < count; ++i) {
        const auto& [dx, dy] = (*order)[static_cast<std::size_t>(places[i])];
        look_at(o.pos.x + dx, o.pos.y + dy);
      }
      return;
    }
  }
  for (const auto& [dx, dy] : *order) {
    const std::int32_t x = o.pos.x + dx, y = o.pos.y + dy;
    // Most tiles hold nobody: their lists are asked first.
    if (w.tile_people.none_at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) continue;
    look_at(x, y);
  }
}

void prune_and_scan(world::Person& o, world::World& w, people::PeopleRun& run, std::uint32_t options) {
  const auto s = seen(w, o.id);
  std::vector<ObjId> list(s.list().begin(), s.list().end());
  // Pruning first frees places, so fewer new sightings run into the full-list rule of seen_add.
  prune_list(o, w, run, list, false);
  scan(o, w, run, list, options);
  set_seen(w, o.id, list);
}

std::optional<ObjId> pick_target(world::Person& o, world::World& w, people::PeopleRun& run,
                                 std::optional<ObjId> preferred, bool fbi, std::uint32_t options) {
  const auto s = seen(w, o.id);
  std::vector<ObjId> list(s.list().begin(), s.list().end());
  if (preferred) {
    auto c = candidates(o, w, run, *preferred, fbi, options);
    // Five candidates become the first three with OPT_SEEN_NO_WRAP; without it they are cut to
    // four and then cleared, which leaves the scan to fill the list.
    const std::size_t most = (options & OPT_SEEN_NO_WRAP) != 0 ? 3 : 4;
    if (c.size() > most) c.resize(most);
    if (c.size() == 4) c.clear();  // four entries wrap the count to 0
    list = std::move(c);
  }
  prune_list(o, w, run, list, false);
  scan(o, w, run, list, options);
  set_seen(w, o.id, list);

  // A visible sender of a kind 0 message comes before the nearest person, whatever his distance
  // score. The sender link is cleared as the call is answered.
  if (const auto m = pending(w, o.id); m && m->kind == 0) {
    const std::uint8_t t = record_type(w, m->sender);
    if ((t == 0x1C || t == 0x1D || t == 0x1F) && can_see(w, run, o.pos, m->sender)) {
      world::person_links::set_message_sender(w, o.id, std::nullopt);
      return m->sender;
    }
  }
  std::optional<ObjId> best;
  // Starting at 10 with a strict test admits sums up to 9 and keeps the earlier entry on a tie:
  // offsets (6, 3) qualify and (5, 5) do not, although both lie inside can_see's square.
  std::int32_t best_score = 10;
  for (const ObjId id : list) {
    if (!live(w, id) || life_state(w, id) != 0) continue;
    const Pos& at = pos_of(w, id);
    const std::int32_t score = std::abs(at.x - o.pos.x) + std::abs(at.y - o.pos.y);
    if (score < best_score) {
      best = id;
      best_score = score;
    }
  }
  return best;
}

bool report(world::Person& o, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, ObjId x) {
  if (o.kind == 0x12) return detective_stop(o, w, run, scratch, x);
  // Type 0x11 makes no stop himself: he passes the person to a live boss, and only while he has no
  // order or one of type 14.
  if (o.kind == 0x11) {
    const auto [live_boss, b] = boss(w, o.id);
    if (live_boss && (!o.head || o.head->order_type == 14)) queue_message(w, b, x, 7, run.stubs);  // names the suspect
  }
  return false;
}

bool detective_stop(world::Person& o, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, ObjId x) {
  if (!live(w, x)) return false;
  const std::uint32_t status = status_word(w, x);
  const std::uint8_t g = static_cast<std::uint8_t>(status & 0x1F);
  const auto [first, second] = attitude(w, o.id, g);
  const auto* hb = w.obj(x).data.part<rec::HoodBase>();
  const std::int32_t v = hb ? hb->suspicion : 0;
  const Pos& at = pos_of(w, x);
  const std::int32_t dx = (std::int32_t{at.x} - o.pos.x) * 96 + (at.sx - o.pos.sx);
  const std::int32_t dy = (std::int32_t{at.y} - o.pos.y) * 96 + (at.sy - o.pos.sy);
  // The limit of 192 units is two tiles. An officer who has a live target or an order other than
  // type 14 stops nobody and says nothing.
  if (people::pace::fine_distance(dx, dy) > 192 || if_live(w, force_links::live_target_of(w, o.id, false)) || (o.head && o.head->order_type != 14))
    return false;
  if ((status & 0x80) != 0 || !gang_type(record_type(w, x))) {
    people::sounds::say1(w, o.id, o.pos, STOP_PHRASE);
    return false;
  }
  const bool paid = g != NO_GANG && map::gang_bits::officer_has(w, o.id, g);
  // With first 20, suspicion 30 and second 40, the sum 50 reaches the bar of 40 and the stop goes
  // on; when officer_has is true the bar is 104 and it ends here. Slot 15 skips this test.
  if (g != NO_GANG && first + v < second + 64 * std::int32_t{paid}) return false;
  people::sounds::say1(w, o.id, o.pos, STOP_PHRASE);
  return arrest::arrest_impl(o, w, run, scratch, x, true, false);
}

bool fbi_leader_stop(world::Person& o, world::World& w, people::PeopleRun& run, std::uint8_t& scratch, ObjId x) {
  if (!live(w, x) || if_live(w, force_links::live_target_of(w, o.id, true))) return false;
  const std::uint32_t status = status_word(w, x);
  // Unlike in detective_stop, slot 15 is refused here and neither distance nor attitude is asked;
  // the phrase is said only when arrest_impl follows.
  if ((status & 0x1F) == NO_GANG || !gang_type(record_type(w, x)) || (status & 0x80) != 0) return false;
  people::sounds::say1(w, o.id, o.pos, STOP_PHRASE);
  return arrest::arrest_impl(o, w, run, scratch, x, true, true);
}

void street_at(const world::World& w, std::int32_t x, std::int32_t y, std::vector<ObjId>& out) {
  out.clear();
  for (const ObjId id : w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) {
    if (w.is_dead(id)) continue;
    const auto* e = w.obj(id).data.entity();
    // Only life state DEAD is dropped here; people in other states stay in, and notices applies
    // its own test to them.
    if (!e || !gang_type(e->kind) || life_state(w, id) == world::life::DEAD) continue;
    out.push_back(id);
  }
}

std::vector<ObjId> street_at(const world::World& w, std::int32_t x, std::int32_t y) {
  std::vector<ObjId> out;
  street_at(w, x, y, out);
  return out;
}

}  // namespace sim::law::patrol::officer

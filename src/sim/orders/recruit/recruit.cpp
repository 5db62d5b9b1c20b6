// The step of the recruit order: the walk to the target tile, the offer
// and the sign-up.
#include "sim/orders/recruit/recruit.hpp"

#include <algorithm>
#include <functional>
#include <vector>
#include <string_view>

#include "formats/save/report.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/map/territory.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/services.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/gangs/found_report.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/orders/business/business_steps.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/orders/fight/kidnap.hpp"
#include "sim/orders/recruit/found.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/stubs.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/vehicles/gangster_drive.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::recruit {

namespace fl = world::order_flags;
namespace os = order_state;
using world::object::Class;
using world::object::ObjId;

namespace {

constexpr std::uint64_t PH_NO_WAY = people::sounds::phrase_code(4, 2);

void say(world::World& w, const world::Person& p, std::uint64_t code) { business::sound(w, p.id, p.pos, code); }

// On false the caller must return at once: a waiting goal has been pushed, and the unchanged phase
// brings the same step round again.
bool ready_or_wait(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (order_steps::squad_ready(w, p.id)) return true;
  order_steps::push_stop_wait(p, w, run);
  return false;
}

void count_down(world::Person& p, const world::World& w) {
  // Falls by the game speed rather than by 1, so it can skip past 0; test it with > 0, not for
  // equality.
  p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
}

namespace rec = formats::save::objects::person;
namespace hoods = people::hoods;

constexpr std::uint64_t PH_YES = people::sounds::phrase_code(49, 3), PH_REFUSED = people::sounds::phrase_code(67, 2);
constexpr std::uint8_t PH_OFFER = 13, LINGER_ROW = 15;
constexpr std::uint32_t MOST_A_BUILDING = 5;
constexpr std::uint16_t WATCH_TIME = 300;
constexpr std::uint32_t RECRUIT_MARK = 0x100000, RECRUIT_CLEAR = 0x200000;

std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = id < w.objects.size() ? w.obj(id).data.entity() : nullptr;
  // 0 stands for an id out of range or an object without an entity part, and so fails the
  // comparisons with record types below.
  return e ? e->kind : 0;
}

const rec::HoodBase* hood_base(const world::World& w, ObjId id) { return w.obj(id).data.part<rec::HoodBase>(); }

bool heard(const world::World& w, ObjId id) {
  const auto gang = business::my_gang(w, id);
  // The first test keeps a person without a gang from matching when there is no local gang either.
  return gang && gang == world::player_pointer::local_gang(w);
}

// The offer and its answer in the given voice: the answer's variant is drawn.
void offer_speech(world::World& w, const world::Person& p, std::uint64_t answer, std::uint8_t voice) {
  people::sounds::human_say(
      w, heard(w, p.id), p.id, p.pos,
      [answer](const std::function<std::uint32_t()>& draw) {
        // The answer code holds the first phrase in bits 8 to 15 and the number of variants in the
        // upper 32 bits. With first phrase 49 and 3 variants, a draw of 5 gives 49 + 5 % 3 = 51.
        // The number must not be 0.
        const auto base = static_cast<std::uint8_t>(answer >> 8);
        const auto n = static_cast<std::uint32_t>(answer >> 32);
        return std::pair<std::uint8_t, std::uint8_t>{PH_OFFER, static_cast<std::uint8_t>(base + draw() % n)};
      },
      voice);
}

std::uint8_t hostility_to(const world::World& w, ObjId id, std::uint8_t g) {
  const auto* a = w.obj(id).data.actor();
  return g <= 7 && a ? a->hostility[g] : 0;
}

void clear_cell(formats::save::objects::BitGrid& g, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= g.w || y >= g.h) return;
  const auto i = static_cast<std::size_t>(x + y * std::int64_t{g.w});
  if (i / 8 >= g.data.size()) return;
  // Bits run from the highest in each byte: in a grid 20 wide, cell (3, 1) is bit 23, which is
  // mask 0x01 of byte 2.
  g.data.make_mut()[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
}

// A rival gangster or gang: another gang slot than the recruiter's (slot 0
// read for an object without a hood base).
bool rival_holder(const world::World& w, std::uint8_t g, ObjId id) {
  const std::uint8_t t = record_type(w, id);
  if (t != 0x1C && t != 0x1E) return false;
  const auto* hb = hood_base(w, id);
  // The low five bits of the hood flags are the gang slot.
  return (hb ? hb->flags & 0x1F : 0u) != g;
}

// ---- candidate mode ----

void follow(world::Person& p, world::World& w, people::PeopleRun& run, ObjId candidate) {
  auto g = world::goals::Goal::make(world::goals::kind::COMPOUND);
  // The candidate is stored as id + 1, not as the plain id.
  g.set_u32(8, candidate + 1);
  g.set_pos(16, world::destination(*p.head));
  g.set_u16(24, 36);
  p.goals.push_front(std::move(g));
  // The goal was moved into the list, so it is read back from the front to be changed. A
  // successful search raises its word from 36 to 100 and counts in the order's value; the phase
  // becomes 1 either way.
  if (people::hood_goals::search(p, w, run, true, candidate)) {
    auto& head = p.goals.front();
    head.set_u16(24, static_cast<std::uint16_t>(head.u16(24) + 0x40));
    p.head->value = p.head->value + 1;
  }
  os::set_phase(*p.head, 1);
}

// The spot is shared by reference, so each person loaded takes the next place of the same walk.
// One who cannot be loaded uses up no place.
void walk_stored(world::World& w, people::PeopleRun& run, ObjId id, combat::arrest_marker::Spot& spot, ObjId target) {
  auto q = run.load(w, id);
  if (!q) return;
  walk_and_back(*q, w, run, spot, target);
  run.store(w, *q);
}

// Decides by one sum: loyalty to the present gang plus hostility to the recruiter's gang must stay
// below 128 plus half the recruiter's intelligence. With intelligence 100 the limit is 178, so
// loyalty 120 and hostility 50 accept, while 120 and 60 refuse.
void offer(world::Person& p, world::World& w, people::PeopleRun& run, ObjId candidate) {
  const auto* cb = hood_base(w, candidate);
  // Loyalty counts only for a candidate who has a gang; without one his hostility alone decides.
  const std::uint32_t m = cb && world::person_links::gang_of(w, candidate) ? cb->loyalty : 0;
  const auto* rb = hood_base(w, p.id);
  const std::uint32_t want = 128 + (rb ? rb->intelligence >> 1 : 0);
  const std::uint8_t g = os::gang_slot(p);
  const std::uint32_t o = hostility_to(w, candidate, g);
  const std::uint8_t voice = people::sounds::gender(w, candidate);
  if (m + o >= want) {
    offer_speech(w, p, PH_REFUSED, voice);
    business::report_failed(w, p, g);
    // A refusal also ends the order: DONE makes the next step go on to the next one.
    return os::set_done(*p.head);
  }
  offer_speech(w, p, PH_YES, voice);
  if (const auto gang = business::my_gang(w, p.id)) add_candidate(w, *gang, candidate);
  gangs::found_report::add_found_report(w, candidate);
  if (auto* hb = w.obj_mut(candidate).data.part<rec::HoodBase>()) hb->flags = (hb->flags | RECRUIT_MARK) & ~RECRUIT_CLEAR;
  if (const auto v = law::patrol::officer::view(w, candidate)) {
    const auto& map = *run.tables.map;
    combat::arrest_marker::Spot spot;
    // One direction and one starting place near the candidate are fixed here; the recruiter, his
    // hoods, the candidate and the candidate's hoods then take places from it in that order.
    spot.sign = (w.rng.next() & 1) != 0 ? -1 : 1;
    world::Pos at = world::Pos::from_saved(v->pos);
    map::path::spiral_to_street(map, w.rng, at);
    spot.pos = at;
    walk_and_back(p, w, run, spot, candidate);
    const auto mine = w.obj(p.id).child_list(world::link_names::HOODS);
    // The list is copied because the walks store people and start goals, which must not disturb
    // the loop.
    for (ObjId m2 : std::vector<ObjId>(mine.begin(), mine.end()))
      if (!w.is_dead(m2)) walk_stored(w, run, m2, spot, candidate);
    walk_stored(w, run, candidate, spot, candidate);
    const std::uint8_t ct = record_type(w, candidate);
    // Only these two record types bring their own hoods along to the meeting.
    if (ct == 0x1C || ct == 0x1F) {
      const auto theirs = w.obj(candidate).child_list(world::link_names::HOODS);
      for (ObjId m2 : std::vector<ObjId>(theirs.begin(), theirs.end()))
        if (!w.is_dead(m2)) walk_stored(w, run, m2, spot, candidate);
    }
  }
  // Starting the walk may have taken the order away, so the head is tested again before its flags
  // are written.
  if (!p.head) return;
  os::set_phase(*p.head, 2);
  os::set_done(*p.head);
}

// ---- searching mode ----

// A building of the area still to be searched that can be entered.
bool worth_a_visit(world::World& w, map::behaviour::StreetMap& streets, const formats::save::objects::BitGrid& grid,
                   std::int32_t x, std::int32_t y) {
  // The grid bit is the cheap test and comes first. The test for entering comes last and is handed
  // the random source, so changing the order of the tests could change the later draws.
  if (x < 0 || y < 0 || !map::territory::cell(grid, x, y) || !w.on_map(x, y)) return false;
  const auto k = business::kind(w, x, y);
  return (k == 9 || k == 3) && map::behaviour::building_enterable(w.rng, streets, x, y);
}

// The nearest building to search, in rings around the recruiter.
std::optional<std::pair<std::int32_t, std::int32_t>> next_building(world::World& w, const world::map::Map& map,
                                                                   const world::Person& p) {
  const std::int32_t x = p.pos.x, y = p.pos.y;
  // The city size is kept in blocks, so it is converted to tiles to compare with the person's
  // position.
  const std::int64_t mw = world::tiles_across(std::int64_t{w.city_width()}), mh = world::tiles_across(std::int64_t{w.city_height()});
  const auto& grid = p.head->grid_28;
  map::behaviour::MapStreets streets(map);
  std::optional<std::pair<std::int32_t, std::int32_t>> found;
  // Once a building is found, take tests no further tile, so the first hit in ring order wins.
  const auto take = [&](std::int32_t u, std::int32_t v) {
    if (!found && worth_a_visit(w, streets, grid, u, v)) found = std::pair{u, v};
    return found.has_value();
  };
  // Ring t is the square of tiles at distance t, tried from the straight directions outward to the
  // corners. For t = 2 that is 4 straight tiles, 8 between and 4 corners, 16 in all. The
  // recruiter's own tile is never tried.
  for (std::int32_t t = 1;; ++t) {
    // The search ends once the ring has left the map on all four sides. From (10, 10) on a map of
    // 100 x 100 tiles that happens at t = 90.
    if (x - t < 0 && x + t >= mw && y - t < 0 && y + t >= mh) return std::nullopt;
    if (take(x, y + t) || take(x, y - t) || take(x + t, y) || take(x - t, y)) return found;
    for (std::int32_t k = 1; k < t; ++k)
      if (take(x + k, y + t) || take(x + k, y - t) || take(x - k, y + t) || take(x - k, y - t) ||
          take(x + t, y + k) || take(x - t, y + k) || take(x + t, y - k) || take(x - t, y - k))
        return found;
    if (take(x + t, y + t) || take(x + t, y - t) || take(x - t, y + t) || take(x - t, y - t)) return found;
  }
}

void choose(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto at = next_building(w, *run.tables.map, p);
  if (at)
    world::destination(*p.head) = {static_cast<std::int16_t>(at->first), static_cast<std::int16_t>(at->second), 48, 48};
  else
    world::destination(*p.head) = p.pos;
  // Without a building the destination is the person's own position, so nothing differs and the
  // search ends with DONE. The places within the tile are compared too, so a building on the same
  // tile could still be walked to.
  const auto& t = world::destination(*p.head);
  if (t.x != p.pos.x || t.y != p.pos.y || t.sx != p.pos.sx || t.sy != p.pos.sy) return business::walk_to_building(p, w, run);
  os::set_phase(*p.head, 5);
  os::set_done(*p.head);
}

void arrive(world::Person& p, world::World& w, people::PeopleRun& run) {
  // A requested wait comes before any business at the building; both flags are cleared before the
  // order is replaced.
  if (os::has(*p.head, fl::WAIT)) {
    os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~(fl::WAIT | fl::DONE)));
    return order_wait::wait_order(p, w, run);
  }
  if (!ready_or_wait(p, w, run)) return;
  const auto t = world::destination(*p.head);
  const auto k = business::tile_kind(w, t.x, t.y);
  // The tile is judged afresh on arrival, since the walk took time. Passing needs a nearby street
  // tile, a kind from 1 to 10, no rival holder and rivals_ok.
  if (business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) && k && *k >= 1 && *k <= 10) {
    const auto block = static_cast<std::uint32_t>(world::block_index(t.x, t.y, w.city_width()));
    const auto cell = static_cast<std::uint32_t>(world::tile_in_block(t.x, t.y));
    const auto* link = w.tile_links.find(block, cell);
    const auto held = link ? link->controller.to() : std::nullopt;
    // A building held by a rival is crossed off without a word, while the other failures below are
    // spoken first.
    if (held && *held < w.objects.size() && rival_holder(w, os::gang_slot(p), *held)) return recruit_next_tile(p);
    if (business::rivals_ok(w, *run.tables.map, p, t.x, t.y)) {
      order_steps::walk_squad_n(p, w, run, 1);
      squad::arrival_alarm(p, w, run);
      if (p.head) os::set_phase(*p.head, 2);
      return;
    }
  }
  say(w, p, PH_NO_WAY);
  recruit_next_tile(p);
}

// Up to five free people of the building who accept sign up; without the
// week's recruit terms nobody does, and each candidate is noted.
void sign_up(world::Person& p, world::World& w, people::PeopleRun& run) {
  const auto t = world::destination(*p.head);
  const auto k = business::tile_kind(w, t.x, t.y);
  // The kind is tested again because entering the building lies between this phase and the
  // arrival. A failure still goes to phase 4, so the tile is crossed off there.
  if (!k || *k < 1 || *k > 10) {
    offer_speech(w, p, PH_REFUSED, people::sounds::gender(w, p.id));
    return os::set_phase(*p.head, 4);
  }
  const auto* rb = hood_base(w, p.id);
  const std::uint8_t r = rb ? rb->intelligence : 0;
  const std::uint8_t g = os::gang_slot(p);
  const auto gang = business::my_gang(w, p.id);
  // Taken once before the loop, so people signed up in this visit do not raise the size that later
  // ones are judged by.
  const auto size = gang ? static_cast<std::int32_t>(hoods::gang_size(w, *gang)) : 0;
  const auto here = w.tile_people.at(t.x, t.y);
  // A copy, because the loop changes lists and people while it runs.
  const std::vector<ObjId> people(here.begin(), here.end());
  std::uint32_t signed_up = 0;
  for (ObjId f : people) {
    if (signed_up == MOST_A_BUILDING) break;
    const auto c = hoods::free_candidate(w, f);
    if (!c) continue;
    if (!w.recruit_terms) {
      if (run.stubs) run.stubs->hit(NOTE_NO_RECRUIT_TERMS);
      continue;
    }
    if (!hoods::recruit_accepts(*w.recruit_terms, r, c->kind, c->abilities, hostility_to(w, f, g), size)) continue;
    (void)w.list_remove(5, f);
    if (gang) add_candidate(w, *gang, f);
    auto* fb = w.obj_mut(f).data.part<rec::HoodBase>();
    // Replaces the slot in the low five bits and keeps the rest: flags 0x43 with slot 2 become
    // 0x42.
    fb->flags = (fb->flags & ~0x1Fu) | g;
    p.head->value = p.head->value + 1;
    ++signed_up;
  }
  offer_speech(w, p, signed_up > 0 ? PH_YES : PH_REFUSED, people::sounds::gender(w, p.id));
  os::set_phase(*p.head, 4);
}

void linger(world::Person& p, const world::World& w) {
  // While time is left this only counts down. After that the tile is crossed off, and the
  // countdown is loaded again for a later pause; a table too short for the row gives 0.
  if (p.head->countdown > 0) return count_down(p, w);
  recruit_next_tile(p);
  const auto& rows = w.tables.crime_types;
  p.head->countdown = rows.size() > LINGER_ROW ? static_cast<std::int16_t>(rows[LINGER_ROW].value1) : 0;
}

}  // namespace

void recruit_next_tile(world::Person& p) {
  if (!p.head) return;
  // The cleared bit keeps choose from picking this building again, so the area shrinks with each
  // visit until none is left. Phase 0 then leads back to choose.
  clear_cell(p.head->grid_28, world::destination(*p.head).x, world::destination(*p.head).y);
  os::set_phase(*p.head, 0);
}

void walk_and_back(world::Person& p, world::World& w, people::PeopleRun& run, combat::arrest_marker::Spot& spot,
                   ObjId target) {
  if (!p.head) p.head = people::fresh_route_head(people::new_order(run));
  const auto& map = *run.tables.map;
  const world::Pos b = map::spot::next_spot(spot, map, w.rng);
  const world::Pos c = os::pos_of(p);
  // The goals are laid in reverse, as the last one put in front runs first: the way back from b to
  // c, then the watch, then the way out from c to b.
  people::plan_path(map, w.rng, p, b, c, 1, 0, w.faults.gm2);
  law::patrol::officer::push_watch(p.goals, 0, WATCH_TIME, target);
  people::plan_path(map, w.rng, p, c, b, 1, 0, w.faults.gm2);
  people::messages::start_goal(p, w, run);
}

void recruit_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const auto linked = world::person_links::route_target_of(w, p.id);
  // A link to a dead or invalid person does not count, so the order then falls into the search of
  // the area.
  const bool candidate = linked && *linked < w.objects.size() && !w.is_dead(*linked);
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const std::uint16_t ph = os::phase(*p.head);
  // With a candidate the phases mean something else than below: 0 follows him, 1 makes the offer,
  // and later ones end the order.
  if (candidate) {
    if (ph == 0) return follow(p, w, run, *linked);
    if (ph == 1) return offer(p, w, run, *linked);
    return order_steps::next_order(p, w, run);
  }
  switch (ph) {
    case 0: return choose(p, w, run);
    case 1: return arrive(p, w, run);
    case 2:
      // Set before the squad enters, so the next step signs up and does not enter a second time.
      os::set_phase(*p.head, 3);
      squad::enter(p, w, run);
      return;
    case 3: return sign_up(p, w, run);
    case 4: return linger(p, w);
    // Phase 5, set by choose when no building is left, ends up here, as do unknown phases.
    default: return order_steps::next_order(p, w, run);
  }
}

}  // namespace sim::orders::recruit

/*
 * Moves a squad leader's guard, raid and attack orders forward one phase per call and applies the
 * results to money, goods, hostility and land value. Phase 0 starts the walk, phase 1 judges the
 * arrival, and later phases enter the building or act from the street. Progress between calls
 * lives in the head order's phase, flags, countdown and destination, so a step that returns
 * without changing the phase is tried again. Finished or failed orders get the DONE flag, which is
 * tested before the phase and in most cases leads to the next order. The raid and attack acts
 * share the helpers at the end for skills, owners and stores.
 */
#include "sim/orders/fight/strike.hpp"

#include <algorithm>
#include <functional>
#include <tuple>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/crime_commit.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/order_wait.hpp"
#include "sim/orders/plan_finish.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/vehicle_load.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::fight {

namespace fl = world::order_flags;
namespace os = order_state;
namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
using world::object::Class;
using SavedPos = formats::save::objects::Pos;

namespace {

// Both are business codes. STORE_TYPE_HQ also serves gang_store_goods as the row index into
// economy.illegal, so a change must suit both uses.
constexpr std::uint8_t STORE_TYPE_HQ = 10, NO_RAID_TYPE = 150;

// The block and cell of a tile; none off the map.
std::optional<std::pair<std::uint32_t, std::uint32_t>> cell_of(const world::World& w, std::int32_t x, std::int32_t y) {
  // The map test has to come before the casts, which would turn a negative index into a huge
  // unsigned one.
  if (!w.on_map(x, y)) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(world::block_index(x, y, w.city_width())),
                   static_cast<std::uint32_t>(world::tile_in_block(x, y))};
}

// Gives null for a missing block as well as for a cell past its tiles. The pointer leads into the
// block itself, not to a copy.
const city::Tile* tile_of(const world::World& w, std::uint32_t block, std::uint32_t cell) {
  const auto* b = w.game.city.blocks.get(block);
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

// A part tile's anchor cell inside its block, else the cell itself.
std::uint32_t anchor_cell(const world::World& w, std::uint32_t block, std::uint32_t cell) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || cell >= b->tiles.size()) return cell;
  const auto& t = b->tiles[cell];
  // Here a is the column and b the row of the anchor in a block five cells wide: a = 2, b = 3
  // gives cell 17. Offsets outside 0 to 4 are ignored and the cell stands for itself.
  if ((t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4) {
    const auto a = static_cast<std::uint32_t>(t.a + 5 * t.b);
    if (a < b->tiles.size()) return a;
  }
  return cell;
}

// A person without a gang counts as not human, whatever the local gang is.
bool human(const world::World& w, ObjId id) {
  const auto gang = world::person_links::gang_of(w, id);
  return gang && gang == world::player_pointer::local_gang(w);
}

// The id must already be in range. An object without an entity gives 0, which matches none of the
// record types tested in the callers.
std::uint8_t record_type(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

// A link to a dead object counts as no link. The out parameter is written only on true, so callers
// must not use it after false.
bool live_link(const world::World& w, ObjId id, std::string_view field, ObjId& out) {
  const auto to = os::linked(w, id, field);
  if (!to || w.is_dead(*to)) return false;
  out = *to;
  return true;
}

void say(world::World& w, const world::Person& p, std::uint64_t code) {
  people::sounds::human_say1(w, human(w, p.id), p.id, p.pos, code);
}

// On false a stop-and-wait has already been pushed, so the caller must return at once and leave
// the phase alone; the next call then repeats the same phase.
bool ready_or_wait(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (order_steps::squad_ready(w, p.id)) return true;
  order_steps::push_stop_wait(p, w, run);
  return false;
}

void start(world::Person& p, world::World& w, people::PeopleRun& run) { people::hood_goals::start_goal(p, w, run); }

// The failure is traced in each case, but the message log gets a report just for a person with a
// gang slot whose order passes the planned or silent flag test.
void report_kind8(world::Person& p, world::World& w) {
  os::trace(p, core::order_trace::Event::Failed, order_steps::step_name(p.head ? p.head->order_type : 0));
  const std::uint8_t g = os::gang_slot(p);
  if (g != os::NO_GANG && os::has(*p.head, fl::PLANNED | fl::SILENT))
    news::message_log::order_report(w, 8, p.id, g, os::pos_of(p), p.head->order_type);
}

// The phase keeping the flags 0x8300 and the low byte.
void phase_low(world::Person& p, std::uint16_t ph) {
  os::keep_with_phase(*p.head, 0x00FF | fl::WAIT | fl::PUBLIC | fl::PLAN_END, ph);
}

// Hundredths rounded up to whole units.
std::int32_t up(std::uint32_t n) { return static_cast<std::int32_t>((n + 99) / 100); }

}  // namespace

// ---- the walk, the line-up and the failure on arrival ----

void walk_phase(world::Person& p, world::World& w, people::PeopleRun& run, bool far) {
  // While the squad is not ready the phase stays as it is, so the walk begins on a later call.
  if (!ready_or_wait(p, w, run)) return;
  const SavedPos target = world::destination(*p.head);
  if (!far) {
    business::walk_to_business(p, w, run, target);
  } else {
    // For business kinds 1 to 10 the far variant walks to a street spot instead of the target
    // tile, because the attack is then made from outside.
    const std::uint8_t k = business::kind(w, target.x, target.y);
    if (w.on_map(target.x, target.y) && k >= 1 && k <= 10) {
      auto spot = world::Pos::from_saved(target);
      map::path::street_spot_far(*run.tables.map, w.rng, spot);
      // The destination is overwritten for the walk call alone and put back right after it. Later
      // phases read the destination as the real target, so leaving out the restore would make them
      // strike the street spot.
      world::destination(*p.head) = spot.to_saved();
    }
    order_steps::walk_to_target(p, w, run);
    if (p.head) world::destination(*p.head) = target;
  }
  // The walk may have left the person without a head order, hence the test before the phase is
  // written.
  if (p.head) os::set_phase(*p.head, 1);
}

// Completes phase 1. The count n goes straight to walk_squad_n: the orders that go inside pass 1,
// guard passes -1.
void line_up(world::Person& p, world::World& w, people::PeopleRun& run, bool speak, std::uint8_t phrase, std::int32_t n) {
  if (os::has(*p.head, fl::WAIT)) {
    // The flag must be cleared before the wait starts. The phase is not advanced here, so the
    // arrival is judged again after the wait, and with the flag still set it would wait once more.
    os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::WAIT));
    return order_wait::wait_order(p, w, run);
  }
  order_steps::walk_squad_n(p, w, run, n);
  if (speak) say(w, p, people::sounds::phrase_code(phrase));
  if (!p.head) return;
  const SavedPos t = world::destination(*p.head);
  squad::alarm_tile_mode(w, run, p.id, t.x, t.y, 11, 3, false);
  os::set_phase(*p.head, 2);
}

// The order is marked DONE, not removed; the next step call sees the flag and decides how to go
// on.
void arrival_failed(world::Person& p, world::World& w) {
  say(w, p, people::sounds::phrase_code(4, 2));
  report_kind8(p, w);
  os::set_done(*p.head);
}

namespace {

// Phase 1 of the steps that go inside: the way in from a street, past no
// rivals and, with `police`, no officers; then the line-up.
void arrive_inside(world::Person& p, world::World& w, people::PeopleRun& run, bool police, bool speak,
                   std::uint8_t phrase) {
  if (!ready_or_wait(p, w, run)) return;
  const SavedPos t = world::destination(*p.head);
  // The tests run left to right and stop at the first failure, so rivals are not looked for unless
  // a street tile was found. Raids pass police as false and ignore officers at this point, attacks
  // pass true.
  if (business::street_tile_near(w, run, os::gang_slot(p), t.x, t.y) &&
      business::rivals_ok(w, *run.tables.map, p, t.x, t.y) && !(police && officers_near(p, w, run, t)))
    return line_up(p, w, run, speak, phrase, 1);
  arrival_failed(p, w);
}

// Phase 3 is written before the squad enters, so the following call runs the countdown inside
// instead of entering a second time.
void go_in(world::Person& p, world::World& w, people::PeopleRun& run) {
  os::set_phase(*p.head, 3);
  squad::enter(p, w, run);
}

}  // namespace

// ---- guard ----

void guard_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  const SavedPos t = world::destination(*p.head);
  const bool on_target = os::same_tile(p.pos, t);
  const std::uint8_t g = os::gang_slot(p);
  // For a guard DONE means being on post, not the end of the order. On the target tile he gets
  // another long STAND goal. Away from it he sets out again if a street tile is near the target,
  // and otherwise goes on to the next order.
  if (os::has(*p.head, fl::DONE)) {
    if (on_target) {
      auto stand = world::goals::Goal::make(world::goals::kind::STAND);
      stand.set_u16(8, 12000);
      p.goals.push_front(std::move(stand));
      return start(p, w, run);
    }
    if (!business::street_tile_near(w, run, g, t.x, t.y)) return order_steps::next_order(p, w, run);
    phase_low(p, 0);
    // Resetting the phase to 0 is not enough, since DONE is tested before the phase; with the flag
    // left on, the walk back would never start.
    os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & ~fl::DONE));
    return;
  }
  switch (os::phase(*p.head)) {
    case 0:
      if (!ready_or_wait(p, w, run)) return;
      // A leader who already stands on the tile skips the walk and the line-up.
      if (on_target) return os::set_done(*p.head);
      os::set_phase(*p.head, 1);
      return walk_phase(p, w, run, false);
    case 1:
      if (!ready_or_wait(p, w, run)) return;
      // Unlike the orders that go inside, guarding needs just the street tile; rivals and officers
      // are not checked.
      if (business::street_tile_near(w, run, g, t.x, t.y)) return line_up(p, w, run, true, 24, -1);
      return arrival_failed(p, w);
    case 2:
      if (!ready_or_wait(p, w, run)) return;
      return os::set_done(*p.head);
    default: return os::set_done(*p.head);
  }
}

// ---- raid ----

void raid_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::has(*p.head, fl::DONE)) {
    // The order is kept until the whole squad is ready, so the next one does not begin while
    // members are still busy.
    if (order_steps::squad_ready(w, p.id)) order_steps::next_order(p, w, run);
    return;
  }
  const SavedPos t = world::destination(*p.head);
  switch (os::phase(*p.head)) {
    case 0: return walk_phase(p, w, run, false);
    case 1: return arrive_inside(p, w, run, false, true, 11);
    case 2: return go_in(p, w, run);
    case 3:
      // The countdown is lowered first and tested afterwards, so the raid happens in the very call
      // that uses it up. With countdown 5 and speed 2 it goes 3, 1, -1, and the third call acts.
      if (p.head->countdown >= 1) p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
      if (p.head->countdown >= 1) return;
      // The target has to be of kind 3 or 9 at this moment. Otherwise the order still ends as
      // done, but nothing is taken and nobody is provoked.
      if (const std::uint8_t k = business::kind(w, t.x, t.y); w.on_map(t.x, t.y) && (k == 3 || k == 9)) raid_act(p, w, run, t);
      return os::set_done(*p.head);
    default: return os::set_done(*p.head);
  }
}

// Half the money is certain and the skill adds money * s / 126. For 1000, skill 0 gives 500, skill
// 63 gives 1000 and skill 126 gives 1500. Zero or negative money gives 0.
std::uint32_t raid_take(std::uint8_t s, std::int16_t j) {
  if (j < 1) return 0;
  const auto money = static_cast<std::uint64_t>(j);
  return static_cast<std::uint32_t>(s * money / 126 + money / 2);
}

// Works in order through alarm, cash, goods for the car and blame. Cash, goods and the owner are
// looked up at the target, while the alarm, the chief's hostility and the land value go by where
// the raider stands.
void raid_act(world::Person& p, world::World& w, people::PeopleRun& run, const SavedPos& target) {
  const SavedPos at = p.pos;
  for (std::int32_t x = at.x - 3; x <= at.x + 3; ++x)
    for (std::int32_t y = at.y - 3; y <= at.y + 3; ++y)
      squad::alarm_tile_mode(w, run, p.id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             10, 2, true);
  const std::uint8_t g = os::gang_slot(p);
  std::uint32_t take = 0;
  const auto cell = cell_of(w, target.x, target.y);
  if (cell) {
    // Business data is taken from the anchor cell, so a raid on a part tile robs the same record
    // as a raid on the anchor.
    const std::uint32_t a = anchor_cell(w, cell->first, cell->second);
    const auto* tile = tile_of(w, cell->first, a);
    const auto* k3 = tile ? economy::buildings::business_of(tile->body) : nullptr;
    if (k3 && k3->business != NO_RAID_TYPE) {
      take = raid_take(skill(w, p.id, 3), static_cast<std::int16_t>(k3->net));
      // The tile was read through a const view, so it is fetched again for writing. The mask keeps
      // bits 0 to 10 and bit 5 is then set; this happens even when the take is 0.
      auto& t = w.game.city.blocks.get_mut(cell->first)->tiles[a];
      if (auto* b = economy::buildings::building_of(t.body))
        b->bits_38_b = static_cast<std::uint16_t>((b->bits_38_b & 0x07DF) | 0x0020);
      const Class c = w.obj(p.id).cls;
      // The sum is added to the personal takings of gangsters and lieutenants alone, but the
      // order's value below receives it for whoever raids.
      if (take != 0 && (c == Class::Gangster || c == Class::Lieutenant))
        if (auto* r = w.obj_mut(p.id).data.part<rec::Type1C>()) r->takings += take;
    }
  }
  p.head->value = static_cast<decltype(p.head->value)>(take);
  os::set_phase(*p.head, 4);

  ObjId car = 0;
  // Goods are taken only when the raider has a car and a living gang to store them for; cash does
  // not depend on either.
  if (const auto c = world::person_links::car_of(w, p.id)) {
    car = *c;
    ObjId gang = 0;
    const auto* here = cell ? tile_of(w, cell->first, cell->second) : nullptr;
    const auto* k3 = here ? economy::buildings::business_of(here->body) : nullptr;
    if (!live_link(w, p.id, world::link_names::GANG, gang)) {
      if (run.stubs) run.stubs->hit(NOTE_RAID_NO_GANG);
    } else if (k3) {
      const auto capacity = world::vehicle_load::capacity(w, car);
      if (capacity) {
        std::int32_t load = world::vehicle_load::load(w, car);
        const std::uint8_t type = k3->business;
        // The order of the kinds decides who gets scarce room: kind 2 is loaded first, then 1,
        // then 0.
        for (std::uint8_t kind : {std::uint8_t{2}, std::uint8_t{1}, std::uint8_t{0}}) {
          const std::uint16_t stock = k3->stocks[kind];
          if (!economy::goods_ledger::legal_flag(w, type, kind) || stock == 0 || load >= *capacity) continue;
          // Stock is in hundredths and the car's load in whole units. With capacity 10, load 4 and
          // stock 250 the offer is min(6, 3) = 3. The load grows by what the gang's stores
          // accepted, which can be less than the offer.
          const std::int32_t n = std::min<std::int32_t>(*capacity - load, up(stock));
          load += gang_store_goods(w, gang, kind, n);
        }
        if (load < *capacity) {
          const auto* anchor = tile_of(w, cell->first, anchor_cell(w, cell->first, cell->second));
          const auto* held = anchor ? economy::buildings::business_of(anchor->body) : nullptr;
          // Room left over is filled with kind 1 according to the anchor's w_58[0]: a value of
          // 1000 gives 1000 / 400 + 1 = 3 units, and without a business there it is 1.
          const std::int32_t worth = held ? held->w_58[0] / 400 + 1 : 1;
          load += gang_store_goods(w, gang, 1, std::min<std::int32_t>(*capacity - load, worth));
        }
        world::vehicle_load::set_load(w, car, load);
      } else if (const Class c = w.obj(car).cls; (c == Class::Car || c == Class::Truck) && run.stubs) {
        run.stubs->hit(NOTE_RAID_NO_CAPACITY);
      }
    }
  }

  if (cell) {
    const std::uint32_t a = anchor_cell(w, cell->first, cell->second);
    // The controller's record type decides the blame. Type 0x1C turns hostile himself and his
    // living gang takes an attitude hit, type 0x1E just turns more hostile, and for other types
    // the raid is also committed as a crime against the controller.
    if (const auto owner = map::tile_controller::controller_of(w, cell->first, a); owner && *owner < w.objects.size()) {
      const std::uint8_t type = record_type(w, *owner);
      if (type == 0x1C) {
        plan_finish::hostility_add(w.obj_mut(*owner), g, 12);
        ObjId gang = 0;
        if (live_link(w, *owner, world::link_names::GANG, gang)) {
          plan_finish::attitude_hit(w, gang, g, 12);
        } else if (run.stubs) {
          run.stubs->hit(NOTE_RAID_OWNER);
        }
      } else if (type == 0x1E) {
        plan_finish::hostility_add(w.obj_mut(*owner), g, 16);
      } else {
        combat::crime_commit::commit_crime(p, w, run, true, *owner);
        plan_finish::hostility_add(w.obj_mut(*owner), g, 12);
      }
    }
  }
  if (const auto own = cell_of(w, at.x, at.y); own && w.game.city.blocks.get(own->first)) {
    chief_hostility(w, own->first, 12);
    auto* b = w.game.city.blocks.get_mut(own->first);
    // The subtraction is done as int and held at 0 before it is narrowed; a value of 10 less 16
    // would otherwise wrap to 250.
    b->land_value = static_cast<std::uint8_t>(std::max(0, b->land_value - 16));
  }
  w.or_hot_spot(target.x, target.y, 0x50);
}

// ---- attacks ----

bool officers_near(world::Person& p, world::World& w, people::PeopleRun& run, const SavedPos& at) {
  std::optional<ObjId> target = world::person_links::route_target_of(w, p.id);
  // A route target that is dead or in a life state other than 0 is dropped before the search.
  // Objects without a life state are treated as state 0.
  if (target && (w.is_dead(*target) || w.obj(*target).data.life_state().value_or(0) != 0)) target.reset();
  return gangster_orders::officers_near(w, run, p, at, target);
}

// The goal goes to the front of the list, so it comes before goals pushed earlier. Callers that
// want a pause before a throw must push the throw first.
void push_stop(world::Person& p, std::uint16_t duration) {
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  g.set_u16(8, duration);
  p.goals.push_front(std::move(g));
}

// The kind is 1 for a smash, 3 for a bomb and 0 for the remaining attack, the same numbers
// projectile gets for attacks made inside. The hit byte carries a result that is already decided:
// 1 for success, 0 for failure.
void push_throw(world::Person& p, const SavedPos& target, std::uint8_t kind, std::uint8_t hit) {
  auto g = world::goals::Goal::make(world::goals::kind::THROW);
  g.set_pos(8, target);
  g.set_u8(14, 0);
  g.set_u8(15, kind);
  g.set_u8(16, hit);
  p.goals.push_front(std::move(g));
}

namespace {

void face(world::Person& p, world::World& w, people::PeopleRun& run, const SavedPos& target) {
  std::uint8_t n = run.ctx(w).dir_count(p.anim);
  // An animation that reports no directions is treated as having eight, so the heading is not
  // worked out from a count of zero.
  if (n == 0) n = 8;
  std::tie(p.heading, p.back_heading) = people::goals::face_dirs(n, p.pos, target);
}

// Takes tiles of whatever kind, which suits a smash; shop_controller is the narrower lookup for
// the other attacks.
std::optional<ObjId> tile_controller_at(const world::World& w, const SavedPos& t) {
  const auto at = cell_of(w, t.x, t.y);
  if (!at) return std::nullopt;
  return map::tile_controller::controller_of(w, at->first, at->second);
}

std::uint8_t voice_of(const world::World& w, std::optional<ObjId> c) {
  return c && *c < w.objects.size() ? people::sounds::gender(w, *c) : 0;
}

// The player's smash: his phrase and the controller's answer, two draws
// (the first picks the answer).
void smash_exchange(world::World& w, const world::Person& p, std::optional<ObjId> c) {
  people::sounds::human_say(
      w, human(w, p.id), p.id, p.pos,
      [](const std::function<std::uint32_t()>& draw) {
        // The draw order is fixed: the first number picks the answer and the second the phrase.
        // Draws of 4 and 5 give phrase 29 + 2 = 31 and answer 45 + 1 = 46. Swapping them changes
        // what is said for the same random sequence.
        const std::uint32_t r1 = draw(), r2 = draw();
        return std::pair{static_cast<std::uint8_t>(29 + r2 % 3), static_cast<std::uint8_t>(45 + r1 % 3)};
      },
      voice_of(w, c));
}

void lower_land_value(world::World& w, const SavedPos& t, std::int32_t by) {
  const auto at = cell_of(w, t.x, t.y);
  if (!at || !w.game.city.blocks.get(at->first)) return;
  auto* b = w.game.city.blocks.get_mut(at->first);
  b->land_value = static_cast<std::uint8_t>(std::max(0, b->land_value - by));
}

void projectile(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t kind, const SavedPos& to) {
  // The animation table is optional, and the empty frame set replaces it when it is null. The cast
  // gives both arms of the choice the same base type, so a reference is bound and no table is
  // copied.
  const vehicles::vehicle::SpriteFrames& frames =
      run.tables.vehicle_anims ? static_cast<const vehicles::vehicle::SpriteFrames&>(*run.tables.vehicle_anims)
                               : combat::projectile::no_frames();
  combat::projectile::spawn(w, combat::projectile::setup(kind, p.pos, to, true, p.id, 1, run.tables.sin, frames, w.rng));
}

// Alarms the square of 2r + 1 tiles a side around the person, so the cost grows quickly: r = 10
// makes 441 calls and r = 15 makes 961.
void alarm_square(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t r) {
  const SavedPos at = p.pos;
  for (std::int32_t x = at.x - r; x <= at.x + r; ++x)
    for (std::int32_t y = at.y - r; y <= at.y + r; ++y)
      squad::alarm_tile_mode(w, run, p.id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             10, 2, true);
}

void effects(world::Person& p, world::World& w, people::PeopleRun& run, std::int32_t u, std::optional<ObjId> c) {
  business::hit_effects_map(p, w, run.tables.map, u, c.has_value(), c.value_or(0));
}

}  // namespace

// The act once the squad's countdown inside has run out. On success it sets phase 4 and not DONE;
// attack_step then falls into its default case on the next call and finishes the order there. A
// failed attempt sets DONE itself.
void inside_act(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t type, const SavedPos& t) {
  const std::uint8_t g = os::gang_slot(p);
  // A smash cannot fail: it returns from this branch without asking attack_ok.
  if (type == 27) {
    const auto c = tile_controller_at(w, t);
    smash_exchange(w, p, c);
    if (const auto at = cell_of(w, t.x, t.y))
      combat::building_attack::attacked_at(w, run, at->first, at->second, 3, true, p.id);
    tip(p, w, run, t, c);
    os::set_phase(*p.head, 4);
    projectile(p, w, run, 1, t);
    owner_hit(w, run.stubs, g, c, 33);
    lower_land_value(w, t, 8);
    effects(p, w, run, 100, c);
    combat::crime_commit::tip_on_tile(p, w, run, t.x, t.y);
    return;
  }
  const bool bomb = type == 25;
  const auto c = shop_controller(w, t.x, t.y);
  // On failure nothing is thrown and no bomb is used up, since use_bomb comes after this return.
  // The effects still run, at 50 in place of 400 or 200.
  if (!attack_ok(p, w, run, bomb, t)) {
    if (bomb) {
      say(w, p, people::sounds::phrase_code(40));
    } else {
      // The controller need not be a person, so a voice is looked up for persons alone and 0 is
      // passed for the rest.
      const bool person = c && *c < w.objects.size() && world::is_person_class(w.obj(*c).cls);
      people::sounds::human_say(
          w, human(w, p.id), p.id, p.pos,
          [](const std::function<std::uint32_t()>& draw) {
            return std::pair{static_cast<std::uint8_t>(36 + draw() % 3), std::uint8_t{40}};
          },
          person ? voice_of(w, c) : 0);
    }
    report_kind8(p, w);
    os::set_done(*p.head);
    effects(p, w, run, 50, c);
    return;
  }
  if (!bomb) say(w, p, people::sounds::phrase_code(36, 3));
  os::set_phase(*p.head, 4);
  if (bomb) {
    projectile(p, w, run, 3, t);
    owner_hit(w, run.stubs, g, c, 100);
    tip(p, w, run, t, c);
    alarm_square(p, w, run, 15);
    use_bomb(p.id, w);
    effects(p, w, run, 400, c);
    say(w, p, people::sounds::phrase_code(36, 3));
    return;
  }
  projectile(p, w, run, 0, t);
  attitude_hit(g, w, run.stubs, c, 28);
  tip(p, w, run, t, c);
  lower_land_value(w, t, 16);
  alarm_square(p, w, run, 10);
  effects(p, w, run, 200, c);
}

// Type 25 is the bomb and 27 the smash; other values follow the remaining attack. The REPEAT flag
// chooses between going inside and acting from the street, and the two variants give phases 2 and
// 3 different meanings, so the flag must not change halfway.
void attack_step(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t type) {
  const bool bomb = type == 25, smash = type == 27;
  if (os::has(*p.head, fl::DONE)) {
    // After a bomb the leader keeps running his goals until the squad is ready; the other attacks
    // move on at once.
    if (bomb && !order_steps::squad_ready(w, p.id)) return start(p, w, run);
    return order_steps::next_order(p, w, run);
  }
  const SavedPos t = world::destination(*p.head);
  const std::uint8_t g = os::gang_slot(p);
  const std::uint16_t ph = os::phase(*p.head);
  if (os::has(*p.head, fl::REPEAT)) {
    switch (ph) {
      case 0: return walk_phase(p, w, run, false);
      case 1: return arrive_inside(p, w, run, true, false, 0);
      case 2: return go_in(p, w, run);
      case 3:
        // Here the countdown is tested before it is lowered, unlike in raid_step. With countdown 5
        // and speed 2 it goes 3, 1, -1, and the act comes on the fourth call.
        if (p.head->countdown < 1) return inside_act(p, w, run, type, t);
        p.head->countdown = static_cast<std::int16_t>(p.head->countdown - w.speed);
        return;
      default: return os::set_done(*p.head);
    }
  }
  const SavedPos at = p.pos;
  switch (ph) {
    case 0: return walk_phase(p, w, run, true);
    case 1: {
      if (!ready_or_wait(p, w, run)) return;
      if (os::has(*p.head, fl::WAIT)) {
        // Clears bits 0, 2 and 8 of the flags together, where line_up clears just the WAIT flag.
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) & 0xFEFA));
        return order_wait::wait_order(p, w, run);
      }
      // Officers near the leader delay the attack without failing it: he speaks and stands for
      // 166, and as the phase stays 1 the check is repeated afterwards.
      if (officers_near(p, w, run, at)) {
        say(w, p, people::sounds::phrase_code(2, 2));
        push_stop(p, 166);
        return start(p, w, run);
      }
      // A smash has no test to pass, so its throw is queued now with a hit, behind the stop pushed
      // after it. The other attacks only pause here, because their throw needs the result that
      // attack_ok gives in phase 2.
      if (smash) {
        push_throw(p, t, 1, 1);
        push_stop(p, 32);
        // Copied after both goals are queued and before the leader starts; of the street attacks,
        // only the smash does this.
        gangster_orders::copy_order_to_squad(p, w, run);
        start(p, w, run);
        face(p, w, run, t);
        squad::alarm_area_mode(w, run, p.id, world::Pos::from_saved(at), 3, 2, 10, true);
      } else {
        push_stop(p, 32);
        face(p, w, run, t);
        squad::alarm_area_mode(w, run, p.id, world::Pos::from_saved(at), bomb ? 15 : 10, 2, 10, true);
        start(p, w, run);
      }
      return os::set_phase(*p.head, 2);
    }
    case 2: {
      if (smash) {
        const auto c = tile_controller_at(w, t);
        smash_exchange(w, p, c);
        tip(p, w, run, t, c);
        owner_hit(w, run.stubs, g, c, 33);
        effects(p, w, run, 100, c);
        lower_land_value(w, t, 8);
        os::set_phase(*p.head, 3);
        return os::set_done(*p.head);
      }
      const auto c = shop_controller(w, t.x, t.y);
      // Ask this once per attack: on failure attack_ok also leaves a tip on the target tile, so a
      // second call would repeat that.
      if (attack_ok(p, w, run, bomb, t)) {
        os::set_phase(*p.head, 3);
        push_throw(p, t, bomb ? 3 : 0, 1);
        start(p, w, run);
        if (bomb) {
          say(w, p, people::sounds::phrase_code(32, 4));
          owner_hit(w, run.stubs, g, c, 100);
          tip(p, w, run, t, c);
          effects(p, w, run, 400, c);
          use_bomb(p.id, w);
        } else {
          attitude_hit(g, w, run.stubs, c, type);
          tip(p, w, run, t, c);
          lower_land_value(w, t, 16);
          effects(p, w, run, 200, c);
          say(w, p, people::sounds::phrase_code(32, 4));
        }
      } else {
        // A failed attack from the street is still thrown, but with the hit byte 0, and a bomb is
        // used up all the same.
        push_throw(p, t, bomb ? 3 : 0, 0);
        start(p, w, run);
        say(w, p, people::sounds::phrase_code(39));
        report_kind8(p, w);
        effects(p, w, run, 50, c);
        if (bomb) use_bomb(p.id, w);
      }
      return os::set_done(*p.head);
    }
    default: return os::set_done(*p.head);
  }
}

// Packs four bytes into one number: record type lowest, then officer grade, gang and stealth. Type
// 0x1C in gang 3 with skill 40 gives 0x2803001C. Fields that do not apply stay 0.
Occupant Occupant::of(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  std::uint32_t officer = 0, gang = 0, stealth = 0;
  // The range tests rely on the order of the Class values, so inserting or moving a class can
  // change who counts as an officer or gang member.
  if (o.cls >= Class::Policeman && o.cls <= Class::FbiLeader) {
    if (const auto* r = o.data.part<rec::Type11>()) officer = r->grade;
    else if (const auto* r13 = o.data.part<rec::Type13>()) officer = r13->grade;
  }
  if (o.cls >= Class::Accountant && o.cls <= Class::Lieutenant)
    if (const auto* hb = o.data.part<rec::HoodBase>()) gang = hb->flags & 0x1F;
  if (o.cls == Class::Gangster || o.cls == Class::Lieutenant || o.cls == Class::Hood) stealth = skill(w, id, 4);
  return Occupant{record_type(w, id) | officer << 8 | gang << 16 | stealth << 24};
}

// The strongest defender alone counts, defenders are not added up, and a tie goes to the attacker.
// For a bomb an officer of grade 40 defends with 10; beside a rival with stealth 12 the defence is
// 12, so skill 12 succeeds and 11 fails. Members of the attacker's own gang do not defend, and an
// empty tile is no obstacle.
bool attack_test(bool bomb, std::uint8_t g, std::uint8_t s, std::span<const Occupant> occupants) {
  std::uint8_t defence = 0;
  for (const Occupant& o : occupants) {
    std::uint8_t d = 0;
    const std::uint8_t type = o.type();
    if (type >= 0x11 && type <= 0x14) d = bomb ? static_cast<std::uint8_t>(o.officer() / 4) : o.officer();
    else if ((type == 0x1C || type == 0x1D || type == 0x1F) && (o.gang() & 0x1F) != (g & 0x1F)) d = o.stealth();
    defence = std::max(defence, d);
  }
  return s >= defence;
}

bool attack_ok(world::Person& p, world::World& w, people::PeopleRun& run, bool bomb, const SavedPos& target) {
  // A target off the map fails at once and leaves no tip, unlike a failed test.
  if (!w.on_map(target.x, target.y)) return false;
  std::vector<Occupant> occupants;
  for (ObjId id : w.tile_people.at(target.x, target.y))
    if (id < w.objects.size()) occupants.push_back(Occupant::of(w, id));
  // Bombs are judged by skill 5 and other attacks by skill 0.
  const bool ok = attack_test(bomb, os::gang_slot(p), skill(w, p.id, bomb ? 5 : 0), occupants);
  if (!ok) combat::crime_commit::tip_on_tile(p, w, run, target.x, target.y);
  return ok;
}

std::optional<ObjId> shop_controller(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = cell_of(w, x, y);
  if (!at) return std::nullopt;
  const std::uint8_t k = business::kind(w, x, y);
  // For tiles of other kinds there is no controller, so owner_hit does nothing and tip commits the
  // crime without a victim.
  if (k != 3 && k != 9) return std::nullopt;
  return map::tile_controller::controller_of(w, at->first, at->second);
}

void tip(world::Person& p, world::World& w, people::PeopleRun& run, const SavedPos& target,
         std::optional<ObjId> controller) {
  // Targets of kind 2 or off the map cause no crime. Without a controller the id passed is 0 and
  // the flag before it is false, so the 0 does not stand for object 0.
  if (!w.on_map(target.x, target.y) || business::kind(w, target.x, target.y) == 2) return;
  combat::crime_commit::commit_crime(p, w, run, controller.has_value(),
                                                              controller.value_or(0));
}

void owner_hit(world::World& w, people::Stubs* notes, std::uint8_t g, std::optional<ObjId> c, std::int16_t amount) {
  if (!c || *c >= w.objects.size()) return;
  const std::uint8_t type = record_type(w, *c);
  // A controller of type 0x1E takes the attitude hit directly, while one of type 0x1C passes it to
  // his living gang. Other types, and a missing or out-of-range controller, change nothing.
  if (type == 0x1E) return plan_finish::attitude_hit(w, *c, g, amount);
  if (type != 0x1C) return;
  ObjId gang = 0;
  if (live_link(w, *c, world::link_names::GANG, gang)) return plan_finish::attitude_hit(w, gang, g, amount);
  if (notes) notes->hit(NOTE_NULL_GANG);
}

void attitude_hit(std::uint8_t g, world::World& w, people::Stubs* notes, std::optional<ObjId> c, std::uint8_t type) {
  // The amount is 100 for type 25 and 66 for the rest, so the type 28 passed by inside_act gives
  // 66.
  owner_hit(w, notes, g, c, type == 25 ? 100 : 66);
}

// The bomb is charged to the person's living lieutenant; without one nothing is counted.
void use_bomb(ObjId person, world::World& w) {
  const auto lt = world::person_links::lieutenant_of(w, person);
  if (!lt || w.is_dead(*lt) || w.obj(*lt).cls != Class::Lieutenant) return;
  bool stock = false;
  if (const auto gang = world::person_links::gang_of(w, person); gang && !w.is_dead(*gang))
    if (const auto* r = w.obj(*gang).data.get<Class::Gang>()) stock = static_cast<std::int32_t>(r->stock_explosives) > 0;
  auto* r = w.obj_mut(*lt).data.get<Class::Lieutenant>();
  auto& bombs = r->stock_explosives;
  // Stock held by the gang lets the lieutenant's count fall below zero, while the gang's own
  // number is not touched here. From 0 it becomes -1, stored as 0xFFFFFFFF, so the field has to be
  // read as signed.
  if (static_cast<std::int32_t>(bombs) > 0 || stock) bombs = static_cast<std::uint32_t>(static_cast<std::int32_t>(bombs) - 1);
}

// Fills the gang's headquarters first and then its stores in list order, and returns the whole
// units that found room. The rest is not kept anywhere, so callers must count by the result. Kinds
// above 2 and amounts below 1 store nothing.
std::int32_t gang_store_goods(world::World& w, ObjId gang, std::uint8_t kind, std::int32_t amount) {
  if (amount < 1 || kind > 2) return 0;
  std::int32_t stored = 0;
  const auto* g = w.obj(gang).cls == Class::Gang ? w.obj(gang).data.get<Class::Gang>() : nullptr;
  if (!g) return 0;
  if (const auto hq = cell_of(w, g->pos_2d0.x, g->pos_2d0.y)) {
    auto& t = w.game.city.blocks.get_mut(hq->first)->tiles[hq->second];
    auto* body = std::get_if<city::body::Kind2>(&t.body);
    const auto& types = w.game.economy.illegal;
    if (body && body->k2.business == STORE_TYPE_HQ && STORE_TYPE_HQ < types.size()) {
      const auto& row = types[STORE_TYPE_HQ];
      const std::int32_t c = row.raw_00[14];
      auto holds = [&](std::size_t k) { return row.raw_23[k] != 0; };
      auto& stock = body->k2.w_62;
      std::int32_t room = 0;
      // The headquarters takes goods only if its row allows both entry 4 and the kind itself;
      // otherwise the room stays 0.
      if (holds(4) && holds(kind)) {
        // Kind 2 has a room of c to itself, while kinds 0 and 1 share 10 * c. With c = 20,
        // stock[4] = 1250 and stock[3] = 500 the room for kind 1 is 200 - 13 - 5 = 182, as a
        // started unit takes up a whole one.
        if (kind == 2) room = c - up(stock[5]);
        else if (kind == 1) room = 10 * c - up(stock[4]) - (holds(0) ? up(stock[3]) : 0);
        else room = 10 * c - up(stock[3]) - (holds(1) ? up(stock[4]) : 0);
      }
      if (room >= 1) {
        const std::int32_t n = std::min(amount, room);
        // Amounts are whole units but stocks are hundredths, hence the factor 100. Kinds 0 to 2
        // sit at stock indexes 3 to 5 here, whereas the stores below index by the kind itself.
        stock[3 + kind] = static_cast<std::uint16_t>(stock[3 + kind] + 100 * n);
        amount -= n;
        stored += n;
      }
    }
  }
  const auto slot = map::tile_controller::gang_tiles(w, gang);
  if (!slot) return stored;
  const auto stores = slot->tiles_23c;
  for (const auto& at : stores) {
    if (amount < 1) break;
    const auto cell = cell_of(w, at.x, at.y);
    if (!cell) continue;
    auto& t = w.game.city.blocks.get_mut(cell->first)->tiles[cell->second];
    auto* s = std::get_if<city::body::Kind6>(&t.body);
    if (!s) continue;
    // The space is asked for each store just before filling it; kinds 0 and 1 both go by the
    // liquor space.
    const std::int32_t room = kind == 2 ? economy::goods_ledger::store_cf_space(w, cell->first, cell->second)
                                        : economy::goods_ledger::store_liquor_space(w, cell->first, cell->second);
    if (room <= 0) continue;
    const std::int32_t n = std::min(amount, room);
    s->stocks[kind] = static_cast<std::uint16_t>(s->stocks[kind] + 100 * n);
    amount -= n;
    stored += n;
  }
  return stored;
}

void chief_hostility(world::World& w, std::uint32_t block, std::int32_t amount) {
  const auto chief = w.lists.police;
  const auto* b = w.game.city.blocks.get(block);
  if (!chief || !b || *chief >= w.objects.size()) return;
  // Hostility rises for each of the eight gangs present in the block, not just for the one that
  // caused the trouble.
  for (std::uint8_t g = 0; g < 8; ++g)
    if (b->presence[g] != 0) plan_finish::hostility_add(w.obj_mut(*chief), g, amount);
}

// Gives 0 for other classes, for a missing record and for an index past the skills. Such an
// attacker can still pass attack_test when the defence is 0.
std::uint8_t skill(const world::World& w, ObjId id, std::size_t index) {
  const auto& o = w.obj(id);
  if (o.cls != Class::Gangster && o.cls != Class::Lieutenant && o.cls != Class::Hood) return 0;
  const auto* h = o.data.part<rec::Hood>();
  return h && index < h->skills.size() ? h->skills[index] : 0;
}

}  // namespace sim::orders::fight

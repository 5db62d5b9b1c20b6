/*
 * Raises alarms on the tiles around a squad's target and settles the fight when the squad goes in.
 * An alarm picks its receivers tile by tile and hands them either to post_message, which leaves
 * the message waiting, or to handle_now, which acts on it at once. The fight works on ids in the
 * world, not on the caller's person, so that person is stored before it and loaded again after.
 * The front attacker meets the front defender round by round, with draws from the world's own
 * random generator, so an added or dropped draw changes what follows.
 */
#include "sim/orders/squad/squad_enter.hpp"

#include <algorithm>
#include <vector>

#include "base/fatal.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/sound_burst.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::squad {

using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// The record type byte of the object's common head (its kind, not the
// animation action beside it); 0 without one.
std::uint8_t type_of(const World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

// The test is a range, so it rests on the order of the Class enumerators: everything from Actor to
// Informer counts as a person.
bool person_class(const World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  return c >= Class::Actor && c <= Class::Informer;
}

// The range and death tests come before the record is read, so an id past the end simply gives
// false. A life state other than 0 is not alive either, even while is_dead is still false.
bool alive(const World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id) || !person_class(w, id)) return false;
  const auto* a = w.obj(id).data.actor();
  return a && world::life_state(*a) == 0;
}

// Keeps first-come order, which matters in the fight because the front of each list fights first.
void add_unique(std::vector<ObjId>& list, ObjId id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

// The record type picks one of three ways to queue. Types 0x12 and 0x14 go to the officer queue
// before any other test. Types 0x1C and 0x1F append to a list in run.markers, so several messages
// can wait there; without markers the message is dropped. Everyone else has room for one sender
// and one kind.
void post_message(World& w, people::PeopleRun& run, ObjId receiver, ObjId source, std::uint8_t kind) {
  const std::uint8_t t = type_of(w, receiver);
  if (t == 0x12 || t == 0x14) return law::patrol::officer::queue_message(w, receiver, source, kind);
  if (receiver == source || !alive(w, receiver)) return;
  if (t == 0x1C || t == 0x1F) {
    if (run.markers) run.markers->gangster_msgs[receiver].emplace_back(source, kind);
    return;
  }
  // The old sender link goes before the new one is added, so a later message replaces a waiting
  // one: after kind 5 and then kind 11, only 11 and its source remain.
  auto& o = w.obj_mut(receiver);
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == world::person_links::MESSAGE_SENDER && l.at[0] == 0; });
  o.links.push_back(world::object::Link{world::person_links::MESSAGE_SENDER, {0, 0, 0}, world::object::To{source}});
  if (auto* a = o.data.actor()) a->message_kind = kind;
}

// Only is_dead is tested here, not the life state, so a message that post_message would drop for
// someone not alive is still passed on.
void handle_now(World& w, people::PeopleRun& run, ObjId receiver, ObjId source, std::uint8_t kind) {
  if (receiver == source || receiver >= w.objects.size() || w.is_dead(receiver)) return;
  if (type_of(w, receiver) == 0x0F) return people::actor_message::on_message_world(w, run, receiver, source, kind);
  people::messages::send(w, run, receiver, source, kind);
}

// Here kind comes before mode, while the alarm_area functions take mode first. Both are uint8_t,
// so swapped arguments still compile.
void alarm_tile_mode(World& w, people::PeopleRun& run, ObjId source, std::int16_t x, std::int16_t y, std::uint8_t kind,
                     std::uint8_t mode, bool immediately) {
  if (!w.on_map(x, y)) return;
  const auto k = run.tables.map ? map::tile_virtuals::kind_20_world(w, *run.tables.map, x, y)
                                : map::tile_virtuals::kind_20_world(w, x, y);
  // 255 means no kind was found. Like kinds from 12 up, it is neither a building (1 to 11) nor a
  // street (0), so the test below ends the alarm whatever the mode.
  const std::uint8_t kv = k.value_or(255);
  const bool building = kv >= 1 && kv <= 11;
  if (building ? (mode & BUILDING) == 0 : ((mode & STREET) == 0 || kv != 0)) return;
  const auto here = w.tile_people.at(x, y);
  // An empty street has nobody to alarm, but an empty building goes on, since its controller is
  // added below without having to stand on the tile.
  if (!building && here.empty()) return;
  // Receivers are gathered first and messaged afterwards, so a message handled at once cannot
  // disturb the list of people being walked.
  std::vector<ObjId> to;
  for (ObjId id : std::vector<ObjId>(here.begin(), here.end())) {
    if (id >= w.objects.size() || w.is_dead(id) || !w.obj(id).data.entity()) continue;
    const std::uint8_t t = type_of(w, id);
    if (building) {
      if (t > 0x0F) to.push_back(id);
      continue;
    }
    if (id == source) continue;
    if (t > 0x0F) {
      to.push_back(id);
    } else if (t == 0x0C || t == 0x0D) {
      // The car takes no message itself; its riders do. A rider's type must be above 0x10, while
      // on foot 0x10 itself is enough.
      for (ObjId r : vehicles::car_riders::passengers(w, id))
        if (type_of(w, r) > 0x10) to.push_back(r);
    }
  }
  if (building && run.tables.map)
    if (const auto c = map::tile_virtuals::controller_xy(w, *run.tables.map, x, y)) to.push_back(*c);
  for (ObjId r : to) {
    if (immediately) handle_now(w, run, r, source, kind);
    else post_message(w, run, r, source, kind);
  }
}

void alarm_area_mode(World& w, people::PeopleRun& run, ObjId source, const world::Pos& centre, std::int16_t radius,
                     std::uint8_t mode, std::uint8_t kind, bool immediately) {
  // Radius 2 covers 5 by 5 tiles, radius 0 only the centre. Tiles beyond the map edge are dropped
  // by alarm_tile_mode.
  for (std::int32_t dx = -radius; dx <= radius; ++dx)
    for (std::int32_t dy = -radius; dy <= radius; ++dy)
      alarm_tile_mode(w, run, source, static_cast<std::int16_t>(centre.x + dx), static_cast<std::int16_t>(centre.y + dy),
                      kind, mode, immediately);
}

void alarm_area(World& w, people::PeopleRun& run, ObjId source, const world::Pos& centre, std::int16_t radius,
                std::uint8_t mode, std::uint8_t kind) {
  alarm_area_mode(w, run, source, centre, radius, mode, kind, false);
}

// Mode 3 is BUILDING | STREET, so the alarm goes out whichever of the two the target is. The
// person must have a route head.
void arrival_alarm(const world::Person& p, World& w, people::PeopleRun& run) {
  alarm_tile_mode(w, run, p.id, world::destination(*p.head).x, world::destination(*p.head).y, 11, 3, false);
}

namespace {

namespace rec = formats::save::objects::person;
namespace city = formats::save::city;

constexpr std::string_view NOTE_ROUND_CAP = "enter: round cap reached";

bool gangster_type(std::uint8_t t) { return t == 0x1C || t == 0x1D || t == 0x1F; }
// An order type without a row in the table counts as not hostile.
bool violent(std::uint8_t type) {
  const world::OrderKindRow* row = world::order_kind_row(type);
  return row && row->hostile_entry;
}

bool is_class(const World& w, ObjId id, std::initializer_list<Class> cs) {
  return std::find(cs.begin(), cs.end(), w.obj(id).cls) != cs.end();
}

std::uint8_t skill(const World& w, ObjId id, std::size_t i) {
  if (!is_class(w, id, {Class::Gangster, Class::Hood, Class::Lieutenant})) return 0;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->skills[i] : 0;
}
std::uint8_t stealth(const World& w, ObjId id) { return skill(w, id, 4); }
std::uint8_t firearms(const World& w, ObjId id) { return skill(w, id, 7); }

// The low five bits of the flags hold the gang, and 15 stands for none. The fight counts on this:
// 15 controls no tile, and two people with 15 are on the same side.
std::uint8_t gang_byte(const World& w, ObjId id) {
  if (!is_class(w, id, {Class::Accountant, Class::Lawyer, Class::Gangster, Class::Hood, Class::Gang, Class::Lieutenant})) return 15;
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  return hb ? static_cast<std::uint8_t>(hb->flags & 0x1F) : 15;
}

std::int32_t police_defence(const World& w, ObjId id) {
  if (is_class(w, id, {Class::Policeman, Class::PoliceSquad}))
    if (const auto* r = w.obj(id).data.part<rec::Type11>()) return r->aim;
  if (is_class(w, id, {Class::FbiAgent, Class::FbiLeader}))
    if (const auto* r = w.obj(id).data.part<rec::Type13>()) return r->aim;
  return 0;
}

// 128 is neutral and is also the answer when nothing can be read or g is above 7. Half the
// difference is rounded down on both sides of zero: a difference of 3 gives 129, and -3 gives 126.
std::int32_t attitude(const World& w, ObjId id, std::uint8_t g) {
  const auto* a = w.obj(id).data.actor();
  if (!person_class(w, id) || !a || g > 7) return 128;
  const std::int32_t d = std::int32_t{a->hostility[g]} - std::int32_t{a->fear[g]};
  return 128 + (d >= 0 ? d / 2 : -((-d + 1) / 2));
}

// Gives 1 where no state can be read, so a missing person is taken neither for alive (0) nor for
// replaced (3).
std::uint8_t life(const World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id) || !person_class(w, id)) return 1;
  const auto* a = w.obj(id).data.actor();
  return a ? world::life_state(*a) : 1;
}

std::vector<ObjId> kids(const World& w, ObjId id, std::string_view list) {
  const auto ids = w.obj(id).child_list(list);
  return {ids.begin(), ids.end()};
}

// Byte i of the gang record's sixteen stance bytes: stance, diplomacy
// offers, last stances, stance weights.
std::uint8_t gang_byte_4bb(const rec::Gang& g, std::uint32_t i) {
  // Index 6 is row 1, column 2, so diplomacy_offer[2]. Past 15 the answer is 0, which reads as
  // stance 0.
  if (i > 15) return 0;
  const formats::save::objects::GangBytes* rows[4] = {&g.stance, &g.diplomacy_offer, &g.last_stance, &g.stance_weight};
  return (*rows[i / 4])[i % 4];
}

struct Stance {
  std::uint8_t stance = 0;
  bool in_area = false;
};

// The stance of the defender's gang toward the squad's gang slot g. For
// slots 4 to 7 the gang's own stance byte of the slot, where a world of
// more than four gangs keeps one; else none.
std::optional<Stance> gang_stance(const World& w, ObjId person, std::uint8_t g, std::int32_t bx, std::int32_t by) {
  const auto l = world::person_links::gang_link(w.obj(person));
  if (!l) return std::nullopt;
  const auto to = l->to();
  if (!to || *to >= w.objects.size() || w.is_dead(*to) || w.obj(*to).cls != Class::Gang) return std::nullopt;
  const auto* gang = w.obj(*to).data.get<Class::Gang>();
  if (!gang) return std::nullopt;
  Stance s;
  if (g >= 4 && g <= 7) {
    if (w.gang_slots.size() <= 4) return std::nullopt;
    s.stance = gang->stance[g];
  } else {
    s.stance = gang_byte_4bb(*gang, g);
  }
  const auto& grid = gang->grid_b;
  if (bx >= 0 && by >= 0 && static_cast<std::uint32_t>(bx) < grid.w && static_cast<std::uint32_t>(by) < grid.h) {
    // One bit per block, row by row, lowest bit first: in a grid 10 wide, block (3, 2) is bit 23,
    // so bit 7 of byte 2. A block outside the grid leaves in_area false.
    const std::size_t bit = static_cast<std::size_t>(by) * grid.w + static_cast<std::size_t>(bx);
    s.in_area = bit / 8 < grid.data.size() && ((grid.data[bit / 8] >> (bit % 8)) & 1) != 0;
  }
  return s;
}

// A defender joins when his attitude is above this number, so a lower one makes him readier to
// fight. A neutral 128 stays out at stance 1 and joins at stance 3; at stance 2 it depends on
// in_area.
std::int32_t threshold(const Stance& s) {
  switch (s.stance) {
    case 0: return 240;
    case 1: return 200;
    case 2: return s.in_area ? 50 : 200;
    case 3: return 50;
    default: return 0;  // war, and any larger byte
  }
}

void add_alive(const World& w, std::vector<ObjId>& list, ObjId id) {
  if (alive(w, id)) add_unique(list, id);
}

// Keeps the alive ids; a replaced one (life state 3) whose replacement is
// an alive gangster is followed by it.
void sweep(World& w, std::vector<ObjId>& list) {
  // Replacements go behind all those kept, so they fight after the people already waiting.
  std::vector<ObjId> kept, replaced;
  for (ObjId id : list) {
    if (alive(w, id)) kept.push_back(id);
    else if (life(w, id) == 3) replaced.push_back(id);
  }
  for (ObjId id : replaced) {
    const auto gid = w.obj(id).data.game_id();
    if (!gid || w.is_dead(id)) continue;
    w.refresh_index();
    const auto r = w.lookup_live(*gid);
    if (r && alive(w, *r) && gangster_type(type_of(w, *r))) add_unique(kept, *r);
  }
  list = std::move(kept);
}

}  // namespace

// With attack 50, defence 50 and odds 137 the total is 50 + 68 = 118, so draws with a remainder of
// 0 to 49 win. The floor of 1 keeps the modulo from dividing by zero; with attack and defence both
// 0 the attacker loses, as 0 < 0 is false.
bool attacker_wins(std::int32_t defence, std::uint8_t attack, std::int32_t odds, std::int32_t draw) {
  std::int32_t total = attack + static_cast<std::int32_t>(std::int64_t{defence} * odds / 100);
  if (total < 2) total = 1;
  return draw % total < attack;
}

std::uint32_t enter(world::Person& p, World& w, people::PeopleRun& run) {
  run.store(w, p);
  const auto target = world::destination(*p.head);
  const std::int32_t x = target.x, y = target.y;
  const std::uint8_t type = p.head->order_type;
  std::uint32_t rounds = 0;
  const auto cell = map::tile_virtuals::saved_cell(w, x, y);
  const city::Tile* tile = cell ? cell->tile : nullptr;
  const std::uint8_t g = gang_byte(w, p.id);
  // A squad does not fight its way into a tile its own gang controls; such a visit ends with 0
  // rounds.
  const bool own = tile && g != 15 && run.tables.map && business::controlled_by(w, *run.tables.map, x, y, g);
  if (tile && !own) {
    std::vector<std::pair<std::int32_t, std::int32_t>> entries{{x, y}};
    std::int32_t odds = 137;
    if (tile->base.own_kind == 2)
      if (const auto* k2 = std::get_if<city::body::Kind2>(&tile->body)) {
        // A tile of this kind has a second tile whose people also defend. Those on the target tile
        // are listed first and so fight first.
        entries.emplace_back(static_cast<std::int16_t>(k2->k2.rec_56.a), static_cast<std::int16_t>(k2->k2.rec_56.b));
        odds = k2->k2.business == 10 ? 157 : 147;
      }
    std::vector<ObjId> atk{p.id}, def;
    // The best stealth among the leader and his living hoods counts for the whole squad. It is
    // taken off the odds later: 40 turns 137 into 97, which shrinks the weight of each defender's
    // skill.
    std::int32_t hide = stealth(w, p.id);
    for (ObjId id : kids(w, p.id, world::link_names::HOODS)) {
      if (!alive(w, id)) continue;
      add_unique(atk, id);
      if (is_class(w, id, {Class::Gangster, Class::Hood, Class::Lieutenant})) hide = std::max<std::int32_t>(hide, stealth(w, id));
    }
    const std::int32_t bx = world::block_of(p.pos.x), by = world::block_of(p.pos.y);
    const bool hard = violent(type);
    for (const auto& [ex, ey] : entries) {
      if (!w.on_map(ex, ey)) continue;
      const auto here = w.tile_people.at(static_cast<std::int16_t>(ex), static_cast<std::int16_t>(ey));
      for (ObjId id : w.live(here)) {
        const std::uint8_t t = type_of(w, id);
        if (gangster_type(t)) {
          if (gang_byte(w, id) == g) continue;
          bool defends = hard;
          // A hostile order makes everyone of another gang defend. Otherwise the gang's stance
          // sets the bar; with no stance to read, types other than 0x1D need an attitude of at
          // least 201, and 0x1D stays out.
          if (const auto s = gang_stance(w, id, g, bx, by)) defends = defends || attitude(w, id, g) > threshold(*s);
          else if (t != 0x1D) defends = defends || (g <= 7 && attitude(w, id, g) >= 201);
          if (!defends) continue;
          add_alive(w, def, id);
          if (t != 0x1D)
            for (ObjId m : kids(w, id, world::link_names::HOODS)) add_alive(w, def, m);
        } else if ((t == 0x11 || t == 0x13) && hard && alive(w, id)) {
          // Someone in a live squad is not added alone; the branch below brings in members
          // together with their squad.
          if (law::force_links::live_squad_of(w, id)) continue;
          add_unique(def, id);
        } else if ((t == 0x12 || t == 0x14) && hard) {
          add_alive(w, def, id);
          for (ObjId m : kids(w, id, world::link_names::MEMBERS)) add_alive(w, def, m);
        }
      }
    }
    if (!atk.empty() && !def.empty()) {
      odds -= hide;
      // Each round takes one fighter off a list, but sweep can add replacements, so the cap makes
      // sure the loop ends. Three against two may fight at most 20 rounds.
      const std::uint64_t cap = 4 * std::uint64_t{atk.size() + def.size()};
      while (!atk.empty() && !def.empty()) {
        if (rounds >= cap) {
          if (run.stubs) run.stubs->hit(NOTE_ROUND_CAP);
          break;
        }
        const ObjId a = atk.front(), d = def.front();
        const std::uint8_t td = type_of(w, d);
        const std::int32_t defence = td >= 0x11 && td <= 0x14 ? police_defence(w, d) : gangster_type(td) ? firearms(w, d) : 0;
        const auto r = static_cast<std::int32_t>(w.rng.next());
        if (attacker_wins(defence, firearms(w, a), odds, r)) {
          // The loser leaves the list before die runs, and sweep then drops others on that side
          // who are no longer alive.
          def.erase(def.begin());
          people::hood_goals::die(w, run, d);
          sweep(w, def);
        } else {
          atk.erase(atk.begin());
          people::hood_goals::die(w, run, a);
          sweep(w, atk);
        }
        ++rounds;
      }
    }
  }
  // The fight may have changed or killed this person in the world, so the caller's copy is
  // renewed. If the load gives nothing, the old copy stays.
  if (auto again = run.load(w, p.id)) p = std::move(*again);
  if (rounds > 0) {
    // This draw happens only after a fight, so a peaceful entry leaves the random sequence
    // untouched.
    const std::uint32_t r = w.rng.next();
    world::SoundBurst b;
    b.left = static_cast<std::int32_t>(rounds);
    // The limit is 8, 16, 24 or 32; a draw of 6 gives 2 * 8 + 8 = 24.
    b.limit = static_cast<std::int32_t>(r % 4) * 8 + 8;
    b.x = x * 96 + target.sx;
    b.y = y * 96 + target.sy;
    w.sound_bursts.push_back(b);
  }
  return rounds;
}

}  // namespace sim::orders::squad

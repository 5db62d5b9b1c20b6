// The attack on one tile: the people on it, passers-by and the controller
// set on fire, the defenders called out, the damage and the map marker.
#include <optional>
#include <vector>

#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/building_attack/defence.hpp"
#include "sim/combat/building_attack/tile_loss.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/map_markers/tick.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/world/sounds.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/person.hpp"
#include "sim/world/tile_class.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/life_state.hpp"

namespace sim::combat::building_attack {

namespace {

namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

// Stands for a controller without a gang. It fits the same five low bits that hold a gang number,
// so it travels through the code like any other gang number.
constexpr std::uint32_t NO_GANG = 15;
constexpr std::uint8_t SOUND_SMASH = 74, SOUND_BLAST = 46;
constexpr std::uint32_t BLAST_SOUND_VALUE = 10000;
constexpr std::uint8_t FIGHT_ORDER = 26;
constexpr std::uint8_t CIVILIAN_KIND = 16;

std::uint8_t cls_of(const world::World& w, ObjId id) { return static_cast<std::uint8_t>(w.obj(id).cls); }
bool gang_person_class(std::uint8_t c) { return c >= 20 && c <= 25; }
bool skilled_class(std::uint8_t c) { return c == 22 || c == 23 || c == 25; }
bool gangster_kind(std::uint8_t k) { return k == 0x1C || k == 0x1D || k == 0x1F; }

const formats::save::objects::Entity* entity(const world::World& w, ObjId id) { return w.obj(id).data.entity(); }

// The gang membership word of a gang person of classes 20 to 25; 0 else.
std::uint32_t gang_word(const world::World& w, ObjId id) {
  // The class test comes first because only these classes are read as gang members. A result of 0
  // can also be a real word with no bits set, so controller_gang tests the class itself before it
  // uses the low five bits.
  if (!gang_person_class(cls_of(w, id))) return 0;
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  return h ? h->flags : 0;
}

// The life state of the object's actor part; none without one.
std::optional<std::uint8_t> life(const world::World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  return a ? std::optional<std::uint8_t>(world::life_state(*a)) : std::nullopt;
}

// The sink for notes is optional; with none set the note is dropped and the attack goes on.
void note(people::PeopleRun& run, const char* text) {
  if (run.stubs) run.stubs->hit(text);
}

// None covers three cases: no link entry for the tile, an entry with no target, and a target id
// past the end of the object list. Callers may therefore index objects with the result at once.
std::optional<ObjId> controller_at(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* link = w.tile_links.find(block, tile);
  if (!link) return std::nullopt;
  const auto to = link->controller.to();
  return to && *to < w.objects.size() ? to : std::nullopt;
}

const city::Tile& tile_of(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  return w.game.city.blocks[block].tiles[tile];
}

world::Pos tile_centre(const city::Tile& t) {
  return world::Pos::centre(static_cast<std::int16_t>(t.base.own_x.v), static_cast<std::int16_t>(t.base.own_y.v));
}

// The death notice of a person set on fire, then the fire.
void burn(world::World& w, people::PeopleRun& run, ObjId id, std::uint8_t kind, bool notice) {
  // The notice goes out before the fire, while the person still has his earlier state. The last
  // argument is 0 for a blast and 1 for a fire.
  if (notice) death_report::report_kind6(w, id, kind != 1 ? 1 : 0);
  people::hood_goals::set_on_fire(w, run, id);
}

// A fresh order against the attacker: his position, the fight type.
formats::save::objects::person::RouteHead order_against(people::PeopleRun& run, const world::Pos& at) {
  auto head = people::fresh_route_head(people::new_order(run));
  world::destination(head) = at.to_saved();
  // The fresh head is a general one; without this type it would not be a fight order.
  head.order_type = FIGHT_ORDER;
  return head;
}

// A person who holds out turns on a gangster attacker: a police squad or
// FBI leader, or a gangster or lieutenant of another gang.
void answer(world::World& w, people::PeopleRun& run, ObjId id, std::uint8_t kind, ObjId attacker) {
  const bool law = kind == 0x12 || kind == 0x14;
  // The exclusive or leaves a bit set wherever the two words differ, and the mask keeps the gang
  // number alone. Words 0x103 and 0x203 give 0x300, masked to 0, so both belong to gang 3 and no
  // order follows.
  const bool rival = (kind == 0x1C || kind == 0x1F) && ((gang_word(w, attacker) ^ gang_word(w, id)) & 0x1F) != 0;
  if (!law && !rival) return;
  // The order is given to a loaded copy of the person, so it takes effect only with the store at
  // the end.
  auto p = run.load(w, id);
  if (!p) return;
  // The attacker's entity is read unchecked: callers must pass a valid gangster, which
  // gangster_attacker in building_attacked establishes.
  const world::Pos at = world::Pos::from_saved(entity(w, attacker)->pos);
  if (law) {
    law::patrol::messages::take_order(*p, w, run, order_against(run, at), attacker);
  } else {
    orders::gangster_orders::take_order(*p, w, run, {{}, attacker, order_against(run, at)});
  }
  run.store(w, *p);
}

// Step 7.1: everyone on the tile who is not strong enough burns.
void people_on_tile(world::World& w, people::PeopleRun& run, const city::Tile& t, std::uint8_t kind,
                    std::int32_t strength, bool gangster_attacker, ObjId attacker) {
  const auto on = w.tile_people.at(static_cast<std::int16_t>(t.base.own_x.v), static_cast<std::int16_t>(t.base.own_y.v));
  // The ids are copied so that the walk does not depend on the tile's list staying unchanged while
  // people burn and take orders.
  const std::vector<ObjId> ids(on.begin(), on.end());
  for (ObjId id : ids) {
    if (w.is_dead(id)) continue;
    const auto* e = entity(w, id);
    if (!e) continue;
    const std::uint8_t k = e->kind;
    // A tie goes to the defender. A fire without a gangster's skill has strength 32 + 10 = 42, so
    // an officer of grade 42 holds out and one of grade 41 burns.
    if (strength <= defence(w, id)) {
      if (gangster_attacker) answer(w, run, id, k, attacker);
      continue;
    }
    // Kinds up to 15 do not burn here even when beaten; a controller of kind 0x0F has his own path
    // in controller_burns.
    if (k <= 15) continue;
    const auto c = cls_of(w, id);
    const auto state = life(w, id);
    // A person without an actor part has no life state, which does not equal 0, so he burns
    // without a notice.
    burn(w, run, id, kind, c >= 10 && c <= 30 && state == 0);
  }
}

// Step 7.3: 0, 1 or 2 new civilians burning at the tile's centre.
void burning_passers_by(world::World& w, people::PeopleRun& run, const city::Tile& t, std::uint8_t kind) {
  // One draw is spent here even when it yields nobody. The draws come from the world's shared
  // generator, so moving or skipping one changes every later result.
  const std::uint32_t n = w.rng.next() % 3;
  for (std::uint32_t i = 0; i < n; ++i) {
    // The serial is put back after the creation, which undoes whatever that added to it. The
    // civilian's own order is made only after the restore.
    const std::uint16_t serial = w.order_serial;
    const auto made = sim::people::spawn::create_civilians(w, 1);
    w.order_serial = serial;
    if (made.empty()) {
      note(run, NOTE_NO_CIVILIAN);
      continue;
    }
    const ObjId id = made.front();
    if (auto p = run.load(w, id)) {
      // The new civilian is put into life state 0 with a fresh order and no goals, so nothing left
      // from his creation steers him.
      world::set_life_state(*p, 0);
      p->head = people::fresh_route_head(people::new_order(run));
      p->goals.clear();
      if (run.tables.map) people::civilian_set_pos(*p, *run.tables.map, tile_centre(t));
      run.store(w, *p);
    }
    burn(w, run, id, kind, true);
  }
}

// Step 7.4 for a controller of record kind 0x0F: a burning civilian with
// his actor takes his place, and he is retired.
void replace_controller(world::World& w, people::PeopleRun& run, ObjId c, const city::Tile& t, std::uint8_t kind) {
  // This pointer leads into the object store, so the actor and the links are both copied before
  // add_object puts in a new object.
  const auto* actor = w.obj(c).data.actor();
  if (!actor) {
    note(run, NOTE_NO_ACTOR);
    return;
  }
  const std::uint8_t layout = w.saved_layout ? 1 : 0;
  rec::Civilian civ = sim::people::spawn::ctor_civilian(layout);
  civ.base.base = *actor;
  auto& a = civ.base.base;
  // The actor was copied whole, kind included, so the civilian's kind has to be set again or he
  // would still count as 0x0F.
  a.base.kind = CIVILIAN_KIND;
  if (a.bits_24.v.size() > 9) a.bits_24.v[9] = 0;
  if (a.bits_24.v.size() > 10 && layout) a.bits_24.v[10] = 0;
  auto links = gangs::actions::copied_links(w, c, {});
  const ObjId id = w.add_object(Class::Civilian, world::object::ObjData(std::move(civ)));
  w.obj_mut(id).links = std::move(links);
  // Reindexing waits until the copied links sit on the new object, so that it sees them.
  w.reindex();
  if (auto p = run.load(w, id)) {
    if (run.tables.map) people::civilian_set_pos(*p, *run.tables.map, tile_centre(t));
    run.store(w, *p);
  }
  burn(w, run, id, kind, !w.is_dead(id) && life(w, id) == 0);
  w.list_add_unique(0, id);
  // The old controller is retired last, when his actor and links have been taken over.
  gangs::actions::retire(w, c);
}

// Step 7.4: the tile's controller burns when the attack beats him.
void controller_burns(world::World& w, people::PeopleRun& run, ObjId c, const city::Tile& t, std::uint8_t kind,
                      std::int32_t strength) {
  const auto* e = entity(w, c);
  if (!e) return;
  const std::uint8_t k = e->kind;
  if (k == 0x0F) {
    const auto cls = cls_of(w, c);
    const auto state = life(w, c);
    // The bar is a fixed 32 here. A gangster's fire needs skill 23 to pass it, since 22 + 10 only
    // ties. A missing actor part counts as life state 0, unlike in people_on_tile;
    // replace_controller then leaves a note and changes nothing.
    if (!w.is_dead(c) && cls >= 10 && cls <= 30 && state.value_or(0) == 0 && strength > 32)
      replace_controller(w, run, c, t, kind);
    return;
  }
  // Gang objects (0x1E) and kinds below 0x10 are left alone whatever the strength.
  if (k == 0x1E || k < 0x10 || strength <= defence(w, c)) return;
  burn(w, run, c, kind, !w.is_dead(c) && life(w, c) == 0);
}

// Step 8: a fire or smash on a human gang's building marks it.
void mark_human_gang(world::World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t kind,
                     std::optional<ObjId> controller) {
  // A blast leaves no mark, nor does an attack on a tile without a controller.
  if (kind == 1 || !controller) return;
  const auto* e = entity(w, *controller);
  if (!e || (e->kind != 0x1C && e->kind != 0x1E)) return;
  const std::uint32_t g = controller_gang(w, *controller);
  // The gang number is checked against both limits before it is used as an index. A nonzero entry
  // belongs to a computer gang, which gets no mark.
  if (g >= w.gang_bytes() || g >= w.computer_gangs.size() || w.computer_gangs[g] != 0) return;
  auto* b = w.game.city.blocks.get_mut(block);  // stamps the block
  if (auto* bld = economy::buildings::building_of(b->tiles[tile].body)) bld->bits_40_lo |= 0x40;
}

}  // namespace

std::uint8_t defence(const world::World& w, ObjId id) {
  const auto* e = entity(w, id);
  // The fallback of 32 equals the skill of an attack without a gangster, so any such blast (72) or
  // fire (42) beats it.
  if (!e) return 32;
  const std::uint8_t c = cls_of(w, id);
  const auto& d = w.obj(id).data;
  if (e->kind >= 0x11 && e->kind <= 0x14) {
    if (c < 12 || c > 15) return 0;
    if (const auto* a = d.part<rec::Type11>()) return a->grade;
    if (const auto* b = d.part<rec::Type13>()) return b->grade;
    return 0;
  }
  if (gangster_kind(e->kind)) {
    const auto* h = skilled_class(c) ? d.part<rec::Hood>() : nullptr;
    return h ? h->skills[4] : 0;
  }
  return 32;
}

AttackSkill attack_skill(const world::World& w, std::uint8_t kind, bool has_attacker, ObjId attacker) {
  if (!has_attacker || attacker >= w.objects.size()) return {};
  const auto* e = entity(w, attacker);
  if (!e || !gangster_kind(e->kind) || !skilled_class(cls_of(w, attacker))) return {};
  const auto* h = w.obj(attacker).data.part<rec::Hood>();
  if (!h) return {};
  // The strength is this skill plus the bonus of the kind: a blast with skills[5] at 20 has
  // strength 60, a fire with skills[0] at 20 has 30.
  const std::size_t at = kind == 1 ? 5 : kind == 2 ? 0 : 1;
  return {true, h->skills[at]};
}

std::uint32_t controller_gang(const world::World& w, ObjId c) {
  if (c >= w.objects.size()) return NO_GANG;
  const auto* e = entity(w, c);
  // A gang object carries no membership word, so its number comes from its slot and this test
  // precedes the class test.
  if (e && e->kind == 0x1E) {
    return world::gang_slot_of(w, c).value_or(NO_GANG);
  }
  if (gang_person_class(cls_of(w, c))) return gang_word(w, c) & 0x1F;
  return NO_GANG;
}

// Order matters throughout. Gang, skill and strength are fixed before anything burns, then people,
// passers-by and controller burn, then the loss is applied, and the blast sound and marker come
// last because the marker shows the new damage. A smash skips the burning and the marker and only
// plays its sound, marks the building and does damage. For a tile of class 2 the hot spot and the
// damage state belong to the main tile, while people, controller and loss belong to the attacked
// tile.
void building_attacked(world::World& w, people::PeopleRun& run, std::uint32_t block, std::uint32_t tile,
                       std::uint8_t kind, bool has_attacker, std::uint32_t attacker) {
  const world::TileClass tc = world::tile_class(w, block, tile);
  const std::uint32_t mb = tc.cls == 2 ? tc.main_block : block, mt = tc.cls == 2 ? tc.main_tile : tile;
  const auto controller = controller_at(w, block, tile);
  const auto main_controller = controller_at(w, mb, mt);
  // The gang comes from the main tile's controller, looked up before he can burn or be replaced.
  const std::uint32_t g = main_controller ? controller_gang(w, *main_controller) : NO_GANG;
  const AttackSkill skill = attack_skill(w, kind, has_attacker, attacker);
  const std::int32_t s = skill.has ? skill.skill : 32;
  const std::int32_t strength = s + attack_bonus(kind);
  const auto* by = has_attacker && attacker < w.objects.size() ? entity(w, attacker) : nullptr;
  const bool gangster_attacker = by && gangster_kind(by->kind);

  (void)w.game.city.blocks.get_mut(block);  // stamps the block
  map::gang_bits::building_attack_mark(w, block, tile, g);
  // A copy, so position and flags stay as they were while later steps change the block.
  const city::Tile t = tile_of(w, block, tile);
  // A tile spans 96 fine units, so tile 10 starts at 960. The coordinate is made signed before it
  // is widened.
  const std::int32_t fx = std::int32_t{static_cast<std::int16_t>(t.base.own_x.v)} * 96;
  const std::int32_t fy = std::int32_t{static_cast<std::int16_t>(t.base.own_y.v)} * 96;
  const bool burning = kind == 1 || kind == 2;
  if (!burning) world::sounds::queue_sample(w, fx, fy, SOUND_SMASH, 0);
  if (burning) w.set_hot_spot(mb, mt, static_cast<std::uint8_t>(t.base.hot_spots | (kind == 1 ? 1 : 4)));

  if (burning) {
    people_on_tile(w, run, t, kind, strength, gangster_attacker, attacker);
    auto* main_block = w.game.city.blocks.get_mut(mb);  // stamps the block
    const auto* main_building = economy::buildings::building_of(main_block->tiles[mt].body);
    // Passers-by burn only while the main building is undamaged or there is no building record.
    // The test has to precede tile_loss, which can set these bits.
    if (!main_building || (main_building->bits_38_a & 7) == 0) burning_passers_by(w, run, t, kind);
    if (controller) controller_burns(w, run, *controller, t, kind, strength);
  }

  // Looked up again because controller_burns may have replaced or retired the controller found at
  // the start.
  const auto now = controller_at(w, block, tile);
  mark_human_gang(w, block, tile, kind, now);
  tile_loss(w, block, tile, tile_of(w, block, tile).kind, tc.cls, kind, skill.has, skill.skill, now.has_value(),
          now.value_or(0));

  if (burning) {
    world::sounds::queue_sample(w, fx, fy, SOUND_BLAST, BLAST_SOUND_VALUE);
    auto* main_block = w.game.city.blocks.get_mut(mb);  // stamps the block
    const auto* main_building = economy::buildings::building_of(main_block->tiles[mt].body);
    // Read after tile_loss, so a first fire on an undamaged one-tile building gives the marker
    // state 2, and a first blast 3.
    const std::uint8_t state = main_building ? main_building->bits_38_a & 7 : 0;
    map::map_markers::create(w, static_cast<std::int16_t>(t.base.own_x.v), static_cast<std::int16_t>(t.base.own_y.v),
                             state);
  }
}

}  // namespace sim::combat::building_attack

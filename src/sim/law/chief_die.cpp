/*
 * Puts a newly rolled person in the place of a police chief or FBI head. replace() rolls the
 * start, builds the civilian on the old one's record, adds the new object and hands over lists,
 * links and the headquarters tile. The old chief is marked dead and retired only after that, since
 * his record and lists are the source of the handover. The rolls draw from w.rng in a fixed order,
 * so moving one changes the results of those after it.
 */
#include "sim/law/chief_die.hpp"

#include <algorithm>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/law/chief_die_steps.hpp"
#include "sim/law/force_links.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::chief_die {

namespace {

namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using world::ObjId;
using world::object::Class;

constexpr std::string_view CHIEF_LINK = world::link_names::CHIEF;
// Police lists whose officers have a members list of their own; replace gives those members the
// new chief as well.
constexpr std::array<std::string_view, 5> SQUAD_LISTS = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3, world::link_names::TYPE12_4};
constexpr std::uint8_t HQ_TILE_KIND = 8;
constexpr std::uint32_t POLICE_DEAD_REPORT = 10;
constexpr std::uint32_t FBI_DEAD_REPORT = 11;

// Keeps the low eight bits, so 300 becomes 44 and -1 becomes 255; hostility and fear are bounded
// before they come here.
std::uint8_t byte(std::int32_t v) { return static_cast<std::uint8_t>(v); }

// The civilian start, then the face and a new body of its look group.
ChiefStart chief_start(world::assets::KitWorld& kit, std::uint8_t kind, core::rng::GameRng& rng) {
  auto persons = people::person::KitPersons::make(kit);
  if (!persons) base::fatal(base::cat("new chief: ", persons.error()));
  const auto& pw = (*persons)->world();
  ChiefStart c;
  auto& s = c.start;
  s.civilian = people::person::civilian_init(pw, kind, rng);
  // The low byte of the flags carries the look group in bits 1 to 4, and bit 0 is cleared in the
  // stored look. For 0x2B the group is 5 and the look 0x2A. Face and body are drawn for that same
  // group, so they match.
  const auto look = static_cast<std::uint8_t>(s.civilian.actor.flags);
  const auto group = static_cast<std::uint8_t>(look >> 1 & 15);
  std::tie(s.face, s.face_part) = pw.draws().face_pick(group, 0, rng);
  std::tie(s.body, s.body_second) = people::person::body_reroll(pw, group, 0, kind, rng);
  s.look = static_cast<std::uint8_t>(look & 0xFE);
  // The field last is still unset here; each caller rolls it as its next draw.
  return c;
}

bool on_city_tile(const world::World& w, std::int32_t x, std::int32_t y) {
  // The map test must come first: the block index is computed in unsigned numbers, where a
  // negative coordinate would turn into a huge index.
  return w.on_map(x, y) &&
         w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x)));
}

bool same_target(const world::object::Ref& a, const world::object::Ref& b) { return a == b; }

void report(world::World& w, std::uint32_t kind) {
  formats::save::report::Entry e;
  e.kind = kind;
  e.data = formats::save::report::Plain{};
  w.game.report.entries.push_back(std::move(e));
}

// Gives the moved officers (and each squad's members) the new chief.
void relink(world::World& w, std::span<const ObjId> moved, ObjId chief, bool members) {
  // Sets the chief link on each moved officer and, if asked, one level down on his members; it
  // goes no deeper.
  for (const ObjId id : moved) {
    set_chief_link(w, id, chief);
    if (!members) continue;
    const auto list = w.obj(id).child_list(world::link_names::MEMBERS);
    const std::vector<ObjId> copy(list.begin(), list.end());
    for (const ObjId m : copy) set_chief_link(w, m, chief);
  }
}

// The new chief as the world's police or FBI object, the controller of the
// headquarters, with the old one's links of that name and its events.
ObjId take_over(world::World& w, ObjId old, Class cls, world::object::ObjData record, const o::Pos& at,
                std::string_view links) {
  // The object must exist before the rest, as the world's list, the tile and the moved links all
  // refer to its id. The links called for here leave the old chief, because keep is false.
  const ObjId e = add_chief(w, old, cls, std::move(record));
  (cls == Class::PoliceHead ? w.lists.police : w.lists.fbi) = e;
  set_hq_controller(w, at.x, at.y, e);
  move_links(w, old, e, links, false);
  move_kids(w, old, e, world::link_names::EVENTS);
  return e;
}

std::optional<ObjId> replace(world::World& w, ObjId old, Class cls) {
  const auto& o = w.obj(old);
  const auto* a = o.data.actor();
  // Only a living holder of the wanted office is replaced; for anyone else the world stays
  // untouched.
  if (o.cls != cls || !a || world::life_state(*a) != 0) return std::nullopt;
  auto kit = sim::people::spawn::person_kit(w);
  // Tested before the first roll, so giving up here costs no draws from w.rng.
  if (!kit || !w.assets) return std::nullopt;
  const bool police = cls == Class::PoliceHead;
  const std::uint8_t kind = police ? POLICE_KIND : FBI_KIND;
  const auto assets = *w.assets;
  const auto views = assets.views();
  const KindParams params = person_kind_params(w, kind);
  world::assets::KitWorld kw{*kit, views};
  const ChiefStart start = police ? police_chief_init(kw, params, w.rng) : fbi_head_init(kw, params, w.rng);
  // Stored before new_civilian can give up, so that the kit keeps step with w.rng, which has
  // already moved on.
  sim::people::spawn::store_person_kit(w, *kit);
  auto person = new_civilian(w, old, start, kind, police ? 0 : 1);
  if (!person) return std::nullopt;
  // Read now, because the person is moved into the new record below.
  const auto at = person->base.base.base.pos;

  ObjId e = 0;
  if (police) {
    // The reference points into the old object, so what is needed is copied out before take_over
    // adds an object to the world.
    const auto& was = *w.obj(old).data.get<Class::PoliceHead>();
    p::Type21 r;
    r.base = std::move(*person);
    r.pos = was.pos;
    r.wanted_totals = was.wanted_totals;
    r.garage.f_4 = start.last;
    e = take_over(w, old, Class::PoliceHead, world::object::ObjData(std::move(r)), at, force_links::POLICE_CUSTODY);
    for (const std::string_view name : SQUAD_LISTS) relink(w, move_kids(w, old, e, name), e, true);
    relink(w, move_kids(w, old, e, world::link_names::TYPE11), e, false);
    // Copied and not moved: the old chief keeps his grid links too, unlike the custody links.
    move_links(w, old, e, world::link_names::GRID, true);
  } else {
    const auto& was = *w.obj(old).data.get<Class::FbiHead>();
    p::Type22 r;
    r.base = std::move(*person);
    r.pos = was.pos;
    r.f_15e = was.f_15e;
    r.f_162 = was.f_162;
    r.gang_alert = was.gang_alert;
    r.garage.f_4 = start.last;
    e = take_over(w, old, Class::FbiHead, world::object::ObjData(std::move(r)), at, force_links::FBI_CUSTODY);
    relink(w, move_kids(w, old, e, world::link_names::TYPE14), e, true);
    relink(w, move_kids(w, old, e, world::link_names::TYPE13), e, false);
    // A new FBI head starts with no suspicion against any gang; the police branch has no such
    // step. The test passes over slots whose id is out of range or is not a gang.
    for (std::size_t s = 0; s < w.gang_count(); ++s) {
      const ObjId g = w.gang_slots[s].gang;
      if (g < w.objects.size() && w.obj(g).cls == Class::Gang) w.obj_mut(g).data.get<Class::Gang>()->base.suspicion = 0;
    }
  }
  report(w, police ? POLICE_DEAD_REPORT : FBI_DEAD_REPORT);
  // Left to the end, when nothing more has to be read from the old chief; reindex follows once
  // objects, lists and links have settled.
  world::set_life_state(*w.obj_mut(old).data.actor(), world::life::DEAD);
  gangs::actions::retire(w, old);
  w.reindex();
  return e;
}

}  // namespace

ChiefStart police_chief_init(world::assets::KitWorld& kit, const KindParams& p, core::rng::GameRng& rng) {
  ChiefStart c = chief_start(kit, POLICE_KIND, rng);
  // The order of the names must match the order in which person_kind_params fills its result.
  const auto [h_spread, h_base, f_spread, f_base, attitude_base] = p;
  // Setting bit 7 gives a value from 128 to 255.
  c.last = static_cast<std::uint8_t>((rng.next() & 255) | 128);
  const auto roll = [&](std::int32_t base, std::int32_t spread) {
    // A spread below 2 becomes a modulus of 1, which gives the bare base and avoids dividing by
    // zero. Base 100 with spread 50 gives 100 to 149.
    return base + static_cast<std::int32_t>(std::int64_t{rng.next()} % (spread < 2 ? 1 : spread));
  };
  const std::int32_t first = roll(h_base, h_spread);
  const std::int32_t second = roll(f_base, f_spread);
  auto& s = c.start;
  for (std::size_t i = 0; i < 4; ++i) {
    // Each of the four entries strays by -32 to 31 from the common roll: 120 with a draw of 10
    // gives 98. The clamp keeps the sum within a byte before it is stored.
    const std::int32_t h = std::clamp(first + static_cast<std::int32_t>(rng.next() & 63) - 32, 0, 255);
    const std::int32_t f = std::clamp(second + static_cast<std::int32_t>(rng.next() & 63) - 32, 0, 255);
    s.hostility[i] = byte(h);
    s.fear[i] = byte(f);
    s.balance[i] = byte(attitude_base + h - f);
  }
  return c;
}

ChiefStart fbi_head_init(world::assets::KitWorld& kit, const KindParams& p, core::rng::GameRng& rng) {
  ChiefStart c = chief_start(kit, FBI_KIND, rng);
  // The remainder is at most 79, so bit 7 is free to be set and the result runs from 128 to 207.
  c.last = static_cast<std::uint8_t>((rng.next() % 80) | 128);
  // Rolled from 0 to 127 without the table's ranges and bases; of the parameters only p[4], the
  // attitude base, is used here.
  const auto first = static_cast<std::int32_t>(rng.next() & 127);
  const auto second = static_cast<std::int32_t>(rng.next() & 127);
  auto& s = c.start;
  for (std::size_t i = 0; i < 4; ++i) {
    // One bound each is enough: hostility runs from 96 up to 127 + 63 + 96 = 286 and can only pass
    // the top, while fear runs from -32 to 158 and can only pass the bottom.
    const std::int32_t h = std::min(first + static_cast<std::int32_t>(rng.next() & 63) + 96, 255);
    const std::int32_t f = std::max(second + static_cast<std::int32_t>(rng.next() & 63) - 32, 0);
    s.hostility[i] = byte(h);
    s.fear[i] = byte(f);
    s.balance[i] = byte(p[4] + h - f);
  }
  return c;
}

std::optional<p::Civilian> new_civilian(world::World& w, ObjId old, const ChiefStart& start, std::uint8_t kind,
                                        std::size_t place) {
  const auto& o = w.obj(old);
  // Relies on the order of the Class values: the range from Civilian to Informer has to take in
  // the classes handed over here.
  const auto* civ = o.cls >= Class::Civilian && o.cls <= Class::Informer ? o.data.civilian() : nullptr;
  if (!civ) return std::nullopt;
  o::Pos at{0, 0, 0, 0};
  const auto& places = w.game.city.rec6s.v;
  // When the city has no such place the position stays all zero, and the tile test below is made
  // for that position.
  if (place < places.size()) {
    const auto& l = places[place];
    at = o::Pos{static_cast<std::int16_t>(l.a), static_cast<std::int16_t>(l.b), l.c, l.d};
  }
  return judge::court_civilian(*civ, start.start, kind, w.saved_layout ? 1 : 0, w.order_serial, at,
                               on_city_tile(w, at.x, at.y));
}

ObjId add_chief(world::World& w, ObjId old, Class cls, world::object::ObjData record) {
  // The new object gets the same list names in the same order, all empty, so move_kids finds each
  // one to fill. They are gathered before add_object, which may move the old object in memory.
  std::vector<world::object::ChildList> lists;
  for (const auto& l : w.obj(old).children) lists.push_back({l.field, {}});
  const ObjId id = w.add_object(cls, std::move(record));
  w.obj_mut(id).children = std::move(lists);
  return id;
}

// Hands the links of one name from one object to another; with keep the source retains its own.
// The copies are taken before the erase, which would otherwise leave nothing to hand over.
void move_links(world::World& w, ObjId from, ObjId to, std::string_view name, bool keep) {
  std::vector<world::object::Link> copies;
  for (const auto& l : w.obj(from).links)
    if (l.field == name) copies.push_back(l);
  if (!keep) std::erase_if(w.obj_mut(from).links, [&](const auto& l) { return l.field == name; });
  std::vector<world::object::Link> kept;
  for (auto l : copies) {
    const auto repeat = std::ranges::any_of(
        kept, [&](const auto& k) { return k.at[0] == l.at[0] && same_target(k.target, l.target); });
    if (repeat) continue;
    // Repeats being dropped, the second index is counted anew from 0 within each first index.
    // Links at {2, 0} and {2, 3} to one target and {2, 5} to another arrive as {2, 0, 0} and {2,
    // 1, 0}. Links the receiver already has are not counted, so it should have none of this name.
    const auto before = std::ranges::count_if(kept, [&](const auto& k) { return k.at[0] == l.at[0]; });
    l.at = {l.at[0], static_cast<std::uint32_t>(before), 0};
    kept.push_back(l);
  }
  auto& links = w.obj_mut(to).links;
  links.insert(links.end(), kept.begin(), kept.end());
}

std::vector<ObjId> move_kids(world::World& w, ObjId from, ObjId to, std::string_view name) {
  const auto& kids = w.obj(from).children;
  const auto list = std::ranges::find(kids, name, &world::object::ChildList::field);
  if (list == kids.end()) return {};
  const std::string_view field = list->field;  // the static name
  const auto at = static_cast<std::size_t>(list - kids.begin());
  // The old object keeps the list, now empty. It is reached by index, not through the iterator
  // found in the const view.
  std::vector<ObjId> ids = std::exchange(w.obj_mut(from).children[at].ids, {});
  for (const ObjId id : ids) w.obj_mut(id).owner = world::object::Owner{to, field};
  auto& theirs = w.obj_mut(to).children;
  auto into = std::ranges::find(theirs, field, &world::object::ChildList::field);
  if (into == theirs.end()) {
    theirs.push_back({field, ids});
  } else {
    // A child the receiver already lists is not entered twice, yet the answer names it all the
    // same, so the caller relinks it too.
    for (const ObjId id : ids)
      if (std::ranges::find(into->ids, id) == into->ids.end()) into->ids.push_back(id);
  }
  return ids;
}

// Does nothing when the position is off the city or its tile is not of the headquarters kind, so a
// chief without a proper place takes control of no other tile.
void set_hq_controller(world::World& w, std::int16_t x, std::int16_t y, ObjId controller) {
  if (!on_city_tile(w, x, y)) return;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  if (map::tile_controller::tile_at(w, block, cell).kind != HQ_TILE_KIND) return;
  map::tile_controller::link_of(w, block, cell).controller = world::object::To{controller};
}

// Overwrites the link at {0, 0, 0} if there is one, so repeated changes of chief do not pile up
// links; otherwise it adds one.
void set_chief_link(world::World& w, ObjId id, ObjId chief) {
  auto& links = w.obj_mut(id).links;
  const auto l = std::ranges::find_if(links, [](const auto& k) {
    return k.field == CHIEF_LINK && k.at == std::array<std::uint32_t, 3>{0, 0, 0};
  });
  if (l != links.end()) {
    l->target = world::object::To{chief};
  } else {
    links.push_back({CHIEF_LINK, {0, 0, 0}, world::object::To{chief}});
  }
}


KindParams person_kind_params(const world::World& w, std::uint8_t kind) {
  // The constants hold one step per person kind in three runs: hostility
  // (range, base) pairs from 36, fear pairs from 10, attitude bases from 63.
  std::size_t step = 0;
  if (kind == POLICE_KIND) step = 5;
  else if (kind == FBI_KIND) step = 7;
  else base::fatal(base::cat("person kind parameters: kind ", int{kind}, " has none"));
  const auto& c = w.tables.constants;
  // Steps lie two apart in each run. Police, step 5, reads constants 46, 47, 20, 21 and 73; the
  // FBI, step 7, reads 50, 51, 24, 25 and 77.
  return {c[36 + 2 * step], c[37 + 2 * step], c[10 + 2 * step], c[11 + 2 * step], c[63 + 2 * step]};
}

std::optional<ObjId> replace_police_chief(world::World& w, ObjId old) { return replace(w, old, Class::PoliceHead); }
std::optional<ObjId> replace_fbi_head(world::World& w, ObjId old) { return replace(w, old, Class::FbiHead); }

// The answer is dropped, so a caller cannot tell here whether a successor was made; when none is,
// the old chief is not marked dead.
void police_chief_die(world::World& w, ObjId old) { (void)replace_police_chief(w, old); }
void fbi_head_die(world::World& w, ObjId old) { (void)replace_fbi_head(w, old); }

}  // namespace sim::law::chief_die

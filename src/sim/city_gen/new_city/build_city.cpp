/*
 * Builds a new city world from a template world, a seed and settings by running a fixed table of
 * steps over one shared Build value. A step reads what earlier steps left in Build, adds its own
 * part, and can return an error that ends the run. The first steps draw the street plan, the
 * people and the headquarters from the build's own generator; then a world is made from the
 * template and filled. At the hand-over the world's generator takes over that state, and the first
 * week's passes run on the world itself. The last step moves the world into the result. Both the
 * data and the sequence of draws depend on the order of the steps.
 */
#include "sim/city_gen/new_city/build_city.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "base/fatal.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/report.hpp"
#include "sim/city_gen/new_city/colours.hpp"
#include "sim/city_gen/new_city/first_books.hpp"
#include "sim/city_gen/new_city/hq.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/docks.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/seeds.hpp"
#include "sim/city_gen/new_city/save_city.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/city_gen/new_city/streets.hpp"
#include "sim/city_gen/new_city/template.hpp"
#include "sim/city_gen/new_game.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/city_gen/week_tail.hpp"
#include "sim/economy/drift.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/mayor.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/law/police_week/upkeep.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/people/spawn.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/map_size.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/week/power.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/grid.hpp"

namespace sim::city_gen::new_city::build {

namespace {

using world::object::Class;

// The product is formed in 64 bits and clamped, so a large table value sticks at the limit instead
// of wrapping: 2,000,000,000 times 2 gives 2,147,483,647.
std::int32_t saturating_mul(std::int32_t v, std::int64_t k) {
  const std::int64_t r = std::int64_t{v} * k;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// One side is widened before the multiplication, since two 32-bit sizes could otherwise wrap.
std::int64_t area(std::uint32_t w, std::uint32_t h) { return std::int64_t{w} * h; }

const NewGameSettings& settings_of(const Build& b) { return *b.settings; }

// ---- preparation ----

std::expected<void, BuildError> step_saved_layout(Build& b) {
  world::saved_layout::to_saved_layout(b.templ);
  return {};
}

// Checked once here, because step_clone_tables dereferences b.templ.assets without a test of its
// own.
std::expected<void, BuildError> step_assets(Build& b) {
  if (!b.templ.assets) return std::unexpected(BuildError{BuildError::NoAssets});
  return {};
}

std::expected<void, BuildError> step_clone_tables(Build& b) {
  // The views are made from the build's own copy of the assets, which is kept beside them. The
  // tables are copied as well, because the next step scales b.tables while b.templ.tables keeps
  // its values.
  b.assets = std::make_shared<const world::assets::GameAssets>(*b.templ.assets);
  b.views.emplace(b.assets->views());
  b.tables = b.templ.tables;
  return {};
}

std::expected<void, BuildError> step_large_scaling(Build& b) {
  scale_tables(b.tables, settings_of(b).width, settings_of(b).height);
  return {};
}

std::expected<void, BuildError> step_local_generator(Build& b) {
  // The generator starts from the bare seed with a draw count of zero, so the same template,
  // settings and seed meet the same sequence, and b.rng.drawn can later be reported as the number
  // of draws made before the hand-over.
  b.rng.state = b.seed;
  b.rng.drawn = 0;
  b.templ.order_serial = 0;
  b.names.clear();
  // The slots are copied to get their map sizes; the loops below then zero the bytes, both in this
  // list and in the template, so that no face starts out as used.
  for (const auto& pair : b.templ.names_used.slots) b.names.push_back(world::FaceSlot{{pair[0], pair[1]}});
  for (auto& slot : b.names)
    for (auto& map : slot.used) std::fill(map.data.begin(), map.data.end(), std::uint8_t{0});
  for (auto& pair : b.templ.names_used.slots)
    for (auto& map : pair) std::fill(map.data.begin(), map.data.end(), std::uint8_t{0});
  return {};
}

// ---- the street plan ----

std::expected<void, BuildError> step_create_blocks(Build& b) {
  auto p = plan::create_blocks(static_cast<std::int32_t>(settings_of(b).width),
                               static_cast<std::int32_t>(settings_of(b).height), b.rng);
  if (!p) return std::unexpected(p.error());
  b.plan = std::move(*p);
  // Set after the move, which would overwrite it; create_blocks itself therefore runs without
  // these faults.
  b.plan.faults = b.templ.faults;
  return {};
}

std::expected<void, BuildError> step_lot_layer(Build& b) {
  b.layer = lots::with_economics(lots::StreetTiles::create(*b.views, b.plan.width, b.plan.height),
                                 b.tables.economics);
  // The owners' person draws take the person constants 37, 36, 11, 10, 63.
  const auto& c = b.tables.constants;
  lots::OwnerInitArgs args;
  args.settings = {c[37], c[36], c[11], c[10], c[63]};
  // The name slots travel into the layer here, and b.names stays empty until step_take_names
  // fetches them back. Steps between the two must not read b.names.
  b.layer = lots::with_owner_init(std::move(b.layer), args, std::move(b.names));
  b.names.clear();
  return {};
}

std::expected<void, BuildError> step_layout(Build& b) { return plan::layout(b.plan, b.rng, b.layer); }

// Three passes over the same plan, generator and layer. Each starts from what the one before left,
// and the first failure skips the rest.
std::expected<void, BuildError> step_plan_steps(Build& b) {
  if (auto r = plan::place_sites(b.plan, b.rng, b.layer); !r) return r;
  if (auto r = plan::seed_blocks(b.plan, b.rng, b.layer); !r) return r;
  if (auto r = plan::finish_plan(b.plan, b.rng, b.layer); !r) return std::unexpected(r.error());
  return {};
}

// Fetches the name slots that step_lot_layer gave away, with the marks the layer's draws left in
// them. This has to come before with_persons, which moves b.names on into the person kit. The
// actors are looked up later by owner index.
std::expected<void, BuildError> step_take_names(Build& b) {
  b.names = lots::take_faces(b.layer);
  b.actors = lots::owner_inits(b.layer);
  return {};
}

std::expected<void, BuildError> step_trams(Build& b) {
  b.trams = steps::spawn_trams(b.rng, b.plan);
  return {};
}

std::expected<void, BuildError> step_map(Build& b) {
  b.city = world_map::map_and_junctions(b.plan, b.layer);
  // The door sides of every building type and the pavement of every street
  // kind, which the start vehicles, the people's places and the
  // headquarters' doors are found with.
  if (b.assets) b.city.map.doors = world::map::doors_of(b.assets->record_bytes);
  const auto& pavement = b.templ.game.chunk11.raw;
  b.city.map.pavement.assign(pavement.begin(), pavement.end());
  return {};
}

std::expected<void, BuildError> step_start_vehicles(Build& b) {
  b.vehicle_limit = vehicle_limit(b.plan, settings_of(b));
  b.vehicles = start_vehicles::spawn_vehicles(b.rng, b.city.map, b.vehicle_limit, 0x101010);
  // Indexed by owner number, with empty entries for owners without a tile. The length of this
  // list, empty entries included, also sets where later object numbers begin.
  b.owner_tiles = lots::owner_tiles(b.layer);
  return {};
}

// ---- prototypes ----

std::expected<void, BuildError> step_actor_template(Build& b) {
  // The first object in search order that is of an actor class and really holds actor data wins,
  // so the order of the ids decides which actor serves as the template. It is copied, and later
  // steps use the copy for owners and site people.
  for (const auto id : b.templ.id_search_order()) {
    const auto& o = b.templ.obj(id);
    if (!world::object::is_actor(o.cls)) continue;
    const auto* a = o.data.actor();
    if (!a) continue;
    b.actor_template = *a;
    return {};
  }
  return std::unexpected(BuildError{BuildError::NoPrototype});
}

std::expected<void, BuildError> step_prototypes(Build& b) {
  b.prototypes = template_world::prototypes(b.templ, template_world::PROTOTYPE_KINDS);
  // A list of any other length counts as a missing prototype and ends the build before a world
  // exists.
  if (b.prototypes.size() != template_world::PROTOTYPE_KINDS.size())
    return std::unexpected(BuildError{BuildError::NoPrototype});
  return {};
}

std::expected<void, BuildError> step_gang_prototype(Build& b) {
  b.gang_proto = gangs::proto(b.templ);
  if (!b.gang_proto) return std::unexpected(BuildError{BuildError::NoPrototype});
  return {};
}

std::expected<void, BuildError> step_police_prototype(Build& b) {
  // step_agents_week dereferences this without a test and relies on the check made here.
  b.police_proto = police::proto(b.templ);
  if (!b.police_proto) return std::unexpected(BuildError{BuildError::NoPrototype});
  return {};
}

std::expected<void, BuildError> step_car_prototype(Build& b) {
  for (const auto& o : b.templ.objects)
    if (o.cls == Class::Car) {
      // The first car in object order is kept whole; step_gang_members hands its data to the
      // making of each gang's start car.
      b.car_proto = o;
      return {};
    }
  return std::unexpected(BuildError{BuildError::NoPrototype});
}

std::expected<void, BuildError> step_population_prototypes(Build& b) {
  b.protos = populate::Protos::from_scenario(b.templ);
  return {};
}

// ---- people and headquarters ----

// Hostility base and span, fear base and span, loyalty base and span.
people::LeaderParams leader_params(const formats::tables::constants::Constants& c) {
  // In each pair the higher constant stands first: the hostility base is c[41] and its span c[40].
  // The kit in with_persons lists the same pairs in the same order, as consts_b and consts_c, so a
  // change here needs one there too.
  return {c[41], c[40], c[15], c[14], c[89], c[88]};
}

// Runs `f` on the person world over the new map, the name slots and the
// people's counter; the slots and the counter go back into the build.
template <class F>
std::expected<void, BuildError> with_persons(Build& b, F&& f) {
  const auto& c = b.tables.constants;
  world::assets::PersonKit kit;
  // The slots are moved, not copied, so b.names holds nothing useful while `f` runs; the callback
  // has to reach them through the person world.
  kit.face_slots = std::move(b.names);
  // The kit gets a copy of the map. What a callback writes to b.city.map, as step_headquarters
  // does, is not seen by the person world it is working with.
  kit.map = std::make_shared<const world::map::Map>(b.city.map);
  kit.consts_a = {c[39], c[38], c[13], c[12]};
  kit.consts_b = {c[41], c[40], c[15], c[14]};
  kit.consts_c = {c[89], c[88]};
  kit.consts_d = {c[37], c[36], c[11], c[10]};
  kit.const_e = c[63];
  kit.next_id = b.vehicle_serial;
  kit.asset_value = b.assets->nickname_count;
  world::assets::KitWorld kw{kit, *b.views};
  auto persons = ::sim::people::person::KitPersons::make(kw, true);
  // The result is held in `r` instead of being returned at once, so that the slots and the counter
  // go back into the build on failure too.
  std::expected<void, BuildError> r =
      persons ? f((*persons)->world()) : std::unexpected(BuildError{BuildError::NoAssets});
  b.names = std::move(kit.face_slots);
  b.vehicle_serial = kit.next_id;
  return r;
}

std::expected<void, BuildError> step_people(Build& b) {
  // People are numbered after the owners, trams and vehicles. With 300 owner tiles, 10 trams and
  // 90 vehicles the first number is 400, which leaves those from 300 on for
  // step_birds_trams_vehicles.
  b.vehicle_serial = static_cast<std::uint32_t>(b.owner_tiles.size() + b.trams.size() + b.vehicles.size());
  return with_persons(b, [&](const ::sim::people::person::PersonWorld& pw) -> std::expected<void, BuildError> {
    const auto& c = b.tables.constants;
    auto p = people::people_with(pw, c, leader_params(c), b.assets->nickname_count, settings_of(b), 0, b.rng, b.templ.faults.nc2);
    if (!p) return std::unexpected(p.error());
    b.people = std::move(*p);
    return {};
  });
}

// What the start pass and the gang members draw from.
start::StartInput start_input(const Build& b) {
  const auto& c = b.tables.constants;
  // The input carries pointers into `b` (the tables, the constants and the views), so it must not
  // outlive the build or be kept across a step that replaces them.
  start::StartInput in;
  in.hq = hq_context(b.tables, *b.views);
  in.hoods = &b.tables.character_generation;
  in.constants = &c;
  in.leader = leader_params(c);
  in.nicknames = b.assets->nickname_count;
  in.opponents = settings_of(b).opponents;
  in.views = &*b.views;
  return in;
}

std::expected<void, BuildError> step_headquarters(Build& b) {
  const start::StartInput in = start_input(b);
  return with_persons(b, [&](const ::sim::people::person::PersonWorld& pw) -> std::expected<void, BuildError> {
    auto starts = start::hq_pass_n(b.city.map, in, pw, {}, settings_of(b).gang_slots(), b.rng);
    if (!starts) return std::unexpected(starts.error());
    b.gang_starts = std::move(*starts);
    // The controllers are collected before apply_hq writes the headquarters into the map. Swapping
    // this line with the loop would let them see the changed tiles.
    b.hq_controllers = hq::controllers(b.city.map, {});
    for (std::size_t k = 0; k < b.gang_starts.size(); ++k) start::apply_hq(b.city.map, k, b.gang_starts[k].hq);
    return {};
  });
}

// ---- the new world ----

std::expected<void, BuildError> step_new_world(Build& b) {
  // b.world is empty up to this point, and the steps after this one dereference it without a test.
  // A partial run through run_steps must therefore include this step before any of them.
  auto made = template_world::from_template(b.templ);
  if (!made) return std::unexpected(made.error());
  b.world = std::move(*made);
  return {};
}

std::expected<void, BuildError> step_gang_slot_flags(Build& b) {
  gang_slot_flags(*b.world, settings_of(b));
  return {};
}

std::expected<void, BuildError> step_setup_values(Build& b) {
  setup_values(*b.world, settings_of(b));
  return {};
}

std::expected<void, BuildError> step_colours(Build& b) {
  apply_colours(*b.world, settings_of(b));
  return {};
}

std::expected<void, BuildError> step_keep_prototypes(Build& b) {
  template_world::keep_prototypes(*b.world, b.prototypes);
  return {};
}

std::expected<void, BuildError> step_train(Build& b) {
  place_train(*b.world, lots::new_train(b.layer), b.plan.rail_col);
  return {};
}

std::expected<void, BuildError> step_kind7(Build& b) {
  const auto built = lots::kind7_constructed(b.layer);
  // Kept as a set because step_set_city asks about single tiles, one lookup at a time.
  b.kind7 = std::set<lots::TilePos>(built.begin(), built.end());
  return {};
}

std::expected<void, BuildError> step_set_city(Build& b) {
  auto& w = *b.world;
  // The city is filled through two callbacks: one gives a tile's business row, or nothing outside
  // the city, and the other tells whether a kind-7 building stands on the tile.
  template_world::set_city_with(
      w, b.city.map, static_cast<std::uint32_t>(b.plan.rail_col),
      [&](std::int32_t x, std::int32_t y) { return lot_row(b.layer, b.plan, x, y); },
      [&](std::int32_t x, std::int32_t y) { return b.kind7.contains(lots::TilePos{x, y}); });
  // Two rows share one word, the top in the low 16 bits and the bottom in the high 16. A river
  // from row 12 to row 15 gives 0x000F000C. The masks keep a negative row from spilling into the
  // other half.
  world::game_fields::river_word(w.game) = (static_cast<std::uint32_t>(b.plan.river_top) & 0xFFFF) |
                                           (static_cast<std::uint32_t>(b.plan.river_bottom) & 0xFFFF) << 16;
  // The block maps of every gang column the city's gangs are saved with:
  // the template's four, and those of slots 4 to 7 for more gangs.
  const std::size_t columns = formats::save::width_for_gangs(settings_of(b).gang_slots());
  // The maps take their length from the city's blocks, so this has to follow set_city_with.
  for (std::size_t i = 0; i < columns; ++i) w.game.block_maps.maps[i].assign(w.game.city.blocks.size(), 0);
  return {};
}

std::expected<void, BuildError> step_variants(Build& b) {
  auto& w = *b.world;
  copy_variants(w.game.city.blocks, b.plan);
  w.game.city.slots = junction_slots(b.city.junctions);
  return {};
}

std::expected<void, BuildError> step_drop_links(Build& b) {
  // Removes the links held in either of the two slot fields and keeps the rest; step_variants has
  // just put new junction slots in the city.
  std::erase_if(b.world->game_links.links_mut(),
                [](const world::object::Link& l) { return l.field == world::link_names::SLOTS_AT_18 || l.field == world::link_names::SLOTS_AT_1C; });
  return {};
}

std::expected<void, BuildError> step_avenues(Build& b) {
  const auto& s = settings_of(b);
  set_avenues(*b.world, b.plan);
  // Only large cities get further street names. They are made from b.seed and not from b.rng, so
  // the extra names do not shift the draws of the steps that follow.
  if (is_large(s.width, s.height))
    streets::extend(b.world->game.street_names, s.width, s.height, s.extra_street_names[0], s.extra_street_names[1],
                    b.seed);
  return {};
}

std::expected<void, BuildError> step_civic_records(Build& b) {
  const auto recs = template_world::civic_records(b.plan);
  auto& to = b.world->game.city.rec6s;
  // Copies as many records as both lists hold; entries past the plan's records keep what they had.
  for (std::size_t i = 0; i < to.size() && i < recs.size(); ++i) to[i] = recs[i];
  return {};
}

std::expected<void, BuildError> step_owner_setups(Build& b) {
  // Rebuilt from the gang starts and then read by step_owners and step_owner_positions, which
  // treat the owners on these tiles apart from the others.
  b.hq_positions.clear();
  for (const auto& g : b.gang_starts) b.hq_positions.emplace_back(g.hq.x, g.hq.y);
  const auto setups = setup_records(b.owner_tiles, lots::owner_setups(b.layer));
  template_world::apply_setups(*b.world, setups, hq_lot_values(b.gang_starts));
  return {};
}

std::expected<void, BuildError> step_owners(Build& b) {
  b.owner_list = owner_list(b.hq_controllers, b.hq_positions, b.owner_tiles);
  std::vector<owners::OwnerInit> inits;
  inits.reserve(b.owner_list.size());
  // One entry is pushed for each listed owner, even when the lot layer has no actor values for it.
  // That keeps `inits`, b.owner_list and b.owners_placed in step, so that index i means the same
  // owner in all three.
  for (const OwnerEntry& e : b.owner_list) {
    owners::OwnerInit init{std::nullopt, e.pos.first, e.pos.second, e.added};
    if (const auto it = b.actors.find(e.index); it != b.actors.end()) init.init = it->second;
    inits.push_back(init);
  }
  b.owners_placed = owners::place_owners_with(*b.world, b.actor_template, inits,
                                              [](std::size_t i) { return static_cast<std::uint32_t>(1000000 + i); });
  return {};
}

std::expected<void, BuildError> step_owner_positions(Build& b) {
  auto& w = *b.world;
  const auto positions = lots::owner_positions(b.layer);
  for (std::size_t i = 0; i < b.owner_list.size() && i < b.owners_placed.size(); ++i) {
    const OwnerEntry& e = b.owner_list[i];
    const auto it = positions.find(e.index);
    // Added owners are skipped because they have no tile of their own (their position is -1, -1),
    // as are owners that were not placed or have no position in the layer.
    if (e.added || !b.owners_placed[i] || it == positions.end()) continue;
    if (auto* a = w.obj_mut(*b.owners_placed[i]).data.get<Class::Actor>())
      set_owner_position(*a, it->second.first, it->second.second);
  }
  const auto at = owner_index_at(b.owner_tiles);
  b.retired.clear();
  // owner_list left out the owners whose tile became a headquarters. They are made here as retired
  // people instead, at the layer's position for them, or on the headquarters tile when there is
  // none.
  for (const auto& h : b.hq_positions) {
    const auto owner = at.find(h);
    if (owner == at.end()) continue;
    const std::uint32_t index = owner->second;
    std::optional<economy::new_business::ActorInit> init;
    if (const auto a = b.actors.find(index); a != b.actors.end()) init = a->second;
    const auto p = positions.find(index);
    const lots::TilePos pos = p == positions.end() ? h : p->second;
    // Filed under the headquarters tile and not under the person's own position, since step_claims
    // looks people up by that tile.
    b.retired.push_back({h, owners::retire_owner(w, b.actor_template, init, index, pos.first, pos.second)});
  }
  return {};
}

std::expected<void, BuildError> step_claims(Build& b) {
  std::map<lots::TilePos, world::object::ObjId> people;
  // Maps tiles to the people the claims refer to. Added owners are left out, as they would all
  // land on (-1, -1). The retired owners go in last under their headquarters tile, so an entry
  // already there gives way to them.
  for (std::size_t i = 0; i < b.owner_list.size() && i < b.owners_placed.size(); ++i)
    if (!b.owner_list[i].added && b.owners_placed[i]) people[b.owner_list[i].pos] = *b.owners_placed[i];
  for (const auto& [h, id] : b.retired) people[h] = id;
  apply_hq_attitudes(*b.world, people, b.gang_starts);
  return {};
}

// The groups' blocks: the kind-7 blocks of the outer crossings, one per
// quarter of the city.
std::array<owners::Xy, 4> group_blocks(const plan::CityPlan& plan) {
  std::array<owners::Xy, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = {plan.kind7_sites[i].x, plan.kind7_sites[i].y};
  return out;
}

// The site people stand in for the police chief (site 5) and the FBI head
// (site 6) until their offices are placed there.
std::expected<void, BuildError> step_site_people(Build& b) {
  if (!b.police_proto) return std::unexpected(BuildError{BuildError::NoPrototype});
  auto& w = *b.world;
  const people::People& p = b.people;
  b.sites = owners::people_sites(b.plan);
  const auto& s = b.sites;
  const std::uint32_t chief = p.before_chief + 1;
  // The chief's number follows before_chief, and the second person's comes after room for the
  // policemen: with before_chief 20 and 30 policemen the chief is 21 and the other 52, leaving 22
  // to 51 between them.
  b.site_people = people::place_site_people(w, b.actor_template, s, chief, p.policemen_count + p.before_chief + 2);
  populate::place_groups(w, b.protos, group_blocks(b.plan), p.free_hoods);
  populate::place_civilians(w, b.protos, p.civilians);
  populate::place_court_staff(w, b.protos, p.judges, p.attorneys);
  populate::place_mayor(w, b.protos, s[4].first, s[4].second, p.mayor);
  const auto [px, py] = s[5];
  const world::object::ObjId police = police::place_police(w, *b.police_proto, p.policemen, p.police_chief, px, py);
  if (auto* r = w.obj_mut(police).data.get<Class::PoliceHead>()) {
    r->base.base.base.game_id = chief;
    w.sync_game_id(police);
  }
  if (owners::set_person_controller(w, static_cast<std::int16_t>(px), static_cast<std::int16_t>(py), police))
    sim::gangs::remove_object(w, b.site_people.first);
  // A copy, because the drawn head in b.people is needed unchanged by step_investigations; the
  // agents are added only for placing the office.
  steps::FbiHeadInit fbi = p.fbi_head;
  fbi.agents = p.agents;
  if (populate::place_fbi(w, b.protos, s[6].first, s[6].second, fbi))
    sim::gangs::remove_object(w, b.site_people.second);
  populate::place_person18(w, b.protos, std::span<const owners::Xy>(s).first(4), p.persons18);
  return {};
}

std::expected<void, BuildError> step_gangs(Build& b) {
  const auto& s = settings_of(b);
  auto& w = *b.world;
  const std::size_t n = s.gang_slots();
  const auto computer = computer_flags(s);
  gangs::Clock clock;
  // Without a clock from the caller the default one is used.
  if (b.clock) clock = *b.clock;
  b.gangs = gangs::place_gangs(w, *b.gang_proto, b.people.leaders, b.gang_starts, n,
                               static_cast<std::uint32_t>(s.start_cash), b.people.personalities,
                               std::span<const bool>(computer).first(n), clock);
  w.difficulty_bytes = s.gang_difficulty;
  // The chosen leader details go on after place_gangs, which puts in the drawn leaders; in the
  // other order the drawn values would replace the choices. Slots without details keep their drawn
  // leader.
  for (std::size_t i = 0; i < s.leaders.size(); ++i)
    if (s.leaders[i]) new_game::apply_leader(w, i, *s.leaders[i]);
  gangs::hq_links(w, b.gang_starts);
  return {};
}

std::expected<void, BuildError> step_hq_marks(Build& b) {
  mark_headquarters(*b.world, b.gang_starts);
  // business_count() is at least 1, so the number passed on cannot fall below 0; a setting of 5
  // asks for 4 claims.
  b.business_claims =
      start::claim_businesses(*b.world, b.gang_starts, settings_of(b).business_count() - 1);
  return {};
}

std::expected<void, BuildError> step_serials(Build& b) {
  auto& w = *b.world;
  // Reserves four serials for the gangs' routes and moves the world's counter past them. The
  // 16-bit casts let the run wrap: starting from 65534 it is 65534, 65535, 0 and 1, and the world
  // goes on with 2.
  const std::uint16_t s = w.order_serial;
  w.order_serial = static_cast<std::uint16_t>(s + 4);
  for (std::uint16_t i = 0; i < 4; ++i) b.route_serials[i] = static_cast<std::uint16_t>(s + i);
  // The name slots pass to the world here, before step_person_kit asks the world for its kit.
  sim::people::spawn::set_name_pool(w, b.names);
  return {};
}

std::expected<void, BuildError> step_hand_over(Build& b) {
  auto& w = *b.world;
  // From here on the world's generator continues the local sequence. Only the state is copied, not
  // the draw count, so both counts are noted and later totals are put together from them: 500
  // local draws, with the world's count at 20 now and 65 later, give 500 + (65 - 20) = 545.
  w.rng.state = b.rng.state;
  b.local_drawn = b.rng.drawn;
  b.world_drawn = w.rng.drawn;
  // Must be set before the population week, which runs on the world, so that numbers continue
  // after those the people already took.
  w.next_game_id = b.vehicle_serial;
  auto report = week::population_week::population_week_with(w, false);
  if (!report) return std::unexpected(BuildError{BuildError::Population, report.error()});
  b.out.population = std::move(*report);
  return {};
}

std::expected<void, BuildError> step_person_kit(Build& b) {
  // Taken after the population week and held in the build; step_gang_members draws from it and
  // stores it back into the world.
  b.kit = sim::people::spawn::person_kit(*b.world);
  if (!b.kit) return std::unexpected(BuildError{BuildError::NoAssets});
  return {};
}

std::expected<void, BuildError> step_gang_members(Build& b) {
  auto& w = *b.world;
  const auto& s = settings_of(b);
  // The setting is clamped to 2..50 first, so k lies between 1 and 49 even when the settings leave
  // it at 0.
  const std::int32_t k = s.hoods_count() - 1;
  const start::StartInput in = start_input(b);
  const auto views = w.assets->views();
  world::assets::KitWorld kw{*b.kit, views};
  auto persons = ::sim::people::person::KitPersons::make(kw, true);
  if (!persons) return std::unexpected(BuildError{BuildError::NoAssets});
  // The start car of gang i: made on the world with the caller's generator
  // and counter swapped in, both handed back after.
  const people::StartCar car = [&](std::size_t i, const ::sim::people::person::PersonWorld&,
                                   core::rng::GameRng& rng) -> std::optional<std::uint8_t> {
    // These tests stand before the first swap, so giving up here leaves both generators and
    // counters alone.
    if (i >= w.gang_slots.size() || i >= b.gang_starts.size() || !b.car_proto) return std::nullopt;
    std::swap(w.rng, rng);
    w.next_game_id = b.kit->next_id;
    const auto made = week_tail::gang_start_car(w, b.car_proto->data, w.gang_slots[i].gang, b.gang_starts[i].hq.x,
                                                b.gang_starts[i].hq.y);
    b.kit->next_id = w.next_game_id;
    std::swap(w.rng, rng);
    // Tested only after the second swap, so that a car that could not be made still gives back the
    // generator and the counter. An early return between the swaps would leave them exchanged.
    if (!made.made) return std::nullopt;
    b.out.start_cars.push_back(made.car);
    return made.value;
  };
  // The members draw from a copy that replaces the world's generator only on success; a failure
  // returns before the assignment below.
  core::rng::GameRng copy = w.rng;
  auto members = people::gang_members_n((*persons)->world(), in, k, b.gang_starts.size(), copy, car);
  if (!members) return std::unexpected(members.error());
  w.rng = copy;
  b.gang_members = std::move(*members);
  // Gives the kit, with its counter as the members and cars left it, back to the world. Without
  // this the later spawns would start from the state before the members were made.
  sim::people::spawn::store_person_kit(w, *b.kit);
  gangs::apply_members(w, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(b.tables.constants[4]));
  if (!b.gang_members.empty())
    b.members_placed = populate::place_gang_members(w, b.protos, b.gang_starts, b.gang_members, b.route_serials);
  return {};
}

constexpr std::size_t INFORMERS_ROW = 1;  // the informers' object list

std::expected<void, BuildError> step_informers(Build& b) {
  auto& w = *b.world;
  // Tops the list up to three: with one informer present two more are made, and with three or more
  // none. The length is read once, so a list that grows during spawning does not cut the loop
  // short.
  const std::size_t have = w.lists.rows[INFORMERS_ROW].size();
  for (std::size_t i = have; i < 3; ++i) {
    const auto id = sim::people::spawn::spawn_informer(w);
    if (!id) return std::unexpected(BuildError{BuildError::NoPrototype});
    b.out.informers.push_back(*id);
  }
  // The first of four checkpoints of generator state and total draw count; the others follow the
  // economy drifts, the policemen's week and the agents' week. A moved or added draw shows up at
  // the next one.
  b.out.draw_marks[0] = w.rng.state;
  b.out.draw_counts[0] = b.local_drawn + (w.rng.drawn - b.world_drawn);
  return {};
}

std::expected<void, BuildError> step_business_records(Build& b) {
  // Stays empty when the layer has no supply counts, which is passed on as such and not as a list
  // of zeros.
  std::optional<std::vector<std::uint32_t>> supply;
  if (const auto counts = lots::supply(b.layer)) supply.emplace(counts->begin(), counts->end());
  template_world::fresh_business_records(*b.world, b.tables, supply, b.layer.no_docks_set);
  return {};
}

std::expected<void, BuildError> step_house_capacity(Build& b) {
  const auto& s = settings_of(b);
  ::sim::map::map_size::MapSize::fit_house_capacity(s.width, s.height, b.world->game.economy, b.tables);
  return {};
}

std::expected<void, BuildError> step_economy_drifts(Build& b) {
  auto& w = *b.world;
  for (int i = 0; i < 8; ++i) economy::economy_week_drift(w);
  // A snapshot taken after eight drifts. step_first_books closes the books with it, so changes
  // that the steps in between make to the world's economy do not reach those calculations.
  b.economy = w.game.economy;
  b.out.draw_marks[1] = w.rng.state;
  b.out.draw_counts[1] = b.local_drawn + (w.rng.drawn - b.world_drawn);
  return {};
}

std::expected<void, BuildError> step_police_drift(Build& b) {
  // A city without a police force has nothing to drift.
  static_cast<void>(law::police_week::police_hostility_drift(*b.world));
  return {};
}

// ---- the first week's tail ----

std::expected<void, BuildError> step_week_map(Build& b) {
  // The map is taken once and shared by the weekly passes that follow; step_second_week_map takes
  // it anew after the patrol planner.
  b.week_map = b.world->place_map_shared();
  b.routes = b.world->tables.actions;
  return {};
}

// The attitude target of the police agents' weekly pass.
sim::gangs::objects_week::AttitudeTarget agents_target(const world::World& w) {
  return sim::gangs::objects_week::police_target(w.tables.constants[law::police_week::AGENT_ATTITUDE_CONSTANT]);
}

std::expected<void, BuildError> step_policemen_week(Build& b) {
  auto& w = *b.world;
  // A world without a police object skips the pass, but the checkpoint below is still written.
  if (w.lists.police && *w.lists.police < w.objects.size()) {
    const auto list = w.obj(*w.lists.police).child_list(world::link_names::TYPE11);
    // The ids are copied out first, so the loop does not walk the world's own list while it
    // changes the people in it.
    const std::vector<world::object::ObjId> men(list.begin(), list.end());
    const auto target = agents_target(w);
    for (const auto id : men) {
      if (id >= w.objects.size() || w.obj(id).cls != Class::Policeman) continue;
      const auto* man = w.obj(id).data.get<Class::Policeman>();
      if (!man) continue;
      // The week runs on a copy of the civilian part, which is then stored back whole. Both the
      // draws and the changes are kept here, unlike in step_agents_week.
      auto copy = man->base;
      static_cast<void>(sim::gangs::objects_week::civilian_week_with(copy, *b.week_map, w.rng, target));
      sim::gangs::objects_week::week_anim(copy, b.routes);
      w.obj_mut(id).data.get<Class::Policeman>()->base = std::move(copy);
    }
  }
  b.out.draw_marks[2] = w.rng.state;
  b.out.draw_counts[2] = b.local_drawn + (w.rng.drawn - b.world_drawn);
  return {};
}

// The saved block that holds tile (x, y), stamped; none off the city.
formats::save::city::Block* block_at(world::World& w, std::int32_t x, std::int32_t y) {
  const std::int64_t width = w.game.city.width, height = w.game.city.height;
  // Blocks are 5 by 5 tiles, so a city of 40 by 32 blocks takes x from 0 to 199 and y from 0 to
  // 159. The sizes are held in 64 bits for these products.
  if (x < 0 || y < 0 || x >= 5 * width || y >= 5 * height) return nullptr;
  return w.game.city.blocks.get_mut(static_cast<std::size_t>(world::block_index(x, y, width)));
}

std::expected<void, BuildError> step_patrol_planner(Build& b) {
  auto& out = b.out;
  // Receives a copy of the world at the end of the detectives' hook. The planner runs on past that
  // point and changes b.world further, but only this copy is kept.
  std::optional<world::World> handed;
  const law::police_week::PlanHook stations = [&](world::World& w) {
    out.stations = law::police_week::allocate_stations(w);
    out.patrol_marks[0] = w.rng.state;
  };
  const law::police_week::PlanHook detectives = [&](world::World& w) {
    static_cast<void>(law::police_week::assign_detectives(w));
    static_cast<void>(law::police_week::sweep_squads(w));
    out.patrol_marks[1] = w.rng.state;
    // Has to stay the last statement of the hook: whatever is done to `w` after it is lost from
    // the city.
    handed.emplace(w);
  };
  out.patrol_plan = law::police_week::patrols_week_hooks(*b.world, false, stations, detectives);
  // Tells step_area_patrols whether the planner got as far as the detectives. If it did not,
  // b.world stays as the planner left it and the area patrols are skipped.
  b.patrols_replaced = handed.has_value();
  if (!handed) return {};
  // What the planner did after the detectives is dropped.
  *b.world = std::move(*handed);
  auto& w = *b.world;
  // Done on the world that was handed over, so the added presence survives. Each gang raises only
  // its own column in the block of its headquarters.
  for (std::size_t g = 0; g < b.gang_starts.size() && g < 8; ++g)
    if (auto* block = block_at(w, b.gang_starts[g].hq.x, b.gang_starts[g].hq.y))
      block->presence[g] = static_cast<std::uint8_t>(block->presence[g] + 4);
  return {};
}

std::expected<void, BuildError> step_area_patrols(Build& b) {
  if (!b.patrols_replaced) return {};
  auto& w = *b.world;
  b.out.area_patrols = patrols::area_patrols(w, false);
  // The result stays in the output even when there is no police object to write it to; none of
  // these cases counts as an error.
  if (!b.out.area_patrols || !w.lists.police || *w.lists.police >= w.objects.size()) return {};
  auto& police = w.obj_mut(*w.lists.police);
  if (police.cls != Class::PoliceHead) return {};
  if (auto* r = police.data.get<Class::PoliceHead>()) law::police_week::write_area_counters(*r, b.out.area_patrols->wanted, 8);
  return {};
}

std::expected<void, BuildError> step_second_week_map(Build& b) {
  // The planner step may have replaced the whole world, so the agents' week needs a map taken from
  // the present one.
  b.week_map = b.world->place_map_shared();
  return {};
}

// The people sites' entry of the FBI office.
constexpr std::size_t FBI_SITE = 6;

std::expected<void, BuildError> step_agents_week(Build& b) {
  auto& w = *b.world;
  const auto fbi = owners::people_sites(b.plan)[FBI_SITE];
  const auto target = agents_target(w);
  for (const auto& entry : b.people.agent_civilians) {
    // Only the draws of the agents' week remain.
    auto copy = b.police_proto->policeman.base;
    // Every agent starts from a fresh copy of the policeman prototype, so nothing carries over
    // from one to the next except the generator's state.
    police::apply_civilian(copy, entry, 19, fbi.first, fbi.second);
    static_cast<void>(sim::gangs::objects_week::civilian_week_with(copy, *b.week_map, w.rng, target));
  }
  b.out.draw_marks[3] = w.rng.state;
  b.out.draw_counts[3] = b.local_drawn + (w.rng.drawn - b.world_drawn);
  return {};
}

std::expected<void, BuildError> step_sweep_lists(Build& b) {
  // The first gang's size sets the length for all the lists: five hoods give 8 entries, and
  // without gang members there is a single one.
  const std::size_t n = b.gang_members.empty() ? 1 : b.gang_members.front().hoods.size() + 3;
  const law::fbi_sweep::Runner runner{0, 0, 28, {40, 20, 40}};
  for (auto& list : b.sweep) list.assign(n, law::fbi_sweep::SweepPerson{});
  for (auto& list : b.runners) list.assign(1, runner);
  return {};
}

std::expected<void, BuildError> step_investigations(Build& b) {
  b.out.fbi_rest = law::fbi_sweep::fbi_investigations_rest(b.world->rng, b.people.fbi_head.mark, b.sweep,
                                                           b.runners, {true, true, true, true});
  return {};
}

std::expected<void, BuildError> step_start_car_weeks(Build& b) {
  b.out.start_car_weeks = week_tail::gang_start_car_weeks(*b.world, b.out.start_cars);
  return {};
}

std::expected<void, BuildError> step_tally_and_shake(Build& b) {
  // The result is dropped; the call is made for what it does to the world before the capacity
  // shake.
  static_cast<void>(week::business_tally(*b.world));
  week_tail::capacity_shake(*b.world);
  return {};
}

std::expected<void, BuildError> step_looks(Build& b) {
  std::vector<save_city::HqLook> hq;
  hq.reserve(b.gang_starts.size());
  for (const auto& g : b.gang_starts) hq.push_back({g.hq.x, g.hq.y, g.look});
  const auto looks = lots::tile_looks(b.layer);
  // Works from b.seed and not from the world's generator, so choosing looks does not disturb the
  // sequence of draws.
  save_city::fill_looks(b.world->game.city, *b.views, hq, looks, b.seed);
  return {};
}

std::expected<void, BuildError> step_first_books(Build& b) {
  // Without gang members there are no books to close, and out.block_week stays empty.
  if (b.gang_members.empty()) return {};
  auto& w = *b.world;
  const auto& s = settings_of(b);
  b.out.block_week = week_tail::block_weeks(w, b.economy);
  first_books::close_first_books(w, b.gang_starts, b.gang_members, *b.out.block_week, b.economy, s.start_cash,
                                 s.opponents);
  return {};
}

std::expected<void, BuildError> step_hq_centres(Build& b) {
  // The job-type table the base byte comes from is not held: no records.
  hq_centre_suspicion(*b.world, b.gang_starts, 0);
  return {};
}

// The assets' per-type bytes the start vehicles and the furniture read;
// empty without them.
std::span<const std::uint8_t> tile_list_bytes(const world::World& w) {
  if (!w.assets || !w.assets->vehicle_parts) return {};
  // The span points into the world's assets and must not be used once they are released.
  return *w.assets->vehicle_parts;
}

std::expected<void, BuildError> step_birds_trams_vehicles(Build& b) {
  auto& w = *b.world;
  // Trams and vehicles use the numbers that step_people left free after the owners. The same
  // variable goes through both calls, trams first, so their order decides who gets which number.
  auto number = static_cast<std::uint32_t>(b.owner_tiles.size());
  populate::place_birds(w, b.protos, b.people.birds);
  populate::place_trams(w, b.protos, b.trams, number);
  const auto bytes = tile_list_bytes(w);
  std::vector<vehicles::vehicle_start::VehicleStart> starts;
  starts.reserve(b.vehicles.size());
  for (const auto& v : b.vehicles) starts.push_back(v.start);
  populate::place_start_vehicles(w, starts, number, [bytes](std::uint16_t i) -> std::size_t {
    // A type past the end of the table reads as 0, which also covers a world without these bytes.
    return i < bytes.size() ? bytes[i] : 0;
  });
  return {};
}

std::expected<void, BuildError> step_furniture(Build& b) {
  auto& w = *b.world;
  const auto furniture = lots::furniture(b.layer);
  const auto frames = tile_list_bytes(w);
  populate::place_furniture(w.game.city.blocks.iter_mut(), w.game.city.width, furniture, frames);
  populate::join_tiles_in_creation_order(w);
  return {};
}

std::expected<void, BuildError> step_owner_links(Build& b) {
  owner_refs(*b.world);
  ::sim::gangs::attitudes::mirror_columns(*b.world, false);
  return {};
}

std::expected<void, BuildError> step_history(Build& b) {
  auto& w = *b.world;
  const std::size_t n = settings_of(b).gang_slots();
  // Up to four gangs take the history made here. For more, the report block is widened and filled
  // instead, and each gang from slot 4 on has two tiles marked: its headquarters at (x, y) and the
  // place at (cx, cy). Slots 0 to 3 get no marks in this step.
  if (n <= 4) static_cast<void>(week::new_city_history(w));
  rebuild_report_block(w, n);
  if (n > 4)
    for (std::size_t g = 4; g < b.gang_starts.size() && g < n; ++g) {
      const auto& hq = b.gang_starts[g].hq;
      for (const auto& [x, y] : {std::pair{hq.x, hq.y}, std::pair{hq.cx, hq.cy}})
        ::sim::map::gang_bits::mark_at(w, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                       static_cast<std::uint32_t>(g));
    }
  return {};
}

std::expected<void, BuildError> step_second_gang_bytes(Build& b) {
  second_gang_bytes(*b.world, settings_of(b).gang_slots());
  return {};
}

std::expected<void, BuildError> step_return(Build& b) {
  auto& out = b.out;
  out.world = std::move(*b.world);
  // A moved-from world would still count as present, so the optional is emptied. The plan, people
  // and gang data are copied and remain readable in the build.
  b.world.reset();
  out.plan = b.plan;
  out.people = b.people;
  out.gang_starts = b.gang_starts;
  out.business_claims = b.business_claims;
  out.gang_members = b.gang_members;
  return {};
}

// Steps run in table order, and their positions are the indexes that run_steps takes. A new or
// moved step shifts the positions after it, and if it draws random numbers it changes everything
// drawn later from the same generator.
constexpr NamedStep STEPS[] = {
    {"saved layout", &step_saved_layout},
    {"assets", &step_assets},
    {"clone tables", &step_clone_tables},
    {"large scaling", &step_large_scaling},
    {"local generator", &step_local_generator},
    {"create blocks", &step_create_blocks},
    {"lot layer", &step_lot_layer},
    {"layout", &step_layout},
    {"plan steps", &step_plan_steps},
    {"take names", &step_take_names},
    {"trams", &step_trams},
    {"map", &step_map},
    {"start vehicles", &step_start_vehicles},
    {"actor template", &step_actor_template},
    {"prototypes", &step_prototypes},
    {"gang prototype", &step_gang_prototype},
    {"police prototype", &step_police_prototype},
    {"car prototype", &step_car_prototype},
    {"population prototypes", &step_population_prototypes},
    {"people", &step_people},
    {"headquarters", &step_headquarters},
    {"new world", &step_new_world},
    {"gang slot flags", &step_gang_slot_flags},
    {"setup values", &step_setup_values},
    {"colours", &step_colours},
    {"keep prototypes", &step_keep_prototypes},
    {"train", &step_train},
    {"kind-7 buildings", &step_kind7},
    {"set city", &step_set_city},
    {"variants and junctions", &step_variants},
    {"drop slot links", &step_drop_links},
    {"avenues", &step_avenues},
    {"civic records", &step_civic_records},
    {"owner set-ups", &step_owner_setups},
    {"owners", &step_owners},
    {"owner positions", &step_owner_positions},
    {"person map and claims", &step_claims},
    {"site people", &step_site_people},
    {"gangs", &step_gangs},
    {"headquarters marks", &step_hq_marks},
    {"serials and names", &step_serials},
    {"hand-over and population week", &step_hand_over},
    {"person kit", &step_person_kit},
    {"gang members", &step_gang_members},
    {"informers", &step_informers},
    {"fresh business records", &step_business_records},
    {"house capacity", &step_house_capacity},
    {"economy drifts", &step_economy_drifts},
    {"police hostility drift", &step_police_drift},
    {"week map and route table", &step_week_map},
    {"policemen's week", &step_policemen_week},
    {"patrol planner", &step_patrol_planner},
    {"area patrols", &step_area_patrols},
    {"second week map", &step_second_week_map},
    {"agents' week", &step_agents_week},
    {"sweep lists and runners", &step_sweep_lists},
    {"investigation sweep", &step_investigations},
    {"start cars' week", &step_start_car_weeks},
    {"business tally and capacity shake", &step_tally_and_shake},
    {"looks", &step_looks},
    {"block weeks and first books", &step_first_books},
    {"headquarters centres", &step_hq_centres},
    {"birds, trams and start vehicles", &step_birds_trams_vehicles},
    {"furniture and creation order", &step_furniture},
    {"owner links and mirrored columns", &step_owner_links},
    {"history and report block", &step_history},
    {"second per-gang bytes", &step_second_gang_bytes},
    {"return", &step_return},
};

}  // namespace

std::uint32_t table_scale(std::uint32_t w, std::uint32_t h) {
  // A large city scales by whole multiples of 1280 blocks, which is 40 by 32. The quotient first
  // reaches 2 at 2560, so anything below keeps factor 1: 64 by 40 gives 2, and 80 by 64 gives 4.
  if (!is_large(w, h) || area(w, h) < 2560) return 1;
  return static_cast<std::uint32_t>(area(w, h) / 1280);
}

std::int32_t size_factor(std::uint32_t w, std::uint32_t h) {
  // The second test keeps the quotient from becoming 0 for fewer than 1280 blocks, which would
  // wipe out the vehicle cap and the territory goal multiplied by it.
  if (!is_large(w, h) || area(w, h) < 1280) return 1;
  return static_cast<std::int32_t>(area(w, h) / 1280);
}

// 150 vehicles per size factor, so a city with factor 2 may have 300.
std::int32_t vehicle_cap(std::uint32_t w, std::uint32_t h) { return 150 * size_factor(w, h); }

// Allows one vehicle for every five blocks that carry traffic, held down by the caps for the
// plan's size and for the chosen size. With factor 1, 600 such blocks allow 120 vehicles, while
// 900 would give 180 and are cut to 150.
std::int32_t vehicle_limit(const plan::CityPlan& plan, const NewGameSettings& settings) {
  std::int32_t count = 0;
  for (const auto& b : plan.blocks) count += carries_traffic(b.kind);
  // A negative size would turn into a huge unsigned one and lift the cap, so it counts as 0.
  const auto pw = static_cast<std::uint32_t>(std::max(plan.width, 0));
  const auto ph = static_cast<std::uint32_t>(std::max(plan.height, 0));
  return std::min({count / 5, vehicle_cap(pw, ph), vehicle_cap(settings.width, settings.height)});
}

void scale_tables(formats::tables::Tables& tables, std::uint32_t w, std::uint32_t h) {
  const std::uint32_t k = table_scale(w, h);
  if (k == 1) return;
  // These four constants grow with the city. The products saturate, so an already large entry
  // stays at the limit.
  for (const std::size_t i : {0u, 8u, 9u, 120u})
    tables.constants.items[i] = saturating_mul(tables.constants.items[i], k);
  // The business capacities are scaled only while this switch is on; the constants above have been
  // scaled either way.
  if (!::sim::map::map_size::fan_fix_fl2()) return;
  namespace tf = world::table_fields;
  // The list holds pointers to the three capacity values, so the row itself is changed in place.
  for (auto& row : tables.economics.businesses)
    for (auto* v : {&tf::capacity(row), &tf::capacity_a(row), &tf::capacity_b(row)}) *v = saturating_mul(*v, k);
}

void gang_slot_flags(world::World& w, const NewGameSettings& s) {
  std::array<std::uint8_t, 8> flags{};
  // The first four flags come from the settings, and the gang count then corrects them. Six gangs
  // also set flags 4 and 5 and leave 6 and 7 at 0; three gangs clear flag 3 whatever the settings
  // say; exactly four change nothing.
  for (std::size_t i = 0; i < 4; ++i) flags[i] = s.computer[i] ? 1 : 0;
  const std::size_t n = s.gang_slots();
  if (s.gang_count >= 5)
    for (std::size_t i = 4; i < n; ++i) flags[i] = 1;
  else if (s.gang_count < 4)
    for (std::size_t i = n; i < 4; ++i) flags[i] = 0;
  w.computer_gangs = flags;
}

void setup_values(world::World& w, const NewGameSettings& s) {
  auto& v = w.game.settings;
  v.objective = s.goal_kind;
  // The goal grows with the city: a target of 30 becomes 60 at size factor 2. The other goals are
  // stored as given.
  v.territory_goal = static_cast<std::uint32_t>(saturating_mul(s.goal_target, size_factor(s.width, s.height)));
  v.v_08 = static_cast<std::uint32_t>(s.goal_money);
  // The field names do not match the settings: goal_time is kept in power_goal, and the line below
  // keeps level in screen_width.
  v.power_goal = static_cast<std::uint32_t>(s.goal_time);
  v.screen_width = static_cast<std::uint32_t>(s.level);
  // Only the second byte is replaced, so the economy in the low byte and the upper bytes pass
  // through: 0x00010203 with 5 opponents becomes 0x00010503.
  v.economy_opponents = (s.setup_word & ~0xFF00u) | std::uint32_t{s.opponents} << 8;
  v.start_cash = static_cast<std::uint32_t>(s.start_cash);
  v.hoods = static_cast<std::uint32_t>(s.hoods_count());
  v.businesses = static_cast<std::uint32_t>(s.business_count());
  v.setup_extra = static_cast<std::uint32_t>(s.setup_extra);
}

void place_train(world::World& w, const std::optional<train::NewTrain>& start, std::int32_t rail_col) {
  if (!start) return;
  const auto rec = train::records(*start, static_cast<std::uint16_t>(rail_col), w.chunk_values.chunk14_head);
  // The train takes over objects the world already has: the engine's record is overwritten here
  // and the carriages' records below, and no object is added. Without a new train the function has
  // already returned and the present one stays.
  const world::object::ObjId id = w.lists.train;
  if (id >= w.objects.size()) return;
  {
    auto& o = w.obj_mut(id);
    o.cls = Class::Train;
    o.data = world::object::ObjData(rec.engine);
  }
  // Needed after each replaced record, since the new data brings its own game number.
  w.sync_game_id(id);
  const auto list = w.obj(id).child_list(world::link_names::CARRIAGES);
  const std::vector<world::object::ObjId> ids(list.begin(), list.end());
  // Pairs carriages by position up to the shorter list; any objects beyond the new records stay as
  // they are.
  for (std::size_t k = 0; k < ids.size() && k < rec.carriages.size(); ++k) {
    if (ids[k] >= w.objects.size()) continue;
    auto& c = w.obj_mut(ids[k]);
    c.cls = Class::TrainCarriage;
    c.data = world::object::ObjData(rec.carriages[k]);
    w.sync_game_id(ids[k]);
  }
}

void copy_variants(formats::save::city::Blocks& blocks, const plan::CityPlan& plan) {
  const std::size_t n = std::min(blocks.size(), plan.blocks.size());
  // Blocks are matched by index, so the plan and the saved city must list them in the same order.
  for (std::size_t i = 0; i < n; ++i) blocks.get_mut(i)->density = plan.blocks[i].variant;
}

std::vector<std::optional<formats::save::city::Slot>> junction_slots(std::span<const world_map::Junction> junctions) {
  std::vector<std::optional<formats::save::city::Slot>> out;
  out.reserve(junctions.size());
  for (const auto& j : junctions) {
    if (!j.set) {
      // An unused junction keeps an empty place in the list, so that a slot's index stays the
      // junction's index.
      out.emplace_back();
      continue;
    }
    formats::save::city::Slot slot;
    slot.kind = j.kind;
    slot.x = j.x;
    slot.y = j.y;
    slot.exits = j.exits;
    for (std::size_t k = 0; k < 4; ++k) slot.words[k] = j.words[k];
    out.push_back(slot);
  }
  return out;
}

void set_avenues(world::World& w, const plan::CityPlan& plan) {
  const auto& cols = plan.avenue_cols;
  const auto& rows = plan.avenue_rows;
  // The words below need four columns and four rows, and the pairs loop reads a row for every
  // column, so fewer rows than columns would read past the end.
  if (cols.size() < 4 || rows.size() < 4 || rows.size() < cols.size())
    base::fatal("new city: the plan has fewer than four avenues or fewer avenue rows than columns");
  auto& c = w.game.city;
  std::uint32_t* words[4][2] = {{&c.avenue0_column, &c.avenue0_row},
                                {&c.avenue1_column, &c.avenue1_row},
                                {&c.avenue2_column, &c.avenue2_row},
                                {&c.avenue3_column, &c.avenue3_row}};
  for (std::size_t i = 0; i < 4; ++i) {
    *words[i][0] = static_cast<std::uint32_t>(cols[i]);
    *words[i][1] = static_cast<std::uint32_t>(rows[i]);
  }
  // The pairs list every avenue, the first four included, and replace whatever was there before.
  c.pairs.clear();
  for (std::size_t i = 0; i < cols.size(); ++i)
    c.pairs.push_back({static_cast<std::uint32_t>(cols[i]), static_cast<std::uint32_t>(rows[i])});
}

std::map<lots::TilePos, std::uint32_t> owner_index_at(std::span<const std::optional<lots::TilePos>> owner_tiles) {
  std::map<lots::TilePos, std::uint32_t> at;
  for (std::size_t i = 0; i < owner_tiles.size(); ++i)
    if (owner_tiles[i]) at[*owner_tiles[i]] = static_cast<std::uint32_t>(i);
  return at;
}

std::vector<template_world::SetupRecord> setup_records(std::span<const std::optional<lots::TilePos>> owner_tiles,
                                                       const std::map<std::uint32_t, lots::OwnerSetup>& setups) {
  std::vector<template_world::SetupRecord> out;
  // The map is ordered by tile, so the records come out by column and then by row, not by owner
  // number. Owners without a set-up are passed over.
  for (const auto& [pos, index] : owner_index_at(owner_tiles)) {
    const auto it = setups.find(index);
    if (it == setups.end()) continue;
    const lots::OwnerSetup& s = it->second;
    out.push_back({pos.first, pos.second, s.house, s.house_share, s.share, s.value});
  }
  return out;
}

// Lists the owners in two groups: controllers at their tiles first, then the remaining owner tiles
// as added entries without a place. Headquarters tiles are in neither. With owners 0 to 3,
// controllers on the tiles of 2 and 0 and a headquarters on that of 3, the result is 0, 1 (added)
// and 2.
std::vector<OwnerEntry> owner_list(std::span<const hq::Xy> controllers, std::span<const hq::Xy> hq_positions,
                                   std::span<const std::optional<lots::TilePos>> owner_tiles) {
  const auto is_hq = [&](const lots::TilePos& p) {
    return std::find(hq_positions.begin(), hq_positions.end(), p) != hq_positions.end();
  };
  const auto at = owner_index_at(owner_tiles);
  std::vector<OwnerEntry> out;
  std::set<std::uint32_t> taken;
  for (const auto& p : controllers) {
    if (is_hq(p)) continue;
    const auto it = at.find(p);
    // A controller on a tile without an owner is still listed, under the shared NO_OWNER_INDEX.
    const std::uint32_t index = it == at.end() ? NO_OWNER_INDEX : it->second;
    out.push_back({index, p, false});
    taken.insert(index);
  }
  for (std::size_t i = 0; i < owner_tiles.size(); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    if (!owner_tiles[i] || is_hq(*owner_tiles[i]) || taken.contains(index)) continue;
    out.push_back({index, {-1, -1}, true});
  }
  // Stable, because several controllers can share NO_OWNER_INDEX and must keep the order they were
  // found in.
  std::stable_sort(out.begin(), out.end(), [](const OwnerEntry& a, const OwnerEntry& b) { return a.index < b.index; });
  return out;
}

void set_owner_position(world::object::rec::Actor& a, std::int32_t x, std::int32_t y) {
  // A negative coordinate keeps only its low byte, so -1 is stored as 255; others keep their low
  // 16 bits. The position and the spot receive the same values.
  const auto word = [](std::int32_t v) { return static_cast<std::uint16_t>(v < 0 ? v & 0xFF : v); };
  a.base.pos.x = static_cast<std::int16_t>(word(x));
  a.base.pos.y = static_cast<std::int16_t>(word(y));
  a.spot_x = word(x);
  a.spot_y = word(y);
}

void apply_hq_attitudes(world::World& w, const std::map<lots::TilePos, world::object::ObjId>& people,
                        std::span<const start::GangStart> starts) {
  for (std::size_t g = 0; g < starts.size() && g < 8; ++g)
    for (const hq::HqAttitude& a : starts[g].attitudes) {
      const auto it = people.find({a.x, a.y});
      // A claim on a tile without a person, or on an object that is not an actor, is skipped
      // without an error.
      if (it == people.end() || it->second >= w.objects.size() || w.obj(it->second).cls != Class::Actor) continue;
      auto* actor = w.obj_mut(it->second).data.get<Class::Actor>();
      if (!actor) continue;
      const auto clamp = [](std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); };
      if (a.value < 0) {
        // A negative value raises hostility by twice its size: 40 with a value of -15 becomes 70.
        // The result is held at 255, and fear is left alone.
        actor->hostility[g] = clamp(std::int64_t{actor->hostility[g]} - 2 * std::int64_t{a.value});
      } else {
        // Otherwise hostility is replaced by the low byte, and fear is that byte plus the weight,
        // held to 0..255: a value of 30 with weight 10 gives hostility 30 and fear 40.
        const auto low = static_cast<std::uint8_t>(a.value & 0xFF);
        actor->hostility[g] = low;
        actor->fear[g] = clamp(std::int64_t{low} + a.weight);
      }
    }
}

std::array<bool, 8> computer_flags(const NewGameSettings& s) {
  std::array<bool, 8> out{};
  // Slots 4 to 7 have no entry in the settings and count as computer gangs. This list does not
  // look at the gang count; step_gangs cuts it to the slots in use.
  out.fill(true);
  for (std::size_t i = 0; i < s.computer.size(); ++i) out[i] = s.computer[i];
  return out;
}

// Works in two passes: the first marks the block of the headquarters in each gang's own grid, so
// tile (23, 41) sets block (4, 8), and the second fills the business record of the tile in the
// saved city.
void mark_headquarters(world::World& w, std::span<const start::GangStart> starts) {
  for (std::size_t i = 0; i < starts.size() && i < w.gang_slots.size(); ++i) {
    const world::object::ObjId g = w.gang_slots[i].gang;
    if (g >= w.objects.size() || w.obj(g).cls != Class::Gang) continue;
    if (auto* rec = w.obj_mut(g).data.get<Class::Gang>())
      world::gset(rec->grid_b, starts[i].hq.x / 5, starts[i].hq.y / 5);
  }
  auto& city = w.game.city;
  const std::int64_t width = city.width, height = city.height;
  for (const auto& s : starts) {
    const std::int32_t x = s.hq.x, y = s.hq.y;
    if (x < 0 || y < 0 || x >= 5 * width || y >= 5 * height) continue;
    auto* block = city.blocks.get_mut(static_cast<std::size_t>(world::block_index(x, y, width)));
    if (!block) continue;
    auto& tile = block->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))];
    auto* k2 = std::get_if<formats::save::city::body::Kind2>(&tile.body);
    // Only a tile with a Kind2 body has the business record; for any other the marking and the
    // market change below are left out.
    if (!k2) continue;
    k2->k2.business = 10;
    k2->k2.v_48 = 1;
    k2->k2.income_factor = s.hq_value;
    k2->k2.trend = 8;
    k2->k2.rec_56.c = '0';
    k2->k2.rec_56.d = '0';
    // Added once for each headquarters marked, so four add 256. The size test guards the fixed
    // index 10.
    if (w.game.economy.illegal.size() >= 11) world::game_fields::illegal_market_position_mut(w.game.economy.illegal[10]) += 64;
  }
}

std::vector<template_world::LotValue> hq_lot_values(std::span<const start::GangStart> starts) {
  std::vector<template_world::LotValue> out;
  out.reserve(starts.size());
  for (const auto& g : starts) out.push_back({g.hq.x, g.hq.y, g.hq_value});
  return out;
}

std::optional<std::uint8_t> lot_row(const lots::StreetTiles& layer, const plan::CityPlan& plan, std::int32_t x,
                                    std::int32_t y) {
  if (x < 0 || y < 0 || x >= 5 * plan.width || y >= 5 * plan.height) return std::nullopt;
  const auto block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(plan.width) + static_cast<std::size_t>(world::block_of(x));
  if (block >= layer.business_rows.size()) return std::nullopt;
  // The two orders differ: blocks run row by row, but tiles inside a block run column by column.
  // In a plan 40 blocks wide, tile (23, 41) is in block 8 * 40 + 4 = 324 at place 3 * 5 + 1 = 16.
  return layer.business_rows[block][static_cast<std::size_t>(world::in_block(x) * 5 + world::in_block(y))];
}

hq::HqContext hq_context(const formats::tables::Tables& tables, const world::assets::AssetViews& views) {
  hq::HqContext c;
  c.class_of_type.reserve(tables.economics.businesses.size());
  // One class is pushed for each business row, so the list is indexed by business type.
  for (const auto& row : tables.economics.businesses) c.class_of_type.push_back(row.group);
  const auto& starts = views.assets.look_starts;
  // Reads the fourth look start, or 0 when the list is shorter.
  c.first_business_type = starts.size() > 3 ? static_cast<std::int32_t>(starts[3]) : 0;
  c.class_table = tables.income_groups.rows;
  return c;
}

void apply_colours(world::World& w, const NewGameSettings& s) {
  const std::size_t n = s.gang_slots();
  auto& row = w.game.city.gangs_22;
  // A chosen colour rewrites all eight entries, with 0 past the gangs in use. Without one the
  // city's present colours stay, except that fewer than four gangs clear the unused slots among
  // the first four.
  if (s.colour) {
    const auto c = gang_colours_n(*s.colour, n);
    for (std::size_t i = 0; i < 8; ++i) row[i] = i < c.size() ? c[i] : 0;
  } else if (s.gang_count < 4) {
    for (std::size_t i = n; i < 4; ++i) row[i] = 0;
  }
  // The world keeps a second copy of the colours, filled in every case so that the two agree.
  for (std::size_t i = 0; i < 8; ++i) w.gang_colours[i] = row[i];
}

void rebuild_report_block(world::World& w, std::size_t slots) {
  auto& h = w.game.report.gang_history;
  h = formats::save::report::block_20_for(std::move(h), slots <= 4 ? 4 : 8);
  if (slots <= 4) return;
  // The block holds 8 records of 8 gang entries with 24 bytes each, so a record takes 192 bytes
  // and the whole 1536. Anything shorter is fatal, because the copies below reach to the end of
  // the last record.
  constexpr std::size_t ENTRY = 24, RECORD = 8 * ENTRY;
  if (h.size() < 8 * RECORD) base::fatal("new city: report block shorter than its gang entries");
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t g = 4; g < slots && g < 8; ++g)
      std::copy_n(h.begin() + static_cast<std::ptrdiff_t>(r * RECORD + (g - 4) * ENTRY), ENTRY,
                  h.begin() + static_cast<std::ptrdiff_t>(r * RECORD + g * ENTRY));
}

void second_gang_bytes(world::World& w, std::size_t slots) {
  if (slots <= 4) return;
  // Gives the gangs from slot 4 on a protection byte of 2 in every block; the first four columns
  // and the slots not in use stay as they are.
  for (auto& block : w.game.city.blocks.iter_mut())
    for (std::size_t g = 4; g < slots && g < 8; ++g) block.protection[g] = 2;
}

std::span<const NamedStep> steps() { return STEPS; }

Build begin(world::World templ, std::uint32_t seed, const NewGameSettings& settings, std::optional<Clock> clock) {
  Build b;
  b.templ = std::move(templ);
  b.seed = seed;
  // Only the address is kept, so the caller's settings must stay alive and in place until the last
  // step has run.
  b.settings = &settings;
  b.clock = clock;
  return b;
}

std::expected<void, BuildError> run_steps(Build& b, std::size_t from, std::size_t to) {
  // Runs the steps from `from` up to but not including `to`, which is cut to the table's length.
  // The first failure ends the run and leaves `b` as the steps so far made it. Starting later than
  // 0 needs a build on which the earlier steps have already run.
  to = std::min(to, std::size(STEPS));
  for (std::size_t i = from; i < to; ++i)
    if (auto r = STEPS[i].run(b); !r) return r;
  return {};
}

std::expected<NewCity, BuildError> build_with_clock(world::World templ, std::uint32_t seed,
                                                    const NewGameSettings& settings, std::optional<Clock> clock) {
  // The build lives only in this call: on an error the half-made world goes with it, and on
  // success just the result is moved out.
  auto b = begin(std::move(templ), seed, settings, clock);
  if (auto r = run_steps(b, 0, std::size(STEPS)); !r) return std::unexpected(r.error());
  return std::move(b.out);
}

std::expected<NewCity, BuildError> build_with(world::World templ, std::uint32_t seed, const NewGameSettings& settings) {
  return build_with_clock(std::move(templ), seed, settings, std::nullopt);
}

std::expected<NewCity, BuildError> build(world::World templ, std::uint32_t seed) {
  // The defaults mean 40 by 32 blocks and four gang slots with no computer flag set. Hoods and
  // businesses are 0 here, but the clamps raise them to 2 and 1 when they are read.
  static const NewGameSettings defaults;
  return build_with(std::move(templ), seed, defaults);
}

}  // namespace sim::city_gen::new_city::build

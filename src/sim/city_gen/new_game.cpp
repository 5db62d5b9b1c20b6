/*
 * Turns a loaded world into a running scenario or tutorial. A scenario start moves the dock
 * groups, parks the gangs' vehicles, sets the train's stops, thins out free traffic, draws
 * informer levels and runs a history week before the leaders go in and the world is converted to
 * the saved layout. A tutorial start just applies the leaders and sets a flag. Two random sources
 * stay apart: the informer levels step the caller's state, while the train uses a temporary stream
 * seeded from the game. The train and traffic steps do nothing once saved_layout is set, so they
 * belong before the conversion.
 */
#include "sim/city_gen/new_game.hpp"

#include <algorithm>
#include <variant>

#include "base/utf8.hpp"
#include "formats/save/city.hpp"
#include "formats/utf8.hpp"
#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/city_gen/new_game/parking.hpp"
#include "sim/lifecycle/load_draws.hpp"
#include "sim/week/power.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_game {

namespace {

using world::object::Class;
using world::object::ObjId;

// Row numbers in w.lists.rows; the two constants below index the game's location table instead.
constexpr std::uint8_t INFORMERS = 1, GROUPS = 3, TAKEN_OFF = 11, TRAMS = 12, TRUCKS = 13, CARS = 14;
constexpr std::size_t FIRST_GROUP_PLACE = 21, STATION = 35;

// At most 13 bytes of the text in Latin-1, as saved names are stored (a
// character above 255 as "?"), then a zero; the rest keeps its bytes.
void put_name(std::array<std::uint8_t, 14>& field, std::string_view text) {
  const std::vector<std::uint8_t> bytes = formats::utf8::to_latin1(text);
  const std::size_t n = std::min<std::size_t>(bytes.size(), 13);
  std::copy_n(bytes.begin(), n, field.begin());
  field[n] = 0;
}

}  // namespace

namespace {

formats::save::objects::Pos pos_of(const formats::save::report::Rec6& r) {
  return {static_cast<std::int16_t>(r.a), static_cast<std::int16_t>(r.b), r.c, r.d};
}

// Each group and its free hoods at the group's civic place.
void place_groups(world::World& w) {
  const auto places = world::game_fields::locations(w.game);
  const auto groups = w.lists.rows[GROUPS];
  for (std::size_t k = 0; k < groups.size(); ++k) {
    // Places 21 to 24 are handed out in turn: the sixth group (k = 5) gets 5 % 4 + 21 = 22, the
    // same place as the second.
    const std::size_t e = k % 4 + FIRST_GROUP_PLACE;
    const ObjId id = groups[k];
    if (e >= places.size() || id >= w.objects.size()) continue;
    const auto at = pos_of(places[e]);
    auto& o = w.obj_mut(id);
    if (o.cls != Class::DockGroup) continue;
    if (auto* g = o.data.get<Class::DockGroup>()) g->pos = at;
    if (auto* a = o.data.actor()) a->base.pos = at;
    const auto members = o.child_list(world::link_names::MEMBERS);
    // The ids are copied first, so the loop holds no view into the group's record while obj_mut
    // opens the members.
    for (const ObjId m : std::vector<ObjId>(members.begin(), members.end())) {
      if (m >= w.objects.size()) continue;
      auto& p = w.obj_mut(m);
      if (p.cls != Class::DockPerson) continue;
      if (auto* a = p.data.actor()) a->base.pos = at;
    }
  }
}

// The train at the station's block row, its place drawn on a stream of the
// stored seed where the loader draws it.
void place_train(world::World& w) {
  const ObjId id = w.lists.train;
  if (w.saved_layout || id >= w.objects.size() || w.is_dead(id)) return;
  const auto places = world::game_fields::locations(w.game);
  // Five tile rows make a block row, so a station at tile row 87 gives b = 17; without a station
  // entry b is 0.
  const std::int32_t b = places.size() > STATION ? world::game_fields::location_y(places[STATION]) / 5 : 0;
  const auto c = w.railway_column;
  const auto& rows = w.lists.rows;
  // Draws owed to the listed vehicles, two per truck and one per car or tram. Counting back from
  // the total h finds the train's draw: with h = 100, 10 cars, 4 trams and 3 trucks, e is 20, so
  // 79 draws are skipped and the 80th is used. A total too small to hold that draw leaves the
  // train as it was.
  const std::uint32_t e = static_cast<std::uint32_t>(rows[CARS].size() + rows[TRAMS].size() + 2 * rows[TRUCKS].size());
  const std::uint32_t h = lifecycle::load_draws::loader_draws(w);
  if (h < e + 1) return;
  auto& o = w.obj_mut(id);
  auto* t = o.cls == Class::Train ? o.data.get<Class::Train>() : nullptr;
  if (!t) return;
  // The middle tile column of the railway's block column: column 4 gives x = 22.
  t->base.base.pos.x = static_cast<std::int16_t>(5 * c + 2);
  core::rng::GameRng temp{world::game_fields::stored_random(w.game), 0};
  for (std::uint32_t i = 0; i < h - e - 1; ++i) temp.next();
  const std::int32_t m = static_cast<std::int32_t>(temp.next() & 31);
  const std::int32_t n = t->carriage_count;
  const bool d = t->direction != 0;
  // A block row is 480 units here and each carriage shifts the stop by 66. With b = 10, n = 3 and
  // m = 10, a set direction gives u = 4734 and stop_a = 4108; a clear one gives 5346 and 5972.
  const std::int32_t u = d ? 66 * n + 480 * b - 264 : -66 * n + 480 * b + 744;
  t->station_row = static_cast<std::uint32_t>(b);
  t->stop_b = static_cast<std::uint32_t>(u);
  t->stop_a = static_cast<std::uint32_t>(d ? u - m - 616 : u + m + 616);
}

}  // namespace

std::vector<std::uint8_t> start_scenario(world::World& w, std::span<const std::optional<LeaderDetails>> leaders,
                                         std::uint32_t& state) {
  place_groups(w);
  w.build_tile_people();
  place_gang_vehicles(w);
  place_train(w);
  // This has to follow both placement steps. It shortens the car and truck rows that place_train
  // counts, and it fills the off-street list whose vehicles scenario_loader_prefix_draws counts,
  // so running it earlier would shift the random streams of both.
  cap_free_vehicles(w);
  auto levels = draw_informer_levels(w, state);
  w.game.report.tail_a = 0;
  week::history_week(w);
  // A scenario takes at most eight leaders, even with more gang slots; start_tutorial has no such
  // limit.
  const std::size_t n = std::min({w.gang_count(), std::size_t{8}, leaders.size()});
  for (std::size_t i = 0; i < n; ++i)
    if (leaders[i]) apply_leader(w, i, *leaders[i]);
  world::saved_layout::to_saved_layout(w);
  return levels;
}

void start_tutorial(world::World& w, std::span<const std::optional<LeaderDetails>> leaders) {
  const std::size_t n = std::min(w.gang_count(), leaders.size());
  for (std::size_t i = 0; i < n; ++i)
    if (leaders[i]) apply_leader(w, i, *leaders[i]);
  w.tutorial = 1;
}

std::string display_name(const LeaderDetails& leader) {
  std::string raw;
  // Takes one whole UTF-8 sequence, not one byte: "Émile" and "Roux" give "É. Roux". An empty
  // first name still leaves the leading ". ".
  if (!leader.first.empty()) raw.append(leader.first, 0, base::utf8::next(leader.first, 0).len);
  raw += ". ";
  raw += leader.last;
  std::string out;
  for (std::size_t at = 0; at < raw.size();) {
    const auto step = base::utf8::next(raw, at);
    if (step.valid) out.append(raw, at, step.len);
    else base::utf8::append(out, base::utf8::REPLACEMENT);
    at += step.len;
  }
  return out;
}

void apply_leader(world::World& w, std::size_t slot, const LeaderDetails& leader) {
  if (leader.first.empty() || slot >= w.gang_slots.size()) return;
  const ObjId id = w.gang_slots[slot].gang;
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return;
  auto* g = w.obj_mut(id).data.get<Class::Gang>();
  if (!g) return;
  put_name(g->first_name, leader.first);
  put_name(g->nick_name, leader.nick);
  put_name(g->second_name, leader.last);
  const std::vector<std::uint8_t> shown = formats::utf8::to_latin1(display_name(leader));
  // 19 bytes at most, so that the closing zero still has a place at index 19.
  const std::size_t n = std::min<std::size_t>(shown.size(), 19);
  std::copy_n(shown.begin(), n, g->shown_name.begin());
  g->shown_name[n] = 0;
  auto& actor = g->base.base.base.base;
  actor.face = 0;
  actor.face_part = 0;
  g->base.nickname = 0;
  auto& bits = actor.bits_24.v;
  // In the saved layout the two shared bytes sit one place later, at 11 and 12; the looks in bytes
  // 0 to 4 do not move.
  const std::size_t o = w.saved_layout ? 1 : 0;
  // Tests the highest index used below. A record too short for it keeps its old looks, though the
  // names are already written by now.
  if (bits.size() <= 11 + o) return;
  // These two bytes carry other bits, which are kept: 0x35 with name group 2 becomes 0x32 in the
  // second. The five looks bytes are overwritten whole.
  bits[10 + o] = static_cast<std::uint8_t>((bits[10 + o] & ~1u) | (leader.female & 1u));
  bits[11 + o] = static_cast<std::uint8_t>((bits[11 + o] & 0xF0u) | (leader.name_group & 0x0Fu));
  // Fields of 6, 2, 3, 1 and 3 bits, lowest first: 0x5A7F splits into 63, 1, 2, 1 and 5.
  const std::uint32_t looks = leader.face;
  bits[0] = static_cast<std::uint8_t>(looks & 0x3F);
  bits[1] = static_cast<std::uint8_t>(looks >> 6 & 0x3);
  bits[2] = static_cast<std::uint8_t>(looks >> 8 & 0x7);
  bits[3] = static_cast<std::uint8_t>(looks >> 11 & 0x1);
  bits[4] = static_cast<std::uint8_t>(looks >> 12 & 0x7);
}

std::optional<std::uint8_t> informer_level(const world::World& w, ObjId id) {
  const auto* o = w.objects.get(id);
  if (!o || o->cls != Class::Informer) return std::nullopt;
  const auto* inf = o->data.get<Class::Informer>();
  if (!inf) return std::nullopt;
  const auto level = static_cast<std::uint8_t>(inf->f_90 >> 16);
  // A stored 0 means no level was set and reads as 1.
  return level == 0 ? 1 : level;
}

std::vector<std::uint8_t> draw_informer_levels(world::World& w, std::uint32_t& state) {
  std::vector<std::uint8_t> out;
  const auto ids = w.lists.rows[INFORMERS];
  for (const ObjId id : ids) {
    // The state steps once per list entry, even for an id that is no informer, so the returned
    // levels stay in line with the list. From state 1 it becomes 2745024, whose upper bits are 41,
    // and 41 % 3 + 1 gives level 3.
    state = state * 214013u + 2531011u;
    const auto level = static_cast<std::uint8_t>(((state >> 16) & 0x7FFF) % 3 + 1);
    if (id < w.objects.size()) {
      auto& o = w.obj_mut(id);
      if (o.cls == Class::Informer)
        if (auto* inf = o.data.get<Class::Informer>()) inf->f_90 = (inf->f_90 & 0xFFFFu) | std::uint32_t{level} << 16;
    }
    out.push_back(level);
  }
  return out;
}

std::size_t cap_free_vehicles(world::World& w) {
  if (w.saved_layout) return 0;
  std::int64_t count = 0;
  for (const auto& b : w.game.city.blocks) count += new_city::build::carries_traffic(b.block_type);
  const std::size_t cap = static_cast<std::size_t>(std::min<std::int64_t>(count / 5, 150));
  auto& trucks = w.lists.rows[TRUCKS];
  auto& cars = w.lists.rows[CARS];
  const std::size_t t = trucks.size() + cars.size();
  if (t == 0 || t <= cap) return 0;
  const std::size_t excess = t - cap;
  // The excess is shared by the two rows' sizes. With 600 traffic blocks the cap is 120; 150 cars
  // and 50 trucks exceed it by 80, so the first 60 cars and the first 20 trucks go. Rounding falls
  // on the trucks.
  const std::size_t k = excess * cars.size() / t;
  std::vector<ObjId> taken;
  const std::size_t from_cars = std::min(k, cars.size());
  taken.insert(taken.end(), cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(from_cars));
  cars.erase(cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(from_cars));
  const std::size_t from_trucks = std::min(excess - from_cars, trucks.size());
  taken.insert(taken.end(), trucks.begin(), trucks.begin() + static_cast<std::ptrdiff_t>(from_trucks));
  trucks.erase(trucks.begin(), trucks.begin() + static_cast<std::ptrdiff_t>(from_trucks));
  namespace city = formats::save::city;
  // A vehicle off the street holds no junction slot: the load finds no
  // object of its class in the off-street list, so a slot naming it would
  // name nothing once saved.
  if (!taken.empty())
    for (auto& l : w.game_links.links_mut()) {
      const bool slot = l.field == world::JUNCTION_SLOTS[0] || l.field == world::JUNCTION_SLOTS[1];
      if (auto to = l.target.to(); slot && to && std::ranges::find(taken, *to) != taken.end())
        l.target = world::object::Ref(world::object::Null{});
    }
  for (const ObjId id : taken) {
    w.index.dirty = true;
    w.list_add_unique(TAKEN_OFF, id);
    if (id >= w.objects.size()) continue;
    const auto& o = w.obj(id);
    if (o.cls != Class::Truck && o.cls != Class::Car) continue;
    const auto* v = o.data.vehicle();
    if (!v) continue;
    const auto pos = v->base.pos;
    auto* tile = saved_tile(w, pos.x, pos.y);
    if (!tile) continue;
    // Clears the top occupancy bit, the one parking sets, so the saved tile no longer counts as
    // taken by this vehicle.
    if (auto* k0 = std::get_if<city::body::Kind0>(&tile->body)) k0->bits_2c[0] &= 0x7F;
    else if (auto* k0b = std::get_if<city::body::Kind0B>(&tile->body)) k0b->bits_2c[0] &= 0x7F;
  }
  w.refresh_index();
  return taken.size();
}

}  // namespace sim::city_gen::new_game

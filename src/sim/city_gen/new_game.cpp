#include "sim/city_gen/new_game.hpp"

#include <algorithm>
#include <variant>

#include "base/fatal.hpp"
#include "base/utf8.hpp"
#include "formats/save/city.hpp"
#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_game {

namespace {

using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t INFORMERS = 1, TAKEN_OFF = 11, TRUCKS = 13, CARS = 14;

// At most 13 bytes of the text, then a zero; the rest keeps its bytes.
void put_name(std::array<std::uint8_t, 14>& field, std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 13);
  std::copy_n(text.begin(), n, field.begin());
  field[n] = 0;
}

// The saved tile at (x, y): its block stamped as changed.
formats::save::city::Tile* saved_tile(world::World& w, std::int32_t x, std::int32_t y) {
  if (x <= -5 || y <= -5) return nullptr;
  const std::int64_t bx = x / 5, by = y / 5, wide = w.game.city.width;
  if (bx < 0 || by < 0 || bx >= wide || by >= std::int64_t{w.game.city.height}) return nullptr;
  auto* block = w.game.city.blocks.get_mut(static_cast<std::size_t>(by * wide + bx));
  const std::int64_t tile = x % 5 + 5 * (y % 5);
  if (!block || tile < 0 || static_cast<std::size_t>(tile) >= block->tiles.size()) return nullptr;
  return &block->tiles[static_cast<std::size_t>(tile)];
}

}  // namespace

std::vector<std::uint8_t> start_scenario(world::World&, std::span<const std::optional<LeaderDetails>>, std::uint32_t&) {
  base::not_built("sim::city_gen::new_game::start_scenario");
}

void start_tutorial(world::World& w, std::span<const std::optional<LeaderDetails>> leaders) {
  const std::size_t n = std::min(w.gang_count(), leaders.size());
  for (std::size_t i = 0; i < n; ++i)
    if (leaders[i]) apply_leader(w, i, *leaders[i]);
  w.tutorial = 1;
}

std::string display_name(const LeaderDetails& leader) {
  std::string raw;
  if (!leader.first.empty()) raw += leader.first[0];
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
  const std::string shown = display_name(leader);
  const std::size_t n = std::min<std::size_t>(shown.size(), 19);
  std::copy_n(shown.begin(), n, g->f_2bc.begin());
  g->f_2bc[n] = 0;
  auto& actor = g->base.base.base.base;
  actor.face = 0;
  actor.face_part = 0;
  g->base.nickname = 0;
  auto& bits = actor.bits_24.v;
  const std::size_t o = w.saved_layout ? 1 : 0;
  if (bits.size() <= 11 + o) return;
  bits[10 + o] = static_cast<std::uint8_t>((bits[10 + o] & ~1u) | (leader.female & 1u));
  bits[11 + o] = static_cast<std::uint8_t>((bits[11 + o] & 0xF0u) | (leader.name_group & 0x0Fu));
  const std::uint32_t looks = leader.face;
  bits[0] = static_cast<std::uint8_t>(looks & 0x3F);
  bits[1] = static_cast<std::uint8_t>(looks >> 6 & 0x3);
  bits[2] = static_cast<std::uint8_t>(looks >> 8 & 0x7);
  bits[3] = static_cast<std::uint8_t>(looks >> 11 & 0x1);
  bits[4] = static_cast<std::uint8_t>(looks >> 12 & 0x7);
}

std::optional<std::uint8_t> informer_level(const world::World& w, ObjId id) {
  const auto* o = w.objects.get(id);
  if (!o || o->cls != Class::T24) return std::nullopt;
  const auto* inf = o->data.get<Class::T24>();
  if (!inf) return std::nullopt;
  const auto level = static_cast<std::uint8_t>(inf->f_90 >> 16);
  return level == 0 ? 1 : level;
}

std::vector<std::uint8_t> draw_informer_levels(world::World& w, std::uint32_t& state) {
  std::vector<std::uint8_t> out;
  const auto ids = w.lists.rows[INFORMERS];
  for (const ObjId id : ids) {
    state = state * 214013u + 2531011u;
    const auto level = static_cast<std::uint8_t>(((state >> 16) & 0x7FFF) % 3 + 1);
    if (id < w.objects.size()) {
      auto& o = w.obj_mut(id);
      if (o.cls == Class::T24)
        if (auto* inf = o.data.get<Class::T24>()) inf->f_90 = (inf->f_90 & 0xFFFFu) | std::uint32_t{level} << 16;
    }
    out.push_back(level);
  }
  return out;
}

std::size_t cap_free_vehicles(world::World& w) {
  if (w.saved_layout) return 0;
  std::int64_t count = 0;
  for (const auto& b : w.game.city.blocks) count += new_city::build::carries_traffic(b.v_64);
  const std::size_t cap = static_cast<std::size_t>(std::min<std::int64_t>(count / 5, 150));
  auto& trucks = w.lists.rows[TRUCKS];
  auto& cars = w.lists.rows[CARS];
  const std::size_t t = trucks.size() + cars.size();
  if (t == 0 || t <= cap) return 0;
  const std::size_t excess = t - cap;
  const std::size_t k = excess * cars.size() / t;
  std::vector<ObjId> taken;
  const std::size_t from_cars = std::min(k, cars.size());
  taken.insert(taken.end(), cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(from_cars));
  cars.erase(cars.begin(), cars.begin() + static_cast<std::ptrdiff_t>(from_cars));
  const std::size_t from_trucks = std::min(excess - from_cars, trucks.size());
  taken.insert(taken.end(), trucks.begin(), trucks.begin() + static_cast<std::ptrdiff_t>(from_trucks));
  trucks.erase(trucks.begin(), trucks.begin() + static_cast<std::ptrdiff_t>(from_trucks));
  namespace city = formats::save::city;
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
    if (auto* k0 = std::get_if<city::body::Kind0>(&tile->body)) k0->bits_2c[0] &= 0x7F;
    else if (auto* k0b = std::get_if<city::body::Kind0B>(&tile->body)) k0b->bits_2c[0] &= 0x7F;
  }
  w.refresh_index();
  return taken.size();
}

}  // namespace sim::city_gen::new_game

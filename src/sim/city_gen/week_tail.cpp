/*
 * Works out gang figures around a week's end and a game's start: what a week of the city's blocks
 * earns each gang, a gang's first car, a random shift of business capacities, the opening books
 * and the takings of a headquarters. The entry points are mostly independent and meet in the
 * world's economy, its generator and its id counters. Some of them work on a borrowed economy or a
 * copied world and carry back chosen results. Many sums go through unsigned or 16-bit casts on
 * purpose of wrapping, so widening a type changes results.
 */
#include "sim/city_gen/week_tail.hpp"

#include <algorithm>
#include <utility>

#include "base/fatal.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/week/block_week.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::week_tail {

GangTakings gang_takings(const world::World& w, std::size_t slot) {
  using world::object::Class;
  GangTakings t;
  if (slot >= w.gang_slots.size()) return t;
  const auto* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return t;
  if (const auto list = gang->child_list(world::link_names::GANGSTERS); !list.empty()) {
    // Kept even if that object is not a Gangster; the takings then stay at their default.
    t.first_gangster = list.front();
    if (const auto* o = w.objects.get(list.front()); o && o->cls == Class::Gangster)
      if (const auto* g = o->data.get<Class::Gangster>()) t.takings = static_cast<std::int32_t>(g->takings);
  }
  if (gang->cls == Class::Gang)
    if (const auto* g = gang->data.get<Class::Gang>()) t.illegal = static_cast<std::int32_t>(g->illegal_income);
  return t;
}

BlockWeek block_weeks(world::World& w, const formats::save::economy::Economy& economy) {
  // The given economy stands in for the world's own during the loop and is dropped afterwards with
  // its changes. Whatever else the block weeks change in w, such as the generator or the gangs'
  // income, stays.
  auto own = std::exchange(w.game.economy, economy);
  const std::uint32_t state = w.rng.state;
  std::vector<GangTakings> before;
  // Taken before the loop, because the results are differences: takings going from 500 to 740 are
  // reported as 240.
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i) before.push_back(gang_takings(w, i));
  BlockWeek out;
  const auto blocks = static_cast<std::uint32_t>(w.game.city.blocks.size());
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const auto f = week::block_week_single(w, b);
    // Six of the counters are summed; the others keep their initial value. Adding as unsigned
    // makes an overflow wrap instead of being undefined.
    for (const std::size_t k : {0u, 1u, 4u, 5u, 8u, 9u})
      out.counters[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(out.counters[k]) +
                                                  static_cast<std::uint32_t>(f[k]));
  }
  w.game.economy = std::move(own);
  out.rng_moved = w.rng.state != state;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto after = gang_takings(w, i);
    out.takings.emplace_back(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(after.takings) - static_cast<std::uint32_t>(before[i].takings)),
        static_cast<std::int32_t>(static_cast<std::uint32_t>(after.illegal) - static_cast<std::uint32_t>(before[i].illegal)));
    out.first_gangsters.push_back(before[i].first_gangster);
  }
  return out;
}

namespace {

world::Pos unpack(std::uint64_t packed) {
  // Lowest bits first: 16 bits of x, 16 of y, then 8 each for the place inside the tile.
  return world::Pos{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16 & 0xFFFF),
                    static_cast<std::int8_t>(packed >> 32 & 0xFF), static_cast<std::int8_t>(packed >> 40 & 0xFF)};
}

std::optional<world::object::ObjId> car_on(world::World& w, world::object::ObjId owner, const world::Pos& at) {
  const auto map = w.place_map_shared();
  return law::police_car::new_car(w, *map, owner, world::link_names::VEHICLES, at, std::nullopt, 0);
}

}  // namespace

std::optional<world::object::ObjId> new_start_car(world::World& w, const world::object::ObjData& prototype,
                                                   world::object::ObjId owner, std::uint64_t packed) {
  using world::object::Class;
  const auto at = unpack(packed);
  const bool any_car = std::any_of(w.objects.begin(), w.objects.end(), [](const auto& o) { return o.cls == Class::Car; });
  if (any_car) return car_on(w, owner, at);
  // With no car in the world, the prototype is added to a copy, so it never becomes a car of w.
  // The new car's record, the generator and the two id counters are then carried over. If no car
  // can be made, w is left unchanged, its generator included.
  world::World copy = w;
  copy.add_object(Class::Car, prototype);
  const auto made = car_on(copy, owner, at);
  if (!made) return std::nullopt;
  if (*made >= copy.objects.size()) base::fatal("start car: the new car is not in the store");
  auto data = copy.obj(*made).data;
  w.rng = copy.rng;
  w.next_game_id = copy.next_game_id;
  w.person_counter = copy.person_counter;
  return w.add_object(Class::Car, std::move(data), world::object::Owner{owner, world::link_names::VEHICLES});
}

StartCar gang_start_car(world::World& w, const world::object::ObjData& prototype, world::object::ObjId owner,
                        std::int32_t x, std::int32_t y) {
  // The 16-bit casts keep a negative x or y from spilling into the fields above it. The constant
  // sets both places inside the tile to 0x30, which is 48.
  const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(x)} |
                               std::uint64_t{static_cast<std::uint16_t>(y)} << 16 | 0x303000000000ull;
  const auto car = new_start_car(w, prototype, owner, packed);
  if (!car || w.obj(*car).cls != world::object::Class::Car) return {};
  const auto* v = w.obj(*car).data.vehicle();
  // Returns bits 1 to 4 of the flags: 0x1A gives 13.
  return {true, *car, static_cast<std::uint8_t>(v ? (v->flags / 2) % 16 : 0)};
}

std::pair<std::uint32_t, std::uint32_t> gang_start_car_weeks(world::World& w,
                                                             std::span<const world::object::ObjId> cars) {
  for (const auto car : cars) {
    // Each car gets a fresh copy of the place map, so what one car's week changes on that map is
    // not seen by the next.
    auto map = *w.place_map_shared();
    vehicles::vehicle_week::vehicle_week(w, map, car);
  }
  return {static_cast<std::uint32_t>(cars.size()), 0};
}

void capacity_shake(world::World& w) {
  namespace gf = world::game_fields;
  auto& list = w.game.economy.businesses;
  for (const std::size_t kind : {0u, 1u, 3u, 7u}) {
    const std::uint64_t first = gf::record_class_first(w.game.economy, kind);
    const std::uint64_t end = first + w.game.economy.group_sizes[kind];
    for (std::uint64_t i = first; i < end; ++i) {
      // Drawn before the range check, so the generator moves once per record the group size
      // claims, even where the list is shorter.
      const std::uint32_t d = w.rng.next();
      if (i >= list.size()) continue;
      auto& b = list[i];
      const auto low = static_cast<std::int32_t>(gf::business_capacity_a(b));
      const auto high = static_cast<std::int32_t>(gf::business_capacity_b(b));
      // A factor of 90 to 110 percent: capacity 200 with d % 21 = 15 becomes 210. The product is
      // taken in 64 bits and then held between the record's two bounds, so an upper bound of 205
      // would give 205.
      const std::int64_t v = std::int64_t{static_cast<std::int32_t>(gf::business_capacity(b))} * (d % 21 + 90) / 100;
      const std::int64_t held = v < low ? low : std::min<std::int64_t>(v, high);
      gf::business_capacity(b) = static_cast<std::uint32_t>(static_cast<std::int32_t>(held));
    }
  }
}

::sim::gangs::books::Settlement start_books(std::int32_t other, std::int32_t legal, std::int32_t illegal,
                                     std::int32_t wage_bill, std::uint8_t allowance) {
  const std::int64_t total = std::int64_t{other} + legal + illegal;
  // Wages are paid in full, by half or not at all. With a total of 1000, a bill of 900 is paid
  // whole, 1500 pays 750, and 2500 pays nothing because even 1250 is too much.
  const std::int32_t paid = wage_bill <= total ? wage_bill : wage_bill / 2 <= total ? wage_bill / 2 : 0;
  ::sim::gangs::books::GangBooks b;
  b.legal_income = legal;
  b.illegal_income = illegal;
  b.wages = paid;
  b.cash = static_cast<std::int32_t>(static_cast<std::uint32_t>(total - paid));
  ::sim::gangs::books::WeekFacts f;
  f.level = allowance;
  f.accountant_state = 2;
  return ::sim::gangs::books::close_books(b, f);
}

std::int32_t start_allowance(std::int32_t other, std::int32_t legal, std::int32_t illegal, std::int32_t wage_bill,
                             std::uint8_t allowance) {
  return start_books(other, legal, illegal, wage_bill, allowance).allowance;
}

namespace {

// Keeps the low 16 bits, so 40000 becomes -25536. The takings below rely on this wrap between
// steps.
std::int16_t i16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// A row or column outside the table counts as 0, not as an error.
std::int32_t table_entry(const formats::save::economy::Table16& t, std::size_t row, std::size_t column) {
  return row < t.rows.size() && column < t.rows[row].size() ? t.rows[row][column] : 0;
}

// A business's level for gang slot `slot`: its first per-gang table, none
// from slot 8 on.
std::uint16_t slot_level(const formats::save::economy::Business& b, std::size_t slot) {
  return slot < 8 ? world::game_fields::business_protection(b, slot) : 0;
}

// The percent of a level: level 0 counts as level 1, levels past the table
// take its last entry.
std::int32_t level_percent(std::span<const std::uint8_t> percents, std::uint16_t level) {
  // Levels 0 and 1 both read the first entry and level 3 the third. The table must not be empty,
  // or the size minus one would wrap; hq_takings stops on an empty one before it gets here.
  const std::size_t m = level == 0 ? 0 : level - 1u;
  return percents[std::min(m, percents.size() - 1)];
}

}  // namespace

HqTakings hq_takings(const formats::save::economy::Economy& e, std::size_t slot, std::uint8_t index,
                     std::uint8_t level, std::uint8_t row_a, std::uint8_t row_b) {
  namespace gf = world::game_fields;
  const std::span<const std::uint8_t> percents = gf::percent_table(e);
  if (percents.empty()) base::fatal("hq takings: the economy has no percent table");
  HqTakings out;
  if (index < e.businesses.size()) {
    const auto& rec = e.businesses[index];
    const std::size_t district = row_a / 16;
    const std::int32_t f = table_entry(gf::income_table(e), district, gf::business_income_column(rec));
    std::int32_t h = 0;
    // A zero divisor means no income, but the costs below are still charged.
    if (const std::int32_t base = gf::business_income_divisor(rec); base != 0) {
      const auto divisor = static_cast<std::int32_t>(static_cast<std::uint32_t>(base) * 10000u);
      if (divisor == 0) base::fatal("hq takings: a base capacity times 10000 wraps to 0");
      // Multiplied out before the one division, to round once: level 2, table value 50, base 400
      // and divisor base 4 give 3680000 / 40000 = 92.
      const std::int64_t r64 = std::int64_t{level} * f * gf::business_income_base(rec) * 92 / divisor;
      const std::int16_t r = i16(r64 + gf::business_income_bonus(rec));
      // Losses are deepened in two steps, the second working on the result of the first. With r =
      // -65, u is -65 - 20 = -85 and w is -85 - 28 = -113. At -29 the first step is skipped and
      // the second gives -37.
      const std::int16_t u = r <= -30 ? i16(r + 10 * (r / 30)) : r;
      const std::int16_t w = u <= -6 ? i16(u + 2 * (u / 6)) : u;
      h = std::int32_t{w} * gf::multiplier(e) / 100;
    }
    const std::int32_t l = table_entry(gf::cost_table(e), district, gf::business_cost_column(rec));
    const std::int32_t p = level_percent(percents, slot_level(rec, slot));
    // The percentage applies to the costs alone: h = 120 with costs of 50 at 80 percent leaves 80.
    out.takings = i16(h - (l + gf::business_extra_cost(rec)) * p / 100);
  }
  constexpr std::size_t HQ_RECORD = 10;
  if (e.illegal.size() > HQ_RECORD) {
    // The illegal record's cost column is its byte 12, its cost base byte 8.
    const auto& hq = e.illegal[HQ_RECORD];
    // The level comes from business 10 while the cost comes from illegal record 10; without that
    // business it counts as level 0, the first percentage.
    const std::uint16_t f2 = e.businesses.size() > HQ_RECORD ? slot_level(e.businesses[HQ_RECORD], slot) : 0;
    const std::int32_t g = table_entry(gf::cost_table(e), row_b / 16, hq.raw_00[12]);
    // Stored as a negative amount: 60 + 20 at 50 percent gives -40.
    out.hq_cost = i16(-((g + hq.raw_00[8]) * level_percent(percents, f2) / 100));
  }
  return out;
}

}  // namespace sim::city_gen::week_tail

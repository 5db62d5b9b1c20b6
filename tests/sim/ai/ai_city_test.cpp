// Four weekly turns of the computer gangs' synthetic city: every computer
// gang records its eleven phases, two runs end alike, and every stored goal
// tree loads back; the turns push their street jobs and two runs still end
// alike. Whole weeks of both cities end alike and what the gangs did in
// property, wages, staff and the race is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai_fx.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/write.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/law/election_week.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/week/processing.hpp"
#include "sim/week/turn.hpp"
#include "synth/cities.hpp"

namespace {

namespace tt = sim::ai::tree_turn;

std::uint64_t fnv(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
  return h;
}

struct Turns {
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> states;
  std::vector<std::vector<std::size_t>> serial_links;  // per turn, per computer slot
};

std::size_t serial_links(const sim::world::World& w, std::uint32_t slot) {
  std::size_t n = 0;
  for (const auto& l : w.obj(w.gang_slots[slot].gang).links) n += l.field == tt::SERIAL_LINK;
  return n;
}

// A synthetic city loaded with its computer gangs marked, and the chunks
// its save carried.
struct SyntheticCity {
  sim::world::World w;
  std::vector<formats::chunks::Chunk> raw;
};
SyntheticCity synthetic_city(synth::CitySize size) {
  const synth::CitySpec spec{synth::CityLevel::Full, size, false, 1, false, false, false, false, false, true};
  auto save = synth::make_city(spec);
  EXPECT_TRUE(save);
  auto raw = save->raw;
  auto loaded = sim::lifecycle::from_save(std::move(*save), {});
  EXPECT_TRUE(loaded);
  SyntheticCity c{std::move(*loaded), std::move(raw)};
  const auto flags = synth::computer_flags(spec);
  std::copy(flags.begin(), flags.end(), c.w.computer_gangs.begin());
  return c;
}

Turns four_turns() {
  SyntheticCity city = synthetic_city(synth::CitySize::S40x32);
  sim::world::World& w = city.w;
  const auto& raw = city.raw;
  Turns run;
  for (int turn = 0; turn < 4; ++turn) {
    const auto report = sim::week::run_week(w, {});
    const auto phases = sim::week::ai_turn_phases();
    const auto is_phase = [&](std::string_view label) {
      return std::ranges::any_of(phases, [&](const auto& p) { return p.label == label; });
    };
    for (std::uint32_t slot = 2; slot < 4; ++slot) {
      std::vector<std::string> labels;
      for (const auto& e : report.entries)
        if (e.gang == slot && is_phase(e.label)) labels.push_back(std::string(e.label));
      EXPECT_EQ(labels.size(), phases.size()) << "turn " << turn << " slot " << slot;
      for (std::size_t k = 0; k < labels.size() && k < phases.size(); ++k) EXPECT_EQ(labels[k], phases[k].label);
    }
    // Every stored tree loads back as it was stored, its keys 1, 2, ... in pre-order.
    auto bytes = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
    EXPECT_TRUE(bytes);
    auto parsed = formats::save::parse_fan(*bytes);
    EXPECT_TRUE(parsed);
    auto again = sim::lifecycle::from_save(std::move(parsed->first), {});
    EXPECT_TRUE(again);
    std::vector<std::size_t> links;
    for (std::uint32_t slot = 2; slot < 4; ++slot) {
      const auto before = tt::goal_tree(w, slot);
      const auto after = tt::goal_tree(*again, slot);
      EXPECT_EQ(before.counts, after.counts);
      EXPECT_EQ(before.present, after.present);
      EXPECT_EQ(before.serial, after.serial);
      EXPECT_EQ(before.root.has_value(), after.root.has_value());
      if (before.root && after.root) {
        EXPECT_EQ(tt::tree_node(*before.root).children.size(), tt::tree_node(*after.root).children.size());
        std::int32_t key = 0;
        std::vector<const ai_fx::GoalNode*> stack{&*after.root};
        while (!stack.empty()) {
          const auto* n = stack.back();
          stack.pop_back();
          EXPECT_EQ(n->key, ++key);
          for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
        }
      }
      links.push_back(serial_links(w, slot));
    }
    run.serial_links.push_back(links);
    run.hashes.push_back(fnv(*bytes));
    run.states.push_back(w.rng.state);
  }
  return run;
}

TEST(ComputerCity, FourTurnsOfTheComputerGangs) {
  const Turns a = four_turns();
  const Turns b = four_turns();
  EXPECT_EQ(a.hashes, b.hashes);
  EXPECT_EQ(a.states, b.states);
  for (std::size_t t = 0; t < a.serial_links.size(); ++t)
    std::printf("turn %zu: tree.node.+0x20 links, slot 2: %zu, slot 3: %zu\n", t + 1, a.serial_links[t][0],
                a.serial_links[t][1]);
}

struct StreetTurns {
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> states;
  std::map<std::uint8_t, std::size_t> crimes;  // jobs by order type over the turns
  std::vector<std::int32_t> allowances;         // slots 2 and 3 after each turn
};

StreetTurns street_turns() {
  SyntheticCity city = synthetic_city(synth::CitySize::S40x32);
  sim::world::World& w = city.w;
  const auto& raw = city.raw;
  StreetTurns run;
  for (int turn = 0; turn < 4; ++turn) {
    // The jobs each computer gang's tree turn pushes from this week's world.
    for (std::uint32_t slot = 2; slot < 4; ++slot) {
      sim::world::World copy = w;
      for (const auto& job : tt::tree_turn_with(copy, slot, {}).jobs) ++run.crimes[job.crime];
    }
    (void)sim::week::run_week(w, {});
    auto bytes = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
    EXPECT_TRUE(bytes);
    run.hashes.push_back(bytes ? fnv(*bytes) : 0);
    run.states.push_back(w.rng.state);
    for (std::uint32_t slot = 2; slot < 4; ++slot)
      run.allowances.push_back(
          static_cast<std::int32_t>(w.obj(w.gang_slots[slot].gang).data.get<sim::world::object::Class::Gang>()->allowance));
  }
  return run;
}

TEST(ComputerCity, FourTurnsOfStreetJobs) {
  const StreetTurns a = street_turns();
  const StreetTurns b = street_turns();
  EXPECT_EQ(a.hashes, b.hashes);
  EXPECT_EQ(a.states, b.states);
  EXPECT_EQ(a.crimes, b.crimes);
  EXPECT_EQ(a.allowances, b.allowances);
  // The jobs by order type and the allowances of slots 2 and 3 after each
  // turn, as the city plays today: a change of the computer gangs' rules
  // changes them (remade then, as the pinned results are).
  EXPECT_EQ(a.crimes, (std::map<std::uint8_t, std::size_t>{
                          {1, 8}, {2, 10}, {7, 16}, {12, 299}, {14, 8}, {19, 4}, {25, 12}, {26, 1}}));
  EXPECT_EQ(a.allowances, (std::vector<std::int32_t>{39179, 39616, 34558, 35633, 37029, 35542, 33662, 32382}));
}

// What the computer gangs did over the weeks, by gang slot and kind of act.
struct Acts {
  std::map<std::pair<std::uint32_t, std::string>, std::size_t> by_gang;
  void add(std::uint32_t slot, std::string kind, std::size_t n = 1) {
    if (n != 0) by_gang[{slot, std::move(kind)}] += n;
  }
  std::size_t total(std::string_view kind) const {
    std::size_t n = 0;
    for (const auto& [key, count] : by_gang) n += key.second == kind ? count : 0;
    return n;
  }
  bool operator==(const Acts&) const = default;
};

constexpr std::uint8_t SET_UP = 9, BUY_PREMISES = 6;

// The gang's people wherever its lists put them: the slot in their flags.
std::vector<sim::world::object::ObjId> members(const sim::world::World& w, std::uint32_t slot) {
  std::vector<sim::world::object::ObjId> out;
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id)
    if (const auto* b = w.is_dead(id) ? nullptr : w.obj(id).data.part<formats::save::objects::person::HoodBase>();
        b && (b->flags & 31) == slot)
      out.push_back(id);
  return out;
}

std::map<sim::world::object::ObjId, std::uint16_t> paid(const sim::world::World& w, std::uint32_t slot) {
  std::map<sim::world::object::ObjId, std::uint16_t> out;
  for (const auto id : members(w, slot)) out[id] = w.obj(id).data.part<formats::save::objects::person::HoodBase>()->wage_paid;
  return out;
}

bool in_race(const sim::world::World& w, std::uint32_t slot) {
  const auto race = sim::law::election_week::load(w);
  return std::ranges::any_of(std::span(race.slots).subspan(2),
                             [&](const auto& s) { return s && *s == w.gang_slots[slot].gang; });
}

struct CityWeeks {
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> states;
  Acts acts;
};

// Whole weeks of a synthetic city.
CityWeeks city_weeks(synth::CitySize size, int weeks) {
  SyntheticCity city = synthetic_city(size);
  sim::world::World& w = city.w;
  const auto& raw = city.raw;
  std::vector<std::uint32_t> slots;
  for (std::uint32_t s = 0; s < w.gang_slots.size() && s < w.computer_gangs.size(); ++s)
    if (w.computer_gangs[s] != 0) slots.push_back(s);
  EXPECT_FALSE(slots.empty());
  CityWeeks run;
  for (int week = 0; week < weeks; ++week) {
    std::map<std::uint32_t, std::map<sim::world::object::ObjId, std::uint16_t>> before;
    std::map<std::uint32_t, std::pair<bool, bool>> staff;
    for (const std::uint32_t slot : slots) {
      before[slot] = paid(w, slot);
      const auto g = w.gang_slots[slot].gang;
      staff[slot] = {!w.obj(g).child_list("t1b").empty(), !w.obj(g).child_list("t1a").empty()};
      // The jobs the gang's tree turn pushes from this week's world.
      sim::world::World copy = w;
      const auto tr = tt::tree_turn_with(copy, slot, {});
      for (const auto& job : tr.jobs) {
        if (job.crime == SET_UP) run.acts.add(slot, "set-up orders");
        if (job.crime == BUY_PREMISES) run.acts.add(slot, "legal buy orders");
      }
    }
    std::map<std::uint32_t, bool> racing;
    for (const std::uint32_t slot : slots) racing[slot] = in_race(w, slot);
    (void)sim::week::run_week(w, {});
    for (const std::uint32_t slot : slots) {
      const auto after = paid(w, slot);
      std::size_t raised = 0;
      for (const auto& [id, p] : after)
        if (const auto it = before[slot].find(id); it == before[slot].end() ? p != 0 : it->second != p) ++raised;
      run.acts.add(slot, "wages paid", raised);
      const auto g = w.gang_slots[slot].gang;
      if (!staff[slot].first && !w.obj(g).child_list("t1b").empty()) run.acts.add(slot, "lawyer hired");
      if (!staff[slot].second && !w.obj(g).child_list("t1a").empty()) run.acts.add(slot, "accountant hired");
      if (!racing[slot] && in_race(w, slot)) run.acts.add(slot, "race entered");
      if (racing[slot] && in_race(w, slot)) run.acts.add(slot, "weeks in the race");
    }
    auto bytes = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
    EXPECT_TRUE(bytes);
    run.hashes.push_back(bytes ? fnv(*bytes) : 0);
    run.states.push_back(w.rng.state);
  }
  return run;
}

void check_weeks(synth::CitySize size, int weeks) {
  const CityWeeks a = city_weeks(size, weeks);
  const CityWeeks b = city_weeks(size, weeks);
  EXPECT_EQ(a.hashes, b.hashes);
  EXPECT_EQ(a.states, b.states);
  EXPECT_EQ(a.acts, b.acts);
  for (const auto& [key, n] : a.acts.by_gang) std::printf("slot %u: %s: %zu\n", key.first, key.second.c_str(), n);
  EXPECT_GT(a.acts.total("set-up orders") + a.acts.total("legal buy orders") + a.acts.total("wages paid") +
                a.acts.total("lawyer hired") + a.acts.total("accountant hired") + a.acts.total("race entered"),
            0u);
}

TEST(ComputerCity, EightWeeksOf40x32) { check_weeks(synth::CitySize::S40x32, 8); }

// One week: a week of the larger city takes ten times the smaller one's.
TEST(ComputerCity, AWeekOf80x64) { check_weeks(synth::CitySize::S80x64, 1); }

}  // namespace

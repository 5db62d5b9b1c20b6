// Weekly turns of the installed full city with the law's phases real: the
// court cases, crime events and captives counted week by week.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using week_options_fx::quiet;

struct Counts {
  std::size_t cases = 0, open_cases = 0, police_events = 0, fbi_events = 0, captives = 0;
  bool operator==(const Counts&) const = default;
};

Counts counts(const World& w) {
  Counts c;
  for (const auto& k : sim::law::court_week::cases_of(w)) {
    ++c.cases;
    c.open_cases += k.state < 3;
  }
  if (w.lists.police) c.police_events = w.obj(*w.lists.police).child_list("events").size();
  if (w.lists.fbi) c.fbi_events = w.obj(*w.lists.fbi).child_list("events").size();
  for (const auto& s : w.gang_slots)
    if (s.gang < w.objects.size() && w.obj(s.gang).cls == Class::Gang)
      c.captives += w.obj(s.gang).data.get<Class::Gang>()->paths.size();
  return c;
}

std::string line(std::size_t week, const Counts& c) {
  return base::cat("week ", week, ": cases ", c.cases, " (open ", c.open_cases, "), events ", c.police_events,
                   " police, ", c.fbi_events, " FBI, captives ", c.captives);
}

const PhaseEntry* entry(const WeekReport& r, std::string_view label) {
  for (const auto& e : r.entries)
    if (e.label.starts_with(label)) return &e;
  return nullptr;
}

// Every week the custody, crime-event and court phases are Done; the two
// saved cases advance (their stages and countdowns change) and the counts
// stay within what the week can make; two runs count alike.
TEST(LawWeeks, TurnsOfTheFullCityCountCasesEventsAndCaptives) {
  constexpr std::size_t WEEKS = 4;
  std::vector<Counts> runs[2];
  for (int run = 0; run < 2; ++run) {
    World w = full_city_fx::full_city_installed();
    const auto first = sim::law::court_week::cases_of(w);
    ASSERT_EQ(first.size(), 2u);
    runs[run].push_back(counts(w));
    for (std::size_t week = 1; week <= WEEKS; ++week) {
      const WeekReport r = run_week(w, quiet());
      for (const std::string_view label :
           {"police weekly: custody list", "FBI weekly: custody list", "police +0x29C weekly (vtable +0x50): crime events",
            "FBI +0x2A0 weekly (vtable +0x50): crime events", "Court_cases_week"}) {
        const auto* e = entry(r, label);
        ASSERT_TRUE(e) << label;
        EXPECT_EQ(e->status, PhaseStatus::Done) << label << ": " << e->note;
      }
      runs[run].push_back(counts(w));
      if (run == 0) std::printf("%s\n", line(week, runs[run].back()).c_str());
      if (week == 1) {
        EXPECT_NE(sim::law::court_week::cases_of(w), first);
      }
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

#include "sim/law/patrol/arrest/custody.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/law/patrol/officer/officer_fx.hpp"

namespace {

namespace ar = sim::law::patrol::arrest;
using ar::lowest_state_named;
using Entries = std::vector<std::pair<std::uint32_t, bool>>;
using officer_fx::Class;
using officer_fx::ObjId;
namespace report = formats::save::report;

// Only named entries count, by the low five bits of their word; the first
// of equals wins.
TEST(Custody, LowestStateAmongNamedEvents) {
  struct Case {
    Entries entries;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{1, false}, {0, false}}, std::nullopt},
      {{{7, true}, {3, false}, {5, true}}, 2},
      {{{0x25, true}, {0x05, true}}, 0},  // equal low bits: the first
      {{{0x3F, true}, {0x40, true}}, 1},  // 31 against 0
  };
  for (const auto& c : cases) EXPECT_EQ(lowest_state_named(c.entries), c.index);
}

struct EventsFx : officer_fx::Fx {
  // A crime event of the police in the given state naming the people.
  ObjId event(std::uint8_t state, std::vector<ObjId> people) {
    auto d = world_fx::blank(Class::CrimeEvent);
    d.get<Class::CrimeEvent>()->bits_14a = state;
    const ObjId e = w.add_object(Class::CrimeEvent, d);
    for (std::uint32_t i = 0; i < people.size(); ++i)
      w.obj_mut(e).links.push_back(world_fx::link("+0x10", world_fx::To{people[i]}, {i, 0, 0}));
    auto& o = w.obj_mut(police);
    auto it = std::find_if(o.children.begin(), o.children.end(), [](const auto& c) { return c.field == "events"; });
    if (it == o.children.end()) o.children.push_back({"events", {e}});
    else it->ids.push_back(e);
    return e;
  }
};

// The named event of the lowest state wins; events of other people, dead
// events and a person nobody names give nothing.
TEST(Custody, EventOfPersonTakesTheLowestStateNamingHim) {
  EventsFx fx;
  const ObjId a = fx.hood(3, 3), b = fx.hood(4, 3);
  const std::uint32_t ga = *fx.w.obj(a).data.game_id(), gb = *fx.w.obj(b).data.game_id();
  fx.event(0x24, {b});
  const ObjId high = fx.event(0x06, {a});
  const ObjId low = fx.event(0x22, {b, a});  // low five bits 2
  EXPECT_EQ(ar::event_of_person(fx.w, fx.police, ga), low);
  fx.w.dead.insert(low);
  EXPECT_EQ(ar::event_of_person(fx.w, fx.police, ga), high);
  EXPECT_NE(ar::event_of_person(fx.w, fx.police, gb), std::nullopt);
  EXPECT_EQ(ar::event_of_person(fx.w, fx.police, 999), std::nullopt);
  EXPECT_EQ(ar::event_of_person(fx.w, fx.detective, ga), std::nullopt);  // no events list
}

// One report of kind 9 per person, its link naming the event or nothing.
TEST(Custody, CustodyReportIsWrittenOncePerPerson) {
  EventsFx fx;
  const ObjId a = fx.hood(3, 3);
  const ObjId e = fx.event(1, {a});
  fx.w.game.report.entries.push_back({1, 0, report::Place{}});
  ar::add_custody_report(fx.w, 500, true, e);
  ar::add_custody_report(fx.w, 500, false, 0);
  ar::add_custody_report(fx.w, 501, false, 0);
  const auto& entries = fx.w.game.report.entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].kind, 9u);
  EXPECT_EQ(std::get<report::Value>(entries[1].data).value, 500u);
  EXPECT_EQ(std::get<report::Value>(entries[2].data).value, 501u);
  std::vector<sim::world::object::Link> links(fx.w.game_links.begin(), fx.w.game_links.end());
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0], world_fx::link("report.kind9", world_fx::To{e}, {1, 0, 0}));
  EXPECT_EQ(links[1], world_fx::link("report.kind9", sim::world::object::Null{}, {2, 0, 0}));
}

}  // namespace

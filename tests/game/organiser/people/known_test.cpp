/*
 * Checks the order of the known members of a rival gang and the four of them shown. `gangs_ids`
 * takes the members of the chosen tab whose known flag is set, gives each a key from the chosen
 * column and sorts them with `known_order`, keeping the result in `known_cache` until the keyed
 * list changes. `gangs_shown` then cuts the visible part out at the scroll. The order of ties is
 * part of the contract, so it is fixed by hand-made cases and by a second implementation in
 * Python.
 */
#include "game/organiser/people/known.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <sstream>

#include "formats/save/objects/person_people.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/hoods.hpp"
#include "people_fx.hpp"
#include "support/python.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::ObjId;
namespace person = formats::save::objects::person;

TEST(KnownMembers, ExchangeSortAfterEveryAppend) {
  struct Case {
    std::vector<std::uint8_t> keys;
    std::vector<Id> order;  // indices into the keys
  };
  // For {3, 5, 3, 7} the first three appends give indices 1, 0, 2. Adding index 3 swaps it with 1
  // at the front, leaving 3, 0, 2, 1; then 0 changes places with 1, and the result is 3, 1, 2, 0.
  const Case cases[] = {
      {{3, 5, 3, 7}, {3, 1, 2, 0}},  // the second 3 before the first
      {{5, 3, 5}, {0, 2, 1}},
      {{}, {}},
      {{4}, {0}},
      {{1, 2, 3, 4}, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    Keyed k;
    for (std::size_t i = 0; i < c.keys.size(); ++i) k.emplace_back(c.keys[i], static_cast<Id>(i));
    EXPECT_EQ(known_order(k), c.order);
  }
}

// The same sort written in Python, on random keys with many ties.
TEST(KnownMembers, OrderAgreesWithAPythonTranscription) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "no python3";
  // A fixed seed keeps the trials the same on every run, so a failure can be repeated.
  std::mt19937 rng(9710);
  std::ostringstream script, want;
  // The comparison is strict, so equal keys never swap with each other directly. They change order
  // only when a larger key is swapped past them. The passes run after each append, not once at the
  // end.
  script << "import sys\nfor line in sys.stdin.read().split('\\n'):\n"
            "    if not line: continue\n"
            "    keys=[int(x) for x in line.split(',')]\n"
            "    l=[]\n"
            "    for i,k in enumerate(keys):\n"
            "        l.append((k,i))\n"
            "        for a in range(len(l)):\n"
            "            for b in range(a,len(l)):\n"
            "                if l[a][0]<l[b][0]: l[a],l[b]=l[b],l[a]\n"
            "    print(','.join(str(e[1]) for e in l))\n";
  std::string input;
  for (int t = 0; t < 40; ++t) {
    Keyed k;
    // At least one key per line: the script skips empty lines, so an empty trial would print
    // nothing and shift the output against `want`.
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      // Only four key values are possible, so any trial with more than four entries must contain a
      // tie.
      const auto key = static_cast<std::uint8_t>(rng() % 4);
      k.emplace_back(key, static_cast<Id>(i));
      input += (i ? "," : "") + std::to_string(key);
    }
    input += "\n";
    const std::vector<Id> got = known_order(k);
    for (std::size_t i = 0; i < got.size(); ++i) want << (i ? "," : "") << got[i];
    want << "\n";
  }
  const std::string dir = ::testing::TempDir();
  const std::string sp = dir + "known_sort.py", ip = dir + "known_sort.in";
  std::FILE* f = std::fopen(sp.c_str(), "w");
  std::fputs(script.str().c_str(), f);
  std::fclose(f);
  f = std::fopen(ip.c_str(), "w");
  std::fputs(input.c_str(), f);
  std::fclose(f);
  const auto [status, out] = test_support::run_output(py + " " + sp + " < " + ip);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out, want.str());
}

struct Known : people_fx::Gang {
  ObjId rival = 0;
  Known() : Gang(0) { rival = plan_fx::add_gang(s.world, 1); }
  // A hood of the rival gang with that intelligence and first bar skill,
  // known to the player's gang or not.
  ObjId hood(std::uint8_t intelligence, std::uint8_t skill, bool known) {
    const ObjId h = add(Class::Hood, rival, "hoods_a");
    auto& b = *s.world.obj_mut(h).data.part<person::HoodBase>();
    b.intelligence = intelligence;
    // Only the bit 0x100, which marks him as known, is set or cleared. The other flag bits stay as
    // the template had them.
    b.flags = static_cast<std::uint16_t>(known ? b.flags | 0x100 : b.flags & ~0x100);
    // Byte 9 is what column 1 reads, the first entry of the table in the skill column test.
    s.world.obj_mut(h).data.part<person::Hood>()->skills[9] = skill;
    return h;
  }
};

// Column c of the skill bars, of the hood list's sort and of the gangs
// page's sort is one skill byte, T[c - 1] with T = (9, 3, 7, 1, 8, 0, 5, 6, 2, 4).
TEST(SkillColumns, EachColumnReadsItsOwnSkillByteEverywhere) {
  const std::array<std::size_t, 10> T = {9, 3, 7, 1, 8, 0, 5, 6, 2, 4};
  for (std::uint8_t c = 1; c <= 10; ++c) {
    SCOPED_TRACE(int(c));
    people_fx::Gang g(1);
    sim::world::World& w = g.s.world;
    const ObjId h = g.add(Class::Hood, g.gang, "hoods_a");
    // A single byte is raised, so exactly one column may react in each of the three readers. If
    // two of them used different tables, one would show 60 in the wrong column.
    w.obj_mut(h).data.part<person::Hood>()->skills[T[c - 1]] = 60;
    const std::vector<std::uint8_t> bars = skill_bars(w, h);
    ASSERT_EQ(bars.size(), 11u);
    for (std::uint8_t col = 1; col <= 10; ++col) {
      const bool its = col == c;
      EXPECT_EQ(sort_key(w, h, col), its ? 60 : 0) << int(col);
      EXPECT_EQ(pool_key(w, h, col), std::optional<std::uint8_t>(its ? 60 : 0)) << int(col);
      // A skill of 60 gives a bar of 10, and a skill of 0 still gives 1, not an empty bar.
      EXPECT_EQ(bars[col], its ? 10 : 1) << int(col);
    }
  }
}

TEST(KnownMembers, TheKnownOfTheChosenGangByColumnWithItsCache) {
  Known t;
  const ObjId a = t.hood(10, 90, true), b = t.hood(30, 20, true);
  // He would lead either order with 99 in both values, so his absence shows that unknown members
  // are dropped before sorting.
  t.hood(99, 99, false);
  const ObjId c = t.hood(20, 50, true);
  sim::world::World& w = t.s.world;
  t.o.people.gangs_tab = 1;
  EXPECT_EQ(gangs_ids(t.o.people, w), (std::vector<Id>{b, c, a}));
  t.o.people.skill_filter[0] = 12;  // above 10: the last column
  EXPECT_EQ(sort_key(w, a, 12), sort_key(w, a, 10));
  t.o.people.skill_filter[0] = 1;  // the first bar's skill
  EXPECT_EQ(gangs_ids(t.o.people, w), (std::vector<Id>{a, c, b}));
  // The same keyed list answers from the cache.
  ASSERT_TRUE(t.o.people.known_cache);
  // A result that no sort could give. Getting 7 back proves that the cache was used and nothing
  // was sorted again.
  t.o.people.known_cache->sorted = {7};
  EXPECT_EQ(gangs_ids(t.o.people, w), std::vector<Id>{7});
  // A member learned of changes the keyed list: sorted again.
  const ObjId d = t.hood(0, 70, true);
  // His skill of 70 puts him between 90 and 50. The planted 7 is gone, so the whole stored order
  // was replaced.
  EXPECT_EQ(gangs_ids(t.o.people, w), (std::vector<Id>{a, d, c, b}));
  // A tab beyond the two gangs is empty; 7 is clamped to the free hoods.
  t.o.people.gangs_tab = 3;
  EXPECT_TRUE(gangs_ids(t.o.people, w).empty());
  EXPECT_EQ(clamped_tab(w, 7), 4);
  EXPECT_EQ(clamped_tab(w, std::nullopt), 0);
}

TEST(KnownMembers, FourShownFromTheScroll) {
  Known t;
  std::vector<Id> all;
  // Intelligence falls from 60 to 55 as they are added, so the sorted order equals the order in
  // `all`.
  for (std::uint8_t i = 0; i < 6; ++i) all.push_back(t.hood(static_cast<std::uint8_t>(60 - i), 0, true));
  t.o.people.gangs_tab = 1;
  const struct {
    std::int32_t scroll;
    std::vector<Id> shown;
  } cases[] = {
      {0, {all[0], all[1], all[2], all[3]}}, {4, {all[4], all[5]}}, {6, {}}, {7, {}},
  };
  // At scroll 4 only the last two of six remain. A scroll at or past the end gives an empty list;
  // unlike the drawn hood list, no step back is expected here.
  for (const auto& c : cases) {
    t.o.people.gangs_scroll = c.scroll;
    EXPECT_EQ(gangs_shown(t.o.people, t.s.world), c.shown) << c.scroll;
  }
}

}  // namespace
}  // namespace game::organiser::people

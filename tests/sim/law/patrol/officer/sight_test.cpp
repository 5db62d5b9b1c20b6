// What officers see: the seen list's wrap, pruning, the street scan, the
// choice of a target and the detective's stop.
#include "sim/law/patrol/officer/sight.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/officer/prune.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/law/patrol/officer/officer_fx.hpp"

namespace {

using namespace officer_fx;
namespace off = sim::law::patrol::officer;
namespace gk = sim::world::goals::kind;

void stands(sim::world::Person& p) {
  p.head.emplace();
  p.goals.assign(1, sim::world::goals::Goal::make(gk::STAND));
}

TEST(OfficerSight, SeenListWrapsAtTheFourthEntry) {
  for (const std::uint32_t options : {0u, off::OPT_SEEN_NO_WRAP}) {
    std::vector<ObjId> list;
    for (ObjId id : {1, 2, 3, 4}) off::seen_add(list, id, options);
    EXPECT_EQ(list, options ? std::vector<ObjId>({1, 2, 3}) : std::vector<ObjId>{}) << options;
    off::seen_add(list, 5, options);
    EXPECT_EQ(list.front(), options ? 1u : 5u);
  }
}

// [A, B, C] with A and B out of sight: A goes, B moves into slot 0 and stays
// for this pass, C is kept; B goes at the next prune.
TEST(OfficerSight, PruneLooksAtTheMovedEntryNextTime) {
  Fx fx;
  const ObjId gang = fx.sighting_gang();
  const ObjId a = fx.hood(16, 5), b = fx.hood(5, 16), c = fx.hood(6, 6);
  const auto cop = fx.person(fx.cop1);
  std::vector<ObjId> list{a, b, c};
  off::prune_list(cop, fx.w, fx.run, list, false);
  EXPECT_EQ(list, (std::vector<ObjId>{b, c}));
  off::prune_list(cop, fx.w, fx.run, list, true);
  EXPECT_EQ(list, (std::vector<ObjId>{c}));
  EXPECT_EQ(fx.sightings(gang), 4u);  // a only
}

// The save's prune keeps whom the officer still sees, over the tick's map.
TEST(OfficerSight, SavePruneKeepsTheSeen) {
  Fx fx;
  const ObjId gang = fx.sighting_gang();
  const ObjId near = fx.hood(7, 5), far = fx.hood(18, 5);
  auto tick = sim::people::TickState::make(fx.w);
  auto cop = fx.person(fx.cop1);
  const std::vector<ObjId> list{far, near};
  EXPECT_EQ(off::prune(fx.w, cop, list, tick), std::vector<ObjId>{near});
  EXPECT_EQ(fx.sightings(gang), 4u);  // far only
}

// A standing officer looks around in rings: the nearest first; policemen
// list gang people who show their colours (0x20, 0x40) unless hidden (0x80)
// or of a gang that pays them; FBI agents list anybody not hidden.
TEST(OfficerSight, ScanListsWhomTheOfficerNotices) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    bool paid;
    bool police, fbi;
  };
  const Case cases[] = {
      {"colours", 0x20, false, true, true},   {"plain", 0x00, false, false, true},
      {"hidden", 0xA0, false, false, false},  {"paid gang", 0x40, true, false, true},
  };
  for (const auto& c : cases) {
    Fx fx;
    const ObjId agent = fx.officer(Class::FbiAgent, 0x13, 6, 5);
    const ObjId far = fx.hood(9, 5, 1, c.flags), near = fx.hood(7, 6, 1, c.flags);
    if (c.paid) fx.w.obj_mut(fx.cop1).data.part<rec::Type11>()->bits_90 = 1u << 1;
    for (const ObjId id : {fx.cop1, agent}) {
      auto p = fx.person(id);
      stands(p);
      std::vector<ObjId> list;
      off::scan(p, fx.w, fx.run, list, 0);
      const bool lists = id == agent ? c.fbi : c.police;
      EXPECT_EQ(list, lists ? std::vector<ObjId>({near, far}) : std::vector<ObjId>{}) << c.name << " " << id;
    }
  }
}

// The rings go outwards, each ring's columns at -j and +j row by row, then
// its rows at -j and +j: the square around an officer by the map's edge
// is met in that order, as when every tile of it is asked in turn.
TEST(OfficerSight, ScanMeetsTheRingsInTheirOrder) {
  for (const bool dense : {false, true}) {
    Fx fx;
    // Around cop1 at (6, 5): ring 1 at (-1, +1) and (0, -1), ring 2 at (+2, -2).
    const ObjId a = fx.hood(8, 3), b = fx.hood(6, 4), c = fx.hood(5, 6);
    if (dense) {
      // The same people in the dense rows of the city's tiles.
      auto t = sim::world::tile_people::TilePeople::fresh(4, 4);
      for (const ObjId id : {fx.detective, fx.cop1, fx.cop2, a, b, c}) {
        const auto& at = fx.w.obj(id).data.entity()->pos;
        t.join(id, at.x, at.y);
      }
      fx.w.tile_people = std::move(t);
    }
    ASSERT_EQ(fx.w.tile_people.lists.is_dense({0, 0}), dense);
    auto p = fx.person(fx.cop1);
    stands(p);
    std::vector<ObjId> list;
    off::scan(p, fx.w, fx.run, list, 0);
    EXPECT_EQ(list, (std::vector<ObjId>{c, b, a})) << dense;
  }
}

TEST(OfficerSight, PickTargetTakesTheNearestUsableEarlierFirst) {
  Fx fx;
  const ObjId a = fx.hood(9, 5), b = fx.hood(6, 8), far = fx.hood(6, 15), down = fx.hood(6, 6);
  fx.w.obj_mut(down).data.actor()->bits_24b = 1;
  auto cop = fx.person(fx.cop1);
  struct Case {
    std::vector<ObjId> seen;
    std::optional<ObjId> target;
  };
  const Case cases[] = {{{a, b}, a}, {{b, a}, b}, {{far}, std::nullopt}, {{down, b}, b}};
  for (const auto& c : cases) {
    off::set_seen(fx.w, fx.cop1, c.seen);
    EXPECT_EQ(off::pick_target(cop, fx.w, fx.run, std::nullopt, false, 0), c.target);
  }
}

TEST(OfficerSight, DetectiveStopsNobodyOutOfReach) {
  Fx fx;
  auto det = fx.person(fx.detective);
  det.head.emplace().order_type = 14;
  std::uint8_t scratch = 0;
  const ObjId away = fx.hood(7, 5);
  fx.w.obj_mut(away).data.entity()->pos.sx = 56;  // 200 fine units
  EXPECT_FALSE(off::detective_stop(det, fx.w, fx.run, scratch, away));
  const ObjId hidden = fx.hood(6, 5, 1, 0x80);
  EXPECT_FALSE(off::detective_stop(det, fx.w, fx.run, scratch, hidden));
}

}  // namespace

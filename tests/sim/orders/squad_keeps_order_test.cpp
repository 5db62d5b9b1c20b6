#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/ai/gang_ai_arm.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/squad_flags.hpp"
#include "squad_fx.hpp"

namespace {

using namespace squad_fx;

constexpr std::uint32_t HELD = 1u << 7, WEEK_OLD = 1u << 21, KNOWN_TO_ALL = 0xF00, LEADS = 1u << 17;

// A squad formed for a buy order as the week start forms one: its leader
// carries the squad leader's flags, waits at the gathering point (type 4)
// with the buy (type 6) queued behind, and his gang has armed him. The
// leader's tick at counter 32 also checks whether he gives up his squad.
TEST(SquadKeepsItsOrder, ArmedWeekOldLeaderTakesTheBuyAndStepsHisMen) {
  struct Case {
    const char* name;
    std::uint32_t flags;  // the leader's hood flags beside his gang slot
    bool buys;            // he holds the buy order after the tick
  };
  for (const Case& c : {Case{"new to the gang", 0, true}, Case{"a member of a week", WEEK_OLD, true},
                        Case{"a new city's lieutenant, known to every gang", KNOWN_TO_ALL | LEADS | WEEK_OLD, true},
                        Case{"held", HELD, false}, Case{"held, a member of a week", HELD | WEEK_OLD, false}}) {
    SCOPED_TRACE(c.name);
    Fx f;
    sim::people::reset_squad_flags(sim::world::person_part(f.w.obj_mut(LEADER).data)->bits_64);
    Person gather = f.with_order(LEADER, 4);
    gather.hood_flags |= c.flags;
    f.store(gather);
    f.w.obj_mut(LEADER).data.part<person::HoodBase>()->routes.push_back(queued(6, 7, {}));
    sim::ai::gang_ai_arm::set_weapon(f.w, LEADER, 2);

    // His men stand with an order: a step of theirs counts their ticks.
    for (ObjId id : {1u, 2u, 3u}) {
      Person m = f.load(id);
      if (!m.head) m.head.emplace();
      m.goals.assign({goal(goals::kind::STAND)});
      m.tick_counter = 0;
      f.store(m);
    }

    Person p = f.load(LEADER);
    p.tick_counter = 32;
    sim::people::gangster_tick(p, f.w, f.run);
    EXPECT_EQ(p.head && p.head->order_type == 6, c.buys);
    // Arming kept the mark of a squad leader: his men are stepped with him.
    std::vector<ObjId> stepped;
    for (ObjId id : {1u, 2u, 3u})
      if (f.load(id).tick_counter != 0) stepped.push_back(id);
    EXPECT_EQ(stepped, (std::vector<ObjId>{1, 2, 3}));
  }
}

}  // namespace

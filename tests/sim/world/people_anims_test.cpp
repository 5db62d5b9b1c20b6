/*
 * Checks that from_sprites flattens sprites into a table of marks indexed by animation, direction
 * and frame, where a direction without frames keeps its place as an empty list.
 */
#include "sim/world/people_anims.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PeopleAnims, MarksInAnimationDirectionFrameOrder) {
  formats::people::PeopleSprites s;
  s.anims.resize(2);
  s.anims[0].directions = {{{{}, -1}, {{{3, 1}}, 5}}, {}};
  s.anims[1].directions = {{{{}, 127}}};
  auto t = sim::world::PeopleAnims::from_sprites(s);
  using Marks = std::vector<std::vector<std::vector<std::int8_t>>>;
  EXPECT_EQ(t.anims, (Marks{{{-1, 5}, {}}, {{127}}}));
  EXPECT_TRUE(sim::world::PeopleAnims::from_sprites({}).anims.empty());
}

}  // namespace

/*
 * Builds the frame mark table by copying marks out of loaded sprites, or with uniform marks when
 * there are none.
 */
#include "sim/world/people_anims.hpp"

namespace sim::world {

world::PeopleAnims world::PeopleAnims::from_sprites(const formats::people::PeopleSprites& sprites) {
  world::PeopleAnims t;
  t.anims.reserve(sprites.anims.size());
  // Empty animations and directions keep their place, so indices match the sprites; dirs and
  // frames report 1 for them.
  for (const auto& anim : sprites.anims) {
    std::vector<std::vector<std::int8_t>> dirs;
    dirs.reserve(anim.directions.size());
    for (const auto& frames : anim.directions) {
      std::vector<std::int8_t> marks;
      marks.reserve(frames.size());
      for (const auto& f : frames) marks.push_back(f.mark);
      dirs.push_back(std::move(marks));
    }
    t.anims.push_back(std::move(dirs));
  }
  return t;
}

world::PeopleAnims world::PeopleAnims::fallback() {
  world::PeopleAnims t;
  // An index past these, such as 64, reads as 8 directions of one frame.
  t.anims.assign(64, std::vector<std::vector<std::int8_t>>(8, std::vector<std::int8_t>(8, 2)));
  return t;
}

}  // namespace sim::world

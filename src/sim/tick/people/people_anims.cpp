/*
 * Copies the mark of every sprite frame into a nested table with the same animation, direction and
 * frame indices. A direction without frames stays as an empty list, so later indices still match.
 */
#include "sim/tick/people/people_anims.hpp"

namespace sim::tick::people {

PeopleAnims PeopleAnims::from_sprites(const formats::people::PeopleSprites& sprites) {
  PeopleAnims t;
  t.anims.reserve(sprites.anims.size());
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

}  // namespace sim::tick::people

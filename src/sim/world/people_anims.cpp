#include "sim/world/people_anims.hpp"

#include <algorithm>

namespace sim::world {

namespace {
std::uint8_t count_1_255(std::size_t n) { return static_cast<std::uint8_t>(std::clamp<std::size_t>(n, 1, 255)); }
}  // namespace

world::PeopleAnims world::PeopleAnims::from_sprites(const formats::people::PeopleSprites& sprites) {
  world::PeopleAnims t;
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

world::PeopleAnims world::PeopleAnims::fallback() {
  world::PeopleAnims t;
  t.anims.assign(64, std::vector<std::vector<std::int8_t>>(8, std::vector<std::int8_t>(8, 2)));
  return t;
}

std::uint8_t world::PeopleAnims::dirs(std::size_t anim) const {
  if (anim >= anims.size()) return 8;
  return count_1_255(anims[anim].size());
}

std::uint8_t world::PeopleAnims::frames(std::size_t anim, std::size_t dir) const {
  if (anim >= anims.size() || dir >= anims[anim].size()) return 1;
  return count_1_255(anims[anim][dir].size());
}

}  // namespace sim::world

/*
 * Draws the description of one person of record type 0x19. person19_init starts from a civilian,
 * picks face and body again for his group, then takes hostility and fear from person19_gang_rolls
 * and derives an attitude per gang slot. The steps share one generator, so changing their order
 * changes the results.
 */
#include "sim/regroup.hpp"

#include <tuple>

#include "base/fatal.hpp"
#include "sim/rng.hpp"

namespace sim::regroup {

namespace {

constexpr std::uint8_t RECORD_TYPE = 0x19;

struct Bases {
  std::uint8_t hostility;
  std::uint8_t fear;
};
constexpr std::array<Bases, 4> LEVELS = {{{70, 100}, {120, 86}, {180, 40}, {120, 86}}};
constexpr Bases DEFAULT_ROW = {118, 86};

}  // namespace

// Each slot draws hostility first and then fear, eight draws in all. At level 0 hostility is 70 to
// 101 and fear 100 to 163; the largest possible sum, 180 + 31, still fits a byte.
std::array<std::uint8_t, 8> person19_gang_rolls(const std::array<bool, 4>& computer, std::uint8_t level,
                                                rng::GameRng& rng) {
  std::array<std::uint8_t, 8> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    Bases b = computer[i] || level >= LEVELS.size() ? DEFAULT_ROW : LEVELS[level];
    out[i] = static_cast<std::uint8_t>(b.hostility + (rng.next() & 31));
    out[4 + i] = static_cast<std::uint8_t>(b.fear + (rng.next() & 63));
  }
  return out;
}

Person19Init person19_init(const person::PersonWorld& pw, const std::array<bool, 4>& computer, std::uint8_t level,
                           std::int32_t attitude_base, rng::GameRng& rng) {
  Person19Init p;
  p.civilian = person::civilian_init(pw, RECORD_TYPE, rng);
  // The low flag bit is left out of both group and look: flags of 7 give group 3 and look 6.
  auto group = static_cast<std::uint8_t>(p.civilian.actor.flags >> 1);
  std::tie(p.face, p.face_part) = pw.draws().face_pick(group, 0, rng);
  std::tie(p.body, p.anim) = person::body_reroll(pw, group, 0, RECORD_TYPE, rng);
  auto rolls = person19_gang_rolls(computer, level, rng);
  auto [x, y] = p.civilian.work.value_or(person::Tile{-1, -1});
  for (std::size_t i = 0; i < 4; ++i) {
    p.hostility4[i] = rolls[i];
    p.fear4[i] = rolls[4 + i];
    std::int32_t area = pw.territory().in_area(i, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)) ? 0 : 20;
    // Outside the slot's area, base 50, hostility 75 and fear 110 give 50 + 75 + 20 - 110 = 35. A
    // negative sum wraps, so -35 is stored as 221.
    p.attitude4[i] = static_cast<std::uint8_t>((attitude_base + rolls[i] + area - rolls[4 + i]) & 0xFF);
  }
  p.look = static_cast<std::uint8_t>(p.civilian.actor.flags & 0xFE);
  p.sprite_set = 6;
  return p;
}

std::optional<std::vector<world::object::ObjId>> fill_members(world::World&, world::object::ObjId) {
  base::not_built("sim::world::World::person_kit");
}

}  // namespace sim::regroup

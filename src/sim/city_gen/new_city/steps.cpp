#include "sim/city_gen/new_city/steps.hpp"

#include <tuple>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/rng.hpp"

namespace sim::city_gen::new_city::steps {

namespace {

constexpr std::uint8_t POLICEMAN_BODY = 0x11;
constexpr std::size_t HOSTILITY_RANGE = 44, HOSTILITY_BASE = 45, FEAR_RANGE = 18, FEAR_BASE = 19;

struct Preamble {
  people::person::CivilianInit civilian;
  std::array<std::uint8_t, 2> face{};
  std::uint32_t body = 0;
  std::uint16_t body2 = 0;
};

// The civilian part, two face draws of its look group, a new body.
Preamble preamble(const people::person::PersonWorld& pw, std::uint8_t kind, std::uint8_t body_kind,
                  core::rng::GameRng& rng) {
  Preamble p;
  p.civilian = people::person::civilian_init(pw, kind, rng);
  const auto group = static_cast<std::uint8_t>(p.civilian.actor.flags >> 1);
  std::tie(p.face[0], p.face[1]) = pw.draws().face_pick(group, 0, rng);
  std::tie(p.body, p.body2) = people::person::body_reroll(pw, group, 0, body_kind, rng);
  return p;
}

std::uint8_t roll(std::int32_t base, std::int32_t range, std::uint32_t draw) {
  return static_cast<std::uint8_t>(base + static_cast<std::int32_t>(std::int64_t{draw} % range));
}

}  // namespace

PolicemanInit policeman_init_full(const people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                                  std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng) {
  if (c[HOSTILITY_RANGE] == 0 || c[FEAR_RANGE] == 0)
    base::fatal(base::cat("policeman init: constants ", c[HOSTILITY_RANGE] == 0 ? HOSTILITY_RANGE : FEAR_RANGE,
                          " is 0"));
  Preamble p = preamble(pw, kind, POLICEMAN_BODY, rng);
  PolicemanInit r;
  r.stats = combat::rules::policeman_stats(opponents, rng);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t a = rng.next();
    const std::uint32_t b = rng.next();
    p.civilian.hostility4[i] = roll(c[HOSTILITY_BASE], c[HOSTILITY_RANGE], a);
    p.civilian.fear4[i] = roll(c[FEAR_BASE], c[FEAR_RANGE], b);
  }
  r.body = p.body;
  r.civilian = std::move(p.civilian);
  r.face = p.face;
  r.body2 = p.body2;
  return r;
}

people::person::CivilianInit policeman_init(const people::person::PersonWorld& pw,
                                            const formats::tables::constants::Constants& c, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng) {
  return policeman_init_full(pw, c, kind, opponents, rng).civilian;
}

}  // namespace sim::city_gen::new_city::steps

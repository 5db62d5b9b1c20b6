/*
 * Creates court people in two stages. First court_person_start takes the random draws into a
 * CourtStart, with court_person_init wrapping it for callers that hold a kit; then court_civilian
 * copies those results onto a template record without drawing again. The draws share one
 * generator, so their order is part of the result: moving or adding one changes every value drawn
 * after it.
 */
#include "sim/law/judge.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/people/person/kit_world.hpp"

namespace sim::law::judge {

namespace {

constexpr std::uint8_t ON_MAP_STREET_KIND = 41;
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;

// The draw is widened to 64 bits before the remainder, so large draws do not turn negative. A draw
// of 23 with range 10 gives 3.
std::int32_t roll(std::uint32_t draw, std::int32_t range, const char* what) {
  if (range == 0) base::fatal(base::cat("court person: ", what, " range 0"));
  return static_cast<std::int32_t>(static_cast<std::int64_t>(draw) % range);
}

void low_four(formats::save::objects::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  // The upper four places are zeroed so that nothing of the template's values survives there.
  for (std::size_t i = 0; i < 8; ++i) row[i] = i < 4 ? v[i] : 0;
}

}  // namespace

CourtStart court_person_init(world::assets::KitWorld& kit, std::uint8_t kind, const CourtParams& params,
                             core::rng::GameRng& rng) {
  auto persons = people::person::KitPersons::make(kit);
  if (!persons) base::fatal(base::cat("court person: ", persons.error()));
  const CourtStart s = court_person_start((*persons)->world(), kind, params, rng);
  // Bits 1 to 4 of the look hold the face group: a look of 0x0A gives group 5. The check runs
  // after the draws, so the generator has already advanced when it fails.
  const std::size_t group = s.look >> 1 & 15;
  if (group >= kit.kit.face_slots.size())
    base::fatal(base::cat("court person: face group ", group, " past the kit's ", kit.kit.face_slots.size()));
  return s;
}

CourtStart court_person_start(const people::person::PersonWorld& pw, std::uint8_t kind, const CourtParams& params,
                              core::rng::GameRng& rng) {
  CourtStart s;
  s.civilian = people::person::civilian_init(pw, kind, rng);
  // The look is the low byte of the actor's flags: bit 0 selects the sex, the four bits above it
  // the group. Face and body are both picked from this same pair so that they match.
  const auto look = static_cast<std::uint8_t>(s.civilian.actor.flags);
  const auto group = static_cast<std::uint8_t>(look >> 1 & 15);
  const auto sex = static_cast<std::uint8_t>(look & 1);
  std::tie(s.face, s.face_part) = pw.draws().face_pick(group, sex, rng);
  std::tie(s.body, s.body_second) = people::person::body_reroll(pw, group, sex, kind, rng);
  const GangRolls r = judge_gang_rolls(params, rng);
  s.hostility = r.hostility;
  s.fear = r.fear;
  s.balance = r.balance;
  // The sex bit is dropped from the stored look; court_civilian receives a one-bit flag separately
  // as look_flag.
  s.look = static_cast<std::uint8_t>(look & 0xFE);
  return s;
}

GangRolls judge_gang_rolls(const CourtParams& p, core::rng::GameRng& rng) {
  const auto [hostility_base, hostility_range, fear_base, fear_range, balance_offset] = p;
  GangRolls r;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int32_t l = roll(rng.next(), hostility_range, "hostility");
    const std::int32_t d = roll(rng.next(), fear_range, "fear");
    // Hostility keeps the low byte: base 250 plus a roll of 10 is stored as 4.
    r.hostility[k] = static_cast<std::uint8_t>(hostility_base + l);
    r.fear[k] = static_cast<std::uint8_t>(std::clamp(fear_base + d, 0, 255));
    // Uses fear after clamping and then wraps. With base 100, offset 20, roll 5 and a fear clamped
    // to 255, the sum is -130, stored as 126.
    r.balance[k] = static_cast<std::uint8_t>(hostility_base + balance_offset + l - r.fear[k]);
  }
  return r;
}

std::uint8_t attorney_f70(core::rng::GameRng& rng) { return static_cast<std::uint8_t>(rng.next() | 0x80); }

formats::save::objects::person::Civilian court_civilian(const formats::save::objects::person::Civilian& tmpl,
                                                        const CourtStart& start, std::uint8_t kind,
                                                        std::uint8_t look_flag, std::uint16_t& serial,
                                                        const formats::save::objects::Pos& home, bool on_map) {
  // Starts from a full copy of the template, so any field not set below keeps the template's
  // value.
  auto c = tmpl;
  auto& a = c.base.base;
  low_four(a.hostility, start.hostility);
  low_four(a.fear, start.fear);
  // Unlike the two rows above, this overwrites just the first four attitude values and does not
  // clear any that follow.
  std::copy(start.balance.begin(), start.balance.end(), a.attitude.v.begin());
  a.face = start.face;
  a.face_part = start.face_part;
  a.base.sprite = start.body_second;
  a.game_id = start.civilian.actor.game_id;
  a.tick_counter = start.civilian.actor.tick_counter;
  c.variant = start.civilian.variant;
  c.base.route = sim::people::spawn::fresh_route(serial);
  std::fill(a.bits_24.v.begin(), a.bits_24.v.end(), std::uint8_t{0});
  const auto flag = static_cast<std::uint8_t>(look_flag & 1);
  // The flag moves both numbers together: 10 and 11 when it is 0, 11 and 12 when it is 1.
  sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(10 | flag),
                                                 static_cast<std::uint8_t>(11 + flag), start.body, start.look);
  a.base.kind = kind;
  a.base.pos = home;
  c.street_kind = on_map ? ON_MAP_STREET_KIND : OFF_MAP_STREET_KIND;
  return c;
}

}  // namespace sim::law::judge

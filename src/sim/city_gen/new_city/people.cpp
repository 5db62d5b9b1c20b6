/*
 * Draws the persons of a new city from one generator and later places two of them on the map. The
 * city-wide people come first, then the members of the gangs, whose wages can be summed for a
 * slot. Since the draws share one stream, their order is part of the result: moving, adding or
 * dropping one changes every person after it. Spans used as divisors are checked before the first
 * draw, so a refused call leaves the generator as it was.
 */
#include "sim/city_gen/new_city/people.hpp"

#include <algorithm>
#include <tuple>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/owners.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::people {

using world::object::Class;
using world::object::ObjId;
using ::sim::people::person::PersonWorld;

namespace {

constexpr std::size_t FREE_HOODS = 36, FLOCKS = 50, PERSONS18 = 4;
constexpr std::uint8_t CIVILIAN = 0x10, JUDGE = 0x15, ATTORNEY = 0x16, LEADER = 0x1E;
constexpr std::uint8_t CHIEF = 0x21, FBI_HEAD = 0x22, PERSON18 = 0x18;
constexpr std::uint8_t LIEUTENANT = 0x1F, HOOD = 0x1D;
law::judge::CourtParams court_params(const formats::tables::constants::Constants& c,
                                      std::array<std::size_t, 5> n) {
  return {c[n[0]], c[n[1]], c[n[2]], c[n[3]], c[n[4]]};
}
// The second and fourth rows, 54 and 28 for judges and 52 and 26 for attorneys, are the ones
// people_with tests for 0 first.
constexpr std::array<std::size_t, 5> JUDGE_ROWS{55, 54, 29, 28, 81}, ATTORNEY_ROWS{53, 52, 27, 26, 79};
// Indexed by the position of a further hood in his gang, so these are the types of the first
// seven.
constexpr std::array<std::size_t, 7> FURTHER_TYPES{10, 9, 6, 9, 7, 16, 5};
constexpr std::array<std::uint8_t, 10> LT_SKILLS{8, 20, 20, 4, 35, 12, 20, 32, 32, 40};
constexpr std::array<std::uint8_t, 10> FIRST_SKILLS{12, 32, 32, 4, 12, 12, 40, 20, 20, 12};

std::uint32_t mod(std::uint32_t d, std::int32_t span) {
  // The 64-bit step keeps a large draw positive under a signed span: 4294967295 with span 10 gives
  // 5. A span of 0 must be ruled out by the caller.
  return static_cast<std::uint32_t>(std::int64_t{d} % span);
}

// Levels 0, 1 and 2 give 0 to 7, 8 to 15 and 16 to 23; other levels use the whole range 0 to 23. A
// draw of 29 gives 13 at level 1 and 5 at level 3.
std::uint8_t personality(std::uint8_t level, std::uint32_t d) {
  switch (level) {
    case 0: return static_cast<std::uint8_t>(d & 7);
    case 1: return static_cast<std::uint8_t>(8 + (d & 7));
    case 2: return static_cast<std::uint8_t>(16 + (d & 7));
    default: return static_cast<std::uint8_t>(d % 24);
  }
}

Leader leader_init(const PersonWorld& pw, const LeaderParams& p, std::uint32_t nicknames, core::rng::GameRng& rng) {
  Leader l;
  l.civilian = ::sim::people::person::civilian_init(pw, LEADER, rng);
  // One leader in ten is female; the body and face below are drawn for this sex, replacing the
  // civilian's own.
  const bool female = rng.next() % 10 == 0;
  const auto looks = static_cast<std::uint8_t>(l.civilian.actor.flags);
  const auto group = static_cast<std::uint8_t>(looks / 2);
  const auto sex = static_cast<std::uint8_t>(female ? 1 : 0);
  std::tie(l.body, l.sprite) = ::sim::people::person::body_reroll(pw, group, sex, LEADER, rng);
  for (std::size_t g = 0; g < 4; ++g) {
    const auto h = static_cast<std::uint8_t>(static_cast<std::int32_t>(mod(rng.next(), p[1])) + p[0]);
    // Hostility never ends below 106: base 100 with remainder 3 gives 103 and is raised to 106,
    // while remainder 9 stays 109. Hostility and fear draws alternate gang by gang.
    l.hostility[g] = h < 107 ? 106 : h;
    l.fear[g] = static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(mod(rng.next(), p[3])) + p[2], 0, 255));
  }
  std::tie(l.face, l.face_part) = pw.draws().face_pick(group, sex, rng);
  l.nickname = static_cast<std::uint8_t>(rng.next() % nicknames);
  l.loyalty = static_cast<std::uint8_t>(static_cast<std::int32_t>(mod(rng.next(), p[5])) + p[4]);
  l.intelligence = static_cast<std::uint8_t>(rng.next());
  // Keeps the group bits and replaces bit 0 with the drawn sex: looks 43 become 42 for a man and
  // 43 for a woman.
  l.body_flag = static_cast<std::uint8_t>((looks & 0xFE) + sex);
  return l;
}

}  // namespace

std::expected<People, build::BuildError> people_with(const PersonWorld& pw,
                                                     const formats::tables::constants::Constants& c,
                                                     const LeaderParams& leader, std::uint32_t nicknames,
                                                     const build::NewGameSettings& settings, std::uint8_t bird_option,
                                                     core::rng::GameRng& rng, bool nc2) {
  // Court spans matter only when there is someone to draw, so zero rows pass if the matching count
  // is not positive.
  const bool court_zero = (c[1] > 0 && (c[54] == 0 || c[28] == 0)) || (c[2] > 0 && (c[52] == 0 || c[26] == 0));
  if (leader[1] == 0 || leader[3] == 0 || leader[5] == 0 || nicknames == 0 || court_zero || c[56] == 0 ||
      c[30] == 0 || (c[8] > 0 && (c[44] == 0 || c[18] == 0)))
    return std::unexpected(build::BuildError::NoAssets);
  std::uint32_t flags = 0;
  std::array<bool, 4> computer{};
  for (std::size_t i = 0; i < 4; ++i) {
    computer[i] = settings.computer[i];
    // Each computer gang sets the lowest bit of its own byte: gangs 0 and 2 give 0x00010001.
    if (computer[i]) flags |= 1u << (8 * i);
  }
  const std::uint8_t opponents = settings.opponents;
  People out;
  for (std::size_t i = 0; i < FREE_HOODS; ++i)
    out.free_hoods.push_back(::sim::people::regroup::person19_init(pw, computer, opponents, c[85], rng));
  out.birds = steps::spawn_birds(rng, FLOCKS, [bird_option](std::uint16_t, std::uint8_t, std::uint8_t) {
    return bird_option;
  });
  for (std::int32_t i = 0; i < c[0]; ++i)
    out.civilians.push_back(::sim::people::person::civilian_init(pw, CIVILIAN, rng));
  for (std::int32_t i = 0; i < c[1]; ++i)
    out.judges.push_back(law::judge::court_person_start(pw, JUDGE, court_params(c, JUDGE_ROWS), rng));
  for (std::int32_t i = 0; i < c[2]; ++i) {
    auto a = law::judge::court_person_start(pw, ATTORNEY, court_params(c, ATTORNEY_ROWS), rng);
    // The mark byte is drawn right after its attorney and before the next one.
    out.attorneys.emplace_back(std::move(a), law::judge::attorney_f70(rng));
  }
  out.mayor = steps::mayor_init(pw, c, flags, opponents, rng);
  // Must be read between the mayor and the chief. If the counter stands at 120 this is 119, the
  // chief is 120, and with 30 policemen the FBI head is 119 + 30 + 2 = 151.
  out.before_chief = pw.counter() - 1;
  out.police_chief = steps::police_chief_init_complete(pw, c, CHIEF, CIVILIAN, flags, opponents, rng);
  out.policemen = std::move(out.police_chief.policemen);
  // A moved-from vector has no promised content; clearing it makes it surely empty, which the
  // comparison of People needs.
  out.police_chief.policemen.clear();
  // Copies, in the same order as the policemen, so equal indexes mean the same man.
  for (const auto& p : out.policemen) out.police_civilians.push_back(p.civilian);
  out.policemen_count = static_cast<std::uint32_t>(out.policemen.size());
  out.fbi_head = steps::fbi_head_init_full(pw, c, FBI_HEAD, CIVILIAN, opponents, rng, nc2);
  out.agents = std::move(out.fbi_head.agents);
  out.fbi_head.agents.clear();
  for (const auto& a : out.agents) out.agent_civilians.push_back(a.first.civilian);
  for (std::size_t i = 0; i < PERSONS18; ++i)
    out.persons18.push_back(steps::person18_init_with(pw, PERSON18, flags, opponents, rng));
  const std::size_t n = settings.gang_slots();
  for (std::size_t i = 0; i < n; ++i) {
    // A slot uses its own difficulty if it has one of at most 3, otherwise the general opponents
    // level.
    const std::uint8_t level =
        i < settings.gang_difficulty.size() && settings.gang_difficulty[i] <= 3 ? settings.gang_difficulty[i]
                                                                                  : opponents;
    out.personalities.push_back(personality(level, rng.next()));
  }
  // A separate loop, since all personalities are drawn before the first leader.
  for (std::size_t i = 0; i < n; ++i) out.leaders.push_back(leader_init(pw, leader, nicknames, rng));
  return out;
}

hq::HoodInit member(const PersonWorld& pw, const start::StartInput& in, std::uint8_t type, core::rng::GameRng& rng) {
  hq::HoodInit h = start::hood_init_type(pw, in, type, std::nullopt, rng);
  // Clears the sex bit; the body and face are then drawn again with sex 0 to match it.
  h.body_flag = static_cast<std::uint8_t>(h.body_flag & 0xFE);
  const auto group = static_cast<std::uint8_t>(h.body_flag / 2);
  std::tie(h.body, h.sprite) = ::sim::people::person::body_reroll(pw, group, 0, type, rng);
  // The face draw takes the group modulo 16, the body draw above the full group.
  std::tie(h.face, h.face_part) = pw.draws().face_pick(static_cast<std::uint8_t>(group % 16), 0, rng);
  // The bonus lies between 64 and 191: a draw of 200 gives 72 + 64 = 136.
  h.loyalty_bonus = static_cast<std::uint8_t>(rng.next() % 128 + 64);
  return h;
}

std::expected<std::vector<GangMembers>, build::BuildError> gang_members_n(const PersonWorld& pw,
                                                                          const start::StartInput& in, std::int32_t k,
                                                                          std::size_t n, core::rng::GameRng& rng,
                                                                          const StartCar& car) {
  // The pointers are tested first because the later checks read through them.
  if (!in.constants || !in.hoods || ::sim::people::hoods::table_fault(*in.hoods))
    return std::unexpected(build::BuildError::NoAssets);
  const auto& c = *in.constants;
  if (c[42] == 0 || c[16] == 0 || in.leader[1] == 0 || in.leader[3] == 0 || in.leader[5] == 0 || in.nicknames == 0)
    return std::unexpected(build::BuildError::NoAssets);
  // The fixed hood types of the further hoods must be in the table.
  for (std::int32_t f = 0; f + 2 < k && static_cast<std::size_t>(f) < FURTHER_TYPES.size(); ++f)
    if (FURTHER_TYPES[static_cast<std::size_t>(f)] >= in.hoods->types.size())
      return std::unexpected(build::BuildError::NoAssets);
  std::vector<GangMembers> out;
  for (std::size_t i = 0; i < n; ++i) {
    GangMembers m;
    for (std::int32_t j = 0; j < c[6]; ++j) {
      // An empty result, or no callback at all, leads to the plain draw below. Anything the
      // callback drew before giving up stays used.
      if (const auto colour = car ? car(i, pw, rng) : std::nullopt) {
        m.car_colours.push_back(*colour);
      } else {
        m.car_colours.push_back(static_cast<std::uint8_t>(rng.next() & 15));
        // The value is dropped on purpose of position alone: a plain car takes two draws, and
        // removing this one would shift all later persons.
        rng.next();
      }
    }
    m.lieutenant = member(pw, in, LIEUTENANT, rng);
    m.first_hood = member(pw, in, HOOD, rng);
    // Constants 6 also picks the column set to 128, the same one for every gang: 2 sets column 2,
    // a negative value column 0. Above 3 there is no such column and nothing is set.
    if (c[6] <= 3) {
      const auto j = static_cast<std::size_t>(std::max(c[6], 0));
      for (auto* h : {&m.lieutenant, &m.first_hood}) h->hostility[j] = h->fear[j] = 128;
    }
    // The fixed skills and intelligence replace drawn ones, but the draws for them have already
    // been made in member.
    m.lieutenant.skills = LT_SKILLS;
    m.lieutenant.intelligence = 160;
    m.first_hood.skills = FIRST_SKILLS;
    m.first_hood.intelligence = 112;
    // With k = 5 this makes three further hoods, of types 10, 9 and 6. From the eighth on no type
    // is given.
    for (std::int32_t f = 0; f + 2 < k; ++f) {
      const auto type = static_cast<std::size_t>(f) < FURTHER_TYPES.size()
                            ? std::optional<std::size_t>(FURTHER_TYPES[static_cast<std::size_t>(f)])
                            : std::nullopt;
      m.hoods.push_back(start::hood_init_type(pw, in, HOOD, type, rng));
    }
    // The generator state after this gang's last draw, which is where the next gang begins.
    m.rng_after = rng.state;
    out.push_back(std::move(m));
  }
  return out;
}

namespace {

std::int32_t wage(const hq::HoodInit& h, std::uint8_t category, std::size_t k) {
  ::sim::people::hoods::WageInputs in;
  in.abilities.tag = 1;
  in.abilities.skills = h.skills;
  in.abilities.intelligence = h.intelligence;
  in.kind = category;
  // The modulo keeps the column in range, so slot 5 reads column 1.
  in.hostility = h.hostility[k % 4];
  in.fear = h.fear[k % 4];
  return ::sim::people::hoods::wage_demand(in);
}

}  // namespace

// The boss is priced as category 2, the lieutenant as 5 and the hoods as 3. With three further
// hoods the sum has six wages.
std::int32_t start_wage_bill(const GangMembers& m, const hq::HoodInit& boss, std::size_t k) {
  std::int32_t sum = wage(boss, 2, k) + wage(m.lieutenant, 5, k) + wage(m.first_hood, 3, k);
  for (const auto& h : m.hoods) sum += wage(h, 3, k);
  return sum;
}

std::pair<ObjId, ObjId> place_site_people(world::World& w, const world::object::rec::Actor& tmpl,
                                          std::span<const std::pair<std::int32_t, std::int32_t>> sites,
                                          std::uint32_t g0, std::uint32_t g1) {
  // Site 6 is the highest index read below.
  if (sites.size() < 7) base::fatal("site people: fewer than seven sites");
  const auto one = [&](std::size_t site, std::uint32_t id, std::uint8_t kind) {
    const auto [x, y] = sites[site];
    auto a = owners::owner_actor(w, tmpl, std::nullopt, id, x, y);
    // Replaces the kind 15 that owner_actor sets.
    a.base.kind = kind;
    const ObjId obj = w.add_object(Class::Actor, std::move(a));
    // The result is ignored: without a tile link the person is still placed but controls nothing.
    // The tile links must exist by now, so the owners have to be placed earlier.
    owners::set_person_controller(w, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), obj);
    return obj;
  };
  const ObjId a = one(5, g0, 33);
  const ObjId b = one(6, g1, 34);
  w.reindex();
  return {a, b};
}

}  // namespace sim::city_gen::new_city::people

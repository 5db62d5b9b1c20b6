/*
 * Builds the starting values of a new city's officials, trams, birds and vehicle count from the
 * shared game generator. The people begin with the same preamble of civilian part, face and body,
 * then draw their own statistics and one hostility and one fear value for each of four gang slots.
 * The generator's state is the result that matters beyond the returned values: the order and
 * number of draws decide everything drawn later. For that reason the shorter forms run the full
 * ones and drop what they don't need.
 */
#include "sim/city_gen/new_city/steps.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/core/rng.hpp"

namespace sim::city_gen::new_city::steps {

namespace {

constexpr std::uint8_t POLICEMAN_BODY = 0x11;
// Indexes into the constants table, not values; each range is paired with the base that follows
// it.
constexpr std::size_t HOSTILITY_RANGE = 44, HOSTILITY_BASE = 45, FEAR_RANGE = 18, FEAR_BASE = 19;

// What each person draws first; the caller moves the civilian part out of it, so it is used once.
struct Preamble {
  ::sim::people::person::CivilianInit civilian;
  std::array<std::uint8_t, 2> face{};
  std::uint32_t body = 0;
  std::uint16_t body2 = 0;
};

// The civilian part, two face draws of its look group, a new body.
Preamble preamble(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind, std::uint8_t body_kind,
                  core::rng::GameRng& rng) {
  Preamble p;
  p.civilian = ::sim::people::person::civilian_init(pw, kind, rng);
  // The civilian part must come first because its flags choose the look group for both face and
  // body. The shift drops bit 0: flags 0x2B give group 0x15.
  const auto group = static_cast<std::uint8_t>(p.civilian.actor.flags >> 1);
  std::tie(p.face[0], p.face[1]) = pw.draws().face_pick(group, 0, rng);
  std::tie(p.body, p.body2) = ::sim::people::person::body_reroll(pw, group, 0, body_kind, rng);
  return p;
}

// The range must not be 0; policeman_init_full checks that beforehand. A sum above 255 keeps its
// low 8 bits: base 250, range 20 and draw 19 make 269, stored as 13.
std::uint8_t roll(std::int32_t base, std::int32_t range, std::uint32_t draw) {
  return static_cast<std::uint8_t>(base + static_cast<std::int32_t>(std::int64_t{draw} % range));
}

// Holds a value at the ends of the byte range where a plain cast would wrap: 268 becomes 255, and
// -5 becomes 0.
std::uint8_t clamp8(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// A range of 0 or less counts as 1 and yields 0. The draw is made by the caller either way, so the
// generator advances equally for every table.
std::int32_t mod_at_least_1(std::uint32_t draw, std::int32_t range) {
  return static_cast<std::int32_t>(std::int64_t{draw} % std::max(range, 1));
}

// The 64-bit step keeps a draw of 2^31 or more positive, so a positive range gives 0 to range - 1.
// The number n is used only in the message.
std::int32_t checked_mod(std::uint32_t draw, std::int32_t range, const char* who, std::size_t n) {
  if (range == 0) base::fatal(base::cat(who, ": constants ", n, " is 0"));
  return static_cast<std::int32_t>(std::int64_t{draw} % range);
}

Person15Init record_of(Preamble&& p, const Column& hostility, const Column& fear, const Column& attitude) {
  Person15Init r;
  r.body = p.body;
  r.hostility = hostility;
  r.fear = fear;
  r.balance = attitude;
  // Read before the civilian part is moved away on the next line. Bit 0 is cleared, so flags 0x2B
  // give look 0x2A.
  r.look = static_cast<std::uint8_t>(p.civilian.actor.flags & 0xFE);
  r.civilian = std::move(p.civilian);
  r.face = p.face[0];
  r.face_part = p.face[1];
  r.body_second = p.body2;
  return r;
}

}  // namespace

// The slot must be 0 to 3, as a shift by 32 bits or more is undefined. Flags 0x00010001 mark slots
// 0 and 2.
bool computer_slot(std::uint32_t flags, std::size_t slot) { return (flags >> (8 * slot) & 1) != 0; }

Person15Init mayor_init(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                        std::uint32_t flags, std::uint8_t opponents, core::rng::GameRng& rng) {
  // Both ranges are checked before the first draw; if both are 0, the message names 56.
  if (c[56] == 0 || c[30] == 0) base::fatal(base::cat("mayor init: constants ", c[56] == 0 ? 56 : 30, " is 0"));
  Preamble p = preamble(pw, 0x20, 0x20, rng);
  // One base for hostility and one for fear are drawn for the mayor as a whole; the four slots
  // then vary around them.
  const std::int32_t hostility_base = c[57] + checked_mod(rng.next(), c[56], "mayor init", 56);
  const std::int32_t fear_base = c[31] + checked_mod(rng.next(), c[30], "mayor init", 30);
  Column h{}, f{}, a{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t dh = rng.next();
    const std::uint32_t df = rng.next();
    // The low six bits less 32 shift the base by -32 to 31. A base of 240 with bits of 60 makes
    // 268, held at 255.
    const std::int32_t raw = clamp8(hostility_base + static_cast<std::int32_t>(dh & 63) - 32);
    f[i] = clamp8(fear_base + static_cast<std::int32_t>(df & 63) - 32);
    h[i] = static_cast<std::uint8_t>(raw);
    // Only slots not played by the computer feel the opponents choice: 0 lowers hostility by 64, 2
    // raises it by 64, and other values leave it.
    if (!computer_slot(flags, i)) {
      if (opponents == 0) h[i] = clamp8(raw - 64);
      else if (opponents == 2) h[i] = clamp8(raw + 64);
    }
    // Uses the hostility from before the opponents shift, so that choice never changes attitude.
    // The sum keeps its low 8 bits.
    a[i] = static_cast<std::uint8_t>(raw + c[83] - f[i]);
  }
  return record_of(std::move(p), h, f, a);
}

Person15Init person18_init_with(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind, std::uint32_t flags,
                                std::uint8_t opponents, core::rng::GameRng& rng) {
  Preamble p = preamble(pw, kind, 0x18, rng);
  Column h{}, f{}, a{};
  for (std::size_t i = 0; i < 4; ++i) {
    // These bases stay for computer slots; the others take theirs from the opponents choice. The
    // largest sums are 180 + 31 and 100 + 63, so neither column can overflow a byte.
    std::int32_t hb = 118, fb = 86;
    if (!computer_slot(flags, i)) {
      if (opponents == 0) hb = 70, fb = 100;
      else if (opponents == 2) hb = 180, fb = 40;
      else hb = 120, fb = 86;
    }
    const std::uint32_t dh = rng.next();
    const std::uint32_t df = rng.next();
    h[i] = static_cast<std::uint8_t>(hb + static_cast<std::int32_t>(dh & 31));
    f[i] = static_cast<std::uint8_t>(fb + static_cast<std::int32_t>(df & 63));
    // Wraps at 256: hostility 128 and fear 86 make 262, stored as 6.
    a[i] = static_cast<std::uint8_t>(h[i] - f[i] + 220);
  }
  return record_of(std::move(p), h, f, a);
}

Person15Init person18_init(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind, core::rng::GameRng& rng) {
  // With no computer flags and opponents 0, all four slots use the bases 70 and 100.
  return person18_init_with(pw, kind, 0, 0, rng);
}

ChiefColumns police_chief_attitudes(core::rng::GameRng& rng, std::uint32_t flags, std::uint8_t opponents) {
  ChiefColumns r;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t x = rng.next();
    const std::uint32_t y = rng.next();
    // Computer slots keep these ranges, 128 to 255 for hostility and 0 to 127 for fear, as do all
    // slots when opponents is above 2.
    std::uint32_t h = (x & 127) + 128, f = y & 127;
    if (!computer_slot(flags, i)) {
      // Both values come from the x and y already drawn, so the choice of range never changes the
      // number of draws.
      if (opponents == 0) h = x & 127, f = (y & 127) + 64;
      else if (opponents == 1) h = (x & 63) + 128, f = (y & 63) + 64;
      else if (opponents == 2) h = (x & 63) + 196, f = y & 63;
    }
    r.hostility[i] = static_cast<std::uint8_t>(h);
    r.fear[i] = static_cast<std::uint8_t>(f);
  }
  return r;
}

// Makes no draws: the chief's set-up returns only hostility and fear, and attitude can be worked
// out from them later. Hostility 200, k 100 and fear 50 give 250.
Column police_chief_attitude(const Column& h, const Column& f, std::int32_t k) {
  Column a{};
  for (std::size_t i = 0; i < 4; ++i) a[i] = static_cast<std::uint8_t>(h[i] + k - f[i]);
  return a;
}

PoliceChiefInit police_chief_init_complete(const ::sim::people::person::PersonWorld& pw,
                                           const formats::tables::constants::Constants& c, std::uint8_t chief_kind,
                                           std::uint8_t police_kind, std::uint32_t flags, std::uint8_t opponents,
                                           core::rng::GameRng& rng) {
  Preamble p = preamble(pw, chief_kind, 0x21, rng);
  PoliceChiefInit r;
  r.civilian = std::move(p.civilian);
  // The rerolled body words replace those in the civilian part, since the result has no fields of
  // its own for them.
  r.civilian.body = p.body;
  r.civilian.anim = p.body2;
  r.face = p.face;
  r.civilian.actor.flags = static_cast<decltype(r.civilian.actor.flags)>(r.civilian.actor.flags & ~1u);
  // Drawn before the policemen but used only for the mark at the end; moving it down would change
  // every policeman.
  const std::uint32_t d0 = rng.next();
  // A count of 0 or less makes no policemen, and the chief's columns then follow directly.
  for (std::int32_t k = 0; k < c[8]; ++k)
    r.policemen.push_back(policeman_init_full(pw, c, police_kind, opponents, rng));
  const ChiefColumns cols = police_chief_attitudes(rng, flags, opponents);
  r.hostility = cols.hostility;
  r.fear = cols.fear;
  // The mark always lies between 128 and 255: low bits of 5 give 133.
  r.mark = static_cast<std::uint8_t>((d0 & 127) + 128);
  return r;
}

ChiefForce<PolicemanInit> police_chief_init_full(const ::sim::people::person::PersonWorld& pw,
                                                 const formats::tables::constants::Constants& c,
                                                 std::uint8_t chief_kind, std::uint8_t police_kind,
                                                 std::uint32_t flags, std::uint8_t opponents, core::rng::GameRng& rng) {
  // Runs the whole set-up, the chief's own part included, so the generator ends in the same state
  // as after the complete form.
  PoliceChiefInit r = police_chief_init_complete(pw, c, chief_kind, police_kind, flags, opponents, rng);
  return {std::move(r.policemen), r.hostility, r.fear};
}

ChiefForce<::sim::people::person::CivilianInit> police_chief_init(const ::sim::people::person::PersonWorld& pw,
                                                           const formats::tables::constants::Constants& c,
                                                           std::uint8_t chief_kind, std::uint8_t police_kind,
                                                           std::uint32_t flags, std::uint8_t opponents,
                                                           core::rng::GameRng& rng) {
  auto full = police_chief_init_full(pw, c, chief_kind, police_kind, flags, opponents, rng);
  ChiefForce<::sim::people::person::CivilianInit> r{{}, full.hostility, full.fear};
  for (auto& p : full.policemen) r.policemen.push_back(std::move(p.civilian));
  return r;
}

AgentInit fbi_agent_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                              std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng) {
  Preamble p = preamble(pw, kind, 0x13, rng);
  const std::uint32_t base = opponents == 0 ? 80 : opponents == 2 ? 128 : 100;
  // Skill runs from 80 to 207 for opponents 0, 128 to 255 for 2 and 100 to 227 otherwise, so it
  // fits the grade byte uncut.
  const std::uint32_t skill = (rng.next() & 127) + base;
  const std::uint32_t s2 = rng.next();
  const std::uint32_t s3 = rng.next();
  combat::rules::LawStats stats;
  stats.grade = static_cast<std::uint8_t>(skill);
  stats.aim = static_cast<std::uint8_t>(20 + s2 % 36);
  stats.dodge = static_cast<std::uint8_t>(20 + s3 % 36);
  // The thresholds meet those ranges: with opponents 0 skill stops at 207, so weapon 3 is never
  // given, while 169 gives 9 and 170 gives 2.
  stats.weapon = skill < 170 ? 9 : skill < 210 ? 2 : 3;
  Column h{}, f{}, a{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t da = rng.next();
    const std::uint32_t db = rng.next();
    // Hostility keeps the low 8 bits of its sum, while fear below is held to 0 to 255. Attitude is
    // then worked out from the two stored bytes.
    h[i] = static_cast<std::uint8_t>(c[49] + mod_at_least_1(da, c[48]));
    f[i] = clamp8(c[23] + mod_at_least_1(db, c[22]));
    a[i] = static_cast<std::uint8_t>(h[i] + c[75] - f[i]);
  }
  return {record_of(std::move(p), h, f, a), stats};
}

FbiHeadInit fbi_head_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                               std::uint8_t head_kind, std::uint8_t agent_kind, std::uint8_t opponents,
                               core::rng::GameRng& rng, bool nc2) {
  Preamble p = preamble(pw, head_kind, 0x22, rng);
  FbiHeadInit r;
  // Set aside for the mark before any agent is drawn; the agents' draws come between it and the
  // head's columns.
  const std::uint32_t d0 = rng.next();
  for (std::int32_t k = 0; k < c[9]; ++k) r.agents.push_back(fbi_agent_init_full(pw, c, agent_kind, opponents, rng));
  Column h{}, f{}, a{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t da = rng.next();
    const std::uint32_t db = rng.next();
    h[i] = static_cast<std::uint8_t>(c[51] + mod_at_least_1(da, c[50]));
    // The flag changes only the base; constant 24 is the range in both cases. With 24 at 30 and 25
    // at 50, fear runs from 30 to 59 without it and from 50 to 79 with it.
    const std::int32_t fear_base = nc2 ? c[25] : c[24];
    f[i] = clamp8(fear_base + mod_at_least_1(db, c[24]));
    a[i] = static_cast<std::uint8_t>(h[i] + c[77] - f[i]);
  }
  r.head = record_of(std::move(p), h, f, a);
  // Gives 128 to 207.
  r.mark = static_cast<std::uint8_t>(128 + d0 % 80);
  return r;
}

::sim::people::person::CivilianInit fbi_agent_init(const ::sim::people::person::PersonWorld& pw, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng) {
  // Ranges of 0 act as 1 here, so a table of zeros makes the same draws.
  return fbi_agent_init_full(pw, {}, kind, opponents, rng).first.civilian;
}

FbiHeadCivilians fbi_head_init(const ::sim::people::person::PersonWorld& pw, std::int32_t agents, std::uint8_t head_kind,
                               std::uint8_t agent_kind, std::uint8_t opponents, core::rng::GameRng& rng) {
  formats::tables::constants::Constants c;
  // The full form takes its number of agents from constant 9. The other constants shape only the
  // columns, which are dropped below.
  c.items[9] = agents;
  FbiHeadInit full = fbi_head_init_full(pw, c, head_kind, agent_kind, opponents, rng, false);
  FbiHeadCivilians r;
  for (auto& a : full.agents) r.agents.push_back(std::move(a.first.civilian));
  r.mark = full.mark;
  return r;
}

PolicemanInit policeman_init_full(const ::sim::people::person::PersonWorld& pw, const formats::tables::constants::Constants& c,
                                  std::uint8_t kind, std::uint8_t opponents, core::rng::GameRng& rng) {
  // Both ranges divide a draw in roll, so they are checked here, before the generator is touched.
  if (c[HOSTILITY_RANGE] == 0 || c[FEAR_RANGE] == 0)
    base::fatal(base::cat("policeman init: constants ", c[HOSTILITY_RANGE] == 0 ? HOSTILITY_RANGE : FEAR_RANGE,
                          " is 0"));
  Preamble p = preamble(pw, kind, POLICEMAN_BODY, rng);
  PolicemanInit r;
  // The combat values are drawn between the body and the columns; this place in the order must be
  // kept.
  r.stats = combat::rules::policeman_stats(opponents, rng);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t a = rng.next();
    const std::uint32_t b = rng.next();
    // Written into the civilian part itself, which therefore must not be moved into the result
    // until the loop is done.
    p.civilian.hostility4[i] = roll(c[HOSTILITY_BASE], c[HOSTILITY_RANGE], a);
    p.civilian.fear4[i] = roll(c[FEAR_BASE], c[FEAR_RANGE], b);
  }
  r.body = p.body;
  r.civilian = std::move(p.civilian);
  r.face = p.face;
  r.body2 = p.body2;
  return r;
}

::sim::people::person::CivilianInit policeman_init(const ::sim::people::person::PersonWorld& pw,
                                            const formats::tables::constants::Constants& c, std::uint8_t kind,
                                            std::uint8_t opponents, core::rng::GameRng& rng) {
  return policeman_init_full(pw, c, kind, opponents, rng).civilian;
}

// ---- trams, start vehicle count and birds ----

namespace {

// One long side is enough: 41 x 10 is large, 40 x 32 is not.
bool large_plan(const plan::CityPlan& plan) { return plan.width >= 41 || plan.height >= 33; }

}  // namespace

std::vector<TramStart> spawn_trams(core::rng::GameRng& rng, const plan::CityPlan& plan) {
  const std::int32_t w = plan.width, h = plan.height;
  // A small plan gets four trams per direction, spaced by the plan's own size: width 30 puts them
  // at x 15, 45, 75 and 105 of 150 tiles.
  std::int32_t px = w, nx = 4, py = h, ny = 4;
  if (large_plan(plan)) {
    px = 40, py = 32;
    // A large plan uses a fixed spacing and four trams per full 40 blocks of width: 80 gives
    // eight, 79 still four.
    nx = 4 * std::max<std::int32_t>(static_cast<std::int16_t>(w) / 40, 1);
    ny = 4 * std::max<std::int32_t>(static_cast<std::int16_t>(h) / 32, 1);
  }
  std::vector<TramStart> out;
  out.reserve(64);
  const auto at = [](std::int32_t x, std::int32_t y, std::uint8_t sx, std::uint8_t sy) {
    return formats::save::objects::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), sx, sy};
  };
  const auto rows = plan.avenue_rows.size();
  for (std::size_t k = 0; k < rows; ++k) {
    // A block is five tiles wide and 2 is the middle one, so row 3 lies at tile 17.
    const std::int32_t y = 5 * plan.avenue_rows[k] + 2;
    const auto line = static_cast<std::uint8_t>(k);
    const auto line2 = static_cast<std::uint8_t>(k + rows);
    for (const std::int8_t dx : {1, -1})
      for (std::int32_t j = 0; j < nx; ++j) {
        const std::uint32_t d = rng.next();
        const std::int32_t x = px / 2 + j * px;
        // The two directions run on opposite sides of the tile.
        const std::uint8_t sy = dx > 0 ? 72 : 24;
        // The end lies one tile beyond the map, at 5 * w going east or -1 going west.
        out.push_back({at(x, y, 48, sy), at(dx > 0 ? 5 * w : -1, y, 48, sy), line, line2, dx, 0,
                       static_cast<std::uint8_t>(d & 15)});
      }
  }
  for (std::size_t k = 0; k < plan.avenue_cols.size(); ++k) {
    const std::int32_t x = 5 * plan.avenue_cols[k] + 2;
    const auto line = static_cast<std::uint8_t>(k);
    for (const std::int8_t dy : {1, -1})
      for (std::int32_t j = 0; j < ny; ++j) {
        const std::uint32_t d = rng.next();
        const std::int32_t y = py / 2 + j * py;
        // The sides are reversed compared with the rows: the positive direction takes 24 here and
        // 72 there.
        const std::uint8_t sx = dy > 0 ? 24 : 72;
        out.push_back({at(x, y, sx, 48), at(x, dy > 0 ? 5 * h : -1, sx, 48), line, line, 0, dy,
                       static_cast<std::uint8_t>(d & 15)});
      }
  }
  return out;
}

std::int32_t start_vehicle_count(const plan::CityPlan& plan, bool capped) {
  std::int32_t count = 0;
  for (const auto& b : plan.blocks) {
    const auto k = b.kind;
    if ((k >= 1 && k <= 4) || (k >= 6 && k <= 18) || k == 39 || (k >= 42 && k <= 57)) ++count;
  }
  if (!capped) return count / 5;
  const std::int64_t area = std::int64_t{plan.width} * plan.height;
  // Large plans under 1280 blocks need the first case, as area / 1280 would be 0 and allow no
  // vehicles. An 80 x 64 plan has 5120 blocks and a cap of 600.
  const std::int64_t cap = !large_plan(plan) || area < 1280 ? 150 : 150 * (area / 1280);
  return static_cast<std::int32_t>(std::min<std::int64_t>(cap, count / 5));
}

::sim::people::birds::Bird new_bird(core::rng::GameRng& rng, const ::sim::people::birds::FrameLookup& frames) {
  ::sim::people::birds::Bird b;
  b.climb = 1;
  b.sprite = 20;
  // Drawn even if there is no frame lookup or it returns 0, so the generator advances the same
  // way; the frame is then 0.
  const std::uint32_t d = rng.next();
  const std::uint16_t c = frames ? frames(20, 0, 0) : 0;
  b.frame = c == 0 ? 0 : static_cast<std::uint8_t>(static_cast<std::uint16_t>(d) % c);
  return b;
}

std::vector<::sim::people::birds::Flock> spawn_birds(core::rng::GameRng& rng, std::size_t count,
                                                     const ::sim::people::birds::FrameLookup& frames) {
  std::vector<::sim::people::birds::Flock> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    ::sim::people::birds::Flock f;
    f.dx = f.dy = 0;
    f.leader = new_bird(rng, frames);
    // 0 gives only the first follower, 1 only the second and 2 both, so a flock has two or three
    // birds. The number of draws varies with it.
    const std::uint32_t n = rng.next() % 3;
    if (n != 1) f.follower_1 = new_bird(rng, frames);
    if (n != 0) f.follower_2 = new_bird(rng, frames);
    ::sim::people::birds::respawn_in(40, 32, f, rng);
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace sim::city_gen::new_city::steps

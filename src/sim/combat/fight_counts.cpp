#include "sim/combat/fight_counts.hpp"

namespace sim::combat::fight_counts {

namespace {

constexpr std::int32_t AROUND = 10;
constexpr std::uint8_t POLICE = 0x11, POLICE_SQUAD = 0x12, AGENT = 0x13, FBI_LEADER = 0x14;

bool gang_person(std::uint8_t t) { return t == 0x1C || t == 0x1D || t == 0x1F; }
bool law_person(std::uint8_t t) { return t >= POLICE && t <= FBI_LEADER; }
bool leader(std::uint8_t t) { return t == POLICE_SQUAD || t == FBI_LEADER; }
bool on_grid(std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x <= 32767 && y <= 32767; }

// The officers' groups the asker leaves out of the count: his own squad.
struct Exclusion {
  std::optional<std::uint32_t> group;

  static Exclusion of(const std::optional<Asker>& asker) {
    if (!asker || asker->linked.has_boss == NO_PERSON || !law_person(asker->linked.type_code)) return {};
    const Ent& p = asker->linked;
    if (leader(p.type_code)) return {p.slot};
    if (p.has_boss == 1) return {p.boss};
    return {};
  }
  bool any() const { return group.has_value(); }
  bool excludes(const Ent& o) const {
    if (!group) return false;
    if (leader(o.type_code)) return o.slot == *group;
    return o.has_boss == 1 && o.boss == *group;
  }
};

bool bribed(const Ent& o, bool test, std::uint8_t g) {
  if (!test) return false;
  if (g <= 3) return (o.law_bits >> g & 1) != 0;
  if (g <= 7) return (o.law_bits >> (20 + g) & 1) != 0;
  return false;
}

// Whether an officer on a building tile counts (no sight test there).
bool counts_inside(const Ent& o, const Exclusion& ex, bool test, std::uint8_t g) {
  const bool boss = o.has_boss == 1;
  const bool excluded = ex.excludes(o);
  if (test) {
    switch (o.type_code) {
      case POLICE_SQUAD: return !excluded && !bribed(o, test, g);
      case POLICE: return boss ? !excluded && !bribed(o, test, g) : ex.any() && !bribed(o, test, g);
      case AGENT: return boss ? !excluded : ex.any();
      default: return !excluded;  // the FBI leader
    }
  }
  if (!ex.any()) return leader(o.type_code) || boss;
  return (!leader(o.type_code) && !boss) || !excluded;
}

// Whether an officer out in the open is left out before the sight test.
bool skipped_outside(const Ent& o, const Exclusion& ex, bool test, std::uint8_t g) {
  const bool excluded = ex.excludes(o);
  switch (o.type_code) {
    case POLICE_SQUAD: return excluded || bribed(o, test, g);
    case FBI_LEADER: return excluded;
    default: {
      const bool boss = o.has_boss == 1;
      if (!boss && !ex.any()) return true;
      if (boss && excluded) return true;
      return o.type_code == POLICE && bribed(o, test, g);
    }
  }
}

}  // namespace

std::uint32_t gang_strength_near(CountWorld& counts, std::int32_t x, std::int32_t y, std::uint8_t gang) {
  if (gang == 15 || x < 0 || y < 0) return 0;
  const auto kind = counts.tile_kind(x, y);
  if (!kind) return 0;
  std::uint32_t n = 0;
  if (building(*kind)) {
    for (const Ent& e : counts.tile_ents(x, y))
      if (gang_person(e.type_code) && gang_number(e.hood_flags) == gang) ++n;
    return n;
  }
  for (std::int32_t a = x - AROUND; a <= x + AROUND; ++a) {
    for (std::int32_t i = y - AROUND; i <= y + AROUND; ++i) {
      if (counts.tile_kind(a, i) != std::uint8_t{0}) continue;
      for (const Ent& e : counts.tile_ents(a, i)) {
        if (!gang_person(e.type_code)) continue;
        if (counts.sees(e) && gang_number(e.hood_flags) == gang) ++n;
      }
    }
  }
  return n;
}

bool other_officers_near(CountWorld& counts, std::int32_t x, std::int32_t y, bool bribe_test, std::uint8_t gang,
                         const std::optional<Asker>& asker) {
  if (asker && (asker->head_bits & 2) != 0) return false;
  if (x < 0 || y < 0) return false;
  const auto kind = counts.tile_kind(x, y);
  if (!kind) return false;
  const Exclusion ex = Exclusion::of(asker);
  if (building(*kind)) {
    for (const Ent& o : counts.tile_ents(x, y))
      if (law_person(o.type_code) && counts_inside(o, ex, bribe_test, gang)) return true;
    return false;
  }
  for (std::int32_t a = x - AROUND; a <= x + AROUND; ++a) {
    for (std::int32_t j = y - AROUND; j <= y + AROUND; ++j) {
      if (counts.tile_kind(a, j) != std::uint8_t{0}) continue;
      for (const Ent& o : counts.tile_ents(a, j)) {
        if (!law_person(o.type_code) || skipped_outside(o, ex, bribe_test, gang)) continue;
        if (counts.sees(o)) return true;
      }
    }
  }
  return false;
}

bool turf_odds(CountWorld& counts, std::int32_t x, std::int32_t y, bool has_gang, std::uint32_t gang_slot,
               std::uint32_t own_strength) {
  std::uint32_t n = 0;
  if (on_grid(x, y)) {
    const auto kind = counts.tile_kind(x, y);
    if (kind && building(*kind)) {
      for (const Ent& e : counts.tile_ents(x, y)) {
        if (e.type_code != 0x1C && e.type_code != 0x1D) continue;
        if (has_gang ? !e.has_gang || e.gang != gang_slot : e.has_gang) ++n;
      }
    }
  }
  return std::uint64_t{5} * n <= std::uint64_t{4} * own_strength + 4;
}

}  // namespace sim::combat::fight_counts

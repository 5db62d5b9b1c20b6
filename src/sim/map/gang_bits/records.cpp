/*
 * Writes the wide gangs' tables into one extension record of the saved game and reads them back.
 * Nine sections follow in a fixed order, three keyed by tile and then six by person, and
 * fan_records and load_fan_records must list them alike. Person keys are object ids in memory but
 * game identifiers in the record, so loading needs the world's objects in place for its lookups.
 */
#include "sim/map/gang_bits/records.hpp"

#include <map>

#include "base/text.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/world/world.hpp"

namespace sim::map::gang_bits {

namespace {

using world::WideBits;

template <class V>
void put(std::vector<std::uint8_t>& out, V v) {
  // Low byte first, the order in which read_section puts values together again.
  for (std::size_t i = 0; i < sizeof(V); ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

template <class V>
void tile_section(std::vector<std::uint8_t>& out, const std::map<std::uint32_t, V>& table) {
  put(out, static_cast<std::uint32_t>(table.size()));
  for (const auto& [key, v] : table) {
    put(out, key);
    put(out, v);
  }
}

template <class V>
void person_section(const world::World& w, std::vector<std::uint8_t>& out, const std::map<std::uint32_t, V>& table) {
  // Gathered before writing, because the count goes first and must cover only the entries that are
  // kept.
  std::vector<std::pair<std::uint32_t, V>> kept;
  for (const auto& [id, v] : table) {
    // The range test stands first so that is_dead and obj are asked only about ids within the
    // object list.
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const auto gid = w.obj(id).data.game_id();
    if (gid && *gid != 0) kept.emplace_back(*gid, v);
  }
  put(out, static_cast<std::uint32_t>(kept.size()));
  for (const auto& [gid, v] : kept) {
    put(out, gid);
    put(out, v);
  }
}

// Reads one section into the table; `person` turns game identifiers into
// objects (unknown ones dropped).
template <class V>
std::expected<void, std::string> read_section(const world::World& w, std::span<const std::uint8_t> p, std::size_t& at,
                                              std::map<std::uint32_t, V>& table, bool person, int section,
                                              std::uint64_t offset) {
  const auto fail = [&](std::string what) {
    return std::unexpected(base::cat("wide-gang record at byte ", offset, ": section ", section, " ", what));
  };
  // at never passes the end of p, since each advance is checked first, so this subtraction cannot
  // wrap.
  if (p.size() - at < 4) return fail("has no count");
  const auto u = [&](std::size_t i, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) v |= std::uint64_t{p[i + k]} << (8 * k);
    return v;
  };
  const std::uint64_t count = u(at, 4);
  at += 4;
  const std::size_t size = 4 + sizeof(V);
  // The 64-bit product cannot overflow for a 32-bit count. Three one-byte values need 15 bytes;
  // bytes beyond that belong to the next section.
  if (count * size > p.size() - at)
    return fail(base::cat("counts ", count, " entries of ", size, " bytes in ", p.size() - at));
  for (std::uint64_t e = 0; e < count; ++e, at += size) {
    const auto key = static_cast<std::uint32_t>(u(at, 4));
    const auto v = static_cast<V>(u(at + 4, sizeof(V)));
    if (!person) {
      // When a key comes twice, the later entry wins.
      table[key] = v;
    } else if (const auto id = w.lookup(key)) {
      table[*id] = v;
    }
  }
  return {};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w) {
  const WideBits& b = w.wide_bits;
  // Tests the tables before people are filtered, so tables that hold only dead people still give a
  // record, with counts of zero.
  if (b.tile_known_bits.empty() && b.tile_attack_marks.empty() && b.tile_business_states.empty() &&
      b.person_known_bits.empty() && b.person_attack_marks.empty() && b.payroll_this_week.empty() &&
      b.payroll_last_week.empty() && b.fbi_counters.empty() && b.tip_off_bits.empty())
    return std::nullopt;
  std::vector<std::uint8_t> p;
  tile_section(p, b.tile_known_bits);
  tile_section(p, b.tile_attack_marks);
  tile_section(p, b.tile_business_states);
  person_section(w, p, b.person_known_bits);
  person_section(w, p, b.person_attack_marks);
  person_section(w, p, b.payroll_this_week);
  person_section(w, p, b.payroll_last_week);
  person_section(w, p, b.fbi_counters);
  person_section(w, p, b.tip_off_bits);
  return core::ext_records::record(TAG, p);
}

std::expected<void, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> area) {
  std::optional<WideBits> found;
  auto r = core::ext_records::scan(area, TAG, "wide-gang", [&](std::span<const std::uint8_t> p, std::uint64_t t)
                                       -> std::expected<void, std::string> {
    // Each record fills a fresh set of tables, so nothing carries over from an earlier record.
    WideBits b;
    std::size_t at = 0;
    std::expected<void, std::string> ok;
    int s = 0;
    const auto step = [&](auto& table, bool person) {
      ++s;
      // After the first failure the remaining sections are not read, which keeps that section's
      // number in the message.
      if (ok) ok = read_section(w, p, at, table, person, s, t);
    };
    step(b.tile_known_bits, false);
    step(b.tile_attack_marks, false);
    step(b.tile_business_states, false);
    step(b.person_known_bits, true);
    step(b.person_attack_marks, true);
    step(b.payroll_this_week, true);
    step(b.payroll_last_week, true);
    step(b.fbi_counters, true);
    step(b.tip_off_bits, true);
    if (!ok) return ok;
    // Overwrites the result of an earlier record, so the last one counts.
    found = std::move(b);
    return {};
  });
  if (!r) return r;
  // The world changes only after the whole scan has succeeded. The set is replaced as a whole, so
  // seen_tags_high, which has no section, comes out empty.
  if (found) w.wide_bits = std::move(*found);
  return {};
}

}  // namespace sim::map::gang_bits

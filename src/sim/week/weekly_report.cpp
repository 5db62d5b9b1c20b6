/*
 * Keeps a rolling history of weekly rows per slot and turns it into a byte block and back, both
 * directions using the same offsets and little-endian words. Separate helpers work out power
 * shares in percent, keep a ranked list of scores and scale block values to bytes.
 */
#include "sim/week/weekly_report.hpp"

#include <algorithm>


namespace sim::week::weekly_report {

void History::push_week_of(std::span<const std::optional<HistoryRow>> week, std::size_t g,
                           std::span<const std::optional<std::uint8_t>> erase, std::uint32_t value) {
  g = std::min<std::size_t>(g, 8);
  std::size_t place = count;
  // A full history rotates its oldest week to the end, where the new rows overwrite it; count then
  // stays at WEEKS.
  if (count >= WEEKS) {
    std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    place = WEEKS - 1;
  }
  for (std::size_t s = 0; s < g; ++s) rows[place][s] = s < week.size() && week[s] ? *week[s] : HistoryRow{};
  // Zero means not yet set, so the first nonzero value stays.
  if (first_value == 0) first_value = value;
  if (count < WEEKS) ++count;
  // Slots 0 to 3 can be erased even when g is smaller; an erased slot loses all its weeks,
  // including the one just stored.
  const std::size_t limit = std::max<std::size_t>(g, 4);
  for (const auto& c : erase)
    if (c && *c < limit)
      for (auto& w : rows) w[*c] = HistoryRow{};
}

namespace {

// Bytes past the end read as zero, so a short block gives zero fields.
std::int32_t word_at(std::span<const std::uint8_t> block, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (at + i < block.size()) v |= std::uint32_t{block[at + i]} << (8 * i);
  return static_cast<std::int32_t>(v);
}

void put_word(std::vector<std::uint8_t>& block, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (std::size_t i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace

HistoryRow read_row(std::span<const std::uint8_t> block, std::size_t g, std::size_t week, std::size_t slot) {
  const std::size_t at = week * week_bytes(g) + slot * ROW_BYTES;
  return {word_at(block, at), word_at(block, at + 4), word_at(block, at + 8), word_at(block, at + 12),
          word_at(block, at + 16), word_at(block, at + 20)};
}

History read_history(std::span<const std::uint8_t> block, std::size_t g, std::uint32_t count,
                     std::uint32_t first_value) {
  History h;
  h.count = count;
  h.first_value = first_value;
  for (std::size_t k = 0; k < WEEKS; ++k)
    for (std::size_t s = 0; s < std::min<std::size_t>(g, 8); ++s) h.rows[k][s] = read_row(block, g, k, s);
  return h;
}

void write_history(const History& h, std::size_t g, std::vector<std::uint8_t>& block) {
  const std::size_t per_week = week_bytes(g);
  // put_word doesn't check bounds, so the block must reach full size first; a longer one keeps its
  // tail.
  if (block.size() < WEEKS * per_week) block.resize(WEEKS * per_week, 0);
  for (std::size_t k = 0; k < WEEKS; ++k)
    for (std::size_t s = 0; s < std::min<std::size_t>(g, 8); ++s) {
      const auto& r = h.rows[k][s];
      const std::size_t at = k * per_week + s * ROW_BYTES;
      const std::int32_t v[] = {r.net_worth, r.blocks, r.members, r.avg_9c, r.crimes, r.suspicion};
      for (std::size_t i = 0; i < 6; ++i) put_word(block, at + 4 * i, v[i]);
    }
}

std::vector<std::int32_t> power_shares_of(std::span<const std::optional<PowerInputs>> inputs) {
  std::vector<std::int64_t> points(inputs.size(), 0);
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i]) continue;
    const auto& in = *inputs[i];
    const std::int64_t c = in.cash > 19'999'999 ? 20'000 : in.cash / 1000;
    // Cash 5,000,000, size 40 and territory 30 give 5000 + 40 + 10 = 5050 points; against a
    // rival's 1010 the shares are 83 and 16, as the division drops fractions.
    points[i] = c + in.size + in.territory / 3;
    sum += points[i];
  }
  const std::int64_t total = sum >= 2 ? sum : 1;
  std::vector<std::int32_t> shares(inputs.size(), 0);
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i]) shares[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(points[i] * 100 / total));
  return shares;
}

void MostWanted::offer(world::object::ObjId object, std::int16_t score, bool skip) {
  if (skip || score < 10) return;
  const MostWantedEntry add{object, score};
  const std::size_t n = std::min<std::size_t>(used, places.size());
  // A full list takes only a score above its last. Equal scores rank behind earlier ones, so 30
  // offered to a full 50, 30, 20 lands third and pushes 20 out.
  if (n == places.size() && !(places.back() && places.back()->score < score)) return;
  std::size_t at = 0;
  while (at < n && !(places[at] && places[at]->score < score)) ++at;
  const std::size_t last = std::min(n, places.size() - 1);
  for (std::size_t j = last; j > at; --j) places[j] = places[j - 1];
  places[at] = add;
  if (n < places.size()) used = static_cast<std::uint8_t>(n + 1);
}

std::vector<std::uint8_t> normalise_blocks(std::span<const std::int16_t> values) {
  std::int32_t m = 0;
  for (auto v : values) m = std::max<std::int32_t>(m, v);
  std::vector<std::uint8_t> out(values.size(), 0);
  // Without a positive value every byte stays zero, and the division by m is never reached.
  if (m == 0) return out;
  // Fractions are dropped: 50, 100 and 200 become 63, 127 and 255.
  for (std::size_t i = 0; i < values.size(); ++i)
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(std::int32_t{values[i]} * 255 / m));
  return out;
}

}  // namespace sim::week::weekly_report

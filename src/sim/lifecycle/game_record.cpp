/*
 * Turns part of the world's state into the bytes of one record and back. payload builds the bytes,
 * or none for a world still at its defaults; load_fan_records parses the records that the scan
 * hands over and uses the last alone. The world is written only after the scan has succeeded, so a
 * refused record leaves it as it was.
 */
#include "sim/lifecycle/game_record.hpp"

#include <array>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "sim/core/ext_records.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::game_record {

namespace {

constexpr std::uint16_t ABSENT = 0xFFFF;

struct Read {
  std::uint32_t week = 0;
  std::uint8_t tutorial = 0;
  std::array<std::optional<std::string>, 3> texts;
};

void put_text(std::vector<std::uint8_t>& out, const std::optional<std::string>& t) {
  // A text over the limit is written as absent, because read() would refuse the whole record for
  // it. An empty text gets a count of 0 and so stays distinct from an absent one.
  if (!t || t->size() > MAX_TEXT) {
    base::put_u16(out, ABSENT);
    return;
  }
  base::put_u16(out, static_cast<std::uint16_t>(t->size()));
  out.insert(out.end(), t->begin(), t->end());
}

std::expected<Read, std::string> read(std::span<const std::uint8_t> p, std::uint64_t at) {
  if (p.size() < 5)
    return std::unexpected(base::cat("game record at byte ", at, ": ", p.size(), " bytes, at least 5"));
  Read r;
  r.week = base::le32(p, 0);
  r.tutorial = p[4];
  std::size_t k = 5;
  for (std::size_t i = 0; i < r.texts.size() && k < p.size(); ++i) {
    // A record may end between texts, and the rest then stay absent, but a single byte where a
    // length should be is an error.
    if (p.size() - k < 2)
      return std::unexpected(base::cat("game record at byte ", at, ": text ", i + 1, " cut at its length"));
    const std::uint16_t n = base::le16(p, k);
    k += 2;
    if (n == ABSENT) continue;
    // n is compared with the bytes left, a difference that cannot wrap because k never passes
    // p.size().
    if (n > MAX_TEXT || n > p.size() - k)
      return std::unexpected(base::cat("game record at byte ", at, ": text ", i + 1, " of ", n, " bytes, ",
                                       p.size() - k, " left"));
    r.texts[i].emplace(p.begin() + static_cast<std::ptrdiff_t>(k), p.begin() + static_cast<std::ptrdiff_t>(k + n));
    k += n;
  }
  return r;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> payload(const world::World& w) {
  if (w.week == 0 && w.tutorial == 0 && !w.scenario_name && !w.scenario_path && !w.tutorial_file)
    return std::nullopt;
  std::vector<std::uint8_t> out;
  base::put_u32(out, w.week);
  out.push_back(w.tutorial);
  put_text(out, w.scenario_name);
  put_text(out, w.scenario_path);
  put_text(out, w.tutorial_file);
  return out;
}

std::expected<bool, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> area) {
  std::optional<Read> last;
  auto r = core::ext_records::scan(area, TAG, "game", [&](std::span<const std::uint8_t> p, std::uint64_t at)
                                                          -> std::expected<void, std::string> {
    auto got = read(p, at);
    if (!got) return std::unexpected(got.error());
    last = std::move(*got);
    return {};
  });
  if (!r) return std::unexpected(r.error());
  if (!last) return false;
  w.week = last->week;
  w.tutorial = last->tutorial;
  w.scenario_name = std::move(last->texts[0]);
  w.scenario_path = std::move(last->texts[1]);
  w.tutorial_file = std::move(last->texts[2]);
  return true;
}

}  // namespace sim::lifecycle::game_record

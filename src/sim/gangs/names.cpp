/*
 * Writes the boss's names and the gang's shown name through byte images of neighbouring record
 * fields, so that long texts spill over as they would in one block of memory. names_image builds
 * the 60-byte block; gang_init_names_from changes it and unpacks it into the record, and
 * gang_set_name reads the names from it. Numbers are packed low byte first, whatever the host's
 * byte order.
 */
#include "sim/gangs/names.hpp"

#include <algorithm>
#include <vector>

namespace sim::gangs::names {

namespace {

void put32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{b[at + i]} << (8 * i);
  return v;
}
void put16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The text up to its zero byte.
Text until_zero(Text t) { return t.first(static_cast<std::size_t>(std::ranges::find(t, 0) - t.begin())); }

// At most `limit` bytes of the text at `at`, then a zero byte.
void copy_text(std::span<std::uint8_t> image, std::size_t at, std::optional<Text> text, std::size_t limit) {
  const Text t = text ? until_zero(*text) : Text{};
  const std::size_t n = std::min(t.size(), limit);
  std::copy_n(t.begin(), n, image.begin() + static_cast<std::ptrdiff_t>(at));
  // The zero byte lands at most at at + limit, so that index must lie inside the image. The three
  // names keep to this with 0 + 59, 14 + 45 and 28 + 31, all ending at byte 59.
  image[at + n] = 0;
}

void put_pos(std::span<std::uint8_t> b, std::size_t at, const formats::save::objects::Pos& p) {
  put16(b, at, static_cast<std::uint16_t>(p.x));
  put16(b, at + 2, static_cast<std::uint16_t>(p.y));
  b[at + 4] = p.sx;
  b[at + 5] = p.sy;
}
formats::save::objects::Pos get_pos(std::span<const std::uint8_t> b, std::size_t at) {
  return {static_cast<std::int16_t>(get16(b, at)), static_cast<std::int16_t>(get16(b, at + 2)), b[at + 4], b[at + 5]};
}

}  // namespace

std::array<std::uint8_t, 60> names_image(const Gang& g) {
  // Names take 14 bytes each up to byte 41, then come four diplomacy bytes; bytes 46 and 47 belong
  // to no field and stay zero.
  std::array<std::uint8_t, 60> b{};
  std::ranges::copy(g.first_name, b.begin());
  std::ranges::copy(g.second_name, b.begin() + 14);
  std::ranges::copy(g.nick_name, b.begin() + 28);
  std::copy_n(g.diplomacy_hostility.v.begin(), 4, b.begin() + 42);
  put32(b, 48, g.start_clock);
  put32(b, 52, g.ai_hire_mask);
  put32(b, 56, g.turf_people);
  return b;
}

void gang_init_names_from(Gang& g, std::optional<Text> first, std::optional<Text> second, std::optional<Text> nick,
                          bool keep_diplomacy) {
  auto b = names_image(g);
  std::fill_n(b.begin(), 42, std::uint8_t{0});
  // The order matters, as each text overwrites the tail of the one before. A first name of 20
  // bytes fills 0 to 19, then the second name starts over it at 14, or cuts it there with a zero
  // byte when absent.
  copy_text(b, 0, first, 59);
  copy_text(b, 14, second, 45);
  // A nickname of 20 bytes covers bytes 28 to 47: it fills the diplomacy bytes, and its zero byte
  // clears the low byte of start_clock.
  copy_text(b, 28, nick, 31);
  const auto old = g.diplomacy_hostility;
  std::copy_n(b.begin(), 14, g.first_name.begin());
  std::copy_n(b.begin() + 14, 14, g.second_name.begin());
  std::copy_n(b.begin() + 28, 14, g.nick_name.begin());
  g.diplomacy_hostility.v.fill(0);
  std::copy_n(b.begin() + 42, 4, g.diplomacy_hostility.v.begin());
  g.start_clock = get32(b, 48);
  g.ai_hire_mask = get32(b, 52);
  g.turf_people = get32(b, 56);
  // Brings back all columns, including those after the fourth, which the fill cleared. The three
  // numbers behind them keep any spilled text.
  if (keep_diplomacy) g.diplomacy_hostility = old;
}

void gang_set_name(Gang& g) {
  const auto b = names_image(g);
  const Text image(b);
  // Both reads stop at byte 46 at the latest. A first name that fills its 14 bytes has no zero
  // byte and reads on into the second, which does no harm here as its first byte alone is used.
  const Text first = until_zero(image.subspan(0, 46)), second = until_zero(image.subspan(14, 32));
  std::vector<std::uint8_t> name;
  if (!first.empty()) {
    name = {first[0], '.', ' '};
    name.insert(name.end(), second.begin(), second.end());
  }
  std::array<std::uint8_t, 32> area{};
  // The area is loaded with the current fields first, so bytes behind the new zero byte keep their
  // values. With a 20-byte second name the text is 23 bytes long: 20 to 22 fall into pos_2d0, the
  // zero byte on 23, and pos_2d6 is unchanged.
  std::ranges::copy(g.shown_name, area.begin());
  put_pos(area, 20, g.pos_2d0);
  put_pos(area, 26, g.pos_2d6);
  copy_text(area, 0, Text(name), 31);
  std::copy_n(area.begin(), 20, g.shown_name.begin());
  g.pos_2d0 = get_pos(area, 20);
  g.pos_2d6 = get_pos(area, 26);
}

}  // namespace sim::gangs::names

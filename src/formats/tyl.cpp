/*
 * Cuts tile files into separate tiles that own their pixels. parse_raw and parse_counted both
 * check the side through area_of and the length against the area, then leave the copying to cut,
 * which checks nothing itself. parse_locations handles fixed records and cannot fail: short input
 * just gives fewer tiles.
 */
#include "formats/tyl.hpp"

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/reader.hpp"

namespace formats::tyl {

namespace {
constexpr std::string_view kWhat = "tyl";
// 32 x 32 pixels and two 16-bit words: 1024 + 4.
constexpr std::size_t kLocationRecord = 1028;

Result<std::size_t> area_of(std::size_t side) {
  // Zero would become a divisor in the callers; the upper limit keeps the square within 32 bits.
  if (side == 0 || side > 0xFFFF) return invalid(base::cat("tyl: tile side ", side, " is out of range"));
  return side * side;
}

// The caller must ensure that bytes holds count whole tiles, because subspan does not check.
std::vector<Tile> cut(std::span<const std::uint8_t> bytes, std::size_t side, std::size_t count) {
  std::vector<Tile> out;
  out.reserve(count);
  const std::size_t area = side * side;
  for (std::size_t i = 0; i < count; ++i) {
    auto px = bytes.subspan(i * area, area);
    out.push_back({{px.begin(), px.end()}, side});
  }
  return out;
}
}  // namespace

Result<std::vector<Tile>> parse_raw(std::span<const std::uint8_t> bytes, std::size_t side) {
  TRY(auto area, area_of(side));
  if (bytes.size() % area != 0) return invalid(base::cat("tyl: ", bytes.size(), " bytes is not a multiple of ", area));
  return cut(bytes, side, bytes.size() / area);
}

Result<std::vector<Tile>> parse_counted(std::span<const std::uint8_t> bytes, std::size_t side) {
  TRY(auto area, area_of(side));
  TRY(auto count, Reader(bytes, kWhat).u32(0));
  // Dividing the size avoids multiplying an untested count, which could overflow. With side 32 and
  // 2052 bytes two tiles fit; a count of 3 reports 4 + 3 * 1024 = 3076 bytes needed.
  const std::size_t fit = (bytes.size() - 4) / area;
  if (count > fit) return short_read(4 + (fit + 1) * area, bytes.size(), kWhat);
  return cut(bytes.subspan(4), side, count);
}

std::vector<LocationTile> parse_locations(std::span<const std::uint8_t> bytes) {
  std::vector<LocationTile> out;
  out.reserve(bytes.size() / kLocationRecord);
  for (std::size_t at = 0; at + kLocationRecord <= bytes.size(); at += kLocationRecord) {
    auto rec = bytes.subspan(at, kLocationRecord);
    std::uint16_t word = base::le16(rec, 1024);
    LocationTile t;
    t.pixels.assign(rec.begin(), rec.begin() + 1024);
    // A word of 0x6123 splits into tag 0x123 and layer 3.
    t.tag = word & 0x1FFF;
    t.layer = static_cast<std::uint8_t>(word >> 13);
    t.extra = base::le16(rec, 1026);
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace formats::tyl

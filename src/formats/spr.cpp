/*
 * Decodes a sprite table into sprites that own copies of their pixels, so the input may be freed
 * afterwards and shared blocks are simply copied twice.
 */
#include "formats/spr.hpp"

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/reader.hpp"

namespace formats::spr {

Result<std::vector<Sprite>> parse(std::span<const std::uint8_t> bytes) {
  TRY(auto count, Reader(bytes, "spr").u32(0));
  // Computed in 64 bits so that a huge count cannot wrap; 3 entries end at 52. Passing this check
  // bounds the reserve below and covers the unchecked le16 reads.
  const std::uint64_t table_end = 4 + 16 * static_cast<std::uint64_t>(count);
  if (table_end > bytes.size()) return short_read(static_cast<std::size_t>(table_end), bytes.size(), "spr table");
  Reader r(bytes, "spr");
  std::vector<Sprite> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t e = 4 + 16 * static_cast<std::size_t>(i);
    Sprite s;
    s.width = base::le16(bytes, e);
    s.height = base::le16(bytes, e + 2);
    s.x_offset = static_cast<std::int16_t>(base::le16(bytes, e + 4));
    s.y_offset = static_cast<std::int16_t>(base::le16(bytes, e + 6));
    s.centre_width = base::le16(bytes, e + 8);
    s.lift = base::le16(bytes, e + 10);
    // A set top bit means a negative signed size, which is why the message prints it as signed.
    if ((s.width & 0x8000) || (s.height & 0x8000))
      return invalid(base::cat("spr: sprite ", i, " has size ", static_cast<std::int16_t>(s.width), "x",
                               static_cast<std::int16_t>(s.height)));
    TRY(auto offset, r.u32(e + 12));
    TRY(auto px, r.bytes(offset, static_cast<std::size_t>(s.width) * s.height));
    s.pixels.assign(px.begin(), px.end());
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace formats::spr

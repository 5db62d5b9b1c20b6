/*
 * Reads the header fields, then the palette, then the pixel rows, and checks each region against
 * the file size before sizing a buffer from it. Offsets are computed in 64 bits so that 32-bit
 * header values cannot wrap them. Rows come out top to bottom and without padding, whatever their
 * stored order.
 */
#include "formats/bmp.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/reader.hpp"

namespace formats::bmp {

namespace {
constexpr std::string_view kWhat = "bmp";

// Ends are worked out in 64 bits and clamped to the largest size_t.
std::size_t clamp(std::uint64_t v) {
  return v > static_cast<std::uint64_t>(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(v);
}
}  // namespace

Result<Bmp> parse(std::span<const std::uint8_t> bytes) {
  Reader r(bytes, kWhat);
  TRY(auto sig, r.bytes(0, 2));
  if (sig[0] != 'B' || sig[1] != 'M') return invalid("not a bitmap file");
  TRY(auto data_offset, r.u32(10));
  TRY(auto info_size, r.u32(14));
  TRY(auto width_u, r.u32(18));
  TRY(auto height_u, r.u32(22));
  TRY(auto bpp, r.u16(28));
  TRY(auto compression, r.u32(30));
  auto width = static_cast<std::int32_t>(width_u);
  auto height = static_cast<std::int32_t>(height_u);
  if (height == 0 || width < 1 || bpp != 8 || compression != 0)
    return invalid(base::cat("bmp: unsupported ", width, "x", height, ", ", bpp, " bpp, compression ", compression));
  TRY(auto used, r.u32(46));
  // A stored count of zero stands for the full 256 colours.
  std::uint64_t colours = used == 0 ? 256 : used;
  std::uint64_t table = 14 + static_cast<std::uint64_t>(info_size);
  std::uint64_t table_end = table + 4 * colours;
  if (table_end > bytes.size()) return short_read(clamp(table_end), bytes.size(), kWhat);

  Bmp bmp;
  bmp.palette.reserve(static_cast<std::size_t>(colours));
  for (std::uint64_t i = 0; i < colours; ++i) {
    // Entries are four bytes with blue first, so the order is turned round and the fourth byte
    // dropped.
    auto e = bytes.subspan(static_cast<std::size_t>(table + 4 * i), 4);
    bmp.palette.push_back({e[2], e[1], e[0]});
  }

  const bool top_down = height < 0;
  // Widened before negating, since -2147483648 has no positive 32-bit counterpart.
  const std::uint64_t rows = top_down ? -static_cast<std::int64_t>(height) : height;
  const std::uint64_t w = static_cast<std::uint64_t>(width);
  // Stored rows are padded to a multiple of 4 bytes: width 5 takes 8, width 8 stays 8.
  const std::uint64_t stride = (w + 3) / 4 * 4;
  // Every row must lie in the file before anything is copied. Bottom-up
  // files are read from their last stored row, which ends furthest out;
  // top-down files fail at the first row that does not fit.
  const std::uint64_t last_end = data_offset + stride * (rows - 1) + w;
  if (last_end > bytes.size()) {
    std::uint64_t need = last_end;
    if (top_down) {
      std::uint64_t first_end = data_offset + w;
      // Finds the end of the first row that does not fit. With data at 1078, width 5 and 1100
      // bytes, rows end at 1083, 1091, 1099 and 1107, so 1107 is reported.
      need = first_end > bytes.size() ? first_end : first_end + ((bytes.size() - first_end) / stride + 1) * stride;
    }
    return short_read(clamp(need), bytes.size(), kWhat);
  }

  bmp.width = static_cast<std::uint32_t>(w);
  bmp.height = static_cast<std::uint32_t>(rows);
  // The check above also bounds this size: w * rows is no more than last_end, hence no more than
  // the file size.
  bmp.pixels.resize(static_cast<std::size_t>(w * rows));
  for (std::uint64_t row = 0; row < rows; ++row) {
    std::uint64_t stored = top_down ? row : rows - 1 - row;
    auto src = bytes.subspan(static_cast<std::size_t>(data_offset + stride * stored), static_cast<std::size_t>(w));
    std::copy(src.begin(), src.end(), bmp.pixels.begin() + static_cast<std::ptrdiff_t>(row * w));
  }
  return bmp;
}

}  // namespace formats::bmp

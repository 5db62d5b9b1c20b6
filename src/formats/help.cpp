/*
 * Turns the index into (offset, length) entries and cuts single texts out of the separate data
 * bytes on request. parse_index never sees those bytes, so text checks the entry's range against
 * them on each call.
 */
#include "formats/help.hpp"

#include "base/bytes.hpp"
namespace formats::help {

Result<std::vector<Entry>> parse_index(std::span<const std::uint8_t> b) {
  if (b.size() < 2) return short_read(2, b.size(), "help idx");
  std::size_t n = base::le16(b, 0);
  std::vector<Entry> out;
  // The bound is inclusive for the extra entry: N = 0 still needs one, so the shortest valid index
  // is 6 bytes.
  for (std::size_t i = 0; i <= n; ++i) {
    std::size_t at = 2 + 4 * i;
    if (at + 4 > b.size()) return short_read(at + 4, b.size(), "help idx");
    out.push_back({base::le16(b, at), base::le16(b, at + 2)});
  }
  return out;
}

std::optional<std::string> text(std::span<const Entry> entries, std::span<const std::uint8_t> data,
                                std::size_t i) {
  if (i >= entries.size()) return std::nullopt;
  const Entry& e = entries[i];
  if (e.length == 0 || static_cast<std::size_t>(e.offset) + e.length > data.size()) return std::nullopt;
  std::string out;
  for (std::size_t k = e.offset; k < static_cast<std::size_t>(e.offset) + e.length; ++k) {
    std::uint8_t c = data[k];
    if (c == '~') out.push_back('\n');
    else if (c < 0x80) out.push_back(static_cast<char>(c));
    else {
      // Two-byte UTF-8 form of a character from 0x80 up: 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace formats::help

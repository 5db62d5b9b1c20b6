// The emu map text reader. The input is the text itself, copied into a
// buffer of its exact size so that a read past its end shows. A map read
// has the size it says, a tile list of 25 tiles per block and misplaced
// tiles only on the grid; the same text with CR LF line ends, with tabs for
// spaces, or with an unknown line added reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sim/city_gen/new_city/emu_map.hpp"
#include "support.hpp"

namespace em = sim::city_gen::new_city::emu_map;

namespace {

std::string with_crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto copy = std::make_unique<char[]>(size);
  std::copy(data, data + size, copy.get());
  const std::string_view text(copy.get(), size);
  const auto got = em::parse(text);
  if (got) {
    const auto& m = got->map;
    fuzz::check(m.width > 0 && m.width <= em::MAX_WIDTH && m.height >= 0 && m.height <= em::MAX_HEIGHT);
    const auto blocks = static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height);
    fuzz::check(m.blocks.size() == blocks && m.tiles.size() == 25 * blocks);
    for (const auto& [index, at] : m.own_xy) fuzz::check(index < m.tiles.size());
  }
  // Lines end at LF with one CR before it removed, so a text that has no CR
  // of its own reads the same with CR LF.
  if (text.find('\r') == std::string_view::npos) fuzz::check(em::parse(with_crlf(text)) == got);
  std::string tabs(text);
  std::replace(tabs.begin(), tabs.end(), ' ', '\t');
  fuzz::check(em::parse(tabs) == got);
  fuzz::check(em::parse(std::string(text) + "\nnote this line is skipped 1 2 3\n") == got);
  return 0;
}

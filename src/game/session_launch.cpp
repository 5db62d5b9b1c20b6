/*
 * Makes the default launch block and turns UTF-8 text into single bytes.
 */
#include "game/session_launch.hpp"

#include "base/utf8.hpp"

namespace game::session_launch {

LaunchBlock LaunchBlock::standard() {
  LaunchBlock b;
  b.leader = setup::Leader::standard();
  return b;
}

std::vector<std::uint8_t> bytes(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    base::utf8::Step st = base::utf8::next(text, i);
    // U+00E9 takes two input bytes and becomes 0xE9; U+20AC takes three and becomes '?'.
    out.push_back(st.cp < 256 ? std::uint8_t(st.cp) : std::uint8_t('?'));
    i += st.len;
  }
  return out;
}

}  // namespace game::session_launch

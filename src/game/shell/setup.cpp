/*
 * Turns the new-game choices into texts taken from the executable, and steps the leader's head and
 * look. Every step ends by packing its result into face_bits, which details() hands to the new
 * game, so the counters and the packed bits must change together. The number of male heads is
 * shared by the whole process and marks where the female heads begin; it should be told before
 * Leader::defaults reads it.
 */
#include "game/shell/setup.hpp"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <vector>

#include "formats/tables/exe.hpp"
#include "formats/tables/ui_text.hpp"
#include "sim/core/money_text.hpp"
#include "formats/exe_addr.hpp"

namespace game::shell::setup {

namespace ui = formats::tables::ui_text;

namespace {

// Indexed by the stored choice, so the order matters. An index past the end is clamped to the last
// entry: economy 7 reads as STRONG.
constexpr std::uint32_t ECONOMY_VA[] = {formats::exe_addr::WEAK, formats::exe_addr::NORMAL, formats::exe_addr::STRONG};
constexpr std::uint32_t OPPONENTS_VA[] = {formats::exe_addr::PASSIVE, formats::exe_addr::NORMAL_2, formats::exe_addr::AGGRESSIVE_2, formats::exe_addr::RANDOM};

}  // namespace

// The executable's texts, as the installation in force gives them.
std::string_view economy_name(std::size_t v) { return ui::exe(ECONOMY_VA[std::min(v, std::size(ECONOMY_VA) - 1)]); }

std::string_view opponents_name(std::size_t v) {
  return ui::exe(OPPONENTS_VA[std::min(v, std::size(OPPONENTS_VA) - 1)]);
}

std::string money(std::int32_t amount) { return sim::core::money_text::money(amount); }

// An objective outside 1 to 3 gives the normal goal, and a width other than 640 or 800 gives the
// 1024x768 text. The call to money needs its setup:: prefix because the field of the same name
// hides the function here.
std::string Setup::summary() const {
  std::string goal;
  switch (objective) {
    case 1: goal = ui::fill(formats::exe_addr::GAME_HOLD_BLOCKS, std::to_string(territory)); break;
    case 2: goal = ui::joined(formats::exe_addr::GAME, formats::exe_addr::MAKE, setup::money(static_cast<std::int32_t>(wealth))); break;
    case 3: goal = ui::fill(formats::exe_addr::GAME_POWER, std::to_string(power)); break;
    default: goal = std::string(ui::exe(formats::exe_addr::GAME_NORMAL)); break;
  }
  const std::uint32_t size_va = res == 640 ? formats::exe_addr::TEXT_640X480 : res == 800 ? formats::exe_addr::TEXT_800X600 : formats::exe_addr::TEXT_1024X768;
  std::string screen = ui::fill(formats::exe_addr::SCREEN, ui::exe(size_va));
  std::string econ = ui::fill(formats::exe_addr::ECONOMY, economy_name(economy));
  std::string opp = ui::fill(formats::exe_addr::OPPONENTS_2, opponents_name(opponents));
  return goal + "\n\n" + screen + "\n" + econ + "\n" + opp;
}

namespace {
// The menu heads' number of male heads; negative until told.
std::atomic<std::int64_t>& menu_male_faces() {
  // Signed 64 bits leave room for -1 beside every 32-bit count, so a told count of 0 still differs
  // from none told.
  static std::atomic<std::int64_t> n{-1};
  return n;
}
}  // namespace

void set_first_female_face(std::uint32_t male_heads) {
  std::int64_t none = -1;
  // The exchange succeeds only while the value is still -1, which is how the first count told wins
  // over later ones.
  menu_male_faces().compare_exchange_strong(none, male_heads);
}

std::uint32_t first_female_face() {
  const std::int64_t n = menu_male_faces().load();
  return n < 0 ? 33 : static_cast<std::uint32_t>(n);
}

Leader Leader::defaults() {
  const auto& t = formats::tables::exe::ExeTexts::install();
  Leader l;
  l.first = t.leader_first_name;
  l.last = t.leader_last_name;
  l.nick = t.leader_nickname;
  l.female_face = first_female_face();
  return l;
}

std::string Leader::full_name() const { return first + " \"" + nick + "\" " + last; }

// Only the 15 bits that describe the face are passed on.
sim::city_gen::new_game::LeaderDetails Leader::details() const {
  return {first, last, nick, face_bits & 0x7FFF, static_cast<std::uint8_t>(female), name_group};
}

// The sums are signed 64-bit, so stepping back from head 0 gives -1 and not a huge unsigned
// number.
void Leader::step_face(std::int32_t delta) {
  std::uint32_t v;
  if (female) {
    const std::int64_t first = first_female_face();
    std::int64_t w = std::int64_t{female_face} + delta;
    if (w < first) w = 49;
    else if (w >= 51) w = first;
    v = static_cast<std::uint32_t>(w);
    female_face = v;
  } else {
    std::int64_t w = std::int64_t{male_face} + delta;
    if (w < 0) {
      w = 24;
    } else {
      if (w >= 24) w = 0;
      // These male heads are not offered; the step goes on in its own direction to the next one
      // that is. From 12 a step up lands on 13 and moves to 15, and a step down from 15 lands on
      // 14 and moves to 12.
      switch (w) {
        case 13:
        case 14: w = delta >= 0 ? 15 : 12; break;
        case 22:
        case 23: w = delta >= 0 ? 24 : 21; break;
        case 2:
        case 5:
        case 8:
        case 11:
        case 17:
        case 20: w = delta >= 0 ? w + 1 : w - 1; break;
        default: break;
      }
    }
    v = static_cast<std::uint32_t>(w);
    male_face = v;
  }
  // Replaces only the head; the look bits stay as they were until step_look works them out again.
  face_bits = (face_bits & ~0x3Fu) | (v & 0x3F);
}

void Leader::step_look(std::int32_t delta, const std::array<std::uint32_t, 4>& counts) {
  const std::size_t i = female ? 1 : 0;
  std::int64_t l = std::int64_t{look[i]} + delta;
  look[i] = static_cast<std::uint32_t>(l < 0 ? 0 : l > 999 ? 999 : l);
  std::array<std::uint32_t, 4> c = counts;
  // A part without choices counts as having one, which avoids a division by zero and always yields
  // choice 0.
  for (auto& n : c)
    if (n == 0) n = 1;
  // The counter's low byte is read as a mixed-radix number, hair changing fastest. With counts 4,
  // 3, 2, 5 a look of 30 gives hair 2, eyes 1, nose 0 and mouth 1, which adds 128 + 256 + 0 + 4096
  // to the head.
  std::uint32_t x = look[i] % 256;
  const std::uint32_t hair = x % c[0];
  x /= c[0];
  const std::uint32_t eyes = x % c[1];
  x /= c[1];
  const std::uint32_t nose = x % c[2];
  x /= c[2];
  const std::uint32_t mouth = x % c[3];
  face_bits = ((face_bits & 0x3F) + (hair % 4) * 64 + (eyes % 8) * 256 + (nose % 2) * 2048 + (mouth % 8) * 4096) &
              0x7FFF;
}

}  // namespace game::shell::setup

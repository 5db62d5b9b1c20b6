/*
 * Runs the week's processing one step per update call, with the step number as the state kept
 * between calls. The waiting box's text is made apart from that: waiting_gangs copies names and
 * flags out of the world, and waiting_text turns them and a step number into lines.
 */
#include "game/session/weekproc.hpp"

#include <algorithm>

#include "formats/utf8.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"

namespace game::session::weekproc {

Update WeekProc::update(session::Session& s) {
  const std::uint32_t tried = step;
  Update u;
  u.ran = s.week_step(tried);
  // The step advances even when week_step reports that it did not run.
  ++step;
  // More than 4 gang slots make more steps than the box's 9.
  const std::uint32_t steps = s.week_steps();
  // 14 steps make 13 the last, while 9 or fewer leave it at 9. The zero test keeps the unsigned
  // subtraction from wrapping.
  const std::uint32_t last = std::max<std::uint32_t>(LAST_BOX_STEP, steps == 0 ? 0 : steps - 1);
  u.done = tried >= last;
  return u;
}

std::vector<WaitingGang> waiting_gangs(const sim::world::World& w) {
  std::vector<WaitingGang> out;
  for (std::uint32_t i = 0; i < w.gang_count(); ++i) {
    const auto& g = sim::week::gang_data(w, i);
    WaitingGang entry;
    // The name runs on into the second name when it fills its field.
    entry.name.assign(g.first_name.begin(), g.first_name.end());
    entry.name.insert(entry.name.end(), g.second_name.begin(), g.second_name.end());
    entry.alive = g.out_of_game == 0;
    entry.computer = w.computer_gangs[i] != 0;
    out.push_back(std::move(entry));
  }
  return out;
}

std::string text(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return formats::utf8::from_latin1(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
}

std::string waiting_text(std::uint32_t step, std::span<const WaitingGang> gangs) {
  std::string out = "Waiting for computer gangsters:\n";
  const std::size_t n = std::min<std::size_t>(gangs.size(), 8);
  for (std::size_t i = 0; i < n; ++i) {
    // Steps 0 to 4 list every slot, step 5 drops slot 0 and step 8 drops slots 0 to 3. The signed
    // casts keep `step - 5` from wrapping.
    const bool listed = step == 0 || static_cast<std::int64_t>(i) > static_cast<std::int64_t>(step) - 5;
    const WaitingGang& g = gangs[i];
    if (!listed || !g.alive || !g.computer) continue;
    out += '\n';
    out += text(std::span(g.name).first(std::min(g.name.size(), NAME_BYTES)));
  }
  return out;
}

// The shift rounds down: frame 101 and box 104 give -2, where division would give -1.
std::int32_t centred(std::int32_t frame, std::int32_t box) { return (frame - box) >> 1; }

}  // namespace game::session::weekproc

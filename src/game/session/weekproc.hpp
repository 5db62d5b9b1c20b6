#pragma once
// The stepwise run of the weekly processing steps, one per organiser frame,
// and the text of the waiting box shown meanwhile.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::session::weekproc {

// The steps of 4 gang slots end at 9; the box is shown below it.
inline constexpr std::uint32_t LAST_BOX_STEP = 9;
inline constexpr std::size_t NAME_BYTES = 20;

struct Update {
  bool ran = false;
  bool done = false;
  bool operator==(const Update&) const = default;
};

// One gang slot as the waiting box sees it.
struct WaitingGang {
  std::vector<std::uint8_t> name;  // the gang record's name bytes
  bool alive = false;
  bool computer = false;
};

struct WeekProc {
  std::uint32_t step = 0;  // the next processing step

  // Runs the next step; done once the step tried is the last there can be.
  Update update(session::Session& s);
  // The waiting box is shown (ui::msgbox::waiting_box draws it).
  bool box_shown() const { return step < LAST_BOX_STEP; }
};

// The world's gang slots as the waiting box sees them: a gang is in the game
// until its record says it is out.
std::vector<WaitingGang> waiting_gangs(const sim::world::World& w);

// Bytes up to the first NUL, each the character of its code.
std::string text(std::span<const std::uint8_t> bytes);
// The waiting box's text for step `step`: every computer gang still in the
// game whose turn is still to come.
std::string waiting_text(std::uint32_t step, std::span<const WaitingGang> gangs);
// The box's left or top edge when centred on the frame.
std::int32_t centred(std::int32_t frame, std::int32_t box);

}  // namespace game::session::weekproc

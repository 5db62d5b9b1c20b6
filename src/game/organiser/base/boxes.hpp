#pragma once
// The organiser's box queue: the kinds of question, refusal and notice, and
// one open box with its place and buttons.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::organiser::confirm {

// What a box's answer does; slot, movable and modal follow from the kind.
struct Ask {
  enum class Kind : std::uint8_t {
    GiveOrder,
    GiveBomb,
    Quit,
    NewCity,
    Restart,
    LoadSlot,
    SaveSlot,
    BeginWeek,
    OptionsNote,
    Info,
    InSlot,
    AutosaveError,
    PersonAct,
    Notice,
    OrderAgain,
    StaffRetry,
    Diplomacy,
  };
  Kind kind = Kind::Info;
  // LoadSlot, SaveSlot: the save slot; InSlot: the box's slot.
  std::uint8_t slot = 0;
  // PersonAct: the people action, its flag and the person; OrderAgain: the
  // lieutenant and the plan; StaffRetry: the staff member; GiveOrder and
  // GiveBomb: the target person. StaffRetry also: the report entry
  // (`action`), a lawyer job (`flag` 1) and the job's number (`plan`).
  std::int32_t action = 0;
  std::uint8_t flag = 0;
  std::uint32_t person = 0;
  std::uint32_t plan = 0;

  static Ask of(Kind k) {
    Ask a;
    a.kind = k;
    return a;
  }
  static Ask in_slot(std::uint8_t s) {
    Ask a = of(Kind::InSlot);
    a.slot = s;
    return a;
  }
  std::uint8_t box_slot() const;
  bool modal() const { return kind != Kind::OptionsNote; }
  bool operator==(const Ask&) const = default;
};

// Where a box opens: mode 1 at its position for the layout in force
// (relative: the 800 layout adds the page origin), else centred.
struct Placement {
  std::uint8_t mode = 0;
  bool relative = false;
  std::int32_t x800 = 0, y800 = 0, x640 = 0, y640 = 0;
  bool operator==(const Placement&) const = default;
};
Placement placement_of(const Ask& ask);

struct OrgBox {
  // What the last press hit: none, the frame, or a button index.
  enum class Armed : std::uint8_t { None, Frame, Button };
  Armed armed = Armed::None;
  std::size_t armed_index = 0;
  std::string text;
  std::vector<std::size_t> button_codes;
  std::optional<std::string> title;
  Ask kind;
  std::int32_t width800 = 0, width640 = 0;
  std::int32_t w = 0, h = 0;
  bool placed = false;
  std::int32_t x = 0, y = 0;
  Placement placement;
  std::uint32_t id = 0;
  std::int32_t style = 0;
  bool movable = true;
  bool modal = true;
  std::uint8_t slot = 0;
};

// A box that no answer acts on; only its close area removes it.
inline constexpr std::uint8_t SUPERSEDED = 6;

// The answer the Enter key gives a box of the style.
std::uint8_t enter_answer(std::int32_t style);
// The answer of a button picture: code / 2 - 1 for 4, 6, ..., 14, else 0.
std::uint8_t answer_of(std::size_t code);
inline constexpr std::uint8_t CONFIRM = 2;
inline constexpr std::uint8_t REFUSE = 3;

}  // namespace game::organiser::confirm

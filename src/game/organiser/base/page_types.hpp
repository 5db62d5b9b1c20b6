#pragma once
// The organiser's pages and panels as types: each has the table of what
// its buttons do; the frame looks a button's action up here.
#include <cstdint>
#include <span>
#include <string_view>

#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/update.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}

namespace game::organiser {

struct Organiser;
struct Page;

// What a button does when fired at a layout point.
using Action = OrgOutcome (*)(Organiser&, session::Session&, const Btn&, std::int32_t x, std::int32_t y);

// One row of a button table: the button's kind and its action.
struct ButtonRow {
  Btn::Kind kind;
  Action act;
};

// A page of the book and its buttons; its family object (`Organiser::family`)
// draws it.
struct PageType {
  std::uint8_t page;
  std::span<const ButtonRow> buttons;
};

// A panel or window several pages show (the orders panel, the reports,
// the clipboard, the business card, the map panels) or the frame itself.
struct PanelType {
  std::string_view name;
  std::span<const ButtonRow> buttons;
};

// The type of each page, in page order.
const PageType& page_type(Page p);
std::span<const PageType> page_types();
// The frame's own buttons and the shared panels.
std::span<const PanelType> panel_types();
// The action of a button kind: its one row in the tables; null for none.
Action action_of(Btn::Kind k);

}  // namespace game::organiser

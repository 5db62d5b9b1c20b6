#pragma once
// A press of the left button over the street turned into one outcome, in a
// fixed precedence: the orders column, the location label, a name balloon,
// the person (or location) under the pointer, and the place of a pending
// Go-to order; and the lieutenant keys 1 to 8.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "game/views/street/orders_column.hpp"

namespace game::views::street {

class Street;

struct Click {
  struct Order {
    Act act;
    bool operator==(const Order&) const = default;
  };
  struct NameShown {
    ObjId person = 0;
    bool operator==(const NameShown&) const = default;
  };
  struct LabelShown {
    std::int16_t x = 0, y = 0;
    bool operator==(const LabelShown&) const = default;
  };
  struct OpenPerson {
    ObjId person = 0;
    bool operator==(const OpenPerson&) const = default;
  };
  struct OpenBuilding {
    std::int16_t x = 0, y = 0;
    bool operator==(const OpenBuilding&) const = default;
  };
  struct Refused {
    bool operator==(const Refused&) const = default;
  };
  struct Nothing {
    bool operator==(const Nothing&) const = default;
  };
  std::variant<Nothing, Order, NameShown, LabelShown, OpenPerson, OpenBuilding, Refused> v;
  bool operator==(const Click&) const = default;

  // The status text: the order's description, none for the others.
  std::optional<std::string> message() const;
};

// What a press works on.
struct PressCtx {
  Orders& orders;
  sim::world::World& world;
  sim::people::PeopleRun& run;
  Street& street;
  const gfx::Art& art;
  // The order column is docked in the bottom HUD's bar.
  bool docked = false;
};

Click map_click(const PressCtx& c, std::int32_t x, std::int32_t y, bool ctrl, bool dbl, std::uint64_t now);
// A press held down: nothing once used or on a column button.
Click map_hold(const PressCtx& c, std::int32_t x, std::int32_t y, bool ctrl, std::uint64_t now);
Click order_on(const PressCtx& c, std::uint8_t mode, ObjId target);
// Lieutenant key i (0 to 7): the next of his cycle, shown and centred on.
std::optional<ObjId> lt_key(Orders& o, const sim::world::World& w, Street& street, const gfx::Art& art, std::int32_t i,
                            std::uint64_t now);

}  // namespace game::views::street

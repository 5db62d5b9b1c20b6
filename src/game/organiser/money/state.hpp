#pragma once
// The organiser's money pages' own state, kept while the organiser is open.
#include <cstdint>
#include <optional>

namespace game::organiser::money {

// The pay editor: whom it edits, the wage being edited, and whether the
// accountant page opened it.
struct PayEdit {
  bool open = false;
  std::uint32_t person = 0;
  std::int32_t wage = 0;
  bool from_accountant = false;
  bool operator==(const PayEdit&) const = default;
};

struct State {
  // The accountant page: its right-hand tab, and its tax and audit panels.
  std::optional<std::uint8_t> acc_tab;
  bool tax_open = false;
  bool audit_open = false;
  PayEdit pay;

  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::money

#pragma once
// The orders panel of the lieutenants page: the lieutenant's orders of the
// week and the new-order form.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/organiser/base/people/state.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/order_kind.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::orders {

struct State;

// One kind of the new-order form: its crime type and what its target pick takes
// (1 a building, 2 a person, 3 and 4 none: the kind's target class).
struct OrderKind {
  std::uint8_t crime = 0, pick = 0;
};
// The form's crime types, in the order "<" and ">" step through them.
inline constexpr std::array<std::uint8_t, 19> FORM_KINDS = {0,  1,  2,  6,  9,  7,  12, 14, 15, 18,
                                                             19, 17, 20, 24, 26, 21, 25, 27, 28};
inline constexpr std::array<OrderKind, 19> ORDER_KINDS = [] {
  std::array<OrderKind, 19> out{};
  for (std::size_t i = 0; i < FORM_KINDS.size(); ++i)
    out[i] = {FORM_KINDS[i], static_cast<std::uint8_t>(sim::world::target_of(FORM_KINDS[i]))};
  return out;
}();

// The order options, each with its flag.
struct OrderOption {
  std::string_view name;
  std::uint16_t flag = 0;
};
inline constexpr std::array<OrderOption, 4> ORDER_OPTIONS = {
    {{"Priority", 0x002}, {"Repeat", 0x004}, {"Wait", 0x100}, {"Public", 0x200}}};
// The four option flags together.
inline constexpr std::uint16_t OPTION_FLAGS = 0x306;

// The options a crime type allows.
constexpr std::uint16_t option_mask(std::uint8_t crime) {
  switch (sim::world::third_option_of(crime)) {
    case sim::world::ThirdOption::Public: return 0x302;
    case sim::world::ThirdOption::Repeat: return 0x106;
    case sim::world::ThirdOption::None: break;
  }
  return 0x102;
}

// The verb word of a crime type; "Order" for one without its own.
std::string label(std::uint8_t crime);
inline std::string label_of(std::uint8_t crime) { return label(crime); }
// The display text of a target; "(none)" without one.
std::string target_text(const session::Session& s, const std::optional<sim::orders::order_issue::Target>& t);
// A plan line as the panel lists it: verb, men, cells or tile, person.
std::string plan_line_text(const sim::world::World& w, const sim::orders::order_issue::PlanLine& line);
// The id of the last row holding the point.
std::optional<std::uint32_t> card_target(std::span<const people::State::ActRow> rows, std::int32_t px,
                                         std::int32_t py);
// The form's target as the form shows it: the picked one, else the kind's
// candidate at the pick index.
std::optional<sim::orders::order_issue::Target> shown_target(State& st, const session::Session& s);
// The order money taken from the picked target's price.
void price_target(State& st, session::Session& s);
// The panel with its top left corner at (x, y).
void orders_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y);

}  // namespace game::organiser::orders

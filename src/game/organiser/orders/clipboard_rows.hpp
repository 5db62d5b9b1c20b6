#pragma once
// The clipboard's rows: raw lists arranged into four modes of tabs of
// sub-lists, and the typed search over a list's keys.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "game/organiser/orders/clipboard_lists.hpp"

namespace game::organiser::orders {

// One row: its text, its search key (one byte a character) and its target.
struct Item {
  std::string text;
  std::string key;
  Target target;
  bool mark = false;
  std::uint8_t ink = 0;  // palette index of a known gang person's colour; 0 none
  bool operator==(const Item&) const = default;
};
using Rows = std::vector<Item>;
using Tab = std::vector<Rows>;  // sub-lists
using Mode = std::vector<Tab>;
using Modes = std::array<Mode, 4>;

inline constexpr std::array<std::size_t, 4> TAB_COUNTS = {8, 7, 2, 7};

// The raw list numbers of the sub-lists of tab `t` of mode `m` (empty for a
// tab beyond the mode's); the extension lists follow in a wide world.
std::vector<std::uint32_t> subs_of(std::uint8_t m, std::size_t t, bool wide);

// What a job card passes for its rows: the area its buildings lie in.
struct CardData {
  formats::save::objects::BitGrid area;
};

// The four modes from the raw lists, with an optional order-kind filter.
Modes build(const session::Session& s, const Raw& raw, std::optional<std::uint8_t> filter);
// The card's four modes: people of `ids` and buildings of its area.
Modes build_card(const sim::world::World& w, const Raw& raw, const std::set<Id>& ids, const CardData& card,
                 const Ctx& ctx);

// The order kind's template (byte 0 = 0) for the gang of local number
// `local`: which sub-lists of modes 0 and 1 its card may offer; none for
// kind 23 and kinds above 24.
std::optional<std::array<std::uint8_t, 16>> card_template(const sim::world::World& w, std::uint8_t local,
                                                          std::uint8_t kind);

// Bisects the ascending `keys` for one that starts with `typed`, then walks
// back to the first such key (with `fixed` false, not onto key 0). The
// index is the last one probed when none matched.
std::pair<bool, std::size_t> find_typed_to(std::span<const std::string> keys, std::string_view typed, bool fixed);

}  // namespace game::organiser::orders

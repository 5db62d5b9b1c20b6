#pragma once
// The clipboard's rows: raw lists arranged into four modes of tabs of
// sub-lists, and the typed search over a list's keys.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/objects/field_types.hpp"
#include "game/organiser/base/orders/clipboard_lists.hpp"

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

// The extension sub-list `sub` of a tab as (gang column, colour slot): the
// wide gang of colour slot 4 + k beside the column of colour slot k. None
// for every other sub-list and tab.
std::optional<std::pair<std::uint8_t, std::uint8_t>> fan_sub(std::uint8_t m, std::size_t t, std::size_t sub);
// The extension sub-list behind gang column `column`: (true, its number);
// otherwise false with the tab's sub-list count + 4 (the tab number for a
// tab that does not exist).
std::pair<bool, std::size_t> fan_sub_of_cell(std::uint8_t m, std::size_t t, std::size_t column);

// A person's surname and first name; none for a person without a name.
using Names = std::optional<std::pair<std::string, std::string>>;
// The row of target `t` in mode `m`: its text, key, mark and ink.
Item row_item(const Ctx& ctx, const Target& t, std::uint8_t m);

// Which targets get a row.
using Keep = std::function<bool(const Target&)>;
// The targets of `cands`; a building also when the same target moved to its
// main tile is one. `ctx` must outlive it.
Keep keep_candidates(const Ctx& ctx, std::span<const Target> cands);
// People of `ids` and buildings whose tile is set in the card's area.
Keep keep_card(const std::set<Id>& ids, const CardData& card);

// The four modes: every tab's sub-lists with the rows of their raw list's
// targets that `keep` keeps, in list order; dead people and ids beyond the
// object store get none. Wide when there are more than 115 raw lists.
Modes build_with(const Ctx& ctx, const Raw& raw, const Keep& keep);
// The four modes for the session's player; with an order kind, only the
// kind's candidate targets; `use640`: the 640 organiser art is in force.
Modes build(const session::Session& s, const Raw& raw, std::optional<std::uint8_t> filter, bool use640);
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
inline std::pair<bool, std::size_t> find_typed(std::span<const std::string> keys, std::string_view typed) {
  return find_typed_to(keys, typed, false);
}
inline std::pair<bool, std::size_t> find_typed_fixed(std::span<const std::string> keys, std::string_view typed) {
  return find_typed_to(keys, typed, true);
}

// ---- tile queries, each for the gang of gang slot `slot` ----
// The name and clipboard group of the building at (x, y).
std::pair<std::string, std::uint8_t> building_key(const sim::world::World& w, std::uint32_t slot, std::int32_t x,
                                                  std::int32_t y);
std::string building_name_at(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y);
// Whether the gang knows the building at (x, y).
bool tile_known_here(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y);
// The tile at (x, y) itself (a part tile is not sent to its main tile);
// none off the map.
const formats::save::city::Tile* tile_ref(const sim::world::World& w, std::int32_t x, std::int32_t y);
std::optional<std::uint8_t> tile_kind(const sim::world::World& w, std::int32_t x, std::int32_t y);

}  // namespace game::organiser::orders

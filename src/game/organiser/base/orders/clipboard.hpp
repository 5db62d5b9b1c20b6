#pragma once
// The clipboard: the organiser's book of target lists, its modes, tabs,
// sub-lists and view, the openings that fill it and its upkeep after the
// world changed. UI thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/orders/clipboard_rows.hpp"

namespace game::organiser::orders {

using Pick = std::optional<Target>;
// Button states: available, current, disabled.
inline constexpr std::uint8_t ST_ON = 0, ST_CUR = 1, ST_OFF = 2;
inline constexpr std::size_t SHOWN_ROWS = 11;

// The player's gang slot: the world's player byte within the slots, 0 without any.
std::uint32_t player_slot(const sim::world::World& w);
// The colour slot of the gang in gang slot `g`.
std::uint8_t colour_slot(const sim::world::World& w, std::uint32_t g);
// Bit k for every gang of colour slot 4 + k; 0 in a world of four gang bytes.
std::uint8_t wide_colour_mask(const sim::world::World& w);

struct ClipUi {
  Modes lists{};
  std::uint8_t mode = 0;
  std::size_t tab = 0, sub = 0, scroll = 0, selected = 0;
  bool highlight = false;
  std::optional<std::size_t> hover;
  std::string typed;  // UTF-8
  bool typing = false;
  bool keyboard_taken = false;
  std::uint64_t opened_ms = 0;
  std::optional<Rows> override_list;
  std::shared_ptr<Raw> raw_cache;
  bool is_open = false, pending = false, modes_locked = false, open_blocked = false;
  std::uint8_t wide_colours = 0;
  // The 640 organiser art is in force: the organiser's frame sets it.
  bool use640 = false;

  // ---- openings ----
  void open(const session::Session& s, std::optional<std::uint8_t> filter, std::uint8_t m);
  void open_lists(Modes modes, std::optional<std::uint8_t> filter, std::uint8_t m);
  bool first();
  void open_card(const session::Session& s, std::uint8_t kind, std::span<const Id> ids, const CardData& card,
                 std::optional<std::span<const std::uint8_t>> templ, std::uint8_t m);
  void open_payroll(const session::Session& s);
  void open_template(const session::Session& s, std::span<const std::uint8_t> templ,
                     const std::optional<std::set<Id>>& people, const std::optional<std::set<Xy>>& tiles,
                     std::uint8_t m);
  void open_squealers(const session::Session& s);
  bool open_pending();
  // Holds an opening back when it showed a hidden clipboard.
  void hold_back(bool was_open);

  // ---- input ----
  Pick click(clipboard::ClipBtn b, std::size_t value = 0);
  Pick key(std::uint32_t vk);
  // `gu18`: the typed search's walk back is corrected.
  void type_char(std::uint32_t ch, std::size_t limit, bool gu18);

  // ---- queries ----
  std::array<std::uint8_t, 2> mode_states() const;
  std::vector<std::uint8_t> tab_states() const;
  std::vector<std::uint8_t> sub_states() const;
  std::array<std::uint8_t, 2> page_states() const;
  bool mode_has(std::uint8_t m) const;
  const Rows& list() const;

  // ---- the visit's raw lists and upkeep ----
  // `gu25`: the visit keeps no cache of the raw lists.
  void visit_start(const session::Session& s, bool gu25);
  std::shared_ptr<Raw> raw(const session::Session& s) const;
  void remove_person(const sim::world::World& w, std::uint32_t g, Id person);
  void drop_removed(const sim::world::World& w);
  void refresh_lieutenants(const session::Session& s);
  std::array<bool, 2> tab_lists(const session::Session& s) const;

  bool operator==(const ClipUi&) const = default;

 private:
  void reset_view();
  void search(bool gu18);
  void arm_typing();
  void show_people_lists(Modes modes, std::uint8_t m);
};

}  // namespace game::organiser::orders

#pragma once
// The business panel of a job card that asks for a kind of business: five
// tabs of business types sorted by name, paged eleven rows at a time, picked
// by key, click or typed search; and the front panel that chooses the way
// the new building faces.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Frame;
struct Art;
}
namespace game::org_art {
struct OrgArt;
}
namespace game::session {
struct Session;
}
namespace game::shell::fixes {
struct OrganiserFaults;
}
namespace game::organiser {
struct Organiser;
}
namespace game::organiser::orders {
struct Recs;
struct State;
}

namespace game::organiser::money {

// One business type of the panel: its name, index within its group, group
// (2 illegal, 3 plain, 6, 7 and 9 the further economics ranges) and the lot
// size it needs.
struct BizEntry {
  std::string name;
  std::int32_t type = 0;
  std::uint8_t group = 0, size = 0;
  bool operator==(const BizEntry&) const = default;
};

inline constexpr std::size_t BIZ_TABS = 5, BIZ_ROWS = 11;

struct BizPanel {
  std::optional<std::size_t> hover;
  std::array<std::vector<BizEntry>, BIZ_TABS> lists;
  std::string typed;  // UTF-8
  std::uint32_t scroll = 0, selected = 0;
  std::uint64_t typed_ms = 0;
  std::int32_t tab = -1;
  bool has_lists = false, picked = false, focus = false;
  std::array<std::uint8_t, BIZ_TABS> tab_states{};  // 0 normal, 1 current, 2 empty

  // The panel over the five lists, each sorted by its names' Latin-1 bytes
  // with the old run-time's quicksort; the first non-empty tab current.
  static BizPanel make(std::array<std::vector<BizEntry>, BIZ_TABS> lists);

  std::span<const BizEntry> list() const;
  const BizEntry* current() const;
  // (up, down): 0 usable, 2 not.
  std::array<std::uint8_t, 2> page_states() const;
  void page(std::int64_t step);
  void press_tab(std::int64_t i);
  // Picks row i of the page; whether there was one.
  bool press_row(std::size_t i);
  // Page up and down, up and down (33, 34, 38, 40); whether handled.
  bool key(std::uint32_t vk);
  // A typed character at `now` (ms); whether a row was chosen. `gu18`
  // lets the search's walk back reach the first name.
  bool type_char(std::uint32_t ch, std::size_t limit, std::uint64_t now, bool gu18);
  // Searches the current list for the typed key; whether a row was chosen.
  bool search(bool gu18);
  bool operator==(const BizPanel&) const = default;
};

// Directions clockwise from north and their tile steps.
inline constexpr std::array<std::array<std::int32_t, 2>, 8> DIR_STEP = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

struct FrontPanel {
  std::uint32_t rows = 0;
  std::array<std::uint8_t, 8> row_set{};
  // [d][k] = 1: choosing d lights k too.
  std::array<std::array<std::uint8_t, 8>, 8> table{};
  std::array<std::uint8_t, 8> dirs{};  // 0 normal, 1 lit, 2 disabled
  std::uint8_t current = 0;
  std::int32_t base_x = 0, base_y = 0;
  bool shown = false;
  std::int32_t result_x = 0, result_y = 0;
  bool cancelled = false;
  std::uint8_t chosen_bit = 0;
  std::optional<std::size_t> hover;
  std::uint8_t ok = 2;  // 2 disabled, 1 enabled
  // What the job card's panel shows: the row texts, the rows that cannot be
  // chosen, the chosen direction, the Cancel state, and the rows' states as
  // last drawn (0 normal, 1 selected, 2 disabled).
  std::vector<std::string> row_texts;
  std::array<bool, 8> row_off{};
  std::optional<std::uint8_t> selected;
  std::uint8_t cancel = 0;
  std::array<std::uint8_t, 8> row_states{};

  void press_dir(std::int64_t d);
  void press_row(std::uint32_t r);
  void repick();
  // OK: the chosen direction's bit and the tile it faces; the panel hides.
  void confirm();
  bool operator==(const FrontPanel&) const = default;

 private:
  void ok_check();
};

// The panel of the business types a lot of the largest size (0, 1, 3, 8 or
// 9) takes, the illegal kinds too when block centres are offered.
BizPanel biz_panel_open(const sim::world::World& w, std::uint8_t largest, bool centres);

// The name of business type `index` of group 2 (illegal), 3 or 6 to 10:
// the game data's row, else the saved game's record, else empty.
std::string type_name(const sim::world::World& w, std::int32_t index, std::uint8_t group);

struct BizRecs;

// ---- the open job card's business panel ----
// Each does nothing unless the orders panel shows a new order's job card
// with a business panel.

// Draws the panel on the clipboard's board, with the organiser's art and
// the records in force; `now_ms` blinks the caret.
void biz_draw(Organiser& o, gfx::Frame& f, gfx::Art& art);
void biz_draw_with(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const orders::Recs& clip,
                   const BizRecs& r, std::uint64_t now_ms);
// A business card button (`bizcard::BizBtn`) with its byte argument.
void biz_click(orders::State& st, session::Session& s, std::int64_t button, std::int64_t arg);
// The job card's pick button on a set-up card: the panel built afresh from
// the gang's lots; false for any other card.
bool biz_reopen(Organiser& o, session::Session& s);
// A list key; whether the panel took it.
bool biz_key(orders::State& st, std::uint32_t vk);
// A typed character, the pick applied to the card when it chose a row;
// true when the panel held the keyboard and took it. `limit` and `now_ms`
// default to the clipboard's typed-text limit and the views' clock.
bool biz_char(orders::State& st, const shell::fixes::OrganiserFaults& faults, session::Session& s, std::uint32_t ch);
bool biz_char_at(orders::State& st, const shell::fixes::OrganiserFaults& faults, session::Session& s, std::uint32_t ch,
                 std::size_t limit, std::uint64_t now_ms);
// The pointer at window point (x, y): the panel's and the front panel's
// hovered rows, and on a card placing its business on the rooftop panel the
// footprint under the pointer as the map's hover. `no_hit` when a floating
// window lies over the point. `now_ms` defaults to the views' clock.
void biz_hover(Organiser& o, std::int32_t x, std::int32_t y, bool no_hit);
void biz_hover_at(Organiser& o, std::int32_t x, std::int32_t y, bool no_hit, std::uint64_t now_ms);
// The current tab (-1 with every list empty) and each row of its list as
// "NAME (type T group G size S)"; none without the panel.
struct BizRows {
  std::int32_t tab = -1;
  std::vector<std::string> texts;
  bool operator==(const BizRows&) const = default;
};
std::optional<BizRows> biz_rows(const orders::State& st);
// Whether a list takes the held list keys: the open clipboard, else the
// panel when it has lists.
bool keys_box_open(const orders::State& st);
// Takes the keyboard from the panel's typed line; whether it held it.
bool biz_drop_focus(orders::State& st);
// Whether the open job card's business panel takes typed characters.
bool biz_focus(const orders::State& st);

// The low eight bits of each character's code point.
std::string latin1(std::string_view utf8);

}  // namespace game::organiser::money

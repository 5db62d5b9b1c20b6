/*
 * Most overrides hand their name and numbers to note, which appends a line to the test's list, and
 * then return a field the test set beforehand. The open and parked flags are the exception: open,
 * close, park and unpark change them as the calls come in. pick_prompt, tooltip, is_hot_key,
 * settle, page and place leave no line. install_organiser builds the double, moves it into the ui
 * and returns a pointer through which the test sets answers.
 */
#pragma once
// An organiser for tests of the routing: it records every call it gets as a
// line ("org_click(1,2,0)" with the numeric arguments) into the list it is
// given, beside the views' lines, and answers from fields the test sets.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/loop/org_window.hpp"
#include "support/call_line.hpp"

namespace test_support {

class OrgDouble : public game::loop::OrgWindow {
 public:
  using OrgResult = game::loop::OrgResult;
  using Session = game::session::Session;
  using Art = game::gfx::Art;

  // Keeps the address of the list, not a copy, so the list must outlive the double.
  explicit OrgDouble(std::vector<std::string>& calls) : calls_(&calls) {}

  // Calls whose lines are not kept (frequent queries).
  std::vector<std::string> quiet{"organiser_open", "org_busy", "org_take_new_world", "org_sub_open", "org_edit_focus"};

  // organiser is what is_open answers. park sets parked and unpark clears it; open and close leave
  // it alone, so park followed by close still has parked true.
  bool organiser = false, parked = false;

  bool is_open() const override {
    // Silent by default, since the name is in quiet; a test that wants to see these queries takes
    // the name out.
    note("organiser_open", {});
    return organiser;
  }
  void open(Session&, bool) override {
    note("open_organiser", {});
    organiser = true;
  }
  void open_diplomacy(Session&, bool) override {
    note("open_diplomacy", {});
    organiser = true;
  }
  void close() override {
    note("close_organiser", {});
    organiser = false;
  }
  bool park() override {
    note("park_organiser", {});
    // The line is already noted here, so a park that is turned down because the organiser is
    // closed shows in the list as well.
    if (!organiser) return false;
    organiser = false;
    parked = true;
    return true;
  }
  void unpark(Session&, const game::loop::PickAnswer& a) override {
    // The answer is only recorded: the organiser opens again even when the pick was cancelled.
    note("unpark_organiser", {a.tx, a.ty, a.marker, a.id, a.cancelled});
    parked = false;
    organiser = true;
  }
  std::string pick_prompt_answer;
  std::string pick_prompt() const override { return pick_prompt_answer; }

  bool org_modal_miss_answer{};
  bool modal_miss(std::int32_t u, std::int32_t v) const override {
    note("org_modal_miss", {u, v});
    return org_modal_miss_answer;
  }
  std::int32_t org_hit_answer{};
  std::int32_t hit(std::int32_t u, std::int32_t v) const override {
    note("org_hit", {u, v});
    return org_hit_answer;
  }
  bool org_wins_press_answer{};
  bool wins_press(const Art&, Session&, std::int32_t u, std::int32_t v) override {
    note("org_wins_press", {u, v});
    return org_wins_press_answer;
  }
  OrgResult org_click_answer{};
  OrgResult click(Session&, std::int32_t u, std::int32_t v, bool dbl) override {
    // A bool is noted as 0 or 1, so a double click at 5, 7 gives org_click(5,7,1).
    note("org_click", {u, v, dbl});
    return org_click_answer;
  }
  OrgResult org_release_answer{};
  OrgResult release(Session&, std::int32_t u, std::int32_t v) override {
    note("org_release", {u, v});
    return org_release_answer;
  }
  bool org_right_press_answer = false;
  bool right_press(std::int32_t u, std::int32_t v) override {
    note("org_right_press", {u, v});
    return org_right_press_answer;
  }
  bool org_takes_mouse_answer{};
  bool takes_mouse(std::int32_t u, std::int32_t v) const override {
    note("org_takes_mouse", {u, v});
    return org_takes_mouse_answer;
  }
  std::optional<std::int32_t> org_help_answer{};
  std::optional<std::int32_t> help(std::int32_t u, std::int32_t v) const override {
    note("org_help", {u, v});
    return org_help_answer;
  }
  void held(Session&, std::int32_t u, std::int32_t v) override { note("org_held", {u, v}); }
  void hover(std::int32_t u, std::int32_t v) override { note("org_hover", {u, v}); }
  void held_keys(std::int32_t u, std::int32_t v) override { note("org_held_keys", {u, v}); }
  std::optional<game::loop::Tip> org_tooltip_answer;
  std::optional<game::loop::Tip> tooltip(std::int32_t, std::int32_t) const override { return org_tooltip_answer; }
  // An untouched double answers 9 here, unlike org_hit_answer, which starts at 0.
  std::int32_t org_cursor_answer = 9;
  std::int32_t cursor(std::int32_t u, std::int32_t v) const override {
    note("org_cursor", {u, v});
    return org_cursor_answer;
  }

  bool org_sub_open_answer{};
  bool sub_open() const override {
    note("org_sub_open", {});
    return org_sub_open_answer;
  }
  bool org_edit_focus_answer{};
  bool edit_focus() const override {
    note("org_edit_focus", {});
    return org_edit_focus_answer;
  }
  bool org_keys_covered_answer{};
  bool keys_covered(std::int32_t u, std::int32_t v) const override {
    note("org_keys_covered", {u, v});
    return org_keys_covered_answer;
  }
  std::set<std::uint32_t> hot_keys;
  // The flag is ignored, so a key in hot_keys counts with it set or clear. The set starts empty,
  // so no key is hot until the test adds one.
  bool is_hot_key(std::uint32_t key, bool) const override { return hot_keys.count(key) > 0; }
  // Starts as no result at all, which differs from the default-made OrgResult that click and
  // release return.
  std::optional<OrgResult> org_hot_key_answer{};
  std::optional<OrgResult> hot_key(Session&, std::uint32_t key, bool ctrl, bool covered) override {
    note("org_hot_key", {key, ctrl, covered});
    return org_hot_key_answer;
  }
  // The line holds just the code; which KeyTo the key went to is not recorded.
  void key(Session&, KeyTo, std::uint32_t code) override { note("org_key", {code}); }
  bool org_char_answer{};
  bool key_char(Session&, KeyTo, std::uint32_t c) override {
    note("org_char", {c});
    return org_char_answer;
  }
  void space() override { note("org_space", {}); }
  std::optional<OrgResult> org_enter_answer;
  std::optional<OrgResult> enter(Session&) override {
    note("org_enter", {});
    return org_enter_answer;
  }
  bool org_escape_answer{};
  bool escape(Session&) override {
    note("org_escape", {});
    return org_escape_answer;
  }

  OrgResult org_update_answer{};
  OrgResult update(Session&) override {
    note("org_update", {});
    return org_update_answer;
  }
  game::loop::OrgSounds org_sounds_answer;
  game::loop::OrgSounds take_sounds() override {
    note("org_take_sounds", {});
    // Hands the sounds out once and leaves a default value behind, so a second call does not
    // repeat them.
    return std::exchange(org_sounds_answer, {});
  }
  bool org_take_new_world_answer{};
  bool take_new_world() override {
    note("org_take_new_world", {});
    // Unlike take_sounds this does not reset its field: once set to true, it answers true on every
    // call until the test clears it.
    return org_take_new_world_answer;
  }
  bool org_busy_answer{};
  bool busy() const override {
    note("org_busy", {});
    return org_busy_answer;
  }
  // Value-initialised, this means success; a test assigns std::unexpected with a text to make
  // autosave fail.
  std::expected<void, std::string> autosave_answer{};
  std::expected<void, std::string> autosave(Session&) override {
    note("autosave", {});
    return autosave_answer;
  }
  void autosave_done(bool ok) override { note("org_autosave_done", {ok}); }
  void draw(game::gfx::Frame&, const Art&, Session&) override { note("org_draw", {}); }
  void settle(Session&) override {}

  std::optional<std::int32_t> org_page_answer;
  std::optional<std::int32_t> page() const override { return org_page_answer; }
  void set_page(std::int32_t page) override { note("org_set_page", {page}); }
  void fire_tab(Session&, std::int32_t page) override { note("org_fire_tab", {page}); }
  // The organiser's place; none draws it over the whole frame.
  std::optional<std::pair<std::int32_t, std::int32_t>> org_place_answer = std::pair{0, 0};
  std::optional<std::pair<std::int32_t, std::int32_t>> place() const override { return org_place_answer; }

  std::vector<std::string> org_read_out_answer;
  std::vector<std::string> read_out(ReadOut what) const override {
    // The line carries the enumerator's number, so changing the values of ReadOut changes the
    // lines a test must expect.
    note("org_read_out", {std::int64_t(what)});
    return org_read_out_answer;
  }
  std::optional<Pick> org_pick_answer;
  std::optional<Pick> pick(Session&, std::optional<std::size_t> index) override {
    // No index is noted as -1, which keeps it apart from index 0: org_pick(-1) against
    // org_pick(0). The cast is needed because a std::size_t would narrow inside the braces.
    note("org_pick", {index ? std::int64_t(*index) : -1});
    return org_pick_answer;
  }
  std::optional<std::pair<std::int32_t, std::vector<std::string>>> org_biz_rows_answer;
  std::optional<std::pair<std::int32_t, std::vector<std::string>>> biz_rows() const override {
    note("org_biz_rows", {});
    return org_biz_rows_answer;
  }
  std::optional<std::string> org_running_box_answer;
  std::optional<std::string> running_box(const Session&) const override {
    note("org_running_box", {});
    return org_running_box_answer;
  }
  std::vector<std::string> org_card_lines_answer;
  std::vector<std::string> card_lines(const Session&) const override {
    note("org_card_lines", {});
    return org_card_lines_answer;
  }

 private:
  // Not owned. Being a pointer, it also lets the const queries append to the list through note.
  std::vector<std::string>* calls_;
  // The 64-bit element type takes int32, uint32 and bool arguments in braces without narrowing,
  // and keeps large key codes positive.
  void note(const char* name, std::initializer_list<std::int64_t> args) const {
    // Names are compared whole, and a match drops only the line; the caller still returns its
    // answer or changes its flags.
    for (auto& q : quiet)
      if (q == name) return;
    calls_->push_back(call_line(name, args));
  }
};

// Puts a fresh double in `ui`'s organiser slot, its lines going to `calls`;
// `ui` keeps it, the answer points at it.
template <class Org = OrgDouble, class UiT>
Org* install_organiser(UiT& ui, std::vector<std::string>& calls) {
  // Org may be a type derived from OrgDouble, as long as it can be constructed from the list
  // alone.
  auto owned = std::make_unique<Org>(calls);
  // Taken before the move, which leaves owned empty. The pointer is good only while the ui keeps
  // this double.
  Org* org = owned.get();
  ui.organiser = std::move(owned);
  return org;
}

}  // namespace test_support

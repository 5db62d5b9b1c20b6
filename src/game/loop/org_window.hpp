#pragma once
// The organiser as the loop sees it: one object the loop owns for the life
// of a session, open while the player works in it and parked while a target
// is picked on the city. The routing hands it presses, keys and the pointer;
// the frame's composition draws it; the scripted runs read what it drew.
// `standard_organiser()` is the real one; tests of the routing use a
// recording double.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/loop/window.hpp"

namespace game::loop {

// The answer handed to a parked organiser: a tile with an optional marker,
// or cancelled.
struct PickAnswer {
  std::int32_t tx = 0, ty = 0;
  bool marker = false;
  std::int32_t id = 0;
  bool cancelled = false;
  bool operator==(const PickAnswer&) const = default;
};

// What the organiser asks of the rest of the interface after a press or a
// frame: kind 0 nothing, 1 close, 2 leave, 3 leave with `arg`, 4 park for a
// pick with `a` and `b`, 5 help mode, 6 automatic save done.
struct OrgResult {
  std::uint8_t kind = 0;
  std::uint8_t arg = 0;
  std::uint64_t a = 0, b = 0;
  bool operator==(const OrgResult&) const = default;
};

// What the organiser asked of the sound since the last frame: a speech
// sample (its name and whether a woman speaks it), a game file to play, a
// music track, a restart of the music, the music test sound on or off.
struct OrgSounds {
  std::optional<std::pair<std::string, bool>> sample;
  std::optional<std::string> wave;
  std::optional<std::uint32_t> track;
  bool restart_music = false;
  std::optional<bool> test_sound;
  bool operator==(const OrgSounds&) const = default;
};

class OrgWindow {
 public:
  virtual ~OrgWindow() = default;

  // Open, closed, parked for a pick. `small_faces` draws the portraits at
  // the small size.
  virtual bool is_open() const = 0;
  virtual void open(session::Session& s, bool small_faces) = 0;
  // Opened on its diplomacy box after the week box closes.
  virtual void open_diplomacy(session::Session& s, bool small_faces) = 0;
  virtual void close() = 0;
  // Moves the open organiser aside for a pick; false when none was open.
  virtual bool park() = 0;
  // Hands the answer to the parked organiser and opens it again.
  virtual void unpark(session::Session& s, const PickAnswer& answer) = 0;
  // The text of the last pick request.
  virtual std::string pick_prompt() const = 0;

  // The pointer (UI units).
  virtual bool modal_miss(std::int32_t u, std::int32_t v) const = 0;
  // The kind of the button under a point, -1 on none.
  virtual std::int32_t hit(std::int32_t u, std::int32_t v) const = 0;
  // A press on its floating windows over the maps; true when taken.
  virtual bool wins_press(const gfx::Art& art, session::Session& s, std::int32_t u, std::int32_t v) = 0;
  virtual OrgResult click(session::Session& s, std::int32_t u, std::int32_t v, bool dbl) = 0;
  virtual OrgResult release(session::Session& s, std::int32_t u, std::int32_t v) = 0;
  // A right press; true when it took it.
  virtual bool right_press(std::int32_t u, std::int32_t v) = 0;
  virtual bool takes_mouse(std::int32_t u, std::int32_t v) const = 0;
  // The help page of what lies under a point, if any.
  virtual std::optional<std::int32_t> help(std::int32_t u, std::int32_t v) const = 0;
  // The pointer held down, and moved.
  virtual void held(session::Session& s, std::int32_t u, std::int32_t v) = 0;
  virtual void hover(std::int32_t u, std::int32_t v) = 0;
  // Repeats the held list keys in its list.
  virtual void held_keys(std::int32_t u, std::int32_t v) = 0;
  virtual std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const = 0;
  // The pointer shape: 8 on an element, 9 elsewhere.
  virtual std::int32_t cursor(std::int32_t u, std::int32_t v) const = 0;

  // Keys and characters: a sub-window open, a text field focused, the
  // point covered by something that keeps the hot keys from the pages.
  virtual bool sub_open() const = 0;
  virtual bool edit_focus() const = 0;
  virtual bool keys_covered(std::int32_t u, std::int32_t v) const = 0;
  virtual bool is_hot_key(std::uint32_t key, bool ctrl) const = 0;
  virtual std::optional<OrgResult> hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) = 0;
  // Where a key or a character goes: the business panel's list, the
  // clipboard's, the open sub-window.
  enum class KeyTo : std::uint8_t { biz, clip, wins };
  virtual void key(session::Session& s, KeyTo to, std::uint32_t code) = 0;
  // Characters: true when taken.
  virtual bool key_char(session::Session& s, KeyTo to, std::uint32_t c) = 0;
  virtual void space() = 0;
  // Enter: a result when it took the key; Escape on the newest modal box,
  // false without one.
  virtual std::optional<OrgResult> enter(session::Session& s) = 0;
  virtual bool escape(session::Session& s) = 0;

  // A frame: its update, the sounds it asked for (taken, leaving none), a
  // new city made in it (the flag is cleared), work left for the next
  // frames (the end of the turn or the options page's pending work).
  virtual OrgResult update(session::Session& s) = 0;
  virtual OrgSounds take_sounds() = 0;
  virtual bool take_new_world() = 0;
  virtual bool busy() const = 0;
  // The automatic save, and its outcome handed back.
  virtual std::expected<void, std::string> autosave(session::Session& s) = 0;
  virtual void autosave_done(bool ok) = 0;
  virtual void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) = 0;
  // What the pages record before a frame is drawn; the update does it, so
  // only frames drawn without one ask for it.
  virtual void settle(session::Session& s) = 0;

  // The page shown; showing a page, and pressing its tab.
  virtual std::optional<std::int32_t> page() const = 0;
  virtual void set_page(std::int32_t page) = 0;
  virtual void fire_tab(session::Session& s, std::int32_t page) = 0;
  // Where it stands when it is not drawn over the whole frame at the
  // 640-pixel scale; it covers 800 x 600 pixels from there.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> place() const = 0;

  // Read-outs for the scripts. What it drew last, one line an item (none
  // while it is closed): its registered buttons, its tooltip zones, its
  // boxes' texts.
  enum class ReadOut : std::uint8_t { Buttons, Tips, Boxes };
  virtual std::vector<std::string> read_out(ReadOut what) const = 0;
  // Where to press and release (UI units) to pick a target cell of the open
  // job card: the cell nearest the lieutenant without an index, else cell
  // `index` (past the last, the last); none without a card or cells.
  struct Pick {
    std::size_t cell = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Pick&) const = default;
  };
  virtual std::optional<Pick> pick(session::Session& s, std::optional<std::size_t> index) = 0;
  // The open job card's business rows: the current tab and one text a row
  // of its list; none without a business panel.
  virtual std::optional<std::pair<std::int32_t, std::vector<std::string>>> biz_rows() const = 0;
  // The first order box's question: its lieutenant, target tile and who
  // holds it; none without such a box.
  virtual std::optional<std::string> running_box(const session::Session& s) const = 0;
  // The job card's kind, rows and the orders panel's last message, one line
  // each (none while it is closed).
  virtual std::vector<std::string> card_lines(const session::Session& s) const = 0;
};

// The real organiser.
std::unique_ptr<OrgWindow> standard_organiser();

}  // namespace game::loop

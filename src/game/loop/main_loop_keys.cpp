// The loop's key table: the keys left once the mods, the boxes, the
// organiser and the street order keys have had their turn, with the lines
// that say what each does. The "Keys and mouse" section of docs/playing.md
// is made from the same lines (a test compares them).
#include <span>

#include "base/text.hpp"
#include "game/loop/main_loop.hpp"

namespace game::loop::main_loop {

namespace {

namespace vk {
constexpr std::uint32_t backspace = 0x08, enter = 0x0D, page_up = 0x21, home = 0x24, left = 0x25, up = 0x26,
                        right = 0x27, down = 0x28, insert = 0x2D, num_plus = 0x6B, num_minus = 0x6D, semicolon = 0xBA,
                        equals = 0xBB, comma = 0xBC, minus = 0xBD, period = 0xBE, left_bracket = 0xDB,
                        right_bracket = 0xDD, apostrophe = 0xDE;
}

// Where a row of the table applies.
enum class When : std::uint8_t {
  always,
  plan,           // the organiser closed, the plan current
  street_closed,  // the organiser closed, the street current
  street,         // the street current
  street_shown,   // the street current and a street view made
  week_running,   // a street week runs with no week box open
  fan_free,       // the extended edition runs and no organiser text field has the keys
};

// One row: the virtual keys `first` to `last`, where, the action (for a run
// of keys with a value, the value grows by one a key), and the guide's line
// on the first row of the keys it describes.
struct Binding {
  std::uint32_t first, last;
  When when;
  KeyAct act;
  std::int32_t value = 0, dx = 0, dy = 0;
  GuideLine line = {};
};

// clang-format off
constexpr Binding TABLE[] = {
    {vk::insert, vk::insert, When::always, KeyAct::switch_view, 0, 0, 0,
     {"Insert", "back to the city plan from the street or rooftop view"}},
    {vk::page_up, vk::page_up, When::plan, KeyAct::pick_street, 0, 0, 0,
     {"Page Up", "on the plan: pick where the street view opens, then click"}},
    {vk::home, vk::home, When::plan, KeyAct::pick_rooftop, 0, 0, 0,
     {"Home", "on the plan: pick where the rooftop view opens; in the street: the rooftop view"}},
    {vk::home, vk::home, When::street_closed, KeyAct::open_rooftop},
    {vk::left, vk::left, When::street_shown, KeyAct::street_scroll, 0, -96, 0,
     {"Arrow keys", "scroll the view"}},
    {vk::up, vk::up, When::street_shown, KeyAct::street_scroll, 0, 0, -48},
    {vk::right, vk::right, When::street_shown, KeyAct::street_scroll, 0, 96, 0},
    {vk::down, vk::down, When::street_shown, KeyAct::street_scroll, 0, 0, 48},
    {vk::left, vk::left, When::always, KeyAct::plan_scroll, 0, -32, 0},
    {vk::up, vk::up, When::always, KeyAct::plan_scroll, 0, 0, -32},
    {vk::right, vk::right, When::always, KeyAct::plan_scroll, 0, 32, 0},
    {vk::down, vk::down, When::always, KeyAct::plan_scroll, 0, 0, 32},
    {'1', '8', When::street, KeyAct::lt_balloons, 1, 0, 0,
     {"1 to 8", "in the street: show lieutenant 1 to 8 (while he is on an order), then each of his squads, one a "
                "press"}},
    {'H', 'H', When::street, KeyAct::street_hq, 0, 0, 0, {"H", "centre the view on your headquarters"}},
    {'H', 'H', When::always, KeyAct::hq_centre},
    {'P', 'P', When::always, KeyAct::pause, 0, 0, 0, {"P", "pause the street week, or go on"}},
    {vk::num_plus, vk::num_plus, When::always, KeyAct::speed_step, 1, 0, 0,
     {"+, =, . or ]", "the street week one speed faster"}},
    {vk::equals, vk::equals, When::always, KeyAct::speed_step, 1},
    {vk::period, vk::period, When::always, KeyAct::speed_step, 1},
    {vk::right_bracket, vk::right_bracket, When::always, KeyAct::speed_step, 1},
    {vk::num_minus, vk::num_minus, When::always, KeyAct::speed_step, -1, 0, 0,
     {"-, comma or [", "the street week one speed slower"}},
    {vk::minus, vk::minus, When::always, KeyAct::speed_step, -1},
    {vk::comma, vk::comma, When::always, KeyAct::speed_step, -1},
    {vk::left_bracket, vk::left_bracket, When::always, KeyAct::speed_step, -1},
    {vk::backspace, vk::backspace, When::fan_free, KeyAct::speed_one, 0, 0, 0,
     {"Backspace", "speed 1 (extended edition games)"}},
    {'E', 'E', When::week_running, KeyAct::end_week, 0, 0, 0, {"E", "end the street week now"}},
    {'O', 'O', When::always, KeyAct::o_key, 0, 0, 0,
     {"O", "open or close the organiser between weeks (closing it so writes no automatic save)"}},
    {vk::enter, vk::enter, When::always, KeyAct::enter, 0, 0, 0, {"Enter", "Yes or OK in the open box"}},
    {'B', 'B', When::street, KeyAct::toggle_cut, 0, 0, 0,
     {"B", "in the street: walls cut away or not; on the plan: the controlled areas"}},
    {'B', 'B', When::always, KeyAct::toggle_overlay, 7},
    {'F', 'F', When::street_shown, KeyAct::flip, 0, 0, 0, {"F", "mirror the street view"}},
    {'L', 'L', When::always, KeyAct::toggle_overlay, 1, 0, 0,
     {"L, T, S, V, C, Y or R", "the plan's land, territory, security, hostility, crime, building-type or event overlay"}},
    {'T', 'T', When::always, KeyAct::toggle_overlay, 2},
    {'S', 'S', When::always, KeyAct::toggle_overlay, 3},
    {'V', 'V', When::always, KeyAct::toggle_overlay, 4},
    {'C', 'C', When::always, KeyAct::toggle_overlay, 5},
    {'Y', 'Y', When::always, KeyAct::toggle_overlay, 8},
    {'R', 'R', When::always, KeyAct::toggle_overlay, 9},
    {'J', 'J', When::always, KeyAct::lt_area, 0, 0, 0, {"J", "the lieutenants' areas on the plan"}},
    {'D', 'D', When::always, KeyAct::toggle_markers, 0, 0, 0, {"D", "the plan's markers on or off"}},
    {vk::semicolon, vk::semicolon, When::always, KeyAct::next_mode, 0, 0, 0,
     {"; (semicolon)", "the overlays' next mode"}},
    {vk::apostrophe, vk::apostrophe, When::always, KeyAct::next_lieutenant, 0, 0, 0,
     {"' (apostrophe)", "the overlays' next lieutenant"}},
};

// The keys the loop hands on before its table: the organiser's hot keys,
// the boxes, the message logs, the street order column, the views' own keys
// and the window's.
constexpr GuideLine BEFORE[] = {
    {"F1 to F8", "in the organiser: its pages (lieutenants, accountant, lawyer, gangs, newspaper, graphs, maps, "
     "options), with the pointer off the maps (over a map the keys are the map's)"},
    {"Ctrl+S, Ctrl+L", "in the organiser: save or load a game (its options page)"},
    {"Ctrl+Q", "in the organiser: save automatically and go back to the main menu; in a view: the quit question, "
     "which leaves the program (Yes or Enter; No or Escape goes back to the game)"},
    {"Escape", "No in a question box (in the organiser every box closes); else cancel a pick, close the building "
     "windows and, in the street, drop the chosen gangsters"},
    {"F1 to F4, End", "in the street: the orders column's buttons for the chosen gangsters"},
    {"F5 to F8", "the message log of lieutenant 1 to 4 (with Ctrl: centre on his newest message)"},
    {"Space", "in the street: the rooftop view; in the rooftop view: the street at its centre"},
    {"/", "help: then click what you want explained"},
    {"F11, Alt+Enter", "full screen or a window (Shift+F11: the next sampling)"},
    {"F12", "the mod manager (Up, Down, Space, Left, Right; Escape closes it)"},
};

constexpr GuideLine MOUSE[] = {
    {"Click", "a person or a building: its name; your gangster: choose him (Ctrl adds more) and open his orders "
     "column"},
    {"Double click", "a person or a building (or a click on its name): shown in the bottom bar, or, with the bottom "
     "bar switched off (F12), in its own window"},
    {"Right drag", "scroll the view"},
    {"Wheel", "in the street: zoom at the pointer"},
    {"Toolbar", "the buttons along the top: views, speed, the organiser, the lieutenants' messages"},
};
// clang-format on

bool applies(When w, const KeyPlace& at) {
  switch (w) {
    case When::always: return true;
    case When::plan: return !at.organiser_open && at.plan_current && !at.street_current;
    case When::street_closed: return !at.organiser_open && at.street_current;
    case When::street: return at.street_current;
    case When::street_shown: return at.street_current && at.street_present;
    case When::week_running: return at.week_running;
    case When::fan_free: return at.fan && (!at.organiser_open || !at.edit_focus);
  }
  return false;
}

void list(std::string& out, std::span<const GuideLine> lines) {
  for (const GuideLine& l : lines) out += base::cat("- ", l.keys, ": ", l.does, "\n");
}

}  // namespace

KeyAction table_key(std::uint32_t key, const KeyPlace& at) {
  for (const Binding& b : TABLE)
    if (key >= b.first && key <= b.last) {
      // A key whose rows do not apply here does nothing, like a key of no row.
      if (!applies(b.when, at)) continue;
      const std::int32_t step = b.value != 0 && b.first != b.last ? std::int32_t(key - b.first) : 0;
      return {b.act, b.value + step, b.dx, b.dy};
    }
  return {};
}

std::vector<GuideLine> key_guide() {
  std::vector<GuideLine> out(std::begin(BEFORE), std::end(BEFORE));
  for (const Binding& b : TABLE)
    if (!b.line.keys.empty()) out.push_back(b.line);
  return out;
}

std::span<const GuideLine> mouse_guide() { return MOUSE; }

std::string playing_text() {
  std::string out = "Keys, as the program's key table binds them:\n\n";
  list(out, key_guide());
  out += "\nThe mouse:\n\n";
  list(out, mouse_guide());
  return out;
}

}  // namespace game::loop::main_loop

// What the main menu does with the player's input: the actions of its
// buttons, the mouse, typing and editing, the list and its scroll bar, the
// menu after a game, and click scripts.
#include <algorithm>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/shell/edition.hpp"
#include "game/menu/gameover.hpp"
#include "game/menu/draw.hpp"
#include "game/menu/launch.hpp"
#include "game/menu/menu.hpp"
#include "game/ui/portrait.hpp"
#include "formats/exe_addr.hpp"

namespace game::menu {

namespace {

namespace ui = formats::tables::ui_text;

// The right and bottom edges are outside, so adjoining areas never both match. The sums are done
// in 64 bits so that x + w cannot overflow.
bool inside(std::int32_t px, std::int32_t py, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return x <= px && px < std::int64_t{x} + w && y <= py && py < std::int64_t{y} + h;
}

// Rounds toward minus infinity where plain division rounds toward zero: -7 / 2 gives -4, not -3. A
// drag to the left of or above the track therefore rounds the same way as one inside it. `b` must
// not be 0.
std::int32_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(q);
}

// 1584 is 144 pixels of track times 11 visible rows: 22 rows give a thumb of 72, and beyond 198
// rows it stays at 8.
std::int32_t thumb_height(std::size_t rows) {
  return std::max<std::int32_t>(1584 / static_cast<std::int32_t>(std::max<std::size_t>(rows, 1)), 8);
}

// Spreads the free track over the possible top rows. With 22 rows and top 11 the thumb starts at
// 54 + 72 = 126 and ends at 198, where the down button begins.
std::int32_t thumb_top(std::size_t rows, std::size_t top) {
  const std::int64_t span = std::max<std::int64_t>(static_cast<std::int64_t>(rows) - 11, 1);
  return static_cast<std::int32_t>(54 + (144 - thumb_height(rows)) * static_cast<std::int64_t>(top) / span);
}

// Never null: a kind outside 0 to 4 gives the territory field, so callers must rule out the name
// kinds 6 to 8 first.
std::uint32_t* setup_field(shell::setup::Setup& s, std::uint8_t kind) {
  switch (kind) {
    case 0: return &s.money;
    case 1: return &s.hoods;
    case 2: return &s.businesses;
    case 3: return &s.power;
    case 4: return &s.wealth;
    default: return &s.territory;
  }
}

std::string* leader_field(shell::setup::Leader& l, std::uint8_t kind) {
  switch (kind) {
    case 6: return &l.first;
    case 7: return &l.nick;
    case 8: return &l.last;
    default: return nullptr;
  }
}

bool text_kind(std::uint8_t kind) { return kind >= 6 && kind <= 8; }

}  // namespace

// The const_cast only lets setup_field serve reading as well; nothing is written through it.
std::int32_t Menu::setup_value(std::uint8_t kind) const {
  return static_cast<std::int32_t>(*setup_field(const_cast<shell::setup::Setup&>(setup), kind));
}

// Kinds 6 to 8 give the leader's names and the others the setup number in decimal; an index out of
// range gives an empty text.
std::string Menu::edit_text(std::size_t index) const {
  if (index >= edits.size()) return {};
  const std::uint8_t kind = edits[index].kind;
  if (const std::string* s = leader_field(const_cast<shell::setup::Leader&>(leader), kind)) return *s;
  return std::to_string(setup_value(kind));
}

// Returns a caret position counted in code points, not bytes. It measures ever longer prefixes and
// stops at the first character whose middle lies right of the pointer: with prefix widths 10 and
// 18, offset 4 gives 0, 5 gives 1 and 14 gives 2.
std::size_t edit_char_at(std::int32_t field_x, std::string_view text, std::int32_t px) {
  const std::int64_t m = std::int64_t{px} - edit_padding() - field_x;
  const auto cps = code_points(text);
  std::string prefix;
  std::int32_t g = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    base::utf8::append(prefix, cps[i]);
    const std::int32_t w = text_width(prefix);
    if (m < g + (w - g) / 2) return i;
    g = w;
  }
  return cps.size();
}

// Compares squared red, green and blue distances from `start` onward. The lowest index wins a tie,
// and `start` itself comes back when it lies past the palette's end.
std::size_t nearest_index(const gfx::Colours& palette, std::uint32_t colour, std::size_t start) {
  std::size_t best = start;
  std::int64_t best_d = -1;
  for (std::size_t i = start; i < palette.size(); ++i) {
    auto ch = [](std::uint32_t c, int s) { return static_cast<std::int64_t>((c >> s) & 0xFF); };
    const std::int64_t dr = ch(palette[i], 16) - ch(colour, 16), dg = ch(palette[i], 8) - ch(colour, 8),
                       db = ch(palette[i], 0) - ch(colour, 0);
    const std::int64_t d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

void Menu::button(std::string text, const Act& a, std::int32_t x) {
  Button b;
  b.act = a;
  b.text = std::move(text);
  b.sprite_on = 9;
  b.sprite_off = 12;
  b.x = x, b.y = 440, b.w = 128, b.h = 24;
  buttons.push_back(std::move(b));
}

// Enables each button whose action is equal, so asking for an action the page does not show has no
// effect.
void Menu::enable(const Act& a) {
  for (Button& b : buttons)
    if (b.act == a) b.enabled = true;
}

// The return page must be set before the video page opens, because VideoDone goes wherever
// video_return points.
void Menu::play(std::string name, Page back) {
  video_name = std::move(name);
  video_return = back;
  open(Page::Video);
}

void Menu::select(std::size_t row) {
  list_sel = row;
  if (page == Page::Load) {
    // On the load page an empty text stands for a save without a description, and a failed read
    // puts its error in the text. Other pages have no text at all.
    save_text = std::string();
    if (row < saves.size()) {
      auto d = save_description(saves[row].path);
      if (!d) save_text = "Damaged saved game: " + d.error();
      else if (*d) save_text = **d;
    }
  } else {
    save_text.reset();
  }
  // Three actions are enabled without asking which page is open; those without a button here are
  // simply not found.
  enable(Act::LoadSave);
  enable(Act::LoadScenario);
  enable(Act::LoadTutorial);
}

// Keeps the last page full: 20 rows allow tops 0 to 9, and 11 rows or fewer allow only 0. Negative
// rows are accepted and become 0.
void Menu::set_list_top(std::int64_t row) {
  const std::int64_t most = std::max<std::int64_t>(static_cast<std::int64_t>(list.size()) - 11, 0);
  list_top = static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, most));
}

std::optional<Launch> Menu::act(const Act& a) {
  // Cleared before each action, so a message lasts only until the next one.
  message.clear();
  switch (a.kind) {
    case Act::NewGame:
    case Act::OptionsOk:
    case Act::DetailsOk: open(Page::NewGame); return std::nullopt;
    case Act::Continue:
      // Searches from the back, so the last save in the list with slot 12 or above is taken;
      // without one the button does nothing.
      for (auto it = saves.rbegin(); it != saves.rend(); ++it)
        if (it->slot >= 12) return Save{it->path.string()};
      return std::nullopt;
    case Act::LoadPage: open(Page::Load); return std::nullopt;
    case Act::Multiplayer: message = "Not in this version yet."; return std::nullopt;
    case Act::Tutorial: open(Page::Tutorials); return std::nullopt;
    case Act::HallOfFame:
      hof = hof::Table::load(game_dir);
      open(Page::HallOfFame);
      return std::nullopt;
    case Act::Credits: play("Credits", Page::Main); return std::nullopt;
    case Act::Exit:
      exit_fade = true, exit_fade_steps = 10;
      return Quit{};
    case Act::ChangeDetails:
      // Edits go straight into `leader`; DetailsOk just leaves the page, and Cancel puts this copy
      // back.
      leader_backup = leader;
      open(Page::ChangeDetails);
      return std::nullopt;
    case Act::Options:
      // The values are listed in the order of the backup's fields, and Cancel restores them one by
      // one, so a new option has to be added in both places. The copy is taken here and not on
      // return from a sub-page, so Cancel on the options page also undoes setup and rival changes
      // confirmed there.
      options_backup = {setup, rivals, city_huge, gang_count, hold_city, hold_city_loss, merger, fan_screen, ui_scale};
      open(Page::Options);
      return std::nullopt;
    case Act::Start:
      exit_fade = true, exit_fade_steps = 10;
      return NewCity{setup, leader};
    case Act::Cancel:
      // What Cancel undoes depends on the page it is pressed on: pages with a backup restore it
      // before the parent page is opened, so that page is built from the old values.
      switch (page) {
        case Page::ChangeDetails:
          leader = leader_backup;
          open(Page::NewGame);
          break;
        case Page::Options: {
          const OptionsBackup& b = options_backup;
          setup = b.setup, rivals = b.rivals, city_huge = b.city_huge, gang_count = b.gang_count;
          hold_city = b.hold_city, hold_city_loss = b.hold_city_loss, merger = b.merger;
          fan_screen = b.fan_screen, ui_scale = b.ui_scale;
          open(Page::NewGame);
          break;
        }
        case Page::Scenarios: open(Page::NewGame); break;
        case Page::ShortGame:
          setup = setup_backup;
          open(Page::Options);
          break;
        case Page::Advanced:
          checks = checks_backup;
          open(Page::Options);
          break;
        case Page::Overview: open(Page::Tutorials); break;
        case Page::Rivals:
          rivals = rivals_backup;
          open(Page::Options);
          break;
        case Page::FanGangs:
          gang_count = gangs_backup.gang_count, hold_city = gangs_backup.hold_city;
          hold_city_loss = gangs_backup.hold_city_loss, merger = gangs_backup.merger;
          // The rivals have to be fitted again after the gang count goes back, as after every
          // other change of gang_count here.
          fit_rivals();
          open(Page::Options);
          break;
        default: open(Page::Main); break;
      }
      return std::nullopt;
    case Act::TypeNormal:
      setup.objective = 0;
      sync_options();
      return std::nullopt;
    case Act::TypeScenarios: open(Page::Scenarios); return std::nullopt;
    case Act::TypeShort:
      setup_backup = setup;
      open(Page::ShortGame);
      return std::nullopt;
    case Act::Res:
      setup.res = static_cast<std::uint32_t>(a.value);
      // Tag 2 locks the screen choice: neither this action nor FanRes nor RestoreDefaults changes
      // it.
      if (fan_screen.tag != 2) fan_screen.tag = 0;
      sync_options();
      return std::nullopt;
    case Act::FanRes:
      if (fan_screen.tag != 2) {
        // The first press only switches to the extra sizes and keeps the stored row; further
        // presses step through rows 0 to 12. Row 12 wraps to 0, and so does a larger value,
        // because it is first cut to 12.
        if (fan_screen.tag == 1) fan_screen.row = static_cast<std::uint8_t>((std::min<std::uint8_t>(fan_screen.row, 12) + 1) % 13);
        fan_screen.tag = 1;
        for (Button& b : buttons)
          if (b.act.kind == Act::FanRes) b.text = std::string(shell::edition::FanScreen::label(fan_screen.row));
      }
      focus.reset();
      sync_options();
      return std::nullopt;
    case Act::UiScale:
      if (ui_scale.tag != 2) {
        // Cycles from automatic to factors 1, 2 and 3 and back to automatic; a factor outside
        // these becomes 1.
        if (ui_scale.tag == 0) ui_scale = {1, 1};
        else if (ui_scale.factor == 1) ui_scale.factor = 2;
        else if (ui_scale.factor == 2) ui_scale.factor = 3;
        else if (ui_scale.factor == 3) ui_scale = {0, ui_scale.factor};
        else ui_scale.factor = 1;
        const std::string text = ui_scale_label(ui_scale);
        for (Button& b : buttons)
          if (b.act.kind == Act::UiScale) b.text = text;
      }
      focus.reset();
      return std::nullopt;
    case Act::Economy:
      setup.economy = a.a;
      sync_options();
      return std::nullopt;
    case Act::Opponents:
      setup.opponents = a.a;
      sync_options();
      return std::nullopt;
    case Act::RestoreDefaults:
      setup.opponents = 3, setup.res = 640, setup.money = 6000, setup.hoods = 6, setup.businesses = 1;
      setup.objective = 0, setup.economy = 1;
      // The options below are reset only where fan_options is on. The page is not rebuilt here, so
      // each changed button gets its new text by hand.
      if (fan_options) {
        city_huge = false;
        for (Button& b : buttons)
          if (b.act.kind == Act::CitySize) b.text = "City: Original";
        gang_count = 4, hold_city = hold_city_loss = false, merger = true;
        fit_rivals();
        for (Button& b : buttons)
          if (b.act.kind == Act::FanGangs) b.text = "Gangs: 4";
        if (fan_screen.tag != 2) {
          fan_screen = {1, 0};
          for (Button& b : buttons)
            if (b.act.kind == Act::FanRes) b.text = "Desktop";
        }
        if (ui_scale.tag != 2) {
          ui_scale.tag = 0;
          for (Button& b : buttons)
            if (b.act.kind == Act::UiScale) b.text = "UI Scale Auto";
        }
      }
      sync_options();
      return std::nullopt;
    case Act::Advanced:
      checks_backup = checks;
      open(Page::Advanced);
      return std::nullopt;
    case Act::Rivals:
      rivals_backup = rivals;
      open(Page::Rivals);
      return std::nullopt;
    case Act::Rival:
      if (a.a < rivals.size()) {
        // A value of 4 or more clears the choice for this rival instead of storing it.
        rivals[a.a] = a.b < 4 ? std::optional<std::uint8_t>(a.b) : std::nullopt;
        sync_rivals();
      }
      return std::nullopt;
    case Act::CitySize:
      city_huge = !city_huge;
      for (Button& b : buttons)
        if (b.act.kind == Act::CitySize) b.text = city_huge ? "City: Huge" : "City: Original";
      sync_options();
      return std::nullopt;
    case Act::FanGangs:
      gangs_backup = {gang_count, hold_city, hold_city_loss, merger};
      open(Page::FanGangs);
      return std::nullopt;
    case Act::GangCount:
      gang_count = a.a;
      // Must come before the page is opened again, so that the page sees rivals that fit the new
      // count.
      fit_rivals();
      open(Page::FanGangs);
      return std::nullopt;
    case Act::HoldCity: hold_city = !hold_city, open(Page::FanGangs); return std::nullopt;
    case Act::HoldCityLoss: hold_city_loss = !hold_city_loss, open(Page::FanGangs); return std::nullopt;
    case Act::GangMerger: merger = !merger, open(Page::FanGangs); return std::nullopt;
    case Act::FanGangsRestore:
      gang_count = 4, hold_city = hold_city_loss = false, merger = true;
      fit_rivals();
      open(Page::FanGangs);
      return std::nullopt;
    case Act::FanGangsOk:
    case Act::RivalsOk:
    case Act::ShortOk:
    case Act::AdvOk: open(Page::Options); return std::nullopt;
    case Act::RivalsRestore:
      for (auto& r : rivals) r.reset();
      sync_rivals();
      return std::nullopt;
    case Act::LoadSave:
      // Without a selection, or with one past the list's end, nothing is launched.
      if (list_sel && *list_sel < saves.size()) return Save{saves[*list_sel].path.string()};
      return std::nullopt;
    case Act::LoadScenario:
      if (list_sel && *list_sel < scenarios.size()) return Scenario{scenarios[*list_sel].first, leader};
      return std::nullopt;
    case Act::LoadTutorial:
      if (list_sel && *list_sel < tutorials.size()) {
        auto p = game_dir.data_name_path("Tutorials", tutorials[*list_sel].file);
        // A name that is no plain file name counts as a missing file.
        return Tutorial{p ? p->string() : std::string(), leader};
      }
      return std::nullopt;
    case Act::NextBest: open(Page::TopGangsters); return std::nullopt;
    case Act::TopGangsters: open(Page::HallOfFame); return std::nullopt;
    case Act::HofClear:
      // Replaces the page's buttons with the question. Both answers open the page again, which
      // brings the normal buttons back.
      buttons.clear();
      label_ink(220, 417, 200, ui::exe(formats::exe_addr::CLEAR_THE_HALL_OF_FAME), 0xFFFFFF);
      button("Yes", Act::HofYes, 184);
      button("No", Act::HofNo, 328);
      return std::nullopt;
    case Act::HofYes: {
      hof::Table t = hof::Table::defaults(game_dir);
      // A failed write leaves its error in the message, but the table in memory is replaced by the
      // defaults all the same.
      if (auto saved = t.save(mods); !saved) message = saved.error();
      hof = std::move(t);
      // The marked rank belonged to the table just thrown away.
      hof_mark.reset();
      open(page);
      return std::nullopt;
    }
    case Act::HofNo: open(page); return std::nullopt;
    case Act::Sex: {
      leader.female = !leader.female;
      const std::uint32_t head = leader.female ? leader.female_face : leader.male_face;
      // The head sits in the low six bits and is swapped for the one kept for the other sex; the
      // remaining look bits stay as they are.
      leader.face_bits = (leader.face_bits & ~0x3Fu) | (head & 0x3F);
      reopen_details();
      return std::nullopt;
    }
    case Act::Face:
      leader.step_face(a.value);
      reopen_details();
      return std::nullopt;
    case Act::Look:
      // The limits depend on the current head, so they are looked up for each step.
      leader.step_look(a.value, game::ui::portrait::face_counts(leader.face_bits & 0x3F));
      reopen_details();
      return std::nullopt;
    case Act::Colour:
      leader.colour = a.a;
      reopen_details();
      return std::nullopt;
    case Act::Short:
      setup.objective = a.a;
      sync_short();
      return std::nullopt;
    case Act::Check:
      if (a.index < checks.size()) checks[a.index] = !checks[a.index];
      open(Page::Advanced);
      return std::nullopt;
    case Act::AdvRestore:
      checks = {true, true, true, true, false};
      open(Page::Advanced);
      return std::nullopt;
    case Act::VideoDone:
      // Clears the ending's state before leaving, so a later video such as the credits does not
      // start with it.
      video_ending = 0;
      video_played = false;
      open(video_return);
      return std::nullopt;
    case Act::Overview: {
      auto s = overview_slides(game_dir);
      if (!s) {
        message = "Tutorials\\Tutorial1.txt not found.";
        return std::nullopt;
      }
      slides = std::move(*s);
      slide = 0;
      narrating = false;
      open(Page::Overview);
      return std::nullopt;
    }
    case Act::Previous:
      if (slide > 0) --slide;
      open(Page::Overview);
      return std::nullopt;
    case Act::Next:
      ++slide;
      // Going past the last slide leaves the overview; with 5 slides that happens when slide
      // becomes 5. Act::Overview sets it back to 0.
      open(slide < slides.size() ? Page::Overview : Page::Tutorials);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Launch> Menu::press(std::int32_t px, std::int32_t py) {
  click_sound = false;
  // Any click ends a video, wherever it lands.
  if (page == Page::Video) return act(Act::VideoDone);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = buttons[i];
    if (!b.enabled || !inside(px, py, b.x, b.y, b.w, b.h)) continue;
    // Only remembers the button: its action runs in release, so moving off the button before
    // letting go cancels it.
    pressed = i, focus = i;
    click_sound = true;
    list_focus = false;
    edit_focus.reset();
    return std::nullopt;
  }
  pressed.reset();
  click_sound = false;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const Edit& e = edits[i];
    // Number fields are passed over, so a click on one sets no caret.
    if (!text_kind(e.kind) || !inside(px, py, e.x, e.y, e.w, e.h)) continue;
    caret = edit_char_at(e.x, edit_text(i), px);
    // Caret and anchor start together, which means no selection; motion then moves only the caret.
    anchor = caret;
    edit_focus = i;
    focus.reset();
    edit_drag = true;
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    const Slider& s = sliders[i];
    if (!s.enabled || !inside(px, py, s.x, s.y, s.w, s.h)) continue;
    const SliderRange r = slider_range(s.kind);
    const std::int64_t v = setup_value(s.kind) / r.factor;
    // A slider is an arrow of h pixels, the track, a thumb of h and another arrow, so the thumb
    // can travel w - 3h. A width of 160 and a height of 16 leave 112; value 5 in a range of 0 to
    // 10 puts the thumb 56 pixels along.
    const std::int64_t h = s.h, track = std::max<std::int64_t>(std::int64_t{s.w} - 3 * h, 1);
    const std::int64_t range = r.hi - r.lo;
    const std::int64_t t = range == 0 ? 0 : std::clamp<std::int64_t>(v - r.lo, 0, range) * track / range;
    std::int64_t step = 0;
    // Arrows and the track beside the thumb move the value by one unit of `factor`; a press on the
    // thumb starts a drag and adds no step. The limits hold in each case.
    if (px < s.x + h) step = -1;
    else if (px >= std::int64_t{s.x} + s.w - h) step = 1;
    else if (px < s.x + h + t) step = -1;
    else if (px < s.x + h + t + h) slider_drag = i;
    else step = 1;
    *setup_field(setup, s.kind) = static_cast<std::uint32_t>(std::clamp<std::int64_t>(v + step, r.lo, r.hi) * r.factor);
    if (page == Page::Options) sync_options();
    return std::nullopt;
  }
  const std::size_t rows = list.size();
  // The scroll bar exists from 12 rows on. Each arrow takes 16 pixels, and the track between them,
  // 54 to 197, is the one thumb_top works with.
  if (rows >= 12 && px >= 560 && px < 576 && py >= 38 && py < 214) {
    std::int64_t top = static_cast<std::int64_t>(list_top);
    const std::int32_t tt = thumb_top(rows, list_top), th = thumb_height(rows);
    if (py < 54) --top;
    else if (py >= 198) ++top;
    else if (py < tt) top -= 11;
    else if (py >= tt + th) top += 11;
    else {
      thumb_drag = true;
      // Keeps the distance from the thumb's top to the pointer, so the thumb does not jump when
      // the drag begins.
      thumb_grab = py - tt;
      return std::nullopt;
    }
    list_top = static_cast<std::size_t>(std::clamp<std::int64_t>(top, 0, static_cast<std::int64_t>(rows) - 11));
    return std::nullopt;
  }
  // Without a scroll bar the rows reach to column 576 instead of 560. The 176 pixels of height
  // hold eleven rows of 16, so y = 70 is the third visible row.
  if (rows >= 1 && px >= 64 && py >= 38 && py < 214 && px < (rows < 12 ? 576 : 560)) {
    const std::size_t row = list_top + static_cast<std::size_t>((py - 38) / 16);
    if (row < rows) {
      list_focus = true;
      focus.reset();
      // A second press on the selected row launches it at once, whatever time has passed between
      // the two.
      if (list_sel == row) {
        return act(page == Page::Load        ? Act(Act::LoadSave)
                   : page == Page::Tutorials ? Act(Act::LoadTutorial)
                                             : Act(Act::LoadScenario));
      }
      select(row);
    }
  }
  return std::nullopt;
}

std::optional<Launch> Menu::release(std::int32_t px, std::int32_t py) {
  // All drags end here, before the button check, so they stop even when no button was pressed.
  slider_drag.reset();
  edit_drag = false;
  thumb_drag = false;
  const auto was = pressed;
  pressed.reset();
  if (!was) return std::nullopt;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = buttons[i];
    if (!b.enabled || !inside(px, py, b.x, b.y, b.w, b.h)) continue;
    // The action runs only when the pointer is still on the button it was pressed on.
    if (i == *was) return act(b.act);
    return std::nullopt;
  }
  return std::nullopt;
}

void Menu::motion(std::int32_t px, std::int32_t py) {
  if (edit_drag) {
    if (edit_focus && *edit_focus < edits.size()) caret = edit_char_at(edits[*edit_focus].x, edit_text(*edit_focus), px);
    return;
  }
  if (thumb_drag) {
    const std::size_t rows = list.size();
    // A list without a scroll bar stays at the top. This also keeps the divisor below from being
    // 0, since with 11 rows the thumb fills all 144 pixels.
    if (rows < 12) {
      list_top = 0;
      return;
    }
    const std::int64_t span = static_cast<std::int64_t>(rows) - 11;
    const std::int64_t g = 144 - thumb_height(rows);
    // Reverses thumb_top, rounded to the nearest row: with 22 rows and the thumb dragged to 86,
    // (11 * 32 + 36) / 72 gives top 5, and thumb_top places top 5 at 86 again.
    const std::int64_t t = floor_div(span * (std::int64_t{py} - thumb_grab - 54) + g / 2, g);
    list_top = static_cast<std::size_t>(std::clamp<std::int64_t>(t, 0, span));
    return;
  }
  if (slider_drag && *slider_drag < sliders.size()) {
    const Slider& s = sliders[*slider_drag];
    const SliderRange r = slider_range(s.kind);
    // Takes the pointer as the thumb's centre. With width 160, height 16 and range 0 to 10, a
    // pointer 80 pixels in gives (56 * 10 + 56) / 112, which is value 5.
    const std::int64_t h = s.h, track = std::max<std::int64_t>(std::int64_t{s.w} - 3 * h, 1);
    const std::int64_t v =
        r.lo + floor_div((std::int64_t{px} - s.x - h - h / 2) * (r.hi - r.lo) + track / 2, track);
    *setup_field(setup, s.kind) = static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, r.lo, r.hi) * r.factor);
    if (page == Page::Options) sync_options();
  }
}

void Menu::char_(std::uint32_t cp) {
  // Accepts A to Z, a to z and the codes 0xC0 to 0xFF; digits, spaces and punctuation are dropped.
  const bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0xFF);
  if (!letter || !edit_focus || *edit_focus >= edits.size()) return;
  const Edit& e = edits[*edit_focus];
  std::string* field = leader_field(leader, e.kind);
  if (!field) return;
  // Works on a copy, so a character refused below for length or width leaves both the name and the
  // selection as they were.
  auto cps = code_points(*field);
  const std::size_t lo = std::min({caret, anchor, cps.size()});
  const std::size_t hi = std::min(std::max(caret, anchor), cps.size());
  cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(lo), cps.begin() + static_cast<std::ptrdiff_t>(hi));
  cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(lo), cp);
  if (cps.size() > 13) return;
  std::string text = utf8_of(cps);
  // The width test needs the large font; without it only the limit of 13 characters applies.
  if (gdi(false) && text_width(text) > e.w - 2 * edit_padding()) return;
  *field = std::move(text);
  caret = anchor = lo + 1;
}

std::optional<Launch> Menu::key(std::uint32_t code) {
  if (page == Page::Video) return act(Act::VideoDone);
  // The low 16 bits hold a Windows virtual-key code, which the cases below test by number.
  const std::uint32_t vk = code & 0xFFFF;
  const bool text_field = edit_focus && *edit_focus < edits.size() && text_kind(edits[*edit_focus].kind);
  const std::size_t lo = std::min(caret, anchor), hi = std::max(caret, anchor);
  switch (vk) {
    case 8:
    case 46: {
      if (!text_field) return std::nullopt;
      std::string* field = leader_field(leader, edits[*edit_focus].kind);
      auto cps = code_points(*field);
      std::size_t a = lo, b = hi;
      // With nothing selected, Backspace (8) takes the character before the caret and Delete (46)
      // the one after it. At the start or the end of the text the range is empty and nothing is
      // erased.
      if (a == b) {
        if (vk == 8) a = caret > 0 ? caret - 1 : 0, b = caret;
        else a = caret, b = std::min(caret + 1, cps.size());
      }
      a = std::min(a, cps.size());
      b = std::min(b, cps.size());
      if (a < b) cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(a), cps.begin() + static_cast<std::ptrdiff_t>(b));
      *field = utf8_of(cps);
      caret = anchor = a;
      return std::nullopt;
    }
    case 13:
      // Enter launches the selected row just as a second click on it does.
      if (!list_sel) return std::nullopt;
      return act(page == Page::Load        ? Act(Act::LoadSave)
                 : page == Page::Tutorials ? Act(Act::LoadTutorial)
                                           : Act(Act::LoadScenario));
    case 27:
      // Escape has nothing to cancel on the main page and is ignored until an overview slide's
      // narration is over.
      if (page == Page::Main || (page == Page::Overview && narrating)) return std::nullopt;
      return act(Act::Cancel);
    case 35:
    case 36:
    case 37:
    case 39: {
      if (!edit_focus) return std::nullopt;
      const std::size_t n = code_points(edit_text(*edit_focus)).size();
      if (vk == 35) caret = n;
      else if (vk == 36) caret = 0;
      else if (vk == 37) caret = lo != hi ? lo : (caret > 0 ? caret - 1 : 0);
      else caret = lo != hi ? hi : std::min(caret + 1, n);
      anchor = caret;
      return std::nullopt;
    }
    case 38:
    case 40: {
      const std::size_t rows = list.size();
      if (rows == 0) return std::nullopt;
      // No selection counts as -1, so both Up and Down begin at the first row.
      const std::int64_t sel = list_sel ? static_cast<std::int64_t>(*list_sel) : -1;
      const std::int64_t row = std::clamp<std::int64_t>(sel + (vk == 38 ? -1 : 1), 0, static_cast<std::int64_t>(rows) - 1);
      select(static_cast<std::size_t>(row));
      // Scrolls just far enough to show the row: from top 0, row 11 gives top 1, which makes it
      // the last visible one.
      if (row < static_cast<std::int64_t>(list_top))
        list_top = static_cast<std::size_t>(std::min<std::int64_t>(row, std::max<std::int64_t>(static_cast<std::int64_t>(rows) - 11, 0)));
      else if (row >= static_cast<std::int64_t>(list_top) + 11)
        set_list_top(row - 10);
      list_focus = true;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

Menu Menu::after_game(const formats::GameDir& dir, std::uint8_t ending, std::uint8_t page_no,
                      std::optional<std::size_t> rank) {
  Menu m = make(dir);
  m.hof_mark = rank;
  // Indexed by the page number of a GameOver; numbers without a page of their own, and those above
  // 6, lead to the main page.
  static constexpr Page back[7] = {Page::Main, Page::Scenarios, Page::HallOfFame, Page::TopGangsters,
                                   Page::Main, Page::Main,      Page::Tutorials};
  const Page ret = page_no < 7 ? back[page_no] : Page::Main;
  if (auto name = gameover::ending_name(ending)) {
    m.play(*name, ret);
  } else if (auto f = gameover::fan_ending(ending)) {
    // Set only for the two endings with texts of their own, and before play opens the video page.
    // An ending without a video goes straight to the return page.
    m.video_ending = ending;
    m.play(f->video, ret);
  } else {
    m.open(ret);
  }
  return m;
}

void Menu::narration_done() {
  // The narrating flag makes a second call harmless: the buttons are added once per slide. The
  // first slide gets no Previous button.
  if (page != Page::Overview || !narrating) return;
  narrating = false;
  auto add = [&](std::string text, Act a, std::int32_t x) {
    Button b;
    b.act = a;
    b.text = std::move(text);
    b.sprite_on = b.sprite_off = 16;
    b.x = x, b.y = 440, b.w = 130, b.h = 24;
    buttons.push_back(std::move(b));
  };
  if (slide > 0) add(std::string(ui::exe(formats::exe_addr::PREVIOUS)), Act::Previous, 64);
  add("Cancel", Act::Cancel, 256);
  add("Next", Act::Next, 448);
}

namespace {

std::optional<std::pair<std::int32_t, std::int32_t>> point(std::string_view s) {
  const std::size_t comma = s.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto num = [](std::string_view t) -> std::optional<std::int32_t> {
    t = base::trim(t);
    std::int32_t v = 0;
    if (t.empty()) return std::nullopt;
    // from_chars does not accept a leading plus, so it is taken off first. The whole text must be
    // used up: "12a" gives nothing.
    if (t.front() == '+') t.remove_prefix(1);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return v;
  };
  auto x = num(s.substr(0, comma)), y = num(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

}  // namespace

std::optional<Launch> Menu::script(std::string_view text) {
  std::optional<Launch> result;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    // Steps are split at semicolons before anything else, so typed text cannot contain one.
    const std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::string_view step = base::trim(raw);
    if (step == "wait") {
      narration.reset();
      // Ends the narration at once, so that a script can go on to the buttons that follow it.
      narration_done();
    } else if (!raw.empty() && raw.front() == '"') {
      // Typed text comes from the untrimmed step, which keeps its spaces; the quote must therefore
      // come directly after the semicolon.
      const std::string_view typed = raw.substr(1);
      for (std::size_t i = 0; i < typed.size();) {
        auto st = base::utf8::next(typed, i);
        char_(st.cp);
        i += st.len;
      }
    } else if (!step.empty() && step.back() == '!') {
      if (auto p = point(step.substr(0, step.size() - 1)))
        if (auto l = press(p->first, p->second)) result = std::move(l);
    } else {
      const std::size_t gt = step.find('>');
      auto from = point(step.substr(0, gt));
      // "64,440" presses and releases at one point, while "300,60>300,120" drags from the first to
      // the second. A step with an unreadable point is skipped.
      auto to = gt == std::string_view::npos ? from : point(step.substr(gt + 1));
      if (from && to) {
        std::optional<Launch> l = press(from->first, from->second);
        // A press that already launches something, such as one on a selected row, is not followed
        // by a release.
        if (!l) {
          motion(to->first, to->second);
          l = release(to->first, to->second);
        }
        result = std::move(l);
      }
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

}  // namespace game::menu

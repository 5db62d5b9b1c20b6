// The pages of the main menu: the widgets each one is built from, and the
// operations that bring enabled flags and summary labels up to date.
#include <algorithm>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/shell/edition.hpp"
#include "game/menu/gameover.hpp"
#include "game/menu/menu.hpp"
#include "formats/exe_addr.hpp"

namespace game::menu {

namespace {

namespace ui = formats::tables::ui_text;

// Makes an owned string of the looked-up text, since the helpers below take their text by value
// and move it into the widget.
std::string exe(std::uint32_t va) { return std::string(ui::exe(va)); }

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t RED = 0xFF0000;

// Kinds of buttons by their sprites and size.
void add(Menu& m, std::uint8_t look, const Act& a, std::string text, std::size_t on, std::size_t off, std::int32_t x,
         std::int32_t y, std::int32_t w, std::int32_t h, bool enabled = true) {
  // The new button always lands at the end of m.buttons, so a caller can still adjust it through
  // buttons.back(), as the colour swatches and the gang counts do.
  Button b;
  b.look = look;
  b.act = a;
  b.text = std::move(text);
  b.sprite_on = on;
  b.sprite_off = off;
  b.x = x, b.y = y, b.w = w, b.h = h;
  b.enabled = enabled;
  m.buttons.push_back(std::move(b));
}
// The default y of 440 is the row at the foot of a page. Pages that need the same 128 by 24 button
// higher up pass their own y.
void bottom(Menu& m, const Act& a, std::string text, std::int32_t x, std::int32_t y = 440, bool enabled = true) {
  add(m, 0, a, std::move(text), 9, 12, x, y, 128, 24, enabled);
}
// One of a group of alternatives. The sync functions disable the alternative that is in force and
// enable the others, so a disabled choice means "current", not "unavailable".
void choice(Menu& m, const Act& a, std::string text, std::int32_t x, std::int32_t y, std::int32_t w = 64) {
  add(m, 0, a, std::move(text), 1, 11, x, y, w, 16);
}
void cancel(Menu& m) { bottom(m, Act::Cancel, "Cancel", 448); }
// Both sprite numbers are the same, so the box looks alike whether enabled or not, and only 13
// (ticked) or 14 (unticked) tells its state. The clickable size follows the loaded sprites plus 3
// pixels, or falls back to 16 when the sprite list is too short to hold them.
void box(Menu& m, const Act& a, bool ticked, std::int32_t x, std::int32_t y) {
  const auto& s = m.button_sprites;
  const std::int32_t w = s.size() > 13 ? s[13].width + 3 : 16;
  const std::int32_t h = s.size() > 14 ? s[14].height + 3 : 16;
  const std::size_t sprite = ticked ? 13 : 14;
  add(m, 1, a, "", sprite, sprite, x, y, w, h);
}
void edit(Menu& m, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  m.edits.push_back({x, y, w, h, kind});
}
// Sliders start enabled; on the ShortGame page sync_short() then leaves at most one of them so.
void slider(Menu& m, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t w) {
  m.sliders.push_back({x, y, w, 16, kind, true});
}

std::string gangs_text(std::size_t n) { return base::cat("Gangs: ", std::min<std::size_t>(n, 8)); }

// Builds both pages of the table. With top unset it shows entries 0 to 2 in large form; with top
// set it shows entries 3 to 10 as a grid, and the button at the left leads to the other page.
void hall_of_fame(Menu& m, bool top) {
  m.set_background(top ? "Hall Of Fame2.bmp" : "Hall Of Fame1.bmp");
  m.label(exe(formats::exe_addr::HALL_OF_FAME), 200, top ? 10 : 20, 240);
  if (top) bottom(m, Act::TopGangsters, exe(formats::exe_addr::TOP_THREE), 48);
  else bottom(m, Act::NextBest, exe(formats::exe_addr::NEXT_BEST), 48);
  // Clear is enabled only if at least one entry differs from the default ones, as otherwise there
  // is nothing to remove.
  const bool any = std::any_of(m.hof.entries.begin(), m.hof.entries.end(), [](const hof::Entry& e) { return !e.is_default(); });
  bottom(m, Act::HofClear, "Clear", 256, 440, any);
  bottom(m, Act::Cancel, "Exit", 464);
  const std::vector<hof::Entry> entries = m.hof.entries;
  auto city = [&](const hof::Entry& e) { return m.fan_options ? e.city_name() : std::nullopt; };
  // Only the low 15 bits of the code go into the portrait, so 0x8005 would be passed on as 5.
  auto face = [&](const hof::Entry& e, std::int32_t x, std::int32_t y) {
    const auto f = e.face();
    m.portraits.push_back({x, y, f.code & 0x7FFF, static_cast<std::uint8_t>(f.kind), f.extra});
  };
  // Writes first name, quoted nickname and last name on three rows dy apart. The index i must be
  // the position in the whole table, because it is compared with hof_mark to pick the red ink; the
  // second page therefore passes index and not its own grid number.
  auto names = [&](const hof::Entry& e, std::size_t i, std::int32_t x, std::int32_t y, std::int32_t dy, std::int32_t w) {
    const std::uint32_t ink = m.hof_mark == i ? RED : WHITE;
    m.label_ink(x, y, w, e.first(), ink);
    m.label_ink(x, y + dy, w, "\"" + e.nick() + "\"", ink);
    m.label_ink(x, y + 2 * dy, w, e.last(), ink);
  };
  if (!top) {
    struct Place {
      std::int32_t x, y, nx, ny, sx, sy;
    };
    // Each row holds the corner of the portrait, then of the names, then of the score text. The
    // first place stands at the top centre, the second at the lower left and the third at the
    // lower right.
    constexpr Place places[3] = {{288, 40, 256, 104, 208, 150}, {128, 224, 96, 288, 45, 334}, {448, 224, 416, 288, 368, 334}};
    for (std::size_t r = 0; r < 3 && r < entries.size(); ++r) {
      const hof::Entry& e = entries[r];
      const Place& p = places[r];
      face(e, p.x, p.y);
      names(e, r, p.nx, p.ny, 15, 128);
      std::string score = base::cat("Score:\t\t\t", e.score(), "\nTerritory:\t\t", e.blocks(), "\nWealth:\t\t\t",
                                    shell::setup::money(static_cast<std::int32_t>(e.worth())), "\nHoods:\t\t\t", e.people(), "\n");
      if (auto c = city(e)) score += "City:\t\t\t" + *c + "\n";
      m.label_left(std::move(score), p.sx, p.sy, 244);
    }
  } else {
    // Fills two columns row by row. Entry 6 gives i = 3, so r = 1 and the right column: portrait
    // at 328, 132 and names from 392, 133. The three name rows take 15 pixels each, which puts the
    // score line at 82 = 37 + 3 * 15 within a row.
    for (std::size_t index = 3; index < 11 && index < entries.size(); ++index) {
      const hof::Entry& e = entries[index];
      const std::size_t i = index - 3;
      const auto r = static_cast<std::int32_t>(i / 2);
      const bool left = i % 2 == 0;
      const std::int32_t px = left ? 24 : 328, tx = left ? 88 : 392;
      face(e, px, 36 + 96 * r);
      names(e, index, tx, 37 + 96 * r, 15, 160);
      std::string score = base::cat("Score: ", e.score());
      if (auto c = city(e)) score += "  (" + *c + " city)";
      m.label(std::move(score), tx, 82 + 96 * r, 160);
    }
  }
}

}  // namespace

// Tag 0 wins over the factor. A factor outside 1 to 3, including 0, reads as 4x.
std::string ui_scale_label(const UiScaleChoice& u) {
  if (u.tag == 0) return "UI Scale Auto";
  if (u.factor >= 1 && u.factor <= 3) return base::cat("UI Scale ", u.factor, "x");
  return "UI Scale 4x";
}

void Menu::label(std::string text, std::int32_t x, std::int32_t y, std::int32_t w) {
  labels.push_back({std::move(text), x, y, w, WHITE, false});
}
// The left flag does more than align: sync_options() and sync_short() erase every label that has
// it before adding fresh text. A fixed caption on those two pages must therefore use label(), or
// it disappears at the first sync.
void Menu::label_left(std::string text, std::int32_t x, std::int32_t y, std::int32_t w) {
  labels.push_back({std::move(text), x, y, w, WHITE, true});
}
void Menu::label_ink(std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text, std::uint32_t ink) {
  labels.push_back({std::string(text), x, y, w, ink, false});
}

// Rebuilds the whole page from the current settings, so opening the same page again is also a way
// to refresh it. Widgets and input state are cleared first, while settings such as setup, leader
// and checks are kept. The background is not cleared here; each case that wants another one sets
// it.
void Menu::open(Page p) {
  page = p;
  title.reset();
  buttons.clear();
  labels.clear();
  edits.clear();
  sliders.clear();
  pics.clear();
  portraits.clear();
  list.clear();
  // Focus is an index into buttons, so a value kept from the old page would point at an unrelated
  // widget of the new one.
  list_sel.reset(), pressed.reset(), focus.reset(), edit_focus.reset(), slider_drag.reset();
  edit_drag = list_focus = thumb_drag = false;
  caret = anchor = list_top = 0;
  narration.reset();
  narrating = false;

  const auto& mt = main_texts(game_dir);
  switch (p) {
    case Page::Main: {
      set_background("Main Menu.bmp");
      // The loaded texts are used for all eight buttons and the title, or for none of them.
      // Without them the title stays empty.
      const bool own = mt && mt->main;
      if (own) title = (*mt->main)[0];
      static constexpr Act::Kind acts[8] = {Act::NewGame,   Act::Continue,   Act::LoadPage, Act::Multiplayer,
                                            Act::Tutorial, Act::HallOfFame, Act::Credits,  Act::Exit};
      static constexpr std::uint32_t fallback[6] = {formats::exe_addr::NEW_GAME, formats::exe_addr::CONTINUE_GAME, formats::exe_addr::LOAD_GAME, formats::exe_addr::MULTIPLAYER, formats::exe_addr::TUTORIALS, formats::exe_addr::HALL_OF_FAME};
      for (std::int32_t k = 0; k < 8; ++k) {
        // Entry 0 of the loaded texts is the title, hence the + 1. Without them buttons 0 to 5
        // take the fallback table, which has just six entries, and the last two use literals.
        std::string text = own ? (*mt->main)[std::size_t(k) + 1] : k < 6 ? exe(fallback[k]) : k == 6 ? "Credits" : "Exit";
        add(*this, 0, acts[k], std::move(text), 0, 15, 224, 87 + 40 * k, 192, 24);
      }
      // Continue needs a save in slot 12, while the load page needs only one save of any slot.
      // Both flags come from saves as it stands now, so the list has to be filled before this page
      // is opened.
      const bool slot12 = std::any_of(saves.begin(), saves.end(), [](const SaveEntry& e) { return e.slot >= 12; });
      for (Button& b : buttons) {
        if (b.act.kind == Act::Continue) b.enabled = slot12;
        if (b.act.kind == Act::LoadPage) b.enabled = !saves.empty();
      }
      break;
    }
    case Page::HallOfFame: hall_of_fame(*this, false); break;
    case Page::TopGangsters: hall_of_fame(*this, true); break;
    case Page::NewGame:
      set_background("New Game Menu.bmp");
      label(exe(formats::exe_addr::NEW_GAME_2), 220, 20, 200);
      bottom(*this, Act::ChangeDetails, exe(formats::exe_addr::CHANGE_DETAILS), 256, 144);
      bottom(*this, Act::Options, exe(formats::exe_addr::GAME_OPTIONS), 256, 336);
      bottom(*this, Act::Start, exe(formats::exe_addr::START_GAME), 64);
      cancel(*this);
      leader_pics(40, 1);
      label(leader.full_name(), 180, 112, 280);
      label_left(summary(), 64, 200, 512);
      break;
    case Page::ChangeDetails: {
      set_background("Change Details.bmp");
      label(exe(formats::exe_addr::NEW_GAME_2), 124, 6, 392);
      label(exe(formats::exe_addr::FIRST_NAME), 124, 212, 392);
      label(exe(formats::exe_addr::NICKNAME), 124, 252, 392);
      label(exe(formats::exe_addr::LAST_NAME), 124, 294, 392);
      label(exe(formats::exe_addr::GANG_COLOUR), 124, 344, 392);
      const std::size_t sex = leader.female ? 4 : 3;
      add(*this, 1, Act::Sex, "", sex, sex, 272, 100, 96, 32);
      add(*this, 1, Act::with_value(Act::Face, -1), "", 5, 5, 272, 132, 32, 32);
      add(*this, 1, Act::with_value(Act::Face, 1), "", 6, 6, 336, 132, 32, 32);
      add(*this, 1, Act::with_value(Act::Look, -1), "", 5, 5, 272, 164, 32, 32);
      add(*this, 1, Act::with_value(Act::Look, 1), "", 6, 6, 336, 164, 32, 32);
      bottom(*this, Act::DetailsOk, "OK", 64, 416);
      bottom(*this, Act::Cancel, "Cancel", 448, 416);
      pics.push_back({8, 304, 132, false});
      pics.push_back({7, 304, 164, false});
      // Field kinds do not repeat between pages: Options uses 0 to 2, ShortGame 3 to 5 and this
      // page 6 to 8, so the kind alone tells which value a field belongs to.
      edit(*this, 6, 272, 228, 96, 16);
      edit(*this, 7, 272, 270, 96, 16);
      edit(*this, 8, 272, 312, 96, 16);
      static constexpr std::uint32_t swatch[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xD79601};
      for (std::uint8_t c = 0; c < 4; ++c) {
        add(*this, 2, Act::with_byte(Act::Colour, c), "", 0, 0, 256 + 32 * c, 365, 32, 32);
        // The leader's present colour is shown in grey instead of its own shade. This line relies
        // on add() having just appended the button.
        buttons.back().swatch = c == leader.colour ? 0xC8C8C8 : swatch[c];
      }
      leader_pics(28, 0);
      break;
    }
    case Page::Options: {
      set_background("Game Options.bmp");
      label(exe(formats::exe_addr::GAME_OPTIONS), 124, 20, 392);
      label(exe(formats::exe_addr::SCREEN_RESOLUTION), 32, 222, 268);
      label("Economy", 32, 264, 268);
      label(exe(formats::exe_addr::OPPONENTS), 32, 306, 268);
      label("Money", 390, 222, 200);
      label("Hoods", 390, 264, 200);
      label(exe(formats::exe_addr::BUSINESSES), 390, 306, 200);
      bottom(*this, Act::TypeNormal, "Normal", 64, 46);
      bottom(*this, Act::TypeScenarios, "Scenarios", 256, 46);
      bottom(*this, Act::TypeShort, exe(formats::exe_addr::SHORT_GAME), 448, 46);
      choice(*this, Act::with_value(Act::Res, 640), "640x480", 66, 240);
      choice(*this, Act::with_value(Act::Res, 800), "800x600", 134, 240);
      choice(*this, Act::with_value(Act::Res, 1024), "1024x768", 202, 240);
      // Tag 2 leaves this choice out. Tag 1 means it is the resolution in force, which
      // sync_options() and summary() both check.
      if (fan_options && fan_screen.tag != 2)
        choice(*this, Act::FanRes, std::string(shell::edition::FanScreen::label(fan_screen.row)), 270, 240, 80);
      if (fan_options && ui_scale.tag != 2) bottom(*this, Act::UiScale, ui_scale_label(ui_scale), 448, 394);
      if (fan_options && rivals_offered) bottom(*this, Act::Rivals, "Rival Gangs", 256, 394);
      if (fan_options) {
        bottom(*this, Act::CitySize, city_huge ? "City: Huge" : "City: Original", 64, 356);
        bottom(*this, Act::FanGangs, gangs_text(gang_count), 448, 356);
      }
      choice(*this, Act::with_byte(Act::Economy, 0), "Weak", 66, 282);
      choice(*this, Act::with_byte(Act::Economy, 1), "Normal", 134, 282);
      choice(*this, Act::with_byte(Act::Economy, 2), "Strong", 202, 282);
      choice(*this, Act::with_byte(Act::Opponents, 0), "Passive", 32, 324);
      choice(*this, Act::with_byte(Act::Opponents, 1), "Normal", 100, 324);
      choice(*this, Act::with_byte(Act::Opponents, 2), exe(formats::exe_addr::AGGRESSIVE), 168, 324);
      choice(*this, Act::with_byte(Act::Opponents, 3), "Random", 236, 324);
      bottom(*this, Act::RestoreDefaults, exe(formats::exe_addr::RESTORE_DEFAULTS), 256, 356);
      bottom(*this, Act::Advanced, exe(formats::exe_addr::ADVANCED), 256, 440);
      bottom(*this, Act::OptionsOk, "OK", 64);
      cancel(*this);
      // A slider and its edit field share kind and row, at y 240, 282 and 324, level with the
      // choices on the left.
      for (std::uint8_t k = 0; k < 3; ++k) {
        slider(*this, k, 390, 240 + 42 * k, 128);
        edit(*this, k, 525, 240 + 42 * k, 64, 16);
      }
      // Has to follow the building of the buttons, since it walks them to set their flags. It also
      // adds the summary text.
      sync_options();
      break;
    }
    case Page::Scenarios:
      set_background("Scenarios.bmp");
      label("Scenarios", 124, 20, 392);
      // Starts disabled because open() has just reset the list selection.
      bottom(*this, Act::LoadScenario, exe(formats::exe_addr::LOAD_SCENARIO), 64, 440, false);
      cancel(*this);
      // Rows keep the order of scenarios, so a row number is also an index into it. The lists of
      // saves and tutorials are built the same way.
      for (const auto& s : scenarios) list.push_back(s.first);
      break;
    case Page::ShortGame:
      set_background("Short Game.bmp");
      label(exe(formats::exe_addr::SHORT_GAME_OBJECTIVE), 124, 20, 392);
      bottom(*this, Act::with_byte(Act::Short, 3), "Power", 256, 62);
      bottom(*this, Act::with_byte(Act::Short, 2), "Wealth", 256, 169);
      bottom(*this, Act::with_byte(Act::Short, 1), exe(formats::exe_addr::TERRITORY), 256, 276);
      bottom(*this, Act::ShortOk, "OK", 64);
      cancel(*this);
      // The rows run against the objective numbers: kind 3 belongs to objective 3 (y 94), kind 4
      // to objective 2 (y 201) and kind 5 to objective 1 (y 308). sync_short() uses the same
      // pairing, so change both together.
      for (std::uint8_t k = 3; k < 6; ++k) {
        const std::int32_t y = 94 + 107 * (k - 3);
        slider(*this, k, 156, y, 256);
        edit(*this, k, 420, y, 64, 16);
      }
      sync_short();
      break;
    case Page::Advanced: {
      set_background("Advanced Options.bmp");
      label(exe(formats::exe_addr::ADVANCED), 124, 20, 392);
      for (std::size_t k = 0; k < 5; ++k) {
        const std::int32_t y = 71 + 56 * static_cast<std::int32_t>(k);
        // Without loaded texts the caption is empty, but its box is still built and shows the
        // state of checks[k].
        label_left(mt && mt->advanced ? (*mt->advanced)[k] : std::string(), 256, y, 200);
        box(*this, Act::check(k), checks[k], 208, y);
      }
      bottom(*this, Act::AdvOk, "OK", 64);
      bottom(*this, Act::AdvRestore, exe(formats::exe_addr::RESTORE_DEFAULTS), 256);
      cancel(*this);
      break;
    }
    case Page::Load:
      set_background("Load Game.bmp");
      label(exe(formats::exe_addr::LOAD_GAME), 124, 20, 392);
      bottom(*this, Act::LoadSave, exe(formats::exe_addr::LOAD_GAME), 64, 440, false);
      cancel(*this);
      for (const SaveEntry& e : saves) list.push_back(save_line(e));
      break;
    case Page::Tutorials:
      set_background("Tutorial.bmp");
      label("Tutorials", 124, 20, 392);
      bottom(*this, Act::LoadTutorial, exe(formats::exe_addr::LOAD_TUTORIAL), 64, 440, false);
      cancel(*this);
      bottom(*this, Act::Overview, exe(formats::exe_addr::GAME_OVERVIEW), 256);
      for (const auto& t : tutorials) list.push_back(t.title);
      break;
    case Page::Overview:
      // When slide is past the end, the page has no widgets and no narration and keeps the
      // background that was there before.
      if (slide < slides.size()) {
        background_path(slides[slide].first);
        narration = slides[slide].second;
        narrating = true;
      }
      break;
    case Page::Video: {
      // open() leaves the old background in place, so it is removed by hand here, together with
      // its file name and palette.
      background.reset();
      background_file.clear();
      palette.fill(0);
      if (auto f = gameover::fan_ending(video_ending)) {
        label(f->title, 0, 144, 640);
        label(f->line1, 0, 176, 640);
        label(f->line2, 0, 192, 640);
      } else {
        label(video_name, 0, 208, 640);
      }
      label("(Video\\Cut\\" + video_name + ".smk is not played in this version)", 0, 240, 640);
      label("Click or press a key to go on.", 0, 272, 640);
      break;
    }
    case Page::Rivals: {
      set_background("Game Options.bmp");
      label("Rival Gangs", 124, 20, 392);
      // The name lookup is called only for 0 to 3; a larger value is shown as "Random".
      const std::string name = setup.opponents <= 3 ? std::string(shell::setup::opponents_name(setup.opponents)) : "Random";
      label_left("Each rival gang plays at the game's difficulty (Opponents=" + name +
                     ") unless you choose another for it.",
                 64, 78, 512);
      for (std::size_t k = 0; k < rivals.size() && k < 7; ++k) {
        // Five or more rivals are set closer together to stay above the buttons at y 440. Four
        // rivals end at 224 + 3 * 42 = 350, seven at 224 + 6 * 24 = 368.
        const std::int32_t y = 224 + static_cast<std::int32_t>(k) * (rivals.size() < 5 ? 42 : 24);
        label(rival_name(k), 32, y, 176);
        const auto s = static_cast<std::uint8_t>(k);
        // The value 4 stands for "no setting of its own": sync_rivals() maps an empty entry of
        // rivals to it, so this choice is the current one for such a rival.
        choice(*this, Act::rival(s, 4), "Game", 216, y);
        choice(*this, Act::rival(s, 0), "Passive", 284, y);
        choice(*this, Act::rival(s, 1), "Normal", 352, y);
        choice(*this, Act::rival(s, 2), exe(formats::exe_addr::AGGRESSIVE), 420, y);
        choice(*this, Act::rival(s, 3), "Random", 488, y);
      }
      bottom(*this, Act::RivalsOk, "OK", 64);
      bottom(*this, Act::RivalsRestore, exe(formats::exe_addr::RESTORE_DEFAULTS), 256);
      cancel(*this);
      sync_rivals();
      break;
    }
    case Page::FanGangs: {
      set_background("Game Options.bmp");
      label("Gangs", 124, 20, 392);
      label_left(base::cat("The number of gangs in a new city (4 is the original game). Hold the City: controlling ", 60,
                           "% of the city's business buildings at ", 4,
                           " week ends in a row wins the game; the second option makes a rival who does it win "
                           "instead. Gang merger: a bankrupt computer gang is taken over by the strongest gang that "
                           "pays its value."),
                 64, 78, 512);
      label("Number of Gangs", 32, 224, 144);
      label_left("Hold the City: you win", 256, 282, 352);
      label_left("A rival holds the City: you lose", 256, 330, 352);
      label_left("Gang merger: a bankrupt gang joins the strongest gang that pays", 256, 378, 352);
      box(*this, Act::HoldCity, hold_city, 208, 274);
      box(*this, Act::HoldCityLoss, hold_city_loss, 208, 322);
      box(*this, Act::GangMerger, merger, 208, 370);
      bottom(*this, Act::FanGangsOk, "OK", 64);
      bottom(*this, Act::FanGangsRestore, exe(formats::exe_addr::RESTORE_DEFAULTS), 256);
      cancel(*this);
      // Counts below this minimum stay visible but disabled, and so does the count in force. With
      // a minimum of 3 and a count of 4, the buttons 2 and 4 are disabled.
      const std::size_t least = min_gangs();
      for (std::uint8_t n = 2; n <= 8; ++n) {
        choice(*this, Act::with_byte(Act::GangCount, n), std::to_string(n), 192 + 44 * (n - 2), 228, 40);
        buttons.back().enabled = n >= least && n != gang_count;
      }
      if (focus && *focus < buttons.size() && buttons[*focus].act.kind == Act::GangCount) focus.reset();
      break;
    }
  }
}

// Brings the page in line with setup without rebuilding it, so focus and edit state survive.
// Choices equal to the current setting become disabled, and the summary is written anew.
void Menu::sync_options() {
  const bool fan_res = fan_options && fan_screen.tag != 2;
  for (Button& b : buttons) {
    switch (b.act.kind) {
      case Act::TypeNormal: b.enabled = setup.objective != 0; break;
      case Act::Res: {
        const bool matching = setup.res == static_cast<std::uint32_t>(b.act.value);
        // While the extra resolution is in force, setup.res still holds a standard one. Its button
        // must stay enabled then, or the player could not go back to it: with res 800 and tag 1,
        // "800x600" can be clicked.
        b.enabled = !matching || (fan_res && fan_screen.tag == 1);
        break;
      }
      case Act::Economy: b.enabled = setup.economy != b.act.a; break;
      case Act::Opponents: b.enabled = setup.opponents != b.act.a; break;
      default: break;
    }
  }
  // Removes the previous summary first; otherwise each sync would draw another text over the last.
  std::erase_if(labels, [](const Label& l) { return l.left; });
  label_left(summary(), 64, 78, 512);
}

// Disables the button of the chosen objective and enables only the slider that belongs to it. With
// objective 0 all three buttons are enabled and all sliders disabled.
void Menu::sync_short() {
  const std::uint8_t o = setup.objective;
  for (Button& b : buttons)
    if (b.act.kind == Act::Short) b.enabled = o != b.act.a;
  for (Slider& s : sliders) s.enabled = (s.kind == 3 && o == 3) || (s.kind == 4 && o == 2) || (s.kind == 5 && o == 1);
  std::erase_if(labels, [](const Label& l) { return l.left; });
  const auto& mt = main_texts(game_dir);
  // The range check also guards the index o - 1 below.
  if (o >= 1 && o <= 3 && mt && mt->short_game) {
    // The text goes 24 pixels below the slider of the chosen objective: 308 + 24 = 332, 201 + 24 =
    // 225 and 94 + 24 = 118.
    const std::int32_t y = o == 1 ? 332 : o == 2 ? 225 : 118;
    label_left((*mt->short_game)[o - 1], 64, y, 512);
  }
}

// Rebuilds the details page while the player may be typing. open() clears the edit focus, caret
// and anchor, so they are saved before and put back after; this works because the page always
// builds the same three fields in the same order.
void Menu::reopen_details() {
  const auto f = edit_focus;
  const std::size_t c = caret, a = anchor;
  open(Page::ChangeDetails);
  edit_focus = f;
  caret = c;
  anchor = a;
}

// A set has eight pictures, two for each of four colours. Set 1 with colour 2 gives 8 + 4 = 12, so
// pictures 12 and 13 go on either side of the portrait.
void Menu::leader_pics(std::int32_t y, std::uint32_t set) {
  const std::size_t first = 8 * std::size_t{set} + 2 * std::size_t{leader.colour};
  pics.push_back({first, 240, y, true});
  pics.push_back({first + 1, 352, y, true});
  portraits.push_back({288, y, leader.face_bits, 30, 0});
}

// Starts from the text of setup and adds lines only for extra settings that differ from the usual:
// a count of 4 gangs or an active merger adds nothing. With fan_options off the text is returned
// unchanged.
std::string Menu::summary() const {
  std::string s = setup.summary();
  if (!fan_options) return s;
  if (city_huge) s += "\nCity Size=Huge (80x64 blocks)";
  if (gang_count != 4) s += base::cat("\nGangs=", gang_count);
  if (hold_city && hold_city_loss) s += "\nHold the City=Win and Loss";
  else if (hold_city) s += "\nHold the City=Win";
  else if (hold_city_loss) s += "\nHold the City=Loss";
  if (!merger) s += "\nGang Merger=Off";
  if (rivals_offered) {
    const auto items = rivals_text();
    if (!items.empty()) {
      s += "\nRival Gangs=";
      for (std::size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
    }
  }
  if (fan_screen.tag != 1) return s;
  // The resolution line is recognised by the part of its template before "%s". Without that marker
  // the line cannot be found, and the text is returned as it is.
  const std::string tmpl(ui::exe(formats::exe_addr::SCREEN));
  const std::size_t at = tmpl.find("%s");
  if (at == std::string::npos) return s;
  const std::string prefix = tmpl.substr(0, at);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at line feeds and drops a carriage return before one. A line feed at the very end adds
  // no empty last line: "a\nb\n" gives two lines.
  while (start < s.size()) {
    std::size_t nl = s.find('\n', start);
    std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r' && nl != std::string::npos) line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    if (lines[i].starts_with(prefix)) out += prefix + std::string(shell::edition::FanScreen::label(fan_screen.row));
    else out += lines[i];
  }
  return out;
}

// Lists only rivals with a setting of their own, so an empty result tells summary() to leave the
// line out. The name is cut before " Gang", which turns "Purple Gang" into "Purple".
std::vector<std::string> Menu::rivals_text() const {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < rivals.size(); ++k) {
    if (!rivals[k]) continue;
    std::string name = rival_name(k);
    if (auto at = name.find(" Gang"); at != std::string::npos) name.resize(at);
    const std::uint8_t v = *rivals[k];
    out.push_back(name + ": " + (v == 0 ? "Passive" : v == 1 ? "Normal" : v == 2 ? "Aggressive" : "Random"));
  }
  return out;
}

// The first rivals take the four basic colours in order, without the leader's: with leader colour
// 1, rivals 0, 1 and 2 get colours 0, 2 and 3. Further ones take the words from the table, so with
// five gangs rival 3 is "Purple Gang". A rival beyond the gang count gets a numbered name.
std::string Menu::rival_name(std::size_t k) const {
  std::vector<std::size_t> free;
  for (std::size_t c = 0; c < 4; ++c)
    if (c != leader.colour) free.push_back(c);
  if (k < free.size()) return colour_name(free[k]);
  if (fan_options) {
    // std::clamp needs its lower bound not to exceed the upper, so min_gangs() must not go above
    // 8.
    const std::size_t n = std::clamp<std::size_t>(gang_count, min_gangs(), 8);
    static constexpr std::string_view words[8] = {"Red", "Green", "Blue", "Gold", "Purple", "Copper", "Cyan", "White"};
    if (n >= 5 && k + 1 < n) return std::string(words[k + 1]) + " Gang";
  }
  return base::cat("Rival Gang ", k + 1);
}

// Keeps one entry for each gang but the player's: 6 gangs give 5 rivals, and without fan_options
// there are 3. Shrinking drops the settings of the last rivals for good; growing adds empty
// entries, which follow the game's difficulty.
void Menu::fit_rivals() {
  std::size_t target = 3;
  if (fan_options) {
    const std::size_t n = std::clamp<std::size_t>(gang_count, min_gangs(), 8);
    target = std::max<std::size_t>(n - 1, 1);
  }
  rivals.resize(target);
}

void Menu::sync_rivals() {
  for (Button& b : buttons) {
    if (b.act.kind != Act::Rival) continue;
    const std::size_t k = b.act.a;
    // A rival beyond the list counts as having no setting, which keeps the index in range.
    const std::uint8_t c = k < rivals.size() && rivals[k] ? *rivals[k] : 4;
    b.enabled = c != b.act.b;
  }
  // The focused button may just have been disabled, so focus is taken off this group.
  if (focus && *focus < buttons.size() && buttons[*focus].act.kind == Act::Rival) focus.reset();
}

}  // namespace game::menu

#pragma once
// The main menu's one record: the page and the widgets built for it, the
// lists read when it is made, the new-game values being edited, the hall of
// fame and the state of mouse and keyboard. All widget coordinates are in a
// 640 x 480 space.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/bmp.hpp"
#include "formats/game_dir.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"
#include "game/menu/hof.hpp"
#include "game/menu/launch.hpp"
#include "game/menu/saves.hpp"
#include "game/shell/setup.hpp"
#include "sim/city_gen/new_city/build.hpp"

namespace game::gfx {
struct Art;
}

namespace game::menu {

enum class Page : std::uint8_t {
  Main,
  HallOfFame,
  TopGangsters,
  NewGame,
  ChangeDetails,
  Options,
  Scenarios,
  ShortGame,
  Advanced,
  Load,
  Tutorials,
  Overview,
  Video,
  Rivals,
  FanGangs,
};
std::string_view page_name(Page p);

// The action a button carries: a variant and its payload (unused payloads
// stay 0, so whole-value equality is the variant's equality).
struct Act {
  enum Kind : std::uint8_t {
    NewGame, Continue, LoadPage, Multiplayer, Tutorial, HallOfFame, Credits, Exit, ChangeDetails, Options,
    Start, Cancel, TypeNormal, TypeScenarios, TypeShort, Res, FanRes, UiScale, Economy, Opponents,
    RestoreDefaults, Advanced, OptionsOk, Rivals, Rival, CitySize, FanGangs, GangCount, HoldCity, HoldCityLoss,
    GangMerger, FanGangsOk, FanGangsRestore, RivalsOk, RivalsRestore, LoadSave, LoadScenario, NextBest,
    TopGangsters, HofClear, HofYes, HofNo, Sex, Face, Look, Colour, DetailsOk, Short, ShortOk, Check, AdvOk,
    AdvRestore, VideoDone, LoadTutorial, Overview, Previous, Next,
  };
  Kind kind = NewGame;
  std::uint8_t a = 0;       // Economy, Opponents, GangCount, Colour, Short; Rival's slot
  std::uint8_t b = 0;       // Rival's kind
  std::int32_t value = 0;   // Res, Face, Look
  std::size_t index = 0;    // Check

  constexpr Act() = default;
  constexpr Act(Kind k) : kind(k) {}
  static constexpr Act with_value(Kind k, std::int32_t v) {
    Act x(k);
    x.value = v;
    return x;
  }
  static constexpr Act with_byte(Kind k, std::uint8_t v) {
    Act x(k);
    x.a = v;
    return x;
  }
  static constexpr Act rival(std::uint8_t slot, std::uint8_t kind) {
    Act x(Rival);
    x.a = slot;
    x.b = kind;
    return x;
  }
  static constexpr Act check(std::size_t i) {
    Act x(Check);
    x.index = i;
    return x;
  }
  // "Res(800)", "Rival(2, 1)", "Exit".
  std::string debug() const;
  bool operator==(const Act&) const = default;
};

struct Button {
  std::uint8_t look = 0;  // 0 sprite button, 1 plain button, 2 colour swatch
  std::uint32_t swatch = 0;
  Act act;
  std::string text;
  std::size_t sprite_on = 0;
  std::size_t sprite_off = 0;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool enabled = true;
};

struct Label {
  std::string text;
  std::int32_t x = 0, y = 0, w = 0;
  std::uint32_t ink = 0xFFFFFF;
  bool left = false;  // left-aligned with tab cells, else each line centred
};

// Kinds 0 to 5 show a setup number (money, hoods, businesses, power,
// wealth, territory); 6 first name, 7 nickname, 8 last name.
struct Edit {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint8_t kind = 0;
};

struct Slider {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint8_t kind = 0;
  bool enabled = true;
};

struct Pic {
  std::size_t sprite = 0;
  std::int32_t x = 0, y = 0;
  bool flags = false;  // the flag set instead of the button set
};

struct Face {
  std::int32_t x = 0, y = 0;
  std::uint32_t face = 0;
  std::uint8_t kind = 0;
  std::uint32_t extra = 0;
};

struct TutorialEntry {
  std::string title;
  std::string text;
  std::string file;
};

// The played game's own main-menu texts from its executable, in three
// groups read apart: each is absent when one of its texts is missing, and
// the title with the main buttons also for another build of the executable.
struct MainTexts {
  std::optional<std::array<std::string, 9>> main;  // the title and the eight main buttons
  std::optional<std::array<std::string, 5>> advanced;
  std::optional<std::array<std::string, 3>> short_game;
};
// Read once from `dir` on the first call; absent when the executable
// cannot be read.
const std::optional<MainTexts>& main_texts(const formats::GameDir& dir);
// The same read from an executable's bytes.
MainTexts read_main_texts(std::span<const std::uint8_t> exe);

// A choice of the screen table: tag 0 none chosen, 1 chosen, 2 not in use.
struct FanScreenChoice {
  std::uint8_t tag = 2;
  std::uint8_t row = 0;
  bool operator==(const FanScreenChoice&) const = default;
};
// Tag 0 automatic, 1 the factor, 2 not in use.
struct UiScaleChoice {
  std::uint8_t tag = 2;
  std::uint8_t factor = 1;
  bool operator==(const UiScaleChoice&) const = default;
};

// "UI Scale Auto", "UI Scale 1x" to "UI Scale 3x", else "UI Scale 4x".
std::string ui_scale_label(const UiScaleChoice& u);

// What the Options page's Cancel puts back.
struct OptionsBackup {
  shell::setup::Setup setup;
  std::vector<std::optional<std::uint8_t>> rivals;
  bool city_huge = false;
  std::size_t gang_count = 4;
  bool hold_city = false, hold_city_loss = false, merger = true;
  FanScreenChoice fan_screen;
  UiScaleChoice ui_scale;
};

struct GangsBackup {
  std::size_t gang_count = 4;
  bool hold_city = false, hold_city_loss = false, merger = true;
};

struct Menu {
  // ---- page and widgets ----
  Page page = Page::Main;
  std::vector<Button> buttons;
  std::vector<Label> labels;
  std::vector<Edit> edits;
  std::vector<Slider> sliders;
  std::vector<Pic> pics;
  std::vector<Face> portraits;
  std::vector<std::string> list;
  std::optional<std::string> title;
  std::string background_file;
  std::optional<formats::bmp::Bmp> background;
  gfx::Colours palette{};

  // ---- interaction ----
  std::optional<std::size_t> list_sel, pressed, focus, edit_focus, slider_drag;
  std::size_t caret = 0, anchor = 0, list_top = 0;
  bool edit_drag = false, list_focus = false, thumb_drag = false;
  std::int32_t thumb_grab = 0;
  bool click_sound = false;

  // ---- hall of fame ----
  hof::Table hof;
  std::optional<std::size_t> hof_mark;

  // ---- lists read when made ----
  std::vector<formats::spr::Sprite> button_sprites;
  std::vector<formats::spr::Sprite> flag_sprites;
  std::vector<SaveEntry> saves;
  std::vector<std::pair<std::string, std::string>> scenarios;
  std::vector<TutorialEntry> tutorials;

  // ---- overview and videos ----
  std::vector<std::pair<std::string, std::string>> slides;
  std::size_t slide = 0;
  bool narrating = false;
  std::optional<std::string> narration;
  std::string video_name;
  Page video_return = Page::Main;
  std::uint8_t video_ending = 0;
  bool video_played = false, videos = true, intro = false;

  // ---- new-game values ----
  shell::setup::Setup setup;
  shell::setup::Setup setup_backup;
  OptionsBackup options_backup;
  shell::setup::Leader leader;
  shell::setup::Leader leader_backup;
  std::vector<std::optional<std::uint8_t>> rivals = std::vector<std::optional<std::uint8_t>>(3);
  std::vector<std::optional<std::uint8_t>> rivals_backup = std::vector<std::optional<std::uint8_t>>(3);
  std::size_t gang_count = 4;
  bool city_huge = false, hold_city = false, hold_city_loss = false, merger = true;
  GangsBackup gangs_backup;
  std::array<bool, 5> checks{true, true, true, true, false};
  std::array<bool, 5> checks_backup{true, true, true, true, false};
  FanScreenChoice fan_screen;
  UiScaleChoice ui_scale;
  bool fan_options = false;
  bool rivals_offered = false;

  // ---- other ----
  std::string message;
  std::optional<std::string> save_text;
  formats::GameDir game_dir;
  // The run's mod glue, asked for backups when the hall of fame is written.
  shell::mods_glue::Glue* mods = nullptr;
  bool exit_fade = false;
  std::uint32_t exit_fade_steps = 0;

  // ---- making (menu.cpp) ----
  // Reads the sprite sets, tables, saved games and hall of fame, and opens
  // the Main page; never fails.
  static Menu make(const formats::GameDir& dir);
  // "Graphics/Menu/" + name.
  void set_background(std::string_view name);
  void background_path(std::string_view path);

  // ---- pages (pages.cpp) ----
  void open(Page p);
  void sync_options();
  void sync_short();
  void reopen_details();
  void leader_pics(std::int32_t y, std::uint32_t set);
  std::string summary() const;
  std::vector<std::string> rivals_text() const;
  std::string rival_name(std::size_t slot) const;
  void fit_rivals();
  void sync_rivals();
  // Adds a centred label.
  void label(std::string text, std::int32_t x, std::int32_t y, std::int32_t w);
  void label_left(std::string text, std::int32_t x, std::int32_t y, std::int32_t w);
  void label_ink(std::int32_t x, std::int32_t y, std::int32_t w, std::string_view text, std::uint32_t ink);

  // ---- input (input.cpp) ----
  std::optional<Launch> act(const Act& a);
  std::optional<Launch> press(std::int32_t px, std::int32_t py);
  std::optional<Launch> release(std::int32_t px, std::int32_t py);
  void motion(std::int32_t px, std::int32_t py);
  void char_(std::uint32_t cp);
  std::optional<Launch> key(std::uint32_t code);
  void select(std::size_t row);
  void set_list_top(std::int64_t row);
  void button(std::string text, const Act& a, std::int32_t x);
  void enable(const Act& a);
  void play(std::string name, Page back);
  static Menu after_game(const formats::GameDir& dir, std::uint8_t ending, std::uint8_t page,
                         std::optional<std::size_t> rank);
  void narration_done();
  std::optional<Launch> script(std::string_view text);
  // The text of an edit field: its string, or the decimal value.
  std::string edit_text(std::size_t index) const;
  // A setup value by edit or slider kind.
  std::int32_t setup_value(std::uint8_t kind) const;

  // ---- drawing (draw.cpp) ----
  // The faces leave the main seed of `streams` where their drawing ended.
  void render(gfx::Frame& frame, const gfx::Art& art, sim::world::CrtStreams& streams) const;
  void invert_px(gfx::Frame& frame, std::int32_t x, std::int32_t y) const;
};

// The caret index in a text at x `px` of a field starting at `field_x`.
std::size_t edit_char_at(std::int32_t field_x, std::string_view text, std::int32_t px);

// The index from `start` on whose colour is nearest (squared RGB distance,
// the lowest index on ties).
std::size_t nearest_index(const gfx::Colours& palette, std::uint32_t colour, std::size_t start = 0);

// The smallest number of gangs a new city takes, from the new-city
// settings.
std::size_t min_gangs();

// The gang names by colour: tooltip texts 161 to 163 and "Gold Gang".
std::string colour_name(std::size_t colour);

// Slider kinds: the setup field's range in slider units and its factor.
struct SliderRange {
  std::int32_t lo = 0, hi = 0, factor = 1;
};
SliderRange slider_range(std::uint8_t kind);

// List box geometry.
inline constexpr std::int32_t LIST_Y = 38;
inline constexpr std::int32_t LIST_ROWS = 11;
inline constexpr std::int32_t ROW_H = 16;

}  // namespace game::menu

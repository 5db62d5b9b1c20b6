/*
 * Builds the menu record and reads what it shows from the installed game. Menu::make fills the
 * sprite sets, lists, saves, leader and hall of fame first and opens the Main page last, on the
 * finished record. Sprites, lists or a background that cannot be read stay empty instead of
 * stopping the menu. The executable's own texts take a separate path: main_texts keeps one result
 * for the whole process, and read_main_texts does the work on plain bytes.
 */
#include "game/menu/menu.hpp"

#include <algorithm>
#include <mutex>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/exe_file.hpp"
#include "formats/spr.hpp"
#include "formats/tables/read.hpp"
#include "formats/tables/tables.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/org_art/exe.hpp"
#include "game/ui/portrait.hpp"
#include "game/session/session.hpp"
#include "game/menu/video.hpp"
#include "formats/exe_addr.hpp"

namespace game::menu {

namespace {

// The stretch of the executable in which read_main_texts looks for the instructions that push the
// MAIN_VA addresses.
constexpr std::uint32_t MENU_CODE = 0x635480;
constexpr std::uint32_t MENU_CODE_LEN = 736;
// The order is that of MainTexts::main: the title first, then the eight buttons.
constexpr std::uint32_t MAIN_VA[9] = {formats::exe_addr::V1_0, formats::exe_addr::NEW_GAME, formats::exe_addr::CONTINUE_GAME, formats::exe_addr::LOAD_GAME, formats::exe_addr::MULTIPLAYER,
                                      formats::exe_addr::TUTORIALS, formats::exe_addr::HALL_OF_FAME, formats::exe_addr::CREDITS, formats::exe_addr::QUIT};
constexpr std::uint32_t ADVANCED_VA[5] = {formats::exe_addr::SOUND_EFFECTS, formats::exe_addr::MUSIC_FROM_DISC, formats::exe_addr::WAIT_FOR_THE_SCREEN, formats::exe_addr::FAST_DRAWING, formats::exe_addr::SOFTWARE_MOUSE};
constexpr std::uint32_t SHORT_VA[3] = {formats::exe_addr::BE_THE_FIRST_TO_HOLD, formats::exe_addr::BE_THE_FIRST_TO_REACH, formats::exe_addr::BE_THE_STRONGEST_GANG_WHEN};

// Indexed by the value of Page, so the order must follow that enum.
constexpr std::string_view PAGE_NAMES[] = {"Main",    "HallOfFame", "TopGangsters", "NewGame",  "ChangeDetails",
                                           "Options", "Scenarios",  "ShortGame",    "Advanced", "Load",
                                           "Tutorials", "Overview", "Video",        "Rivals",   "FanGangs"};

// Indexed by Act::Kind. The assertion below catches a missing or extra name, but not two names
// that changed places.
constexpr std::string_view ACT_NAMES[] = {
    "NewGame",      "Continue",     "LoadPage",        "Multiplayer",   "Tutorial",        "HallOfFame",
    "Credits",      "Exit",         "ChangeDetails",   "Options",       "Start",           "Cancel",
    "TypeNormal",   "TypeScenarios", "TypeShort",      "Res",           "FanRes",          "UiScale",
    "Economy",      "Opponents",    "RestoreDefaults", "Advanced",      "OptionsOk",       "Rivals",
    "Rival",        "CitySize",     "FanGangs",        "GangCount",     "HoldCity",        "HoldCityLoss",
    "GangMerger",   "FanGangsOk",   "FanGangsRestore", "RivalsOk",      "RivalsRestore",   "LoadSave",
    "LoadScenario", "NextBest",     "TopGangsters",    "HofClear",      "HofYes",          "HofNo",
    "Sex",          "Face",         "Look",            "Colour",        "DetailsOk",       "Short",
    "ShortOk",      "Check",        "AdvOk",           "AdvRestore",    "VideoDone",       "LoadTutorial",
    "Overview",     "Previous",     "Next"};
static_assert(std::size(ACT_NAMES) == Act::Next + 1);

// An absent result becomes an empty set, so callers need no error path but must not assume that a
// sprite index exists.
std::vector<formats::spr::Sprite> sprites_of(const formats::GameDir& dir, std::string_view rel) {
  auto s = formats::parse_optional(dir, rel, formats::FileKind::picture, formats::spr::parse);
  return s ? std::move(*s) : std::vector<formats::spr::Sprite>{};
}

// One list of the menu's, read from its table alone (the menu needs none of
// the other data tables).
formats::Result<std::vector<formats::tables::text::MenuEntry>> menu_list(const formats::GameDir& dir,
                                                                          std::string_view name) {
  TRY(const formats::xtx::Table t, formats::tables::load_table(dir, name));
  return formats::tables::text::MenuEntry::parse_all(std::span<const std::uint8_t>(t.bytes));
}

}  // namespace

std::string_view page_name(Page p) { return PAGE_NAMES[static_cast<std::size_t>(p)]; }

// Prints just the payload field the kind uses. A kind without a case of its own gives its bare
// name, so a new kind with a payload needs a case here to show it.
std::string Act::debug() const {
  const std::string_view name = ACT_NAMES[kind];
  switch (kind) {
    case Res:
    case Face:
    case Look: return base::cat(name, "(", value, ")");
    case Economy:
    case Opponents:
    case GangCount:
    case Colour:
    case Short: return base::cat(name, "(", a, ")");
    case Rival: return base::cat(name, "(", a, ", ", b, ")");
    case Check: return base::cat(name, "(", index, ")");
    default: return std::string(name);
  }
}

MainTexts read_main_texts(std::span<const std::uint8_t> exe) {
  MainTexts t;
  if (auto code = org_art::pe_slice(exe, MENU_CODE, MENU_CODE_LEN)) {
    std::array<std::string, 9> main;
    bool ok = true;
    for (std::size_t i = 0; i < 9 && ok; ++i) {
      // 0x68 is the x86 push of a 32-bit constant, followed by the address with its low byte
      // first: 0x00601234 would be sought as 68 34 12 60 00. Finding it shows that this build
      // really uses the address; otherwise the bytes there could be something else.
      std::uint8_t push[5] = {0x68};
      base::store_u32(std::span(push).subspan(1), 0, MAIN_VA[i]);
      const auto found = std::search(code->begin(), code->end(), std::begin(push), std::end(push));
      auto text = found == code->end() ? std::nullopt : org_art::pe_text_at(exe, MAIN_VA[i], 40);
      if (text) main[i] = std::move(*text);
      else ok = false;
    }
    // All nine texts or none, so the menu never mixes found and missing ones.
    if (ok) t.main = std::move(main);
  }
  // Reads a group by address alone, without the search for push instructions, and gives nothing as
  // soon as one text is missing. These groups can therefore be present while the main one is
  // absent.
  auto group = [&]<std::size_t N>(const std::uint32_t (&vas)[N], std::uint64_t limit) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) {
      auto text = org_art::pe_text_at(exe, vas[i], limit);
      if (!text) return std::optional<std::array<std::string, N>>{};
      out[i] = std::move(*text);
    }
    return std::optional(std::move(out));
  };
  t.advanced = group(ADVANCED_VA, 64);
  t.short_game = group(SHORT_VA, 128);
  return t;
}

// The first call's `dir` decides for the whole process, and a failed read is kept too. Concurrent
// first calls wait for the one that reads.
const std::optional<MainTexts>& main_texts(const formats::GameDir& dir) {
  static std::once_flag once;
  static std::optional<MainTexts> texts;
  std::call_once(once, [&] {
    if (auto exe = formats::shared_executable(dir)) texts = read_main_texts(**exe);
  });
  return texts;
}

// Looked up each time: the texts in force change with the installation.
std::string colour_name(std::size_t colour) {
  // Catches every index from 3 up, which keeps the sum below within 161 to 163.
  if (colour >= 3) return "Gold Gang";
  return std::string(formats::tables::ui_text::tip(static_cast<std::uint16_t>(161 + colour)));
}

// A setup value is slider units times the factor: kind 0 runs from 30 * 100 = 3000 to 100 * 100 =
// 10000. Kind 5 and any unknown kind take the default range.
SliderRange slider_range(std::uint8_t kind) {
  switch (kind) {
    case 0: return {30, 100, 100};
    case 1: return {6, 10, 1};
    case 2: return {1, 10, 1};
    case 3: return {20, 100, 1};
    case 4: return {1000, 5000, 100};
    default: return {100, 500, 1};
  }
}

std::size_t min_gangs() {
  auto s = sim::city_gen::new_city::build::NewGameSettings::single_player(0, 0);
  // Asks the new-city settings what they make of two gangs, so the menu's lower limit follows
  // their rule instead of a copy of it.
  s.gang_count = 2;
  return s.gang_slots();
}

Menu Menu::make(const formats::GameDir& dir) {
  Menu m;
  m.button_sprites = sprites_of(dir, "Graphics/Menu/Menu Buttons.spr");
  m.flag_sprites = sprites_of(dir, "Graphics/Menu/Flags.spr");
  auto scenarios = menu_list(dir, formats::tables::TABLE_FILES[20]);
  auto tutorials = menu_list(dir, formats::tables::TABLE_FILES[22]);
  // Both tables must load; if either fails, both lists stay empty.
  if (scenarios && tutorials) {
    for (const auto& e : *scenarios) m.scenarios.emplace_back(e.head, e.text);
    for (const auto& e : *tutorials) m.tutorials.push_back({e.head, e.text, e.tail});
  }
  ui::portrait::init_menu(dir);
  const std::filesystem::path folders[] = {session::user_data_path("Saved Games"), dir.path("Saved Games")};
  m.saves = pick_slots(scan_saves_in(folders));
  m.leader = shell::setup::Leader::defaults();
  m.leader_backup = m.leader;
  m.hof = hof::Table::load(dir);
  // background_path reads through this member, so it must be set before a page loads its picture.
  m.game_dir = formats::GameDir::from_root(dir.root);
  m.open(Page::Main);
  return m;
}

void Menu::set_background(std::string_view name) { background_path(base::cat("Graphics/Menu/", name)); }

void Menu::background_path(std::string_view path) {
  // The name is recorded and the old picture dropped before anything can fail, so after a failure
  // background_file still tells what was asked for, while `background` is empty and the palette
  // unchanged.
  background_file = std::string(path);
  background.reset();
  auto b = video::read_data(game_dir, path, formats::FileKind::picture);
  if (!b) return;
  auto pic = formats::bmp::parse(*b);
  if (!pic) formats::warn_left_out(game_dir.path(path), pic.error().display());
  // Refuses a picture with fewer pixels than its size claims; 640 x 480 needs 307200. The width is
  // widened first so that the product is not computed in a narrower type.
  if (!pic || pic->pixels.size() < std::size_t{pic->width} * pic->height) return;
  // Packs each colour as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000. A palette shorter
  // than 256 leaves the remaining entries as they were. This must come before the move below,
  // which empties `pic`.
  for (std::size_t i = 0; i < 256 && i < pic->palette.size(); ++i)
    palette[i] = std::uint32_t{pic->palette[i].red} << 16 | std::uint32_t{pic->palette[i].green} << 8 |
                 pic->palette[i].blue;
  background = std::move(*pic);
}

}  // namespace game::menu

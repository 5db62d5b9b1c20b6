#pragma once
// The newspaper, graphs and options pages' state, kept while the organiser
// is open.
#include <array>
#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/organiser/base/pages/buttons.hpp"
#include "game/ui/portrait.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/plan.hpp"
#include "sim/news/newspaper.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}

namespace game::organiser::pages {

// Work the options page asked for, done by the frame update.
struct OptionsAction {
  enum class Kind : std::uint8_t { Load, Save, Restart, NewCity };
  Kind kind = Kind::Load;
  std::size_t slot = 0;  // 0-based save slot
  bool operator==(const OptionsAction&) const = default;
};

// The save-name editor: at most 12 bytes of Latin-1 text, the insertion
// point, and whether it takes keys (Enter ends that).
struct SaveEdit {
  std::string text;
  std::size_t cursor = 0;
  bool editing = true;

  // Editing the initial text's first 12 characters, each above 255 as '?'.
  static SaveEdit open(std::optional<std::string_view> initial);
  // One key; the padded text when the key changed or offered to change it.
  std::optional<std::string> key(std::uint32_t code);
  // The bytes as text, padded with spaces to 12 characters.
  static std::string buffer(std::string_view bytes);
  // The text at (x, y) in `colour`, with the cursor while editing.
  void draw(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::uint32_t colour) const;
  bool operator==(const SaveEdit&) const = default;
};

// A request of the options page's sound panels to the main loop.
struct SoundCmd {
  enum class Kind : std::uint8_t { Sample, Wave, Track, RestartMusic, TestSound };
  Kind kind = Kind::Sample;
  std::string name;
  std::uint32_t value = 0;
  bool operator==(const SoundCmd&) const = default;
};

struct Options {
  std::optional<std::size_t> chosen_slot;
  std::optional<std::size_t> knob_drag;
  std::vector<SoundCmd> sound_cmds;
  std::optional<SaveEdit> edit;
  std::optional<std::string> save_name;
  bool restart_asked = false, new_city_asked = false, quit_asked = false;
  OptPanel panel = OptPanel::None;
  // The sound panels: the knobs' offsets down their sliders (effects,
  // music), the marked music track, the test sound.
  std::array<std::int32_t, 2> knob_pos{};
  std::int32_t shown_track = 2;
  bool test_sfx = false;
  // The slot row whose button is under the pointer.
  std::optional<std::size_t> hover_slot;
  bool operator==(const Options&) const = default;
};

// The newspaper being read: the front page or one section (a display
// position) at one of its columns.
struct News {
  bool section_view = false;
  std::size_t section = 0;
  sim::news::Newspaper paper;
  std::array<std::vector<std::string>, 6> columns;
  std::size_t column = 0;
  bool operator==(const News&) const = default;
};

// Entries of the graph series of the graphs page.
inline constexpr std::size_t GRAPH_ENTRIES = 281;

// One row of the options page's slot list: the slot's first file, its
// label and its date.
struct SlotRow {
  std::optional<std::filesystem::path> file;
  std::string label;
  std::optional<std::string> date;
  bool operator==(const SlotRow&) const = default;
};
// The twelve rows as listed while the save folders' times were `stamp`.
struct SlotList {
  std::vector<SlotRow> rows;
  std::filesystem::path user;
  std::optional<std::filesystem::path> game;
  std::array<std::int64_t, 2> stamp{};
};

struct State {
  std::optional<OptionsAction> options_action;
  bool options_action_shown = false;
  Options options;
  std::optional<News> news;
  // The newspaper page's faces.
  ui::portrait::Cache news_faces;
  std::vector<std::int32_t> graph_state = std::vector<std::int32_t>(GRAPH_ENTRIES, 0);
  std::uint8_t graph_cat = 0;
  bool graph_bars = true;  // bars, not lines
  bool graph_all = true;   // every gang, not the player's alone
  bool graph_ready = false;
  // The options page's slot list; listed again when dropped or when a save
  // folder changes.
  std::optional<SlotList> slot_list;

  // The maps page: the large rooftop switch, the plan's remembered centre
  // (fine units), its view once made, and the block picked on it.
  bool roof_large = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> map_centre;
  std::optional<views::plan::View> map_view;
  std::optional<views::plan::Pick> plan_pick;
};

}  // namespace game::organiser::pages

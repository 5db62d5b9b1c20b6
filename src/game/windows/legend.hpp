#pragma once
// The legend over the city plan: the business types with a count each, one
// of them picked for the plan's overlays, found by typing the start of its
// name. `Types` lists every type as the player's gang knows the city;
// `Controlled` lists what one gang owns or controls, counted in one of three
// modes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/windrag.hpp"
#include "game/windows/list.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::windows::legend {

enum class Variant : std::uint8_t { Types = 0, Controlled = 1 };
std::string_view variant_name(Variant v);

// Part codes of the window's own elements; list parts come with LIST added.
inline constexpr std::uint32_t LIST = 0x1000, SEARCH = 8201, MODE_BUTTON = 100;
// Mode button states.
inline constexpr std::uint8_t AVAILABLE = 0, SELECTED = 1, DISABLED = 2;
// Results of `press`.
inline constexpr std::int32_t NOT_TAKEN = 0, TAKEN = 1, CLOSE = 2;
// The search text's length limit in bytes.
inline constexpr std::size_t TYPED_MAX = 26;

// Text routines on Latin-1 bytes (held in a std::string, one byte each).
std::string latin1(std::string_view text);
std::string text_of(std::string_view bytes);
// A to Z folded to a to z only; a prefix comes first. Negative, 0, positive.
std::int32_t strcmpi(std::string_view a, std::string_view b);
// The single row of an empty legend.
std::string_view none_text();

// The number of type indices: the legal types and the 15 illegal ones.
std::size_t type_count(const sim::world::World& w);
// A type's name as Latin-1 bytes: the saved record's name, else the data
// table's, else empty.
std::string type_name(const sim::world::World& w, std::size_t type);

// Caret offsets of a Latin-1 text: length + 1 values from 0, each adding
// the width of the next character alone.
std::vector<std::int32_t> offsets(std::string_view typed, const gfx::Art& art);

struct Tip {
  std::int32_t number = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const Tip&) const = default;
};

struct Legend {
  std::vector<std::uint32_t> order;  // every type index, sorted by name
  std::vector<std::int32_t> counts;  // per type index
  std::vector<std::uint32_t> listed;  // the types shown as rows
  List list;
  std::string typed;  // Latin-1
  std::size_t caret = 0;
  std::uint64_t caret_time = 0;
  bool focus = false;
  bool strip_held = false;
  std::uint32_t strip_part = 0;
  ui::windrag::Geom geom;
  std::int32_t last_controlled = 0;
  std::int32_t last_gap = 0;
  Variant variant = Variant::Types;
  std::uint8_t gang = 255;
  std::array<std::uint8_t, 3> modes{SELECTED, AVAILABLE, AVAILABLE};

  static Legend open(const gfx::Art& art, Arrows arrows, const sim::world::World& w, Variant variant,
                     std::uint8_t gang, std::int32_t screen_w, std::int32_t screen_h);
  void recount(const gfx::Art& art, Arrows arrows, const sim::world::World& w);
  // As recount, then the row of the type picked before is picked again.
  void recount_keep(const gfx::Art& art, Arrows arrows, const sim::world::World& w);
  // Every frame: the mode buttons follow the gang's totals.
  void update(const gfx::Art& art, Arrows arrows, const sim::world::World& w);
  // The selected row's type, none without rows.
  std::optional<std::uint32_t> selected_type() const;
  // 0 to 2, 0 when no mode is selected.
  std::int32_t mode() const;

  void draw(gfx::Frame& f, const gfx::Art& art, Arrows arrows, std::uint64_t now) const;
  std::optional<std::uint32_t> zone(const gfx::Art& art, Arrows arrows, std::int32_t px, std::int32_t py) const;
  std::optional<std::uint32_t> own_zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  std::int32_t press(const gfx::Art& art, Arrows arrows, const sim::world::World& w, std::int32_t px,
                     std::int32_t py, std::uint64_t now);
  void held(const gfx::Art& art, Arrows arrows, std::int32_t py);
  void hover(const gfx::Art& art, Arrows arrows, std::int32_t px, std::int32_t py);
  // The release: the list's held press ends and the strip lets go.
  void release(const gfx::Art& art, Arrows arrows, std::int32_t py);
  void key(const sim::world::World& w, std::uint32_t code, std::uint64_t now);
  void find_typed(const sim::world::World& w, std::string_view text);
  std::optional<Tip> tooltip(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  std::string summary(const sim::world::World& w) const;

  // Measures: the search box's width, the strip's height and width, the
  // search field's height and the list's top below the window's y.
  static std::int32_t edit_w(const gfx::Art& art);
  std::int32_t strip_h(const gfx::Art& art) const;
  std::int32_t list_top(const gfx::Art& art) const;
};

// Keeps the main loop's legend in step with the plan's flags; true when a
// legend was opened (or replaced) now. A pending type is taken at an opening;
// the selected type and mode go into the session's plan switches.
bool sync(std::optional<Legend>& slot, const gfx::Art& art, Arrows arrows, session::Session& s,
          std::uint32_t flags, bool plan_shown, std::int32_t screen_w, std::int32_t screen_h,
          std::optional<std::uint32_t>& pending);

}  // namespace game::windows::legend

#pragma once
// The organiser's two art sets (800 x 600 and 640 x 480): the book picture,
// thirty sprite sheets, a colour table, the 800 set's desk picture and the
// 640 set's position table, held process-wide and chosen per thread.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/kept.hpp"
#include "formats/game_dir.hpp"
#include "formats/tables/install_scope.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/exe.hpp"
#include "sim/world/lazy.hpp"
#include "formats/exe_addr.hpp"

namespace game::org_art {

inline constexpr std::size_t SHEETS = 30;
// The organiser's layout blocks of the executable: the 640 one ends where
// the 800 one begins.
inline constexpr std::uint32_t LAYOUT_800 = formats::exe_addr::BTN_81A;
inline constexpr std::uint32_t LAYOUT_640 = formats::exe_addr::LAYOUT_640;
inline constexpr std::uint32_t LAYOUT_SIZE = 19696;

struct PosKey {
  std::uint8_t sheet = 0;
  std::uint16_t index = 0;
  std::int32_t x = 0;  // 800 layout
  std::int32_t y = 0;

  bool operator==(const PosKey&) const = default;
};
struct PosKeyHash {
  std::size_t operator()(const PosKey& k) const;
};
// Where each sprite of the 800 layout sits in the 640 layout.
using PosTable = std::unordered_map<PosKey, std::array<std::int32_t, 2>, PosKeyHash>;
// The table from the two layout blocks, or none when either does not map.
std::optional<PosTable> pos_table(Bytes exe);

struct Desk {
  std::vector<std::uint8_t> pixels;  // 1024 x 768
  gfx::Colours colours{};
};

struct OrgArt {
  std::vector<std::uint8_t> book_pixels;  // width x height
  std::vector<gfx::Sprites> sheets;       // SHEETS lists
  std::optional<Desk> desk_picture;       // 800 set only
  gfx::Colours colours{};
  std::optional<PosTable> pos640;         // 640 set only
  std::int32_t width = 800;
  std::int32_t height = 600;
  std::optional<MapEdges> edge640;        // 640 set only

  // One set from "Graphics/Interface/800/" or ".../640/", or a message. The
  // 640 set reads the executable, here given or else read from the game.
  static std::expected<OrgArt, std::string> load(const formats::GameDir& game, bool small);
  static std::expected<OrgArt, std::string> load(const formats::GameDir& game, bool small, const ExeBytes& exe);

  // One sprite; returns the rectangle it covers in layout units.
  gfx::Rect draw_keyed(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::uint16_t key, std::int32_t x,
                       std::int32_t y, const gfx::Colours& table) const;
  gfx::Rect draw(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y) const;
  gfx::Rect draw_pal(gfx::Frame& f, std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y,
                     const gfx::Colours& table) const;
  // The whole book picture, opaque, clipped, without coverage.
  void book(gfx::Frame& f, std::int32_t x, std::int32_t y) const;
  // The desk picture on a 1024 x 768 frame outside 640 mode; false when it
  // does not apply.
  bool desk(gfx::Frame& f) const;
  // The sprite, or null when the sheet or sprite does not exist.
  const formats::spr::Sprite* find(std::uint8_t sheet, std::uint16_t index) const;
};

// Process-wide holders, filled by init for one game folder at a time and
// never destroyed.
inline constinit base::Kept<sim::world::Lazy<formats::GameDir>> DIR_KEPT;
inline constinit base::Kept<sim::world::Lazy<std::optional<OrgArt>>> ART_KEPT, ART640_KEPT;
inline sim::world::Lazy<formats::GameDir>& DIR = DIR_KEPT.value;
inline sim::world::Lazy<std::optional<OrgArt>>& ART = ART_KEPT.value;
inline sim::world::Lazy<std::optional<OrgArt>>& ART640 = ART640_KEPT.value;

// Registers the installation for the executable-text readers, then fills
// DIR, ART and ART640, each only if not yet filled. A set that fails leaves
// its holder empty and writes its message to standard error. Another folder
// than the one held replaces it: its art is read, and everything read from
// the executable is read again on first use (exe::epoch).
void init(const formats::GameDir& game);

// The organiser's installation for a scope: `game`'s (none: no installation
// at all, as before init), also for the executable-text readers, and at the
// scope's end the one held before, with what had been read of it. For a
// process that shows one installation after another, such as the tests; no
// other thread may read the sets meanwhile.
class ScopedInstall {
 public:
  explicit ScopedInstall(const std::optional<formats::GameDir>& game);
  ~ScopedInstall();
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

  // What the organiser held of one installation.
  struct Snapshot {
    std::optional<formats::GameDir> dir;
    std::optional<std::optional<OrgArt>> art, art640;
    std::optional<ExeBytes> exe;
    std::uint64_t epoch = 0;
  };

 private:
  formats::tables::exe::ScopedInstall texts_;
  Snapshot before_;
};
std::optional<formats::GameDir> game_dir();
// The 640 set when `use640` and it is loaded, else the 800 set, or none.
const OrgArt* get(bool use640);
// Whether the 640 set is in force on a frame of this size: the frame is
// 640 x 480 and the 640 set is loaded.
bool use_640(std::int32_t frame_width, std::int32_t frame_height);
// The set in force on `frame`.
const OrgArt* for_frame(const gfx::Frame& frame);

}  // namespace game::org_art

#pragma once
// Face portraits composed from the part sprites the installed game's head
// files describe. This part holds the main menu's head set and the
// composer.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/heads.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"
#include "sim/world/lazy.hpp"

namespace game::ui::portrait {

// One loaded head set: the parsed file and the sprites of its part files by
// lower-case name.
struct Heads {
  formats::heads::Heads file;
  std::unordered_map<std::string, std::vector<formats::spr::Sprite>> sprites;
  std::int32_t size = 64;  // side of every portrait of this set

  // `folder` + `file`, and its part files from `folder` + "Faces/"; a part
  // file that cannot be read is left out.
  static std::expected<Heads, std::string> load_file(const formats::GameDir& dir, std::string_view folder,
                                                     std::string_view file, std::int32_t size);
  const formats::spr::Sprite* sprite(std::string_view name, std::uint32_t number) const;
};

// A composed picture: size x size palette indices, 0 transparent.
struct Portrait {
  std::vector<std::uint8_t> pixels;
  std::int32_t size = 0;
};

// The main menu's head set, filled once by init_menu; absent when it could
// not be read.
inline sim::world::Lazy<std::optional<Heads>> MENU;

// Fills MENU from "Graphics/Menu/Heads.dat" unless already filled, and
// gives the new-game leader its first female head (shell::setup).
void init_menu(const formats::GameDir& dir);
// The menu head set when MENU is filled and present.
const Heads* menu_heads();

// The dress kind of a played-game record type; 0x1C and 0x1D take 1 or 2
// by the parity of `parity`.
std::uint8_t dress_kind(std::uint32_t record_type, std::uint32_t parity);

// Composes face `code` (15 bits) of the set in dress kind `kind`; the
// clothes are drawn from `seed` with the C run-time generator, whose main
// seed is left where the drawing ended.
std::optional<Portrait> build_parts(const Heads& heads, std::uint32_t code, std::uint32_t kind, std::uint32_t seed,
                                    bool news);
// A main-menu face from MENU; none unless MENU is filled.
std::optional<Portrait> build_face(std::uint32_t code, std::uint32_t record_type, std::uint32_t seed);

// The choices of hair, eyes, nose and mouth of a menu face (4, 6, 2, 4 by
// default).
std::array<std::uint32_t, 4> face_counts(std::uint32_t face);
// The number of male heads of the menu set, also the first female head.
std::optional<std::uint32_t> menu_male_face_count();

// Draws the non-zero pixels through `colours` inside the clip; in 640 mode
// the position is scaled by four fifths, the picture is not.
void blit(gfx::Frame& frame, const gfx::Colours& colours, const Portrait& p, std::int32_t x, std::int32_t y);

}  // namespace game::ui::portrait

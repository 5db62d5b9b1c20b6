#pragma once
// Face portraits composed from the part sprites the installed game's head
// files describe: the street, hatless and menu head sets, the sepia remap of
// newspaper faces, the composer and the per-owner caches.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/heads.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/crt_streams.hpp"
#include "sim/world/lazy.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace game::ui::portrait {

// One loaded head set: the parsed file and the sprites of its part files by
// lower-case name.
struct Heads {
  formats::heads::Heads file;
  std::unordered_map<std::string, std::vector<formats::spr::Sprite>> sprites;
  std::int32_t size = 64;  // side of every portrait of this set

  const formats::spr::Sprite* sprite(std::string_view name, std::uint32_t number) const;
};

// A composed picture: size x size palette indices, 0 transparent.
struct Portrait {
  std::vector<std::uint8_t> pixels;
  std::int32_t size = 0;
};

// The street's head sets ("Heads.dat") and the newspaper's ("Hatless
// Heads.dat"): index 0 the 800 set, index 1 the 640 set; filled once by init.
using HeadPair = std::array<std::optional<Heads>, 2>;
inline sim::world::Lazy<HeadPair> HEADS;
inline sim::world::Lazy<HeadPair> HATLESS;
// The newspaper's colour remap, read from the executable by init.
using Sepia = std::array<std::uint8_t, 256>;
inline sim::world::Lazy<std::optional<Sepia>> SEPIA;
// The main menu's head set, filled once by init_menu; absent when it could
// not be read.
inline sim::world::Lazy<std::optional<Heads>> MENU;

// Fills HEADS, HATLESS and SEPIA, each unless already filled; a head file
// that cannot be read writes one "portraits (" line to standard error.
void init(const formats::GameDir& dir);
// The sepia table at its fixed address in the executable's bytes, if the
// executable holds it.
std::optional<Sepia> sepia_of(std::span<const std::uint8_t> exe);

// Fills MENU from "Graphics/Menu/Heads.dat" unless already filled, and
// gives the new-game leader its first female head (shell::setup).
void init_menu(const formats::GameDir& dir);
// The menu head set when MENU is filled and present.
const Heads* menu_heads();

// The dress kind of a played-game record type; 0x1C and 0x1D take 1 or 2
// by the parity of `parity`.
std::uint8_t dress_kind(std::uint32_t record_type, std::uint32_t parity);

// Composes face `code` (15 bits) of the set in dress kind `kind`; the
// clothes are drawn from `seed` with the C run-time generator, and the main
// seed of `streams` is left where the drawing ended.
std::optional<Portrait> build_parts(const Heads& heads, std::uint32_t code, std::uint32_t kind, std::uint32_t seed,
                                    bool news, sim::world::CrtStreams& streams);
// The dress kind of a person object by its class (a hood or T1C with flag
// bit 22 is dressed as kind 3).
std::uint8_t dress_kind_of(const sim::world::World& w, sim::world::object::ObjId id);
// The portrait of a person object from HEADS (HATLESS when `news`), its
// seed the actor's game id plus `face_seed`, the world's face seed offset;
// from the small set when `small` and it is loaded. The world's parked
// main seed is left where the drawing ended.
std::optional<Portrait> build_as(const sim::world::World& w, sim::world::object::ObjId id, bool news,
                                 std::uint32_t face_seed, bool small);
// A newspaper portrait: a person, or a look (record type `head`, face code
// `parts`, seed `key` + `face_seed`).
std::optional<Portrait> build_news(const sim::world::World& w, const sim::news::Portrait& subject,
                                   std::uint32_t face_seed, bool small);
// A main-menu face from MENU; none unless MENU is filled.
std::optional<Portrait> build_face(std::uint32_t code, std::uint32_t record_type, std::uint32_t seed,
                                   sim::world::CrtStreams& streams);

// The choices of hair, eyes, nose and mouth of a menu face (4, 6, 2, 4 by
// default).
std::array<std::uint32_t, 4> face_counts(std::uint32_t face);
// The number of male heads of the menu set, also the first female head.
std::optional<std::uint32_t> menu_male_face_count();

// Draws the non-zero pixels through `colours` inside the clip; in 640 mode
// the position is scaled by four fifths, the picture is not.
void blit(gfx::Frame& frame, const gfx::Colours& colours, const Portrait& p, std::int32_t x, std::int32_t y);

// The portraits one owner has composed, absent ones too; never cleared. The
// owner gives the world's face seed offset and the size (small: the 640
// frame's) with every call.
struct Cache {
  struct LookKey {
    bool small = false;
    std::uint8_t type = 0;
    std::uint32_t code = 0;
    std::uint32_t seed = 0;
    bool operator==(const LookKey&) const = default;
  };
  struct LookHash {
    std::size_t operator()(const LookKey& k) const {
      return std::hash<std::uint64_t>{}((std::uint64_t{k.code} << 32 | k.seed) ^ (std::uint64_t{k.type} << 1 | k.small));
    }
  };
  struct IdHash {
    std::size_t operator()(const std::pair<bool, sim::world::object::ObjId>& k) const {
      return std::hash<std::uint64_t>{}(std::uint64_t{k.second} << 1 | k.first);
    }
  };
  using Faces = std::unordered_map<std::pair<bool, sim::world::object::ObjId>, std::optional<Portrait>, IdHash>;
  Faces faces;
  Faces news_people;
  std::unordered_map<LookKey, std::optional<Portrait>, LookHash> news_looks;

  // Nothing for a dead slot; otherwise the cached or new face at (x, y).
  void draw(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w, sim::world::object::ObjId id,
            std::int32_t x, std::int32_t y, std::uint32_t face_seed, bool small);
  // Like draw, also for a dead slot.
  void draw_kept(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w,
                 sim::world::object::ObjId id, std::int32_t x, std::int32_t y, std::uint32_t face_seed, bool small);
  void draw_news(gfx::Frame& f, const gfx::Colours& colours, const sim::world::World& w,
                 const sim::news::Portrait& subject, std::int32_t x, std::int32_t y, std::uint32_t face_seed,
                 bool small);
};

}  // namespace game::ui::portrait

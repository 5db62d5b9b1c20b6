#pragma once
// The options page's sound panels: the volume sliders, mute and test
// buttons, and the music choice; the rules between knob offsets and
// volumes and between the music buttons and the music preferences.
#include <array>
#include <cstdint>
#include <optional>

#include "base/kept.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_rec/fields.hpp"
#include "game/org_rec/records.hpp"
#include "game/organiser/base/pages/buttons.hpp"
#include "game/shell/prefs.hpp"
#include "formats/exe_addr.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

struct State;

// The panels' layout records, read from the executable.
struct Recs {
  std::array<org_rec::Pair<org_rec::TextRec>, 4> tracks;  // the rows of tracks 2 to 5
  std::array<org_rec::Pair<org_rec::SprRec>, 2> knobs;    // effects, music
  std::array<std::int32_t, 2> knob_travel{};              // 800 layout, 640 layout

  // The knobs and track rows by their table, then the two travels; none
  // when any fails.
  static std::optional<Recs> load(org_art::Bytes exe);
  bool operator==(const Recs&) const = default;
};
}  // namespace game::organiser::pages

template <>
struct game::org_rec::Fields<game::organiser::pages::Recs> {
  using S = game::organiser::pages::Recs;
  static constexpr auto list = std::tuple{
      Field<S, std::array<Pair<SprRec>, 2>>{&S::knobs, "knobs", formats::exe_addr::OPTIONS_BASE + 412, 6},
      Field<S, std::array<Pair<TextRec>, 4>>{&S::tracks, "tracks", formats::exe_addr::OPTIONS_BASE + 944, 20},
  };
};

namespace game::organiser::pages {
inline constinit base::Kept<org_art::exe::Held<std::optional<Recs>>> RECS_KEPT;
inline org_art::exe::Held<std::optional<Recs>>& RECS = RECS_KEPT.value;
// The records, loading them on first use; null when absent.
const Recs* recs();
void warm_sound_recs();

// The knob's travel in pixels: the records', else 215 (640) or 243.
std::int32_t travel(bool scaled);
// travel - (travel x volume) >> 8.
std::int32_t knob_offset(std::uint8_t volume, std::int32_t travel);
// (travel - offset) x 256 / travel, the offset clamped to the travel, a
// travel of 0 counting as 1, at most 255.
std::uint8_t knob_volume(std::int32_t offset, std::int32_t travel);

using Music = shell::prefs::Music;
// Applies a music choice (modes: random, continuous, repeat in bytes 0 to
// 2; ambient: game in the low byte, interface in the high one); true when
// the music has to restart.
bool cd_apply(Music& m, std::uint32_t modes, std::uint16_t ambient, std::int32_t track);
// The music panel's button states: the three play modes in bytes 0 to 2
// (2 while both ambient switches are on), the ambient switches in bytes 3
// and 4.
std::uint64_t cd_states(const Music& m);

// A click on a sound button (Knob, Mute, TestSfx, CdMode, CdAmbient,
// CdTrack).
void sound_click(State& pg, PgBtn b);
// The dragged knob follows the pointer's y; both volumes are written.
void knob_held(Organiser& o, std::int32_t y);
// The two panels.
void volume_panel(Organiser& o, gfx::Frame& f, gfx::Art& art);
void cd_panel(Organiser& o, gfx::Frame& f, gfx::Art& art);

}  // namespace game::organiser::pages

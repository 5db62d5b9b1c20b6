/*
 * Turns clicks and knob drags on the sound panels into preference changes and queued sound
 * commands, and draws the panels from those preferences. A click on a knob only marks it as
 * dragged; knob_held then moves it and stores the volumes. Music choices go through cd_states,
 * which packs the button states, and cd_apply, which settles the flags and tells whether a restart
 * command is queued. The drawing functions push buttons whose values sound_click reads back, so
 * both sides have to agree on the numbering.
 */
#include "game/organiser/pages/sound.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/organiser.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::pages {

namespace {

using gfx::wrap32;

// Lies past tracks 2 to 5 of the four rows, so no row lights up while it is the shown track.
constexpr std::int32_t AMBIENT_TRACK = 6;

std::optional<std::int32_t> u16_at(org_art::Bytes exe, std::uint32_t va) {
  const auto b = org_art::pe_slice(exe, va, 2);
  if (!b) return std::nullopt;
  return std::int32_t{(*b)[0]} | std::int32_t{(*b)[1]} << 8;
}

// i has to stay below 8, as shifting a 64-bit value by 64 or more bits is undefined.
std::uint8_t byte_of(std::uint64_t v, unsigned i) { return static_cast<std::uint8_t>(v >> (8 * i)); }

SoundCmd cmd(SoundCmd::Kind k, std::uint32_t value = 0) { return {k, {}, value}; }

}  // namespace

std::optional<Recs> Recs::load(org_art::Bytes exe) {
  auto r = org_rec::load_set<Recs>(exe);
  // The travels have no entry in the Fields list that load_set works from, so they are read
  // separately; one missing value drops the whole set.
  const auto t800 = u16_at(exe, formats::exe_addr::SOUND_KNOB_TRAVEL_800), t640 = u16_at(exe, formats::exe_addr::SOUND_KNOB_TRAVEL_640);
  if (!r || !t800 || !t640) return std::nullopt;
  r->knob_travel = {*t800, *t640};
  return r;
}

const Recs* recs() {
  return org_art::exe::held(RECS, Recs::load);
}

void warm_sound_recs() { recs(); }

std::int32_t travel(bool scaled) {
  if (const Recs* r = recs()) return r->knob_travel[scaled ? 1 : 0];
  return scaled ? 215 : 243;
}

std::int32_t knob_offset(std::uint8_t volume, std::int32_t travel) {
  // Volume 0 puts the knob at the bottom. With a travel of 243, volume 255 gives 243 - 242 = 1,
  // one pixel short of the top.
  return wrap32(std::int64_t{travel} - ((std::int64_t{travel} * volume) >> 8));
}

std::uint8_t knob_volume(std::int32_t offset, std::int32_t travel) {
  const std::int64_t t = std::max(travel, 0);
  const std::int64_t p = std::clamp<std::int64_t>(offset, 0, t);
  // Offset 0 works out at 256, which would wrap to 0 in a byte and silence the top position, hence
  // the cap at 255. A travel of 243 and an offset of 100 give 143 x 256 / 243 = 150.
  return static_cast<std::uint8_t>(std::min<std::int64_t>((t - p) * 256 / std::max<std::int64_t>(t, 1), 255));
}

bool cd_apply(Music& m, std::uint32_t modes, std::uint16_t ambient, std::int32_t track) {
  const Music old = m;
  m.random_play = byte_of(modes, 0) != 0;
  m.cont_play = byte_of(modes, 1) != 0;
  m.repeat_play = byte_of(modes, 2) != 0;
  m.game_ambient = (ambient & 0xFF) != 0;
  m.interface_ambient = (ambient >> 8) != 0;
  m.current_track = static_cast<std::uint32_t>(track);
  // Some play mode has to be on unless both ambient switches are, so an empty choice becomes
  // continuous play.
  if (!(m.game_ambient && m.interface_ambient) && !m.random_play && !m.cont_play && !m.repeat_play)
    m.cont_play = true;
  bool restart = false;
  if (m.interface_ambient) {
    // While interface ambience is on, only the moment of switching it on restarts the music; a new
    // track is stored without a restart.
    restart = !old.interface_ambient;
  } else if (old.interface_ambient) {
    restart = true;
  } else if (static_cast<std::uint32_t>(track) == old.current_track) {
    restart = false;
  } else if (m.repeat_play) {
    m.repeat_track = static_cast<std::uint32_t>(track);
    restart = true;
  } else {
    // Outside repeat the stored track is one below the choice: picking 4 stores 3, whereas repeat
    // stores 4.
    m.current_track = static_cast<std::uint32_t>(track - 1);
    restart = true;
  }
  // Track 6, passed when interface ambience goes on, falls outside the range and leaves the
  // remembered repeat track alone.
  if (track >= 2 && track <= 5) m.repeat_track = static_cast<std::uint32_t>(track);
  return restart;
}

std::uint64_t cd_states(const Music& m) {
  const bool off = m.game_ambient && m.interface_ambient;
  auto mode = [&](bool v) -> std::uint64_t { return off ? 2 : (v ? 1 : 0); };
  return mode(m.random_play) | mode(m.cont_play) << 8 | mode(m.repeat_play) << 16 |
         std::uint64_t{m.game_ambient} << 24 | std::uint64_t{m.interface_ambient} << 32;
}

void sound_click(State& pg, PgBtn b) {
  Options& opt = pg.options;
  using K = PgBtn::Kind;
  switch (b.kind) {
    case K::Knob: opt.knob_drag = static_cast<std::size_t>(b.value); return;
    case K::Mute:
      shell::prefs::update([&](shell::prefs::Prefs& p) {
        if (b.value == 0)
          p.sfx_mute = !p.sfx_mute;
        else
          p.cd_mute = !p.cd_mute;
      });
      return;
    case K::TestSfx:
      opt.test_sfx = !opt.test_sfx;
      opt.sound_cmds.push_back(cmd(SoundCmd::Kind::TestSound, opt.test_sfx ? 1 : 0));
      return;
    case K::CdMode:
    case K::CdAmbient:
    case K::CdTrack: break;
    default: return;
  }
  Music m = shell::prefs::get().music;
  const std::uint64_t st = cd_states(m);
  // A mode reported as 2 reads as off here. Turning one ambient switch off after both were on
  // therefore reaches cd_apply with no mode set and ends in continuous play, even if random was
  // chosen before.
  std::array<bool, 3> modes{byte_of(st, 0) == 1, byte_of(st, 1) == 1, byte_of(st, 2) == 1};
  bool game = m.game_ambient, iface = m.interface_ambient;
  std::int32_t track = opt.shown_track;
  if (b.kind == K::CdMode) {
    modes = {b.value == 0, b.value == 1, b.value == 2};
  } else if (b.kind == K::CdAmbient) {
    if (b.value == 0) {
      game = !game;
    } else {
      iface = !iface;
      if (iface) track = AMBIENT_TRACK;
    }
  } else {
    if (m.game_ambient && m.interface_ambient) return;
    track = wrap32(b.value + 2);
    // Picking a track ends random play and goes over to continuous play.
    if (modes[0]) modes[0] = false, modes[1] = true;
  }
  const std::uint32_t bits = std::uint32_t{modes[0]} | std::uint32_t{modes[1]} << 8 | std::uint32_t{modes[2]} << 16;
  const bool restart = cd_apply(m, bits, static_cast<std::uint16_t>(std::uint16_t{game} | std::uint16_t{iface} << 8),
                                track);
  shell::prefs::update([&](shell::prefs::Prefs& p) { p.music = m; });
  if (m.game_ambient && m.interface_ambient)
    opt.shown_track = AMBIENT_TRACK;
  else if (m.interface_ambient)
    opt.shown_track = track;
  else
    opt.shown_track = static_cast<std::int32_t>(m.current_track);
  if (restart) opt.sound_cmds.push_back(cmd(SoundCmd::Kind::RestartMusic));
}

void knob_held(Organiser& o, std::int32_t y) {
  Options& opt = o.pages.options;
  const Recs* r = recs();
  // knob_drag is set from the button's value without a check, so values above 1 are turned away
  // before they index the two knobs.
  if (!r || !opt.knob_drag || *opt.knob_drag > 1) return;
  const std::size_t k = *opt.knob_drag;
  const std::int32_t t = travel(o.scaled);
  const std::int64_t ry = o.scaled ? r->knobs[k].r640.y : std::int64_t{r->knobs[k].r800.y} + o.origin.second;
  // The knob's top is held 10 pixels above the pointer: with ry at 100, a pointer at 150 gives
  // offset 40.
  opt.knob_pos[k] = wrap32(std::clamp<std::int64_t>(std::int64_t{y} - ry - 10, 0, std::max(t, 0)));
  // Both volumes are worked out again from their offsets, so the offset of the knob not being
  // dragged must be current too.
  const std::uint8_t fx = knob_volume(opt.knob_pos[0], t), music = knob_volume(opt.knob_pos[1], t);
  shell::prefs::update([&](shell::prefs::Prefs& p) {
    p.sfx_volume = fx;
    p.cd_volume = music;
  });
}

void volume_panel(Organiser& o, gfx::Frame& f, gfx::Art&) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) return;
  const auto [X, Y] = o.origin;
  Options& opt = o.pages.options;
  oa->draw_keyed(f, 22, 33, 33, wrap32(std::int64_t{X} + 121), wrap32(std::int64_t{Y} + 76), oa->colours);
  if (const Recs* r = recs()) {
    for (std::size_t i = 0; i < 2; ++i) {
      // A copy, so that the offset moves the drawn knob and its click zone but not the kept
      // record.
      org_rec::Pair<org_rec::SprRec> p = r->knobs[i];
      (f.scaled640 ? p.r640.y : p.r800.y) += opt.knob_pos[i];
      const gfx::Rect rect = org_rec::draw_spr(f, *oa, p, 0, X, Y);
      o.buttons.push_back({rect.x, rect.y, rect.w, rect.h, Btn::pg({PgBtn::Kind::Knob, static_cast<std::int64_t>(i)})});
      org_rec::tip_block(f, rect);
    }
  }
  const shell::prefs::Prefs p = shell::prefs::get();
  o.rec_btn(f, *oa, 22, {60, 62, 62}, 60, 125, 393, p.sfx_mute ? 1 : 0, PgBtn{PgBtn::Kind::Mute, 0});
  o.rec_btn(f, *oa, 22, {61, 63, 63}, 61, 176, 393, p.cd_mute ? 1 : 0, PgBtn{PgBtn::Kind::Mute, 1});
  o.rec_btn(f, *oa, 22, {67, 68, 68}, 67, 129, 446, opt.test_sfx ? 1 : 0, PgBtn{PgBtn::Kind::TestSfx, 0});
}

void cd_panel(Organiser& o, gfx::Frame& f, gfx::Art& art) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) return;
  const auto [X, Y] = o.origin;
  Options& opt = o.pages.options;
  const Music m = shell::prefs::get().music;
  // With interface ambience alone on, neither branch runs and the track picked in sound_click
  // stays shown.
  if (!m.interface_ambient)
    opt.shown_track = static_cast<std::int32_t>(m.current_track);
  else if (m.game_ambient)
    opt.shown_track = AMBIENT_TRACK;
  oa->draw_keyed(f, 22, 46, 46, wrap32(std::int64_t{X} + 152), wrap32(std::int64_t{Y} + 172), oa->colours);
  const std::uint64_t st = cd_states(m);
  using K = PgBtn::Kind;
  o.rec_btn(f, *oa, 22, {47, 48, 47}, 47, 188, 311, byte_of(st, 0), PgBtn{K::CdMode, 0});
  o.rec_btn(f, *oa, 22, {49, 50, 49}, 49, 281, 311, byte_of(st, 1), PgBtn{K::CdMode, 1});
  o.rec_btn(f, *oa, 22, {51, 52, 51}, 51, 376, 311, byte_of(st, 2), PgBtn{K::CdMode, 2});
  o.rec_btn(f, *oa, 22, {53, 54, 53}, 53, 197, 176, byte_of(st, 3), PgBtn{K::CdAmbient, 0});
  o.rec_btn(f, *oa, 22, {55, 56, 55}, 55, 349, 176, byte_of(st, 4), PgBtn{K::CdAmbient, 1});
  const Recs* r = recs();
  if (!r) return;
  const bool small = f.scaled640;
  for (std::size_t i = 0; i < 4; ++i) {
    const org_rec::Pair<org_rec::TextRec>& t = r->tracks[i];
    const org_rec::TextRec& rec = small ? t.r640 : t.r800;
    const bool lit = opt.shown_track == static_cast<std::int32_t>(i + 2);
    const auto [tx, ty] = t.at(f, X, Y);
    // The ink lives in the shared art, so it is put back right after the run.
    const std::optional<std::uint32_t> old = std::exchange(art.ink, oa->colours[lit ? rec.b9[0] : rec.ink]);
    f.text_run(art, tx, ty, base::cat("Selection ", i + 1));
    art.ink = old;
    gfx::Rect box{};
    if (small) {
      const std::int32_t x0 = org_rec::virt_640(rec.x), y0 = org_rec::virt_640(rec.y);
      const std::int32_t x1 = org_rec::virt_640(std::int64_t{rec.x} + rec.w);
      const std::int32_t y1 = org_rec::virt_640(std::int64_t{rec.y} + rec.h);
      box = {x0, y0, x1 - x0, y1 - y0};
    } else {
      box = {wrap32(std::int64_t{X} + rec.x), wrap32(std::int64_t{Y} + rec.y), rec.w, rec.h};
    }
    o.buttons.push_back({box.x, box.y, box.w, box.h, Btn::pg({K::CdTrack, static_cast<std::int64_t>(i)})});
  }
}

}  // namespace game::organiser::pages

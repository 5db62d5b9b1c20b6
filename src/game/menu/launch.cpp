/*
 * Takes the program from its arguments to a choice of what to play. launch calls launch_outcome,
 * which tries the snapshot, direct and scripted modes in turn and otherwise opens the menu in a
 * window through run. The loop in run plays videos, narration and music, feeds window events to
 * the Menu, then writes changed settings to the preferences and the registry before it draws. A
 * Launch value ends the loop, and result_of pairs it with the chosen screen and scale. One
 * SoundOut serves the videos, the narration and the clicks of a run, and opens its device on first
 * need.
 */
#include "game/menu/launch.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "base/debug_form.hpp"
#include "base/text.hpp"
#include "formats/sound.hpp"
#include "formats/xtx.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/music_player.hpp"
#include "game/shell/edition.hpp"
#include "game/gfx/art.hpp"
#include "game/menu/draw.hpp"
#include "game/menu/menu.hpp"
#include "game/shell/prefs.hpp"
#include "game/menu/video.hpp"
#include "game/session/save_out.hpp"
#include "platform/png.hpp"
#include "platform/registry.hpp"
#include "platform/win32/window.hpp"

namespace game::menu {

namespace {

using Clock = std::chrono::steady_clock;

void err_line(const std::string& s) {
  std::string l = s + "\n";
  std::fwrite(l.data(), 1, l.size(), stderr);
}

// The argument after the first argument equal to `option` that has one.
std::optional<std::string_view> after(shell::Args args, std::string_view option, std::size_t skip = 1) {
  if (args.size() < 2) return std::nullopt;
  // The bound keeps the value inside the list: an option too near the end is passed over, and the
  // search goes on. With skip 2, "--menu load x" gives "x", while "--menu load" gives nothing. The
  // value is taken as it stands, even if it looks like another option.
  for (std::size_t i = 0; i + skip < args.size(); ++i)
    if (args[i] == option) return args[i + skip];
  return std::nullopt;
}

// A missing option and one with no argument after it both give nullopt, so callers can't tell the
// two apart.
std::optional<std::uint8_t> byte_after(shell::Args args, std::string_view option) {
  auto v = after(args, option);
  return v ? game::shell::number<std::uint8_t>(*v) : std::nullopt;
}

Menu build(const formats::GameDir& dir, shell::Args args) {
  if (args.size() < 2) return Menu::make(dir);
  auto ending = byte_after(args, "--game-over");
  auto page = byte_after(args, "--menu-page");
  // Either option alone is enough for the after-game menu, and the one left out counts as 0 below.
  // A "--hof-rank" without them has no effect.
  if (!ending && !page) return Menu::make(dir);
  std::optional<std::size_t> rank;
  if (auto r = byte_after(args, "--hof-rank")) rank = *r;
  return Menu::after_game(dir, ending.value_or(0), page.value_or(0), rank);
}

MenuResult result_of(const Menu& m, Launch l) {
  MenuResult r;
  r.launch = std::move(l);
  // The fan screen's name is used only when the fan options are on and its tag is 1. Otherwise the
  // ordinary resolution number goes out as decimal text.
  if (m.fan_options && m.fan_screen.tag == 1) r.screen = std::string(shell::edition::FanScreen::res(m.fan_screen.row));
  else r.screen = std::to_string(m.setup.res);
  if (m.fan_options) r.ui_scale_tag = m.ui_scale.tag, r.ui_scale = m.ui_scale.factor;
  return r;
}

std::string debug_setup(const shell::setup::Setup& s) {
  return base::cat("Setup { objective: ", s.objective, ", territory: ", s.territory, ", wealth: ", s.wealth,
                   ", power: ", s.power, ", res: ", s.res, ", economy: ", s.economy, ", opponents: ", s.opponents,
                   ", money: ", s.money, ", hoods: ", s.hoods, ", businesses: ", s.businesses, " }");
}

std::string debug_leader(const shell::setup::Leader& l) {
  return base::cat("Leader { female: ", l.female, ", face_bits: ", l.face_bits, ", colour: ", l.colour,
                   ", name_group: ", l.name_group, ", first: ", base::debug_str(l.first),
                   ", last: ", base::debug_str(l.last), ", nick: ", base::debug_str(l.nick),
                   ", male_face: ", l.male_face, ", female_face: ", l.female_face,
                   ", look: ", base::debug_list(std::span<const std::uint32_t>(l.look)), " }");
}

// The process's own arguments, as the system gives them.
std::vector<std::string> process_args() {
  // The system separates the arguments with NUL bytes, hence the delimiter below. If the file
  // can't be opened, the list stays empty and the caller simply finds no option in it.
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> out;
  std::string a;
  while (std::getline(f, a, '\0')) out.push_back(a);
  return out;
}

// Packs the stored looks into face bits.
std::uint32_t face_bits_of(const shell::prefs::LeaderPrefs& p) {
  // Head takes bits 0 to 5, hair 6 and 7, eyes 8 to 10, nose 11 and mouth 12 to 14. Head 5, hair
  // 2, eyes 3, nose 1 and mouth 4 give 5 + 128 + 768 + 2048 + 16384 = 19333. The masks keep a
  // stored value that is too large from spilling into its neighbour.
  return (p.head & 0x3F) | (p.hair & 3) << 6 | (p.eyes & 7) << 8 | (p.nose & 1) << 11 | (p.mouth & 7) << 12;
}

// The inverse of face_bits_of, so shifts and masks must change in both together. Bits above 14 are
// dropped.
void looks_into(shell::prefs::LeaderPrefs& p, std::uint32_t bits) {
  p.head = bits & 0x3F, p.hair = (bits >> 6) & 3, p.eyes = (bits >> 8) & 7, p.nose = (bits >> 11) & 1;
  p.mouth = (bits >> 12) & 7;
}

// The order is fixed: write_prefs stores the checks back by index, and run reads index 0 as the
// sound switch.
std::array<bool, 5> checks_of(const shell::prefs::Prefs& p) { return {p.sound, p.cd, p.vsync, p.mmx, p.mouse}; }

void set_mixer_volume(platform::audio::device::AudioOut& out) {
  const shell::prefs::Prefs p = shell::prefs::get();
  const float v = static_cast<float>(p.sfx_volume) / 255.0f;
  // The stored 0 to 255 is scaled to 0 to 1 and then squared, so the gain falls faster than the
  // setting: 255 gives 1.0, but 128 gives about 0.25.
  out.mixer()->master_gain = p.sfx_mute ? 0.0f : v * v;
}

// The menu's values that differ from the preferences, written back.
void write_prefs(const Menu& m) {
  // This runs on nearly every turn of the menu loop, so each group of values is compared first and
  // saved only on a difference.
  const shell::setup::Leader& l = m.leader;
  shell::prefs::Prefs p = shell::prefs::get();
  if (p.setup != m.setup || p.colour != l.colour) {
    shell::prefs::update([&](shell::prefs::Prefs& q) {
      q.setup = m.setup;
      q.colour = l.colour;
    });
    shell::prefs::save();
    // Read again so that the comparisons below work on the preferences as they now stand.
    p = shell::prefs::get();
  }
  // Starting from the stored leader keeps the fields that the menu doesn't set, and they then
  // compare equal.
  shell::prefs::LeaderPrefs want = p.leader;
  want.gender = l.female ? 1 : 0;
  want.ethnic_group = l.name_group;
  looks_into(want, l.face_bits);
  want.first = shell::prefs::name_of(l.first);
  want.second = shell::prefs::name_of(l.last);
  want.nickname = shell::prefs::name_of(l.nick);
  if (!(want == p.leader)) {
    shell::prefs::update([&](shell::prefs::Prefs& q) { q.leader = want; });
    shell::prefs::save();
  }
  if (checks_of(p) != m.checks) {
    shell::prefs::update([&](shell::prefs::Prefs& q) {
      q.sound = m.checks[0], q.cd = m.checks[1], q.vsync = m.checks[2], q.mmx = m.checks[3], q.mouse = m.checks[4];
    });
    shell::prefs::save();
  }
}

constexpr const char* KEY_TEXT = "SOFTWARE\\Tolvane";

// The choices last read from or sent to the registry. write_registry compares against them, so
// that a menu left alone writes nothing.
struct Written {
  FanScreenChoice screen;
  UiScaleChoice scale;
};

void write_registry(const Menu& m, Written& w) {
  // A failure is only reported. The choice is noted in Written either way, so the same failed
  // write isn't tried again on every turn of the loop.
  auto put = [](const char* name, std::uint32_t v) {
    if (auto w = platform::registry::write_dwords(KEY_TEXT, {{name, v}}); !w)
      err_line(platform::registry::write_failure("settings", w.error()));
  };
  // Tag 2 keeps a choice out of the registry altogether; run skips reading it on the same test.
  if (m.fan_screen.tag != 2 && (m.fan_screen.tag != w.screen.tag || m.fan_screen.row != w.screen.row)) {
    put("ZR_SCREEN", shell::edition::FanScreen::code(m.fan_screen.row, m.fan_screen.tag == 1));
    w.screen = m.fan_screen;
  }
  // The factor counts only under tag 1. Under tag 0 the stored value is 0 whatever the factor, so
  // a changed factor alone needs no write.
  if (m.ui_scale.tag != 2 &&
      (m.ui_scale.tag != w.scale.tag || (m.ui_scale.tag == 1 && m.ui_scale.factor != w.scale.factor))) {
    // Factor 3 under tag 1 is stored as 3. Tag 0 is stored as 0, which run reads back as tag 0
    // with factor 1.
    put("ZR_UI_SCALE", m.ui_scale.tag == 1 ? m.ui_scale.factor : 0);
    w.scale = m.ui_scale;
  }
}

// The narration's playing state: a voice on the mixer, or a deadline when
// it could not play. Plain fields with flags: g++ 12 takes the payload of an
// empty std::optional here for uninitialised (-Wmaybe-uninitialized).
struct Narration {
  bool playing = false;
  // Has a meaning only while playing is set, as deadline has only while timed is set.
  platform::audio::VoiceId voice{};
  bool timed = false;
  Clock::time_point deadline{};
};

void start_narration(Menu& m, Narration& n, SoundOut& sound, bool off) {
  std::string path = *m.narration;
  // The request is cleared before the sound is loaded, so the loop in run starts each narration
  // once, even when it can't be played.
  m.narration.reset();
  std::replace(path.begin(), path.end(), '\\', '/');
  auto* out = sound.get(off);
  auto bytes = video::read_data(m.game_dir, path, formats::FileKind::sound);
  if (out && bytes)
    if (auto pcm = audio::wav_pcm(*bytes)) {
      n.voice = out->mixer()->play(*pcm, 0, 0, false);
      n.playing = true;
      return;
    }
  // Without sound output the narration still takes its natural length, so the menu moves on at the
  // same pace. If the file is missing or can't be parsed, the time stays 0 and check_narration
  // ends it on the same turn.
  std::uint64_t ms = 0;
  if (bytes)
    if (auto wav = formats::sound::parse_wav(*bytes)) {
      // Bytes of sound per second. At 22050 Hz, one channel and 8 bits this is 22050, so 44100
      // bytes last 2000 ms. A header with a zero in it gives 0, which must not be divided by.
      const std::uint64_t div = std::uint64_t{wav->sample_rate} * wav->channels * wav->bits / 8;
      if (div) ms = wav->data.size() * 1000ull / div;
    }
  n.deadline = Clock::now() + std::chrono::milliseconds(ms);
  n.timed = true;
}

// True when the narration ended now.
bool check_narration(Menu& m, Narration& n, SoundOut& sound) {
  if (n.timed && Clock::now() >= n.deadline) {
    // The flag is cleared before the menu is told, so one narration is reported as done once.
    n.timed = false;
    m.narration_done();
    return true;
  }
  // A narration whose output is gone counts as finished too, since nothing else would end it.
  if (n.playing && (!sound.out || !sound.out->mixer()->is_playing(n.voice))) {
    n.playing = false;
    m.narration_done();
    return true;
  }
  return false;
}

// How long the loop may wait for an event: until a timed narration ends, a
// little while a spoken one plays, else as long as the music may go without
// an update.
std::uint32_t idle_wait_ms(const Narration& n) {
  if (n.timed) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(n.deadline - Clock::now()).count();
    // With 40 ms left the wait is 40, with 2000 left it is 100, and past the deadline it is 0. The
    // cap keeps the music updated during a long narration.
    return std::uint32_t(std::clamp<std::int64_t>(left, 0, 100));
  }
  return n.playing ? 20 : 100;
}

void click_sound(const Menu& m, SoundOut& sound, bool off) {
  auto* out = sound.get(off);
  if (!out) return;
  // The file is read anew for each click, and a missing one just means silence. It has no header
  // to give a rate, so the rate is fixed in the call below.
  auto raw = m.game_dir.read_optional("Sound/Click.raw", formats::FileKind::sound);
  if (!raw) return;
  out->mixer()->play(platform::audio::Pcm::from_le_bytes(*raw, 22050), -1432, 0, false);
}

}  // namespace

SoundOut::~SoundOut() = default;

platform::audio::device::AudioOut* SoundOut::get(bool off) {
  // The device is tried once in the life of this object. After a failure tried stays set, so
  // neither the attempt nor the message is repeated. A call with off set doesn't use up the
  // attempt, and it still returns an output that is already open.
  if (!tried && !off) {
    tried = true;
    auto o = platform::audio::device::AudioOut::open();
    if (o) out = std::move(*o);
    else if (auto said = platform::audio::device::no_sound_line(o.error()); !said.empty()) err_line(said);
  }
  // The volume is taken from the preferences on each call, so a changed setting takes effect at
  // the next sound that asks for the output.
  if (out) set_mixer_volume(*out);
  return out ? &*out : nullptr;
}

std::string debug_launch(const std::optional<Launch>& launch) {
  if (!launch) return "None";
  // std::visit needs an overload for every alternative of Launch, so a new kind of launch must be
  // added here or the code won't compile.
  struct V {
    std::string operator()(const Quit&) const { return "Quit"; }
    std::string operator()(const Save& s) const { return "Save(" + base::debug_str(s.path) + ")"; }
    std::string operator()(const Scenario& s) const {
      return "Scenario { title: " + base::debug_str(s.title) + ", leader: " + debug_leader(s.leader) + " }";
    }
    std::string operator()(const Tutorial& t) const {
      return "Tutorial { file: " + base::debug_str(t.file) + ", leader: " + debug_leader(t.leader) + " }";
    }
    std::string operator()(const NewCity& n) const {
      return "NewCity { setup: " + debug_setup(n.setup) + ", leader: " + debug_leader(n.leader) + " }";
    }
  };
  return "Some(" + std::visit(V{}, *launch) + ")";
}

std::optional<std::vector<std::pair<std::string, std::string>>> overview_slides(const formats::GameDir& dir) {
  auto text = formats::xtx::load(dir, base::cat("Tutorials\\Tutorial", 1, ".txt"));
  if (!text) return std::nullopt;
  formats::xtx::TextReader r(*text);
  auto n = r.int_();
  // The text holds a count and then that many pairs of strings. A count of zero or less gives
  // nullopt, as does a pair cut short, so the caller gets the full list or none.
  if (!n || *n <= 0) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> out;
  for (std::int32_t i = 0; i < *n; ++i) {
    auto a = r.string();
    if (!a) return std::nullopt;
    auto b = r.string();
    if (!b) return std::nullopt;
    out.emplace_back(std::move(*a), std::move(*b));
  }
  return out;
}

std::string rect_listing(const Menu& m) {
  std::string out = base::cat("page ", page_name(m.page), "\nbg ", m.background_file, "\n");
  // Leaves the line open: most kinds bring their own newline, while a button adds its action
  // first.
  auto rect = [&](std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::string_view kind) {
    out += base::cat("rect ", x, " ", y, " ", w, " ", h, " ", kind);
  };
  for (const Button& b : m.buttons) {
    // Boxes are listed with a margin around the item. A button at 10, 20 of size 100 by 30 becomes
    // "rect 9 19 103 33 button".
    rect(b.x - 1, b.y - 1, std::int64_t{b.w} + 3, std::int64_t{b.h} + 3, "button");
    out += " " + b.act.debug() + "\n";
  }
  for (const Label& l : m.labels) {
    // The height follows the wrapped text at 16 pixels a line, with at least one line for an empty
    // label. Three lines give 16 * 3 + 2 = 50.
    const std::int64_t lines = std::max<std::size_t>(wrap(l.text, l.w).size(), 1);
    rect(l.x - 1, l.y - 1, std::int64_t{l.w} + 2, 16 * lines + 2, "label\n");
  }
  for (const Edit& e : m.edits) rect(e.x - 1, e.y - 1, std::int64_t{e.w} + 2, std::int64_t{e.h} + 2, "edit\n");
  for (const Slider& s : m.sliders) rect(s.x - 1, s.y - 1, std::int64_t{s.w} + 2, std::int64_t{s.h} + 2, "scroll\n");
  if (m.page == Page::Scenarios || m.page == Page::Load || m.page == Page::Tutorials) rect(63, 37, 514, 178, "list\n");
  for (const Pic& p : m.pics) {
    const auto& set = p.flags ? m.flag_sprites : m.button_sprites;
    // A sprite number outside its set still gets a line, as a 2 by 2 mark at its position, so the
    // listing keeps one entry for each picture.
    if (p.sprite < set.size()) {
      const auto& s = set[p.sprite];
      rect(std::int64_t{p.x} + s.x_offset - 1, std::int64_t{p.y} + s.y_offset - 1, s.width + 2, s.height + 2, "pic\n");
    } else {
      rect(p.x - 1, p.y - 1, 2, 2, "pic\n");
    }
  }
  for (const Face& f : m.portraits) rect(f.x - 1, f.y - 1, 82, 82, "face\n");
  if (m.title) out += "rect 9 9 130 47 version\n";
  if (!m.message.empty()) out += "rect -1 419 642 34 note\n";
  return out;
}

std::expected<std::optional<Launch>, std::string> snapshot(Menu& menu, const gfx::Art& art, std::string_view script,
                                                           const std::string& png, sim::world::CrtStreams& streams) {
  // The script runs before the drawing, so the picture shows the page that the clicks led to. It
  // may end with no launch, which is still a success here.
  std::optional<Launch> l = menu.script(script);
  gfx::Frame frame(640, 480);
  menu.render(frame, art, streams);
  const auto own = process_args();
  // The arguments of launch aren't passed in, so this switch is looked up in the process's own.
  if (std::find(own.begin(), own.end(), "--menu-rects") != own.end()) {
    const std::string listing = rect_listing(menu);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
  }
  const std::vector<std::uint8_t> bytes = platform::png::encode(frame.pixels, 640, 480);
  auto written = session::save_out::write_atomic(png, bytes, {}, std::nullopt, session::save_out::posix());
  if (!written) return std::unexpected(written.error());
  return l;
}

std::optional<Launch> menu_video(Menu& m, platform::win32::Window& window, gfx::Frame& frame, SoundOut& sound,
                                 bool off) {
  // The result steers run: nullopt goes on with the menu, Quit means the window was closed during
  // a video, and anything else is the launch that the finished video's action produced.
  if (m.page != Page::Video) return std::nullopt;
  const std::string path = "Video/Cut/" + m.video_name + ".smk";
  if (m.video_ending != 0) {
    if (m.video_played) return std::nullopt;
    // The page stays on Video after an ending, and run calls this on each turn, so the flag is
    // what keeps the video from starting again.
    m.video_played = true;
    if (!m.videos) return std::nullopt;
    if (auto v = video::Video::open(m.game_dir, path))
      if (video::play(window, frame, std::move(*v), sound.get(off), true) == video::CLOSED) return Quit{};
    return std::nullopt;
  }
  // With videos turned off the menu acts as if the video had been watched, and so gets past the
  // page.
  if (!m.videos) return m.act(Act::VideoDone);
  auto v = video::Video::open(m.game_dir, path);
  if (!v) return std::nullopt;
  const bool credits = m.video_name == "Credits";
  if (credits) video::fade_out(window, frame, 5);
  if (video::play(window, frame, std::move(*v), sound.get(off), true) == video::CLOSED) return Quit{};
  if (credits) video::fade_out(window, frame, 5);
  return m.act(Act::VideoDone);
}

namespace {

std::atomic<void (*)()> FIRST_SHOWN{nullptr};

}  // namespace

// One call is held at a time: a second one replaces the first. run takes it out with an exchange
// after presenting a frame, so it is made once, on the thread that runs the menu.
void after_first_frame(void (*call)()) { FIRST_SHOWN.store(call); }

Launch run(Menu& m, const gfx::Art& art, bool mute, platform::win32::Window* given, sim::world::CrtStreams& streams) {
  shell::prefs::enable_store();
  {
    const shell::prefs::Prefs p = shell::prefs::get();
    m.checks = checks_of(p);
    m.setup = p.setup;
    m.leader.colour = p.colour;
    m.leader.female = p.leader.gender != 0;
    m.leader.name_group = static_cast<std::uint8_t>(p.leader.ethnic_group);
    m.leader.first = shell::prefs::name_str(p.leader.first);
    m.leader.last = shell::prefs::name_str(p.leader.second);
    m.leader.nick = shell::prefs::name_str(p.leader.nickname);
    m.leader.face_bits = face_bits_of(p.leader);
    // Taken after the preferences are loaded, so the backups hold the stored values and not those
    // the menu was built with.
    m.leader_backup = m.leader;
    m.checks_backup = m.checks;
  }
  Written written;
  if (m.fan_screen.tag != 2) {
    const auto code = platform::registry::read_dword(KEY_TEXT, "ZR_SCREEN");
    const shell::edition::FanScreen s = shell::edition::FanScreen::from_code(code);
    m.fan_screen = {static_cast<std::uint8_t>(s.flag ? 1 : 0), s.index};
    // What was just read counts as written, so the registry is touched only after the player
    // changes the choice.
    written.screen = m.fan_screen;
  }
  if (m.ui_scale.tag != 2) {
    const auto v = platform::registry::read_dword(KEY_TEXT, "ZR_UI_SCALE");
    // Only 1 to 4 are taken as a fixed factor. A missing value, 0 or 7 gives tag 0 with factor 1.
    m.ui_scale = v && *v >= 1 && *v <= 4 ? UiScaleChoice{1, static_cast<std::uint8_t>(*v)} : UiScaleChoice{0, 1};
    written.scale = m.ui_scale;
  }
  // Settled once for the whole run: switching the sound check in the menu is stored but doesn't
  // change this value.
  const bool off = mute || !m.checks[0];

  // Owns the window only when the caller gave none, and closes it on return. A given window stays
  // the caller's.
  std::optional<platform::win32::Window> own;
  platform::win32::Window* window = given;
  if (!window) {
    auto w = platform::win32::Window::create("Tolvane", 640, 480, 1, false);
    if (!w) return Quit{};
    own = std::move(*w);
    window = &*own;
  }
  window->set_frame_size(640, 480);
  window->trace_transition("menu");
  window->set_system_cursor(true);

  gfx::Frame frame(640, 480);
  SoundOut sound;
  if (m.intro) {
    auto* out = sound.get(off);
    for (const std::string& path : video::Video::opening_paths(m.game_dir)) {
      auto v = video::Video::open(m.game_dir, path);
      // An opening video that can't be opened is skipped, but closing the window during one leaves
      // the menu at once.
      if (!v) continue;
      if (video::play(*window, frame, std::move(*v), out, true) == video::CLOSED) return Quit{};
    }
  }
  // Called before the music starts, so a menu that opens on a video page plays it without the menu
  // music.
  if (auto l = menu_video(m, *window, frame, sound, off)) return *l;
  std::optional<audio::MusicPlayer> music;
  if (!mute) {
    music.emplace(m.game_dir, false, streams);
    music->start_menu();
  }

  bool active = true;
  bool stale = true;  // the menu's state may differ from the frame shown
  Narration narration;
  std::optional<Launch> chosen;
  while (window->open && !chosen) {
    // Without the focus nothing is drawn or updated. Only the return of the focus and the end of
    // the window are heeded; other events are dropped.
    while (!active && window->open) {
      for (const auto& e : window->poll_events(true)) {
        if (e.tag == platform::win32::Event::Focus && e.flag) {
          if (music) music->focus(true);
          if (sound.out) sound.out->mixer()->muted = false;
          active = true;
          stale = true;
        } else if (e.tag == platform::win32::Event::Destroyed) {
          chosen = Quit{};
        }
      }
      if (chosen) break;
    }
    if (chosen || !window->open) break;
    if (music) music->update(false);
    // The video and the narration below can turn the page without any event. The page is
    // remembered here so that such a change also leads to a new drawing.
    const Page page = m.page;
    if (auto l = menu_video(m, *window, frame, sound, off)) return *l;
    if (m.narration) start_narration(m, narration, sound, off);
    if (check_narration(m, narration, sound) || m.page != page) stale = true;
    // Once the shown frame is the menu's, the loop sleeps until an event
    // comes, so that a still menu costs nothing and a click shows at once.
    const std::vector<platform::win32::Event> events =
        stale ? window->poll_events(false) : window->poll_events_within(idle_wait_ms(narration));
    // Any event counts as a change, even one the menu ignores: an extra drawing costs little,
    // while a missed one would leave an old picture up.
    if (!events.empty()) stale = true;
    for (const auto& e : events) {
      using E = platform::win32::Event;
      std::optional<Launch> l;
      switch (e.tag) {
        case E::Key: l = m.key(e.code()); break;
        case E::Press:
          if (e.flag) break;
          {
            const auto p = window->to_frame(e.a, e.b);
            l = m.press(p.first, p.second);
            // Tested after the press, because handling the press decides whether it clicks.
            if (m.click_sound) click_sound(m, sound, off);
          }
          break;
        case E::LeftUp: {
          const auto p = window->to_frame(e.a, e.b);
          l = m.release(p.first, p.second);
          break;
        }
        case E::Move: {
          const auto p = window->to_frame(e.a, e.b);
          m.motion(p.first, p.second);
          break;
        }
        case E::Char: m.char_(e.code()); break;
        case E::Focus:
          if (!e.flag) {
            if (music) music->focus(false);
            if (sound.out) sound.out->mixer()->muted = true;
            shell::prefs::save();
            // Takes effect on the next turn: the events left in this batch are still handled, and
            // the frame is still drawn.
            active = false;
          }
          break;
        case E::Destroyed: l = Quit{}; break;
        default: break;
      }
      if (l) {
        chosen = std::move(l);
        // The first launch wins, and later events of the batch are dropped.
        break;
      }
    }
    if (chosen) break;
    write_prefs(m);
    write_registry(m, written);
    // The settings are written before this test, so that they are compared even on a turn that
    // draws nothing.
    if (!stale) continue;
    m.render(frame, art, streams);
    window->present_px(frame.pixels, 640, 480);
    stale = false;
    if (auto call = FIRST_SHOWN.exchange(nullptr)) call();
  }
  // The loop can also end because the window is no longer open, with nothing chosen. That counts
  // as quitting, and it makes the dereference below valid.
  if (!chosen) chosen = Quit{};
  if (m.exit_fade && m.videos) video::fade_out(*window, frame, m.exit_fade_steps);
  m.exit_fade = false;
  // Kept until here so that the music lasts through the fade.
  music.reset();
  return *chosen;
}

bool wants_intro(shell::Args args) {
  // A "--game-over" that gives a number means the player comes back from a game, so the intro
  // isn't shown again.
  return !shell::present(args, "--no-video") && !shell::present(args, "--no-intro") && !byte_after(args, "--game-over");
}

namespace {
std::string& next_note() {
  // Outlives each menu, so a note left after one game is still there when the next menu is built.
  static std::string note;
  return note;
}
}  // namespace

Outcome launch_outcome(const formats::GameDir& dir, const gfx::Art& art, shell::Args args, platform::win32::Window* window,
                       sim::world::CrtStreams& streams, shell::mods_glue::Glue* mods) {
  // The order of the modes matters: "--menu-click" serves as the script of a snapshot here, and is
  // a mode of its own only when "--menu-png" is absent.
  if (auto png = after(args, "--menu-png")) {
    Menu m = build(dir, args);
    m.mods = mods;
    const std::string script(after(args, "--menu-click").value_or(""));
    auto shot = snapshot(m, art, script, std::string(*png), streams);
    if (!shot) {
      err_line(shot.error());
      return {std::nullopt, 1};
    }
    const std::string line = base::cat("menu -> ", *png, ": launch ", debug_launch(*shot), "\n");
    std::fwrite(line.data(), 1, line.size(), stdout);
    return {std::nullopt, 0};
  }
  if (auto word = after(args, "--menu")) {
    const std::string arg(after(args, "--menu", 2).value_or(""));
    // An unknown word after "--menu" keeps this value and so quits.
    Launch l = Quit{};
    if (*word == "new") l = NewCity{shell::setup::Setup{}, shell::setup::Leader::defaults()};
    else if (*word == "load") l = Save{arg};
    else if (*word == "scenario") l = Scenario{arg, shell::setup::Leader::defaults()};
    else if (*word == "tutorial") l = Tutorial{arg, shell::setup::Leader::defaults()};
    return {MenuResult{std::move(l), "640", 2, 0}, std::nullopt};
  }
  if (auto script = after(args, "--menu-click")) {
    Menu m = build(dir, args);
    m.mods = mods;
    auto l = m.script(*script);
    // Unlike a snapshot, a script on its own must end in a launch; otherwise the outcome is exit
    // code 1.
    if (!l) {
      err_line(base::cat("--menu-click: no launch (page ", page_name(m.page), ")"));
      return {std::nullopt, 1};
    }
    return {result_of(m, std::move(*l)), std::nullopt};
  }
  for (std::string_view o : {"--save", "--new", "--png", "--save-out"})
    if (after(args, o)) return {};
  Menu m = build(dir, args);
  // The exchange empties the note as it is read, so it shows in one menu only. The modes above
  // return earlier and leave it waiting.
  m.message = std::exchange(next_note(), std::string());
  m.mods = mods;
  m.videos = !shell::present(args, "--no-video");
  m.intro = wants_intro(args);
  const bool mute = shell::present(args, "--mute");
  Launch l = run(m, art, mute, window, streams);
  return {result_of(m, std::move(l)), std::nullopt};
}

void note_next(std::string text) { next_note() = std::move(text); }

std::optional<MenuResult> launch(const formats::GameDir& dir, const gfx::Art& art, shell::Args args,
                                 platform::win32::Window* window, sim::world::CrtStreams& streams,
                                 shell::mods_glue::Glue* mods) {
  Outcome o = launch_outcome(dir, art, args, window, streams, mods);
  if (o.exit) {
    std::fflush(stdout);
    std::fflush(stderr);
    // std::exit doesn't destroy the local objects of this function or its callers, so nothing may
    // depend on their destructors when an exit code is set.
    std::exit(*o.exit);
  }
  return std::move(o.result);
}

}  // namespace game::menu

/*
 * Drives the mod manager end to end against a temporary folder: a profile text goes in, a Manager
 * is built from it, and input, drawing and saves reach the mods through the free glue functions,
 * which take a pointer to a Glue wrapping that Manager. Results are read back from what the
 * manager answers, the requests it queues, and the profile, crash log and save files on disk. A
 * profile must be written before the Manager that is to read it is built. A small throwing mod
 * stands in where a test needs a failure.
 */
#include "mods/manager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/save_out.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "mods/crash_log.hpp"
#include "mods/panels/bottomhud.hpp"
#include "support/scoped.hpp"

namespace {

namespace glue = game::shell::mods_glue;
using mods::manager::Entry;
using mods::manager::Manager;
using mods::manager::Options;

// A mod that takes the key 'K', asks for a street zoom on 'Z', and throws
// where it is told to.
struct Probe final : mods::Mod {
  // Static because the Manager builds the mod through an argumentless factory, so a test has no
  // instance to set up. "event" and "drawing" throw below; "request" throws nowhere and leaves the
  // failure to a refused request.
  static inline const char* throw_in = "";
  static inline int drawn = 0;
  std::string_view id() const override { return "probe"; }
  std::string_view title() const override { return "Probe"; }
  // Input other than keys is declined first. The throw comes before the key is looked at, so with
  // "event" set a key fails whichever it is.
  bool event(const mods::Event& e, const mods::Snapshot&, mods::Requests& out) override {
    const auto* in = std::get_if<mods::Input>(&e);
    if (!in || in->kind != mods::Input::Kind::key) return false;
    // The line break is deliberate: the log is expected to hold "bad event", one line per failure.
    if (std::string_view(throw_in) == "event") throw std::runtime_error("bad\nevent");
    // 13 lies just past the 1 to 12 range. Queuing it succeeds; the mod fails only once the
    // refusal is reported back.
    if (in->key == 'Z') out.push_back(glue::StreetZoom{13, 0, 0});
    return in->key == 'K' || in->key == 'Z';
  }
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override { return {0, 0, w, h}; }
  void draw(mods::DrawContext& dc, const mods::Snapshot&, bool) override {
    // An int is no std::exception and carries no text, so the log can only say "unknown failure".
    if (std::string_view(throw_in) == "drawing") throw 7;
    // Counted after the throw, so a drawing that fails leaves the count at 0.
    ++drawn;
    dc.fill(0, 0, 1, 1, 0xFFFFFF);
  }
};
std::unique_ptr<mods::Mod> make_probe() { return std::make_unique<Probe>(); }
// Fails while the Manager is still being constructed; that must cost only this mod, not the
// Manager.
std::unique_ptr<mods::Mod> make_fails() { throw std::runtime_error("cannot start"); }

// Shared by the suites named below. Options point at `err`, which belongs to the fixture, so a
// Manager made from them must not outlive the test.
struct Fixture : ::testing::Test {
  test_support::TempDir dir;
  std::ostringstream err;
  Options opts(bool debug = false) {
    Options o;
    o.folder = dir / "mods";
    o.profile = "test";
    o.debug = debug;
    o.crash_log = dir / "data" / "tolvane" / "mods-crash.log";
    o.err = &err;
    return o;
  }
  // Gives an empty string when no log has been written, since reading a stream that failed to open
  // yields nothing.
  std::string crash_log() {
    std::ifstream in(dir / "data" / "tolvane" / "mods-crash.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The file name must match the profile name "test" and the folder set in opts().
  void profile(std::string_view text) { dir.write("mods/test.profile", text); }
  // The probe's statics outlive a test, so a value left by one would leak into the next.
  void SetUp() override {
    Probe::throw_in = "";
    Probe::drawn = 0;
  }
};

using Registry = Fixture;
using Containment = Fixture;
using Glue = Fixture;

TEST_F(Registry, FixedOrderAndDefaults) {
  const auto r = mods::manager::registry();
  std::vector<std::pair<std::string, bool>> got;
  for (const Entry& e : r) got.emplace_back(std::string(e.id), e.on);
  const std::vector<std::pair<std::string, bool>> want = {
      {"bottomhud", true}, {"streetzoom", true}, {"savebackup", true}, {"minimap", false},
      {"unitinfo", false}, {"economy", false},   {"eventlog", false},
  };
  EXPECT_EQ(got, want);
  // No profile exists yet, so this Manager shows the registry's own defaults.
  Manager m(opts());
  for (const auto& [id, on] : want) EXPECT_EQ(m.is_active(id), on) << id;
  EXPECT_FALSE(m.is_active("nosuchmod"));
  EXPECT_TRUE(m.wants_wheel());  // streetzoom
  EXPECT_FALSE(m.is_modal());
  profile("streetzoom = off\nbottomhud = off\n");
  Manager off(opts());
  EXPECT_FALSE(off.is_active("bottomhud"));
  EXPECT_FALSE(off.wants_wheel());
  EXPECT_TRUE(off.is_active("savebackup"));
}

TEST_F(Registry, ScreenIsModalAndWritesTheProfile) {
  Manager m(opts());
  glue::Glue in{&m};
  const glue::Snapshot snap;
  // F12 opens the screen; from then on every input is the screen's.
  EXPECT_TRUE(glue::key(&in, 0x7B, false, false));
  EXPECT_TRUE(m.is_modal());
  EXPECT_TRUE(glue::wants_wheel(&in));
  EXPECT_TRUE(glue::key(&in, 'A', false, false));
  EXPECT_TRUE(glue::pointer_click(&in, 5, 5));
  // Down to streetzoom's row and its setting, step it, switch bottomhud off.
  glue::key(&in, 0x28, false, false);  // bottomhud's row has no setting: streetzoom
  glue::key(&in, 0x28, false, false);  // smooth_scale
  glue::key(&in, 0x27, false, false);
  EXPECT_EQ(m.setting("streetzoom", "smooth_scale"), "sharp");
  // Two steps up go back over streetzoom's row to bottomhud's, where 0x20 flips the switch.
  glue::key(&in, 0x26, false, false);
  glue::key(&in, 0x26, false, false);
  glue::key(&in, 0x20, false, false);
  EXPECT_FALSE(m.is_active("bottomhud"));
  EXPECT_TRUE(glue::key(&in, 0x1B, false, false));
  EXPECT_FALSE(m.is_modal());
  // The test wrote no profile itself, so this file comes from the screen's changes.
  std::ifstream f(dir / "mods" / "test.profile");
  const std::string text((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(text.find("bottomhud = off\n"), std::string::npos) << text;
  EXPECT_NE(text.find("streetzoom.smooth_scale = sharp\n"), std::string::npos) << text;
  Manager again(opts());
  EXPECT_FALSE(again.is_active("bottomhud"));
  EXPECT_EQ(again.setting("streetzoom", "smooth_scale"), "sharp");
}

// One problem per line: 11 is above the limit of 10 generations, nosuch is no mod, and blurry is
// no choice of smooth_scale, which keeps its default. Problems are counted either way but printed
// only with debug on. Both managers share `err`, so the quiet one has to come first.
TEST_F(Registry, ProfileProblemsWithTheDebugSwitch) {
  profile("savebackup.generations = 11\nnosuch = on\nstreetzoom.smooth_scale = blurry\n");
  Manager quiet(opts());
  EXPECT_EQ(quiet.problems().size(), 3u);
  EXPECT_TRUE(err.str().empty());
  EXPECT_EQ(quiet.setting("streetzoom", "smooth_scale"), "smooth");
  Manager loud(opts(true));
  EXPECT_NE(err.str().find("nosuch"), std::string::npos);
  EXPECT_NE(err.str().find("savebackup.generations"), std::string::npos);
}

// A profile's junk bytes reach the terminal escaped: no control sequence of
// the file drives it.
TEST_F(Registry, DebugLinesEscapeAProfilesBytes) {
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows;
  // unsplit, the 3 and 1 would join it.
  profile("\x1b]0;title\x07 = on\nsavebackup.gen\xc2\x9b" "31m = 3\nbottomhud.\xff = 1\n");
  Manager loud(opts(true));
  EXPECT_EQ(err.str(),
            "mods: profile: unknown mod \"\\x1b]0;title\\x07\"\n"
            "mods: profile: savebackup: unknown setting \"gen\\xc2\\x9b31m\"\n"
            "mods: profile: bottomhud: unknown setting \"\\xff\"\n");
}

TEST_F(Containment, AFailingModIsSwitchedOffAndLogged) {
  static constexpr Entry entries[] = {{"probe", "Probe", true, &make_probe}, {"broken", "Broken", true, &make_fails}};
  struct Case {
    const char* where;
    const char* logged;
  };
  const Case cases[] = {{"event", "probe: key: bad event\n"},
                        {"drawing", "probe: drawing: unknown failure\n"},
                        {"request", "probe: request street zoom 13: the zoom is outside 1 to 12\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // The whole log is compared below, so each case has to start without the lines of the one
    // before.
    std::filesystem::remove(dir / "data" / "tolvane" / "mods-crash.log");
    Probe::throw_in = c.where;
    Manager m(opts(), entries);
    EXPECT_FALSE(m.is_active("broken"));
    ASSERT_TRUE(m.is_active("probe"));
    glue::Glue in{&m};
    game::gfx::Frame f(4, 4);
    const game::gfx::Art art;
    const glue::Snapshot snap;
    if (std::string_view(c.where) == "event") {
      // A key whose handler throws counts as not taken, though 'K' is otherwise claimed.
      EXPECT_FALSE(glue::key(&in, 'K', false, false));
    }
    if (std::string_view(c.where) == "drawing") m.draw(f, art, snap, false);
    if (std::string_view(c.where) == "request") {
      EXPECT_TRUE(glue::key(&in, 'Z', false, false));
      const auto asked = m.take_requests();
      ASSERT_EQ(asked.size(), 1u);
      // The test plays the part of whoever carries out requests: it takes the queue, then reports
      // the refusal, and that switches the mod off.
      m.refused(asked[0], "the zoom is outside 1 to 12");
    }
    EXPECT_FALSE(m.is_active("probe"));
    EXPECT_TRUE(m.failed("probe"));
    // Off for the session: nothing reaches it any more.
    EXPECT_FALSE(glue::key(&in, 'K', false, false));
    m.draw(f, art, snap, false);
    // Holds in all three cases: the drawing case threw before counting, and in the others the mod
    // was off before the first draw.
    EXPECT_EQ(Probe::drawn, 0);
    EXPECT_EQ(crash_log(), std::string("broken: start: cannot start\n") + c.logged);
  }
  // The log is readable and writable by its owner alone.
  const auto st = std::filesystem::status(dir / "data" / "tolvane" / "mods-crash.log").permissions();
  EXPECT_EQ(st & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(Glue, InputIsOfferedToTheModsFirst) {
  static constexpr Entry entries[] = {{"probe", "Probe", true, &make_probe}};
  EXPECT_FALSE(glue::key(nullptr, 'K', false, false));  // no glue: nothing taken
  Manager m(opts(), entries);
  glue::Glue in{&m};
  EXPECT_TRUE(glue::key(&in, 'K', false, false));
  EXPECT_FALSE(glue::key(&in, 'L', false, false));
  EXPECT_FALSE(glue::pointer_click(&in, 1, 1));
  EXPECT_FALSE(glue::hud_active(&in));
  EXPECT_EQ(glue::street_zoom_smooth(&in), std::nullopt);
}

// Generations run from 1 to 10; 0 and 11 fall back to the default of 3 rather than to the nearest
// limit. With the mod off, its setting asks for nothing.
TEST_F(Glue, BeforeSaveAsksForTheGenerations) {
  struct Case {
    const char* profile;
    std::vector<glue::Request> want;
  };
  const Case cases[] = {
      {"savebackup.generations = 1\n", {glue::BackupRequest{1}}},
      {"savebackup.generations = 10\n", {glue::BackupRequest{10}}},
      {"savebackup.generations = 0\n", {glue::BackupRequest{3}}},
      {"savebackup.generations = 11\n", {glue::BackupRequest{3}}},
      {"", {glue::BackupRequest{3}}},
      {"savebackup = off\nsavebackup.generations = 5\n", {}},
  };
  EXPECT_TRUE(glue::before_save(nullptr).empty());  // no glue
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    profile(c.profile);
    Manager m(opts());
    glue::Glue in{&m};
    EXPECT_EQ(glue::before_save(&in), c.want);
  }
}

// With two generations kept, the second write moves "first" to .bak1; the third moves it on to
// .bak2 and puts "second" in .bak1. A .bak3 never appears.
TEST_F(Glue, OverwrittenSavesKeepTheirGenerations) {
  profile("savebackup.generations = 2\n");
  Manager m(opts());
  glue::Glue in{&m};
  const auto target = dir / "saves" / "game.sav";
  std::filesystem::create_directories(target.parent_path());
  // Only a view of the text, with no copy; the string literals passed in live long enough.
  const auto bytes = [](std::string_view t) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(t.data()), t.size());
  };
  const auto text = [](const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (std::string_view t : {"first", "second", "third"})
    ASSERT_TRUE(game::session::save_out::write_atomic(target, bytes(t), &in).has_value());
  EXPECT_EQ(text(target), "third");
  EXPECT_EQ(text(target.string() + ".bak1"), "second");
  EXPECT_EQ(text(target.string() + ".bak2"), "first");
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".bak3"));
}

// No value means the mod is off and has no say, which differs from false, the choice of sharp.
TEST_F(Glue, StreetZoomSmoothing) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"streetzoom = off\n", std::nullopt},
      {"streetzoom.smooth_scale = sharp\n", false},
      {"streetzoom.smooth_scale = smooth\n", true},
      {"", true},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    profile(text);
    Manager m(opts());
    glue::Glue in{&m};
    EXPECT_EQ(glue::street_zoom_smooth(&in), want);
  }
}

TEST_F(Glue, WheelOverTheStreetStepsAndStoresTheZoom) {
  Manager m(opts());
  glue::Glue in{&m};
  glue::Snapshot snap;
  snap.view = glue::View::street;
  snap.zoom = 4;
  EXPECT_EQ(glue::stored_street_zoom(&in), std::nullopt);
  // One wheel step up from zoom 4 asks for 5, with the pointer's 30, 40 passed along in the
  // request.
  EXPECT_TRUE(m.input(glue::Input{glue::Input::Kind::wheel, 0, false, false, 30, 40, false, 1}, snap));
  const auto asked = m.take_requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].mod, "streetzoom");
  EXPECT_EQ(asked[0].request, glue::Request(glue::StreetZoom{5, 30, 40}));
  // Stored as soon as the step is asked for: nothing has carried the request out, and the snapshot
  // still says 4.
  EXPECT_EQ(glue::stored_street_zoom(&in), 5u);
  snap.view = glue::View::plan;
  EXPECT_FALSE(m.input(glue::Input{glue::Input::Kind::wheel, 0, false, false, 30, 40, false, 1}, snap));
}

// The order origin is 326 left of the right edge and 26 above the bottom, so 1024x768 gives 698,
// 742. The portrait sits at x 12, 88 above the bottom. Neither goes below 0: at width 300 the
// order's x would be -26, and at height 50 the portrait's y would be -38. The 60 wide frame also
// pulls the portrait's x to 0.
TEST(BottomHud, Origins) {
  struct Case {
    std::int32_t w, h;
    std::pair<std::int32_t, std::int32_t> order, portrait;
  };
  const Case cases[] = {
      {1024, 768, {698, 742}, {12, 680}},
      {640, 480, {314, 454}, {12, 392}},
      {300, 200, {0, 174}, {12, 112}},
      {60, 50, {0, 24}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mods::panels::bottomhud::order_origin(c.w, c.h), c.order) << c.w << "x" << c.h;
    EXPECT_EQ(mods::panels::bottomhud::portrait_origin(c.w, c.h), c.portrait) << c.w << "x" << c.h;
  }
}

TEST_F(Glue, BottomHudAnswersTheInterface) {
  EXPECT_FALSE(glue::hud_active(nullptr));
  EXPECT_EQ(glue::hud_portrait_origin(nullptr, 1024, 768), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  Manager m(opts());
  glue::Glue in{&m};
  EXPECT_TRUE(glue::hud_active(&in));
  EXPECT_EQ(glue::hud_portrait_origin(&in, 1024, 768), mods::panels::bottomhud::portrait_origin(1024, 768));
  // Takes effect on the running Manager; no rebuild is needed.
  m.set_on("bottomhud", false);
  EXPECT_FALSE(glue::hud_active(&in));
}

}  // namespace

/*
 * Draws a generated city and small hand-made worlds through Street and checks the pixels, picks,
 * drawing options, hood marks and diagnostic text that come out. The drawing tests build a Street
 * on the shared art, centre the view, set zoom or threads, render, then read the canvas, the
 * offsets or the frame. Two checks use an outside measure: the map geometry of a click, and a
 * numpy script fed with raw dumps.
 */
#include "game/views/street/street.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "game/gfx/art.hpp"
#include "game/loop/marks.hpp"
#include "game/views/street/art_fx.hpp"
#include "game/views/street/env.hpp"
#include "game/views/street/zoom.hpp"
#include "sim/week/access.hpp"
#include "support/street_world.hpp"
#include "support/python.hpp"
#include "support/synth_install.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace game::views::street;
using sim::world::object::Class;

// The synthetic installation's street art, loaded once.
const StreetArt& synth_art() {
  // The install object ends with this lambda, so the art is moved out and kept by value. A failed
  // load ends the program, as gtest's fatal assertions cannot be used in a function that returns a
  // value.
  static const StreetArt a = [] {
    test_support::SuiteInstall in;
    auto loaded = StreetArt::load(formats::GameDir::from_root(in.path()));
    if (!loaded) std::abort();
    return std::move(*loaded);
  }();
  return a;
}

// The street city's ground, every tile a look of the synthetic cities.
sim::world::World street_city() {
  synth::StreetSpec spec;
  return test_support::street_world(spec);
}

// Where the picture and the geometry agree on the tile under a point: the
// drawn ground's tile (by pick) against the map position a click there
// stands for (as the Go-to order takes it), over a grid of points.
double agreement(bool mirrored) {
  const auto w = street_city();
  Street s = Street::with_art(synth_art(), w, 640, 480);
  if (mirrored) s.toggle_flip(w);
  s.view.centre_on(20 * 96 + 48, 12 * 96 + 48, w);
  game::gfx::Frame f(640, 480);
  game::gfx::Art shared;
  s.render(f, shared, w);
  std::size_t same = 0, all = 0;
  for (std::int32_t py = 40; py < 440; py += 7)
    for (std::int32_t px = 40; px < 600; px += 11) {
      const StreetPick p = s.pick(px, py);
      if (p.kind != StreetPick::Kind::Tile) continue;
      const StreetView& v = s.view;
      // Undoes the projection, where A = X + Y and D = (Y - X) / 2. For the centre (1968, 1200), A
      // is 3168 and D is -384, so X = 1584 + 384 = 1968 and Y = 1584 - 384 = 1200, which is tile
      // (20, 12). Mirrored, x runs the other way and y has its own shift.
      const std::int64_t A = mirrored ? v.x - px : v.x + px, D = mirrored ? v.y - py - 144 : v.y + py + 48;
      const std::int64_t X = A / 2 - D, Y = A / 2 + D;
      ++all;
      if (X / 96 == p.tx && Y / 96 == p.ty) ++same;
    }
  // No tile point at all counts as 0.0, so a blank picture fails the test.
  return all ? double(same) / double(all) : 0.0;
}

TEST(StreetWindow, OneToOneFramesAreTheSameOnAnyThreadCount) {
  // 1024 x 768 is drawn in bands, each copied into the frame by its thread.
  const auto w = street_city();
  game::gfx::Art shared;
  // The multiplier is odd, so no two of the 256 entries share a 24-bit colour and a wrong palette
  // index shows in the frame. Entry 5 is 0x13B92B3, cut to 0x3B92B3.
  for (std::size_t i = 0; i < shared.colours.size(); ++i) shared.colours[i] = std::uint32_t(i * 0x3F1D57u) & 0xFFFFFF;
  std::vector<std::uint32_t> first;
  for (std::optional<std::size_t> threads : {std::optional<std::size_t>(1), std::optional<std::size_t>(8),
                                             std::optional<std::size_t>()}) {
    Street s = Street::with_art(synth_art(), w, 1024, 768);
    s.view.centre_on(20 * 96 + 48, 12 * 96 + 48, w);
    // Drawing and the copy into the frame have their own thread counts; both are set so that one
    // run uses the same number throughout.
    s.canvas.threads = threads;
    s.copy_threads = threads;
    game::gfx::Frame f(1024, 768);
    s.render(f, shared, w);
    s.render(f, shared, w);  // again on the same frame: nothing is left of the first
    if (first.empty()) {
      first = f.pixels;
      // Blank frames would also be equal, so the reference must be a real picture: over 100000 of
      // its 786432 pixels differ from the first.
      EXPECT_GT(std::count_if(first.begin(), first.end(), [&](std::uint32_t p) { return p != first[0]; }), 100000);
      continue;
    }
    EXPECT_EQ(f.pixels, first) << threads.value_or(0);
  }
}

TEST(StreetWindow, TheDrawnGroundIsWhereAClickLands) {
  // Points on tile edges and on buildings differ; the rest agree.
  // The mirrored view's grid phase (192 less the phase of y) keeps its
  // locations on their tiles as well as the normal view's: a shift of a
  // cell row or more would move a third of the points to another tile.
  EXPECT_GT(agreement(false), 0.95);
  EXPECT_GT(agreement(true), 0.95);
}

}  // namespace

namespace {

// n counts bytes, not elements: a frame's 32-bit pixels need size() * 4, the canvas's one-byte
// pixels just size().
void put_bytes(std::ofstream& out, const void* p, std::size_t n) { out.write(static_cast<const char*>(p), std::streamsize(n)); }

TEST(StreetWindow, ZoomStagesAgreeWithNumpy) {
  const std::string py = test_support::python_with("numpy");
  if (py.empty()) GTEST_SKIP() << "python3 with numpy is not installed (Debian package python3-numpy)";
  const auto w = street_city();
  // Must outlive the script run below, which reads the dumps from this folder.
  test_support::TempDir dir;
  std::vector<std::string> dumps;
  game::gfx::Art shared;
  for (std::size_t i = 0; i < shared.colours.size(); ++i)
    shared.colours[i] = std::uint32_t(i * 0x3F1D57u) & 0xFFFFFF;  // every channel busy
  // Levels below 4 (1:1) draw a larger canvas and shrink it to the window; at 640 x 480, level 1
  // draws 2567 x 1923.
  for (std::int32_t level : {1, 2, 3}) {
    Street s = Street::with_art(synth_art(), w, 320, 240);
    s.view.centre_on(20 * 96 + 48, 12 * 96 + 48, w);
    s.zoom_at(level, shared.colours, 320, 240, 160, 120, w);
    game::gfx::Frame f(320, 240);
    s.render(f, shared, w);
    const auto path = dir / ("shrink" + std::to_string(level));
    // Closed at the end of each round, so the data is written out before the script reads it.
    std::ofstream out(path, std::ios::binary);
    const Offsets& o = s.offsets;
    out << "shrink " << s.canvas.width << ' ' << s.canvas.height << " 320 240 " << o.ox << ' ' << o.oy << ' ' << o.sx
        << ' ' << o.sy << ' ' << o.z << '\n';
    // The blocks follow the header line without separators: 256 colours of 4 bytes, the canvas,
    // then the frame. A change of order here has to be matched in zoom_ref.py.
    put_bytes(out, shared.colours.data(), 1024);
    put_bytes(out, s.canvas.pixels.data(), s.canvas.pixels.size());
    put_bytes(out, f.pixels.data(), f.pixels.size() * 4);
    dumps.push_back(path.string());
  }
  {
    // The plain flag at 2:1: the zoomed picture is the 1:1 one repeated.
    Street s = Street::with_art(synth_art(), w, 320, 240);
    s.view.centre_on(20 * 96 + 48, 12 * 96 + 48, w);
    s.zoom_at(8, shared.colours, 320, 240, 160, 120, w);
    // draw is called directly, without render, so the offsets are brought up to date by hand.
    s.update_offsets();
    // Set only after zoom_at, which gives the canvas its zoom picture; at 1:1 there is none to
    // carry the flag.
    s.canvas.zoom->plain = true;
    const StreetOpts opts = s.opts_for(w, s.view, true);
    draw(DrawInputs{s.canvas, s.art, w, s.map, s.index, s.view, opts});
    const auto path = dir / "repeat";
    std::ofstream out(path, std::ios::binary);
    const Offsets& o = s.offsets;
    out << "repeat " << s.canvas.width << ' ' << s.canvas.height << ' ' << s.canvas.zoom->width << ' '
        << s.canvas.zoom->height << ' ' << o.ox << ' ' << o.oy << ' ' << o.sx << ' ' << o.sy << '\n';
    put_bytes(out, s.canvas.pixels.data(), s.canvas.pixels.size());
    put_bytes(out, s.canvas.zoom->picture.data(), s.canvas.zoom->picture.size());
    dumps.push_back(path.string());
  }
  std::string cmd = py + " " TOLVANE_SOURCE_DIR "/tests/game/views/street/zoom_ref.py";
  for (const auto& d : dumps) cmd += " " + d;
  const auto [status, out] = test_support::run_output(cmd + " 2>&1");
  EXPECT_EQ(status, 0) << out;
  // Three shrink dumps and one repeat make the 4; another dump changes this number.
  EXPECT_EQ(out.rfind("ok 4", 0), 0u) << out;
}

TEST(StreetWindow, OptionsFromTheWorldAndTheSwitches) {
  auto w = test_support::tile_world(10, 10);
  Street s = Street::with_art(street_fx::art(), w, 640, 480);
  // No gang slots: no player's gang, four colour slots.
  StreetOpts o = s.opts_for(w, s.view, true);
  EXPECT_EQ(o.player_gang, 0xFF);
  EXPECT_FALSE(o.eight_present);
  EXPECT_EQ(o.centre_mode, 0);
  w.gang_colours = {3, 2, 1, 0, 7, 6, 5, 4};
  // Four and five slots sit on either side of the point where the eight colours come in.
  for (std::size_t n : {4u, 5u}) {
    w.gang_slots.clear();
    for (std::size_t i = 0; i < n; ++i) {
      auto g = world_fx::obj(Class::Gang);
      const auto id = w.add_object(Class::Gang, std::move(g.data));
      w.gang_slots.push_back({});
      w.gang_slots.back().gang = id;
    }
    // Number 3 in slot 0: the options carry the gang's number, not its slot.
    sim::week::gang_data_mut(w, 0).gang_index = 3;
    o = s.opts_for(w, s.view, true);
    EXPECT_EQ(o.player_gang, 3);
    EXPECT_EQ(o.colour_slots, (std::array<std::uint8_t, 4>{3, 2, 1, 0}));
    EXPECT_EQ(o.eight_present, n >= 5);
    if (n >= 5) {
      EXPECT_EQ(o.eight_colours, w.gang_colours);
    }
  }
  s.centre_enable = false;
  s.toggle_flip(w);
  o = s.opts_for(w, s.view, true);
  EXPECT_EQ(o.centre_mode, 2);
  EXPECT_EQ(o.top, Point{});
  EXPECT_EQ(o.bottom, Point{});
  // 1024 x 768 is the largest area that keeps a pick id for each pixel; with one column more there
  // are none, and picks go by rectangles.
  EXPECT_EQ(view_canvas(1024, 768).pick_ids.size(), 1024u * 768u);
  EXPECT_TRUE(view_canvas(1025, 768).pick_ids.empty());
}

TEST(StreetWindow, MarkStatesGoBackToTheirHoods) {
  auto w = test_support::tile_world(2, 2);
  const auto hood = test_support::put(w, Class::Hood, 29, 2, 2);
  const auto civ = test_support::put(w, Class::Civilian, 20, 2, 2);
  const auto dead = test_support::put(w, Class::Hood, 29, 2, 2);
  w.dead.insert(dead);
  Street s = Street::with_art(street_fx::art(), w, 64, 64);
  // The live hood takes the whole value 0x3002, while the dead one's 0x4000 is dropped. Nothing is
  // read back for the civilian: store_marks just has to get past him.
  s.canvas.mark_states = {{hood, 0x3002}, {civ, 0x5000}, {dead, 0x4000}};
  const SeenMarks seen = s.take_marks();
  EXPECT_TRUE(s.canvas.mark_states.empty());
  game::loop::store_marks(w, seen);
  EXPECT_EQ(w.obj(hood).data.part<formats::save::objects::person::HoodBase>()->flags, 0x3002u);
  EXPECT_EQ(w.obj(dead).data.part<formats::save::objects::person::HoodBase>()->flags, 0u);
}

TEST(StreetWindow, TheTimingLineNamesTheCopy) {
  const auto w = street_city();
  Street s = Street::with_art(synth_art(), w, 800, 600);
  game::gfx::Frame f(800, 600);
  game::gfx::Art shared;
  // gtest allows one stderr capture at a time, so each is read back before the next begins.
  testing::internal::CaptureStderr();
  s.render(f, shared, w);
  std::string none = testing::internal::GetCapturedStderr();
  EXPECT_EQ(none.find("street-frame"), std::string::npos);
  {
    EnvText::Force on(QZ_STREET_TIMING, std::string());
    testing::internal::CaptureStderr();
    s.render(f, shared, w);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("street-frame 800x600 draw="), std::string::npos) << err;
    EXPECT_NE(err.find("palette-copy="), std::string::npos) << err;
    EXPECT_NE(err.find("street-stage 800x600 items="), std::string::npos) << err;
    EXPECT_NE(err.find("street-flush 800x600 ops="), std::string::npos) << err;
  }
}

TEST(StreetWindow, TracesGoToTheirFilesOrSayWhyNot) {
  const auto w = street_city();
  Street s = Street::with_art(synth_art(), w, 320, 240);
  game::gfx::Frame f(320, 240);
  game::gfx::Art shared;
  test_support::TempDir dir;
  {
    // A folder that does not exist: said every frame, and the frame drawn.
    const std::string missing = (dir / "no/such/draws.txt").string();
    EnvText::Force on(TVN_STREET_DRAWS, missing);
    testing::internal::CaptureStderr();
    s.render(f, shared, w);
    s.render(f, shared, w);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "TVN_STREET_DRAWS: cannot write " + missing + "\n";
    // An exact match: one line for each render, and nothing else may be printed.
    EXPECT_EQ(err, line + line);
    EXPECT_FALSE(s.last.items.empty());
  }
  {
    const auto path = dir / "draws.txt";
    EnvText::Force on(TVN_STREET_DRAWS, path.string());
    s.render(f, shared, w);
    // Read straight after render, so the trace has to be complete when it returns.
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.find(" piece ") != std::string::npos || first.find(" veh ") != std::string::npos ||
                first.find(" people ") != std::string::npos)
        << first;
  }
  {
    // The debug switch: the counts of the frame's items and drawables.
    EnvText::Force on(STREET_DEBUG, std::string());
    testing::internal::CaptureStderr();
    s.render(f, shared, w);
    const std::string err = testing::internal::GetCapturedStderr();
    // The counts must open the output: rfind at position 0 is a starts-with test.
    EXPECT_EQ(err.rfind("items by kind [", 0), 0u) << err;
    EXPECT_NE(err.find("]; objects by class {"), std::string::npos) << err;
  }
}

}  // namespace

// The real executable in save mode, `tolvane --save IN --save-out OUT`, on
// saved games encoded by hand from the stored layouts (not by our writer):
// empty cities in the standard, scenario and extended layouts, large cities
// whose gangs' grids the load widens, a city of street tiles with flag bits
// and buildings anchored on them, and a report with a kind-9 entry beside
// the markers. Each OUT loads again and equals the hand-made save of IN
// with the normalisations the save makes, listed per case; every case also
// has these:
// - every chunk's word is written as 0;
// - the stored random value (the city chunk's first word) is the next draw
//   of the generator after the loader's draws;
// - the three block bytes are turned: b_69 <- b_6f, b_6e <- b_69,
//   b_6f <- b_6e.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/game_dir.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/save.hpp"
#include "formats/tables/tables.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/world/world.hpp"
#include "support/exe_run.hpp"
#include "support/hand_save.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using namespace hand_save;
using test_support::Ran;
using test_support::run_exe;
using test_support::WithGame;

struct Case {
  std::string name;
  Spec in;
  Spec out;  // the case's own normalisations applied
};

// The normalisations every case has, but the stored random value, which
// comes from OUT.
Spec written(Spec s) {
  const auto [b69, b6e, b6f] = s.block_bytes;
  s.block_bytes = {b6f, b69, b6e};
  return s;
}

Spec empty(Form f) {
  Spec s(f);
  s.width = s.height = 0;
  return s;
}

// The texts the synthetic installation's tables give a scenario save that
// is written in the saved layout: the first business's, the fifteen
// illegal ones' and the thirteen report lines, empty where a table has no
// row.
Converted converted_texts(const formats::tables::Tables& t) {
  auto bytes = [](std::string_view s) { return sim::world::saved_layout::save_string(s); };
  auto phrase = [](std::string_view s) { return sim::world::saved_layout::save_phrase(s); };
  auto texts = [&](const auto* row) {
    Texts out;
    if (!row) return out;
    out.name = bytes(row->name);
    const std::string* p[] = {&row->text1, &row->text2, &row->text3, &row->text4, &row->text5};
    for (std::size_t i = 0; i < 5; ++i) out.phrases[i] = phrase(*p[i]);
    return out;
  };
  Converted c;
  const auto& lines = t.last_week_report.lines;
  for (std::size_t i = 0; i < c.report.size(); ++i) c.report[i] = i < lines.size() ? bytes(lines[i]) : Bytes{};
  c.business = texts(t.economics.businesses.empty() ? nullptr : &t.economics.businesses[0]);
  for (std::size_t i = 0; i < c.illegal.size(); ++i)
    c.illegal[i] = texts(i < t.illegal_businesses.size() ? &t.illegal_businesses[i] : nullptr);
  return c;
}

std::vector<Case> empty_cities(const formats::tables::Tables& tables) {
  std::vector<Case> out;
  for (auto [name, f] : {std::pair{"empty standard", standard()}, {"empty extended", extended(2)}})
    out.push_back({name, empty(f), written(empty(f))});
  Spec no_height = empty(standard());
  no_height.width = 5;
  out.push_back({"5 x 0", no_height, written(no_height)});
  // The scenario layout is written back in the saved one: the version tag
  // of the saved layout, the businesses' names and phrases and the report's
  // texts from the data tables, the actors' bits grown by a zero byte after
  // the tenth, the gangs' wage mode 2 and hidden tax 0, an empty second
  // list of mixed hoods in chunk 5 and chunk 9's tail 0.
  Spec out_scenario = written(empty(standard()));
  out_scenario.converted = converted_texts(tables);
  out_scenario.report.kinds.clear();  // as in the scenario layout
  out.push_back({"empty scenario", empty(scenario()), out_scenario});
  return out;
}

// The gangs' three grids are widened to the city as the load widens them:
// the whole bytes of the cells, zero (they held none).
std::vector<Case> large_cities() {
  std::vector<Case> out;
  for (auto [w, h] : {std::pair{41u, 1u}, {1u, 33u}, {42u, 33u}}) {
    Spec s(extended(4));
    s.width = w;
    s.height = h;
    Spec o = written(s);
    o.grids = {Grid{w, h, Bytes(w * h / 8)}, Grid{w, h, Bytes(w * h / 8)}, Grid{5 * w, 5 * h, Bytes(25 * w * h / 8)}};
    out.push_back({base::cat(w, " x ", h), s, o});
  }
  return out;
}

// The street city (hand_save::street_city), in the standard and the
// extended layout: the save writes every header as it came, the tiles whose
// recomputed header would name another body keeping theirs, except that the
// kind-3 tile anchored on the kind-9 building (tile 13 of each block) takes
// kind 9; and the lane counters of street tiles that no vehicle stands on
// (the second and third flag bytes) are cleared, as the save of a running
// game clears them.
Case street(Form form) {
  Spec in = street_city(form), out = written(in);
  for (std::size_t i = 0; i < out.tiles.size(); ++i) {
    Tile& t = out.tiles[i];
    if (t.kind == 0) t.body[3] = t.body[4] = 0;
    if (i % 25 == 13) t.kind = 9;
  }
  return {form.wide ? "extended street city" : "street city", in, out};
}

// The report (hand_save::report_save) whose kind-9 entry names the FBI's
// crime event comes back whole. The kind-0 entry's object takes the world's
// last order number (0: the hand-made people have no routes); the markers
// come back as the load keeps them: the closed flag as 0 or 1, kinds other
// than 1 and 2 as 0, every entry with the last entry's next phase, and no
// people.
Case report() {
  Spec in = report_save(EVENT), out = written(in);
  out.report.order = 0;
  out.markers[0].kind = 0;
  out.markers[0].closed = 1;
  out.markers[0].next_phase = 9;
  out.marker_people.clear();
  return {"report", in, out};
}

// The same report whose kind-9 entry names no crime event (reference 0):
// the weekly reference repair that the save runs drops it, as the played
// game's report upkeep does (a kind-9 entry whose event neither the police
// nor the FBI holds goes), with its reference record; the cursor, which
// then names no entry, is written as the entry count without its value.
Case report_without_event() {
  Case c = report();
  c.name = "report without event";
  c.in.report.kind9 = c.out.report.kind9 = 0;
  c.out.report.kinds = {0, 1, 3};
  c.out.report.cursor_value.reset();
  return c;
}

std::string first_difference(const Bytes& got, const Bytes& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  if (at == got.size() && at == want.size()) return {};
  return base::cat("first difference at byte ", at, " of ", got.size(), " (want ", want.size(), ")");
}

struct HandSaves : testing::Test {
  WithGame game;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};

  formats::tables::Tables tables() {
    auto t = formats::tables::Tables::load(formats::GameDir::from_root(game.game.path()));
    EXPECT_TRUE(t) << t.error().display();
    return t ? std::move(*t) : formats::tables::Tables{};
  }

  void round_trip(const Case& c) {
    SCOPED_TRACE(c.name);
    const Writer in(c.in);
    auto packed = formats::pack_write::pack_owned(in.container());
    ASSERT_TRUE(packed) << packed.error().display();
    const std::string stem = base::cat("hand-", in.spec().width, "x", in.spec().height, "-", c.in.form.wide,
                                       c.in.form.save_layout, c.in.fbi, c.in.report.kind9);
    const auto src = game.home.write(stem + ".sav", *packed);
    const auto dst = game.home.path() / (stem + "-out.sav");
    Ran r = run_exe({"--save", src.string(), "--save-out", dst.string(), "--mute", "--no-video"}, game.env(),
                    game.home.path());
    ASSERT_EQ(r.status, 0) << r.err;

    auto bytes = formats::read_file(dst, formats::FileKind::save);
    ASSERT_TRUE(bytes);
    auto back = formats::chunks::load_packed_fan(*bytes);
    ASSERT_TRUE(back) << back.error().display();
    Spec want_spec = c.out;
    // The stored random value as written.
    for (const auto& ch : back->chunks)
      if ((ch.id == 2 || ch.id == 0x82) && ch.bytes.size() >= 4) want_spec.stored_random = base::le32(ch.bytes, 0);
    const Writer want(want_spec);
    const auto chunks = want.chunks();
    ASSERT_EQ(back->chunks.size(), chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE(base::cat("chunk ", static_cast<int>(chunks[i].id)));
      EXPECT_EQ(back->chunks[i].id, chunks[i].id);
      EXPECT_EQ(back->chunks[i].word, 0u);
      EXPECT_EQ(first_difference(back->chunks[i].bytes, chunks[i].bytes), "");
    }
    if (c.in.form.wide) {
      EXPECT_EQ(back->fan, want.descriptor());
    } else {
      EXPECT_FALSE(back->fan);
    }
    // OUT loads again.
    auto parsed = formats::save::parse_fan(*bytes);
    ASSERT_TRUE(parsed) << parsed.error().display();
    auto world = sim::lifecycle::from_save(std::move(parsed->first), tables());
    EXPECT_TRUE(world) << world.error().display();
  }
};

TEST_F(HandSaves, EmptyCitiesComeBack) {
  for (const Case& c : empty_cities(tables())) round_trip(c);
}

TEST_F(HandSaves, LargeCitiesComeBackWithTheirGridsWidenedToWholeBytes) {
  for (const Case& c : large_cities()) round_trip(c);
}

TEST_F(HandSaves, StreetTilesAndTheirAnchorsComeBack) {
  round_trip(street(standard()));
  round_trip(street(extended(2)));
}

TEST_F(HandSaves, ReportEntriesComeBackOrGoByTheReportUpkeep) {
  round_trip(report());
  round_trip(report_without_event());
}

}  // namespace

// The options page: slot files, save names, the save-name editor, saving a
// slot and the page's buttons.
#include <gtest/gtest.h>

#include <chrono>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/options.hpp"
#include "pages_fx.hpp"
#include "saves_fx.hpp"
#include "support/org_exe.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
namespace pg = game::organiser::pages;
using game::session::Session;
using pg::OptPanel;
using pg::PgBtn;

// Keeps the order of the list, because the order of the files is part of what the tests compare.
std::vector<std::string> names_of(const std::vector<fs::path>& v) {
  std::vector<std::string> out;
  for (const auto& p : v) out.push_back(p.filename().string());
  return out;
}

TEST(SlotFiles, ExtensionsPickTheSlotInNameOrder) {
  test_support::TempDir d;
  // The slot number follows the last dot and is written with a leading 0: .03 is slot 3 and .010
  // is slot 10. A file with nothing before the dot, a single digit as in odd.3 and a number above
  // 12 do not count.
  for (const char* n : {"x.OPT.03", "A.03", ".03", "b.010", "c.01", "Week 2.012", "odd.3", "e.013"}) d.write(n, "s");
  // A folder whose name would fit slot 2. It must not be taken for a save, so the slot stays empty
  // in the table.
  fs::create_directories(d / "Dir.02");
  struct Case {
    std::size_t n;
    std::vector<std::string> files;
  };
  for (const Case& c : {Case{3, {"A.03", "x.OPT.03"}}, Case{1, {"c.01"}}, Case{10, {"b.010"}}, Case{12, {"Week 2.012"}},
                        Case{2, {}}, Case{0, {}}, Case{13, {}}}) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(names_of(pg::files_in(d.path(), c.n)), c.files);
  }
  EXPECT_TRUE(pg::files_in(d / "missing", 3).empty());
}

TEST(SlotFiles, UserFolderFirstAndTheLoadButton) {
  test_support::TempDir user, game;
  // Builds the rows as far as the button needs them. Slots are looked up from 1 to SLOTS while the
  // rows count from 0, so slot 12 is row 11.
  const auto rows = [&](const std::optional<fs::path>& g) {
    std::vector<pg::SlotRow> out(pg::SLOTS);
    for (std::size_t n = 1; n <= pg::SLOTS; ++n)
      if (const auto files = pg::slot_files_in(n, user.path(), g); !files.empty()) out[n - 1].file = files.front();
    return out;
  };
  // The state is 2 when no slot has a file, and otherwise 0 or 1 after the second argument. Having
  // no file wins: the last of these calls passes true and still gets 2.
  EXPECT_EQ(pg::load_button_state(rows(game.path()), false), 2);
  game.write("Old.012", "s");
  EXPECT_EQ(pg::load_button_state(rows(game.path()), false), 0);
  EXPECT_EQ(pg::load_button_state(rows(game.path()), true), 1);
  EXPECT_EQ(pg::load_button_state(rows(std::nullopt), true), 2);
  user.write("New.012", "s");
  EXPECT_EQ(pg::slot_files_in(12, user.path(), game.path()),
            (std::vector<fs::path>{user / "New.012", game / "Old.012"}));
  // The same folder given twice lists its files once.
  EXPECT_EQ(pg::slot_files_in(12, user.path(), user.path()), std::vector<fs::path>{user / "New.012"});
}

TEST(SaveNames, TrimKeepsOneCharacter) {
  struct Case {
    std::string in, out;
  };
  // Spaces go from the end until one character is left, so three spaces become one, while an empty
  // name stays empty. Spaces in front are kept, and the two bytes of U+00E9 count as one character
  // that is not cut.
  for (const Case& c : {Case{"   ", " "}, Case{"Week 5  ", "Week 5"}, Case{"", ""}, Case{" a b ", " a b"},
                        Case{"\xC3\xA9  ", "\xC3\xA9"}, Case{"abc", "abc"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(pg::trim_save_name(c.in), c.out);
  }
}

TEST(SaveNames, DatesInUtc) {
  using namespace std::chrono;
  // day_text takes whole days since 1 January 1970, which is what this count gives. A day before
  // that is shown as day 0.
  const auto day = [](year_month_day d) { return sys_days{d}.time_since_epoch().count(); };
  EXPECT_EQ(pg::day_text(day(2026y / March / 7)), "07/03/26");
  EXPECT_EQ(pg::day_text(day(1999y / December / 31)), "31/12/99");
  EXPECT_EQ(pg::day_text(0), "01/01/70");
  EXPECT_EQ(pg::day_text(-400), "01/01/70");
}

TEST(SaveEdit, OpensOnTwelveLatinCharacters) {
  const pg::SaveEdit e = pg::SaveEdit::open("Weekly report 12");
  EXPECT_EQ(e.text, "Weekly repor");
  EXPECT_EQ(e.cursor, 12u);
  EXPECT_TRUE(e.editing);
  // U+00E9 is one byte, U+20AC is above 255.
  EXPECT_EQ(pg::SaveEdit::open("\xC3\xA9\xE2\x82\xAC").text, "\xE9?");
  EXPECT_EQ(pg::SaveEdit::open(std::nullopt), (pg::SaveEdit{"", 0, true}));
  // The text is held as one byte per character, and buffer turns it into UTF-8 filled with spaces
  // to 12 characters, here 2 + 10. The literal is split because an a straight after \xE9 would be
  // read as another hex digit. Longer text is not cut, as the next line shows.
  EXPECT_EQ(pg::SaveEdit::buffer("\xE9" "a"), "\xC3\xA9" "a          ");
  EXPECT_EQ(pg::SaveEdit::buffer("abcdefghijklmn"), "abcdefghijklmn");
}

TEST(SaveEdit, Keys) {
  struct Case {
    const char* what;
    pg::SaveEdit start;
    std::uint32_t key;
    pg::SaveEdit end;
    std::optional<std::string> out;
  };
  // Ten spaces fill up a text of two characters. A text of three needs nine, hence substr(1).
  const std::string pad = "          ";
  // A key that edits returns the padded buffer even when it changes nothing, as with a full text
  // or a backspace at the start. Refused characters, cursor moves and the closing keys return
  // nothing, and after enter the editor ignores further keys. A cursor beyond the text is first
  // brought back to its end, so 9 counts as 2 and typing leaves it at 3.
  const std::vector<Case> cases = {
      {"type at the cursor", {"ac", 1}, 'b', {"abc", 2}, "abc" + pad.substr(1)},
      {"type into a full text", {"abcdefghijkl", 3}, 'x', {"abcdefghijkl", 3}, "abcdefghijkl"},
      {"refused character", {"ab", 2}, '!', {"ab", 2}, std::nullopt},
      {"refused above 127", {"ab", 2}, 0xE9, {"ab", 2}, std::nullopt},
      {"backspace", {"abc", 2}, 8, {"ac", 1}, "ac" + pad},
      {"backspace at the start", {"abc", 0}, 8, {"abc", 0}, "abc" + pad.substr(1)},
      {"forward delete", {"abc", 1}, 137, {"ac", 1}, "ac" + pad},
      {"forward delete at the end", {"abc", 3}, 137, {"abc", 3}, "abc" + pad.substr(1)},
      {"home", {"abc", 2}, 128, {"abc", 0}, std::nullopt},
      {"left", {"abc", 0}, 131, {"abc", 0}, std::nullopt},
      {"right", {"abc", 2}, 132, {"abc", 3}, std::nullopt},
      {"right at the end", {"abc", 3}, 132, {"abc", 3}, std::nullopt},
      {"end", {"abc", 0}, 133, {"abc", 3}, std::nullopt},
      {"enter", {"abc", 1}, 13, {"abc", 1, false}, std::nullopt},
      {"line feed", {"abc", 1}, 10, {"abc", 1, false}, std::nullopt},
      {"after enter", {"abc", 1, false}, 'x', {"abc", 1, false}, std::nullopt},
      {"cursor past the text", {"ab", 9}, 'c', {"abc", 3}, "abc" + pad.substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // key() changes the editor it is called on, so it works on a copy of the row's start.
    pg::SaveEdit e = c.start;
    EXPECT_EQ(e.key(c.key), c.out);
    EXPECT_EQ(e, c.end);
  }
}

TEST(SaveEdit, DrawsTheCursorWhileEditing) {
  game::gfx::Art art = pages_fx::text_art();
  auto drawn = [&](bool editing) {
    game::gfx::Frame f(100, 40);
    pg::SaveEdit{"ab", 1, editing}.draw(f, art, 10, 5, 0x00FF00);
    // Drawing sets no lasting ink on the shared art, otherwise text drawn after it would take the
    // editor's colour.
    EXPECT_FALSE(art.ink.has_value());
    return f;
  };
  const game::gfx::Frame on = drawn(true), off = drawn(false);
  // The cursor: 2 wide after the first character, as high as the glyphs (10).
  const std::int32_t x = 10 + game::gfx::Frame::ctext_width(art.current_font(), "a");
  for (std::int32_t py = 0; py < 40; ++py)
    for (std::int32_t px = 0; px < 100; ++px) {
      // The cursor covers columns x and x + 1 and rows 5 to 14. Outside it the two frames must
      // agree pixel for pixel, so the letters may not shift when the cursor is shown.
      const bool cursor = px >= x && px < x + 2 && py >= 5 && py < 15;
      SCOPED_TRACE(base::cat(px, ",", py));
      if (cursor) EXPECT_EQ(pages_fx::px(on, px, py), 0x00FF00u);
      else ASSERT_EQ(pages_fx::px(on, px, py), pages_fx::px(off, px, py));
    }
}

TEST(SlotRecs, ReadFromTheExecutableAndAbsentWithAHole) {
  const synth::PeImage img = test_support::org_exe();
  const auto r = pg::SlotRecs::load(img.bytes);
  ASSERT_TRUE(r);
  // The name records are 20 bytes apart, so number 5 lies at 444 + 5 x 20 = 544.
  const auto name5 = game::org_rec::read<game::org_rec::TextRec>(img.bytes, 0x7AF078, 444 + 100,
                                                                 &game::org_rec::TextRec::parse);
  ASSERT_TRUE(name5);
  EXPECT_EQ(r->names[5], *name5);
  // The records are needed whole. A hole at one of these places, or at the matching place TWIN
  // bytes lower, makes load give nothing instead of a partly filled set. 444 + 220 is the twelfth
  // name, and twelve names end at 684.
  for (std::uint32_t off : {444u, 444u + 220u, 684u + 100u, 310u}) {
    EXPECT_FALSE(pg::SlotRecs::load(test_support::with_hole(img, 0x7AF078 + off).bytes)) << off;
    EXPECT_FALSE(pg::SlotRecs::load(test_support::with_hole(img, 0x7AF078 + off - game::org_rec::TWIN).bytes)) << off;
  }
  EXPECT_FALSE(pg::SlotRecs::load({}));
}

TEST(SlotZone, BothLayouts) {
  game::org_rec::Pair<game::org_rec::TextRec> r;
  r.r800 = {100, 200, 50, 10};
  r.r640 = {80, 160, 40, 8};
  // In the 800 layout the offset 5, 7 is added and the size grows by one: 100 + 5 = 105 and 50 + 1
  // = 51.
  const game::gfx::Rect a = pg::slot_zone(false, r, 5, 7);
  EXPECT_EQ((std::array{a.x, a.y, a.w, a.h}), (std::array{105, 207, 51, 11}));
  // (5v + 3) >> 2 of 80, 160, 121 and 169, the ends taken apart.
  const game::gfx::Rect b = pg::slot_zone(true, r, 5, 7);
  EXPECT_EQ((std::array{b.x, b.y, b.w, b.h}), (std::array{100, 200, 52, 12}));
}

// ---- saving a slot ----

using Saving = saves_fx::Saves;

TEST_F(Saving, SavesLoadBackAndReplaceTheSlotsOwnFiles) {
  Session s = running();
  const fs::path dir = folders.user;
  auto first = pg::save_slot(s, 2, "Week 5", folders, game::session::save_out::posix());
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, dir / "Week 5.03");
  // The file is read by the ordinary session loader, so the test covers the contents as well as
  // the name.
  auto back = Session::load(game, first->string());
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->world.game.city.width, s.world.game.city.width);
  EXPECT_EQ(back->world.gang_slots.size(), s.world.gang_slots.size());

  // Saving under the same name replaces the file; a hand-copied file of the
  // slot whose name is not the organiser's stays.
  cwd.write("Saved Games/x.OPT.03", "kept");
  cwd.write("Saved Games/Other.04", "kept");
  ASSERT_TRUE(pg::save_slot(s, 2, "Week 5", folders, game::session::save_out::posix()));
  EXPECT_EQ(names(dir), (std::vector<std::string>{"Other.04", "Week 5.03", "x.OPT.03"}));
  // Another name: the slot's old save goes once the new one is written.
  ASSERT_TRUE(pg::save_slot(s, 2, "Later", folders, game::session::save_out::posix()));
  // Week 5.03 is gone, as it was the slot's own save. x.OPT.03 has the same slot number but stays,
  // and Other.04 belongs to the next slot.
  EXPECT_EQ(names(dir), (std::vector<std::string>{"Later.03", "Other.04", "x.OPT.03"}));
  EXPECT_EQ(pg::slot_files_in(3, dir, std::nullopt).front(), dir / "Later.03");
}

TEST_F(Saving, FailuresLeaveTheOldFileWhole) {
  Session s = running();
  const auto old = cwd.write("Saved Games/Old.03", "old save");
  // A writer that fails stands in for the real one, so the save breaks off while the slot still
  // holds an older file.
  saves_fx::NoWrite no_write;
  auto failed = pg::save_slot(s, 2, "New", folders, no_write);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("New.03"), std::string::npos) << failed.error();
  // The old save is removed after a new one has been written, never before. A failed write
  // therefore leaves Old.03 in place, with no New.03 beside it.
  EXPECT_EQ(names(folders.user), std::vector<std::string>{"Old.03"});
  EXPECT_EQ(*formats::read_file(old, formats::FileKind::save), std::vector<std::uint8_t>({'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'}));

  // A name becomes part of a file name, so one with a slash, the parent folder's name and an empty
  // one are refused before anything in the folder changes.
  for (const char* bad : {"a/b", "..", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(pg::save_slot(s, 2, bad, folders, game::session::save_out::posix()));
  }
  // Slots run from 0 to 11 in this call, so 12 is the first one out of range.
  EXPECT_FALSE(pg::save_slot(s, 12, "Name", folders, game::session::save_out::posix()));
  EXPECT_EQ(names(folders.user), std::vector<std::string>{"Old.03"});

  // A file where the folder should be.
  cwd.write("Blocked", "x");
  // The save folder cannot be made below a plain file. This has to come back as an error too, not
  // as an exception.
  EXPECT_FALSE(pg::save_slot(s, 0, "Name", {cwd / "Blocked" / "Saved Games", std::nullopt},
                             game::session::save_out::posix()));
}

TEST_F(Saving, OneFolderForBothKeepsEveryFile) {
  Session s = running();
  cwd.write("Saved Games/Old.03", "old");
  // When the user's and the game's folder are the same, the slot's older file is not cleared away:
  // Old.03 stays beside the new save, unlike in the test with a user folder of its own.
  ASSERT_TRUE(pg::save_slot(s, 2, "New", {folders.user, folders.user}, game::session::save_out::posix()));
  EXPECT_EQ(names(folders.user), (std::vector<std::string>{"New.03", "Old.03"}));
}

// The frame update saves one frame after the request, under the trimmed
// name, into the working folder's saves.
TEST_F(Saving, TheFrameUpdateSavesAFrameLater) {
  Session s = running();
  game::organiser::Organiser o = game::organiser::Organiser::make();
  o.page = game::organiser::Page::Options;
  o.pages.options_action = pg::OptionsAction{pg::OptionsAction::Kind::Save, 2};
  // The editor's buffer form, filled to 12 characters. The spaces must not reach the file name.
  o.pages.options.save_name = "Week 5      ";
  EXPECT_EQ(o.update(s), game::organiser::OrgOutcome::stay());
  // The first update lets a frame pass and writes nothing; even the folder is not there yet. The
  // second one saves.
  EXPECT_FALSE(fs::exists(folders.user));
  EXPECT_EQ(o.update(s), game::organiser::OrgOutcome::stay());
  EXPECT_EQ(names(folders.user), std::vector<std::string>{"Week 5.03"});
  EXPECT_EQ(o.status, "Saved " + (fs::path("Saved Games") / "Week 5.03").string());
  // The request is cleared once it is done, or the next update would save again.
  EXPECT_FALSE(o.pages.options_action);
  EXPECT_EQ(o.pages.options.panel, OptPanel::Save);
  EXPECT_FALSE(o.pages.options.save_name);
}

// ---- the page ----

struct OptionsPage : ::testing::Test {
  // SLOT_RECS is shared by the whole test program, so its state is noted here and put back in
  // TearDown. This member must stay above old_recs, which reads it while the fixture is being
  // built.
  bool had = pg::SLOT_RECS.has_value();
  std::optional<pg::SlotRecs> old_recs =
      had ? pg::SLOT_RECS.get([] { return std::optional<pg::SlotRecs>{}; }) : std::optional<pg::SlotRecs>{};
  game::org_art::OrgArt art = pages_fx::art();
  game::gfx::Art text = pages_fx::text_art();
  game::session::Session s;
  // Optional so that a test can call emplace and go on with a new, empty folder. The folders
  // callback asks for the path at each call and follows the change.
  std::optional<test_support::TempDir> saves{std::in_place};  // the user's save folder
  game::organiser::Organiser o;

  void SetUp() override {
    art.sheets[23].push_back(pages_fx::solid(8, 8, 90));
    o.page = game::organiser::Page::Options;
    o.installed.org_art = [this](const game::organiser::Organiser&) -> const game::org_art::OrgArt* { return &art; };
    o.saves.folders = [this] { return pg::Folders{saves->path(), std::nullopt}; };
    // Starts each test without slot records, which gives the page its fixed layout. A test that
    // wants the other layout calls use again.
    use(std::nullopt);
  }
  void TearDown() override {
    pg::SLOT_RECS.reset();
    // If nothing had been loaded before the test, the records are left unset rather than stored as
    // missing, so that later code can still load them.
    if (had) pg::SLOT_RECS.get([this] { return old_recs; });
  }
  // The reset comes first so that get runs the loader given here. Passing nullopt stores the
  // answer that there are no records, which is not the same as leaving SLOT_RECS unset.
  static void use(std::optional<pg::SlotRecs> r) {
    pg::SLOT_RECS.reset();
    pg::SLOT_RECS.get([&] { return r; });
  }
  // Rows at y 50 + 20 i (names) and x 300 (dates), inks 10, 11, 12 and 20, 21, 22.
  static pg::SlotRecs hand_recs() {
    pg::SlotRecs r;
    for (std::int32_t i = 0; i < 12; ++i) {
      r.names[i].r800 = {100, 50 + 20 * i, 150, 12, 10, {11, 12, 0}};
      r.dates[i].r800 = {300, 50 + 20 * i, 60, 12, 20, {21, 22, 0}};
      r.names[i].r640 = r.names[i].r800;
      r.dates[i].r640 = r.dates[i].r800;
    }
    return r;
  }
  game::gfx::Frame draw() {
    game::gfx::Frame f(800, 600);
    o.buttons.clear();
    // The page keeps its list of slots. Without this reset a file written since the last draw
    // would not show.
    o.pages.slot_list.reset();
    pg::options_page(o, f, text, s);
    return f;
  }
  std::vector<PgBtn> shown() {
    draw();
    return pages_fx::pg_buttons(o);
  }
};

using K = PgBtn::Kind;
// The panel buttons in the order in which the page adds them. Load and Info drop out of the list
// when they are disabled, as a disabled button takes no click.
std::vector<PgBtn> panels(bool load, bool info = true) {
  std::vector<PgBtn> v{PgBtn::panel(OptPanel::Save)};
  if (load) v.push_back(PgBtn::panel(OptPanel::Load));
  for (OptPanel p : {OptPanel::Quit, OptPanel::Volume, OptPanel::Cd}) v.push_back(PgBtn::panel(p));
  if (info) v.push_back(PgBtn::panel(OptPanel::Info));
  return v;
}
// Appends b to a copy of a, which lets a table row name its buttons group by group in page order.
std::vector<PgBtn> operator+(std::vector<PgBtn> a, const std::vector<PgBtn>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<PgBtn> accept_reject() { return {PgBtn{K::Accept, 0}, PgBtn{K::Reject, 0}}; }
std::vector<PgBtn> quit_buttons() { return {PgBtn{K::Restart, 0}, PgBtn{K::NewCity, 0}, PgBtn{K::QuitGame, 0}}; }
// each is the number of buttons per slot: 1 in the fixed layout, 2 with the records, where the
// name and the date have one each. The two follow each other before the next slot starts.
std::vector<PgBtn> slot_rows(std::size_t n, std::size_t each) {
  std::vector<PgBtn> v;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < each; ++k) v.push_back(PgBtn::slot(i));
  return v;
}

TEST_F(OptionsPage, WithoutArtOnlyTheMessage) {
  o.installed.org_art = [](const game::organiser::Organiser&) -> const game::org_art::OrgArt* { return nullptr; };
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(o.buttons.empty());
}

TEST_F(OptionsPage, ButtonsOfTheFixedLayout) {
  struct Case {
    const char* what;
    OptPanel panel;
    std::optional<std::size_t> chosen;
    std::optional<std::string> name;
    bool file, tutorial;
    std::vector<PgBtn> want;
  };
  // Saving offers all twelve slots even when they are empty, but Accept appears only once there is
  // a name. Until then Reject stands alone.
  const std::vector<Case> cases = {
      {"no files: Load disabled", OptPanel::None, {}, {}, false, false, panels(false)},
      {"a file in slot 12", OptPanel::None, {}, {}, true, false, panels(true)},
      {"tutorial: Info disabled", OptPanel::None, {}, {}, true, true, panels(true, false)},
      {"save, no name yet", OptPanel::Save, 2, {}, false, false,
       panels(false) + slot_rows(12, 1) + std::vector<PgBtn>(1, PgBtn{K::Reject, 0})},
      {"save with a name", OptPanel::Save, 2, "x", false, false,
       panels(false) + slot_rows(12, 1) + accept_reject()},
      {"quit panel", OptPanel::Quit, {}, {}, false, false,
       panels(false) + quit_buttons()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each row, so that the file written for one case cannot enable Load in the
    // next.
    saves.emplace();
    if (c.file) saves->write("Week 2.012", "s");
    s.world.tutorial = c.tutorial ? 1 : 0;
    o.pages.options.panel = c.panel;
    o.pages.options.chosen_slot = c.chosen;
    o.pages.options.save_name = c.name;
    EXPECT_EQ(shown(), c.want);
  }
}

TEST_F(OptionsPage, RecordsLayoutRowsAndColours) {
  use(hand_recs());
  saves->write("Three.03", "s");
  saves->write("Week 5.011", "s");
  pg::Options& opt = o.pages.options;
  opt.panel = OptPanel::Save;
  // With the records the save panel offers ten slots and the load panel twelve. Once a slot is
  // chosen, the rows give no buttons and just Accept and Reject remain.
  EXPECT_EQ(shown(), panels(true) + slot_rows(10, 2));
  opt.panel = OptPanel::Load;
  EXPECT_EQ(shown(), panels(true) + slot_rows(12, 2));
  opt.chosen_slot = 2;
  EXPECT_EQ(shown(), panels(true) + accept_reject());

  // A row lights under the pointer only when it can be chosen; a chosen row
  // keeps its own colour.
  struct Case {
    OptPanel panel;
    std::optional<std::size_t> chosen, hover;
    std::size_t row;
    std::uint32_t ink;
  };
  // Ink 10 is a row at rest, 11 one under the pointer and 12 a chosen one. Row 10 does not light
  // for saving, being past the ten offered, but does for loading because slot 11 has a file. Row 4
  // is the other way round: it can be saved to, but there is nothing to load.
  for (const Case& c : {Case{OptPanel::Save, {}, 10, 10, 10}, Case{OptPanel::Save, {}, 4, 4, 11},
                        Case{OptPanel::Load, {}, 4, 4, 10}, Case{OptPanel::Load, {}, 10, 10, 11},
                        Case{OptPanel::Load, 2, 2, 2, 12}, Case{OptPanel::Load, {}, {}, 2, 10}}) {
    SCOPED_TRACE(base::cat(static_cast<int>(c.panel), " row ", c.row));
    opt.panel = c.panel;
    opt.chosen_slot = c.chosen;
    opt.hover_slot = c.hover;
    const game::gfx::Frame f = draw();
    // The name's first pixel has the row's ink. Row 10, for example, is read at y = 50 + 200 =
    // 250.
    EXPECT_EQ(pages_fx::px(f, 100, 50 + 20 * static_cast<std::int32_t>(c.row)), pages_fx::grey(c.ink));
  }
}

TEST(SlotRows, LabelsAndDates) {
  test_support::TempDir d;
  const fs::path three = d.write("Three.03", "s");
  using namespace std::chrono;
  const sys_seconds noon = sys_days{2026y / March / 7} + hours{12};
  // The file clock may count from another start than the system clock, so the time is converted
  // before it is set. Noon keeps the date well away from either midnight.
  fs::last_write_time(three, time_point_cast<fs::file_time_type::duration>(file_clock::from_sys(noon)));
  // Slot 3 has two files, and the row takes the first. Later.03 is never created, so it must not
  // be needed for the label or the date.
  const auto rows = pg::slot_rows([&](std::size_t n) {
    return n == 3 ? std::vector<fs::path>{three, d / "Later.03"} : std::vector<fs::path>{};
  });
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[2], (pg::SlotRow{three, "Three", "07/03/26"}));
  // An empty slot still has its row, with neither file nor date, so that the position in the list
  // always gives the slot.
  EXPECT_FALSE(rows[0].file);
  EXPECT_FALSE(rows[0].date);
}

}  // namespace

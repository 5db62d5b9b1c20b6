/*
 * Checks how a team name travels between a lieutenant's stored bytes and the on-screen editor.
 * TeamEdit loads the bytes as text, takes keys and presses while it holds a cursor, and commits
 * the text back ended by a NUL. The later tests drive the wrappers that keep one editor in the
 * people state: team_sync creates, reloads or drops it, team_press starts an edit once drawing has
 * set a box, and team_key stores the name after an editing key. The expected blobs are compared
 * byte by byte, so the NUL counts.
 */
#include "game/organiser/people/team_name.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "formats/utf8.hpp"
#include "people_fx.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::Gang;
using people_fx::ObjId;

// Writes the bytes as they are and adds no NUL, so a case can hold an empty, unterminated or
// overlong name.
void store(Gang& g, ObjId lt, std::string_view bytes) {
  g.lt_rec(lt).blob.v.assign(bytes.begin(), bytes.end());
}
// Returns the whole blob, including the NUL and anything after it, so leftover bytes would show up
// in a comparison.
std::string blob(Gang& g, ObjId lt) {
  const auto& b = g.lt_rec(lt).blob.v;
  return std::string(b.begin(), b.end());
}

TEST(TeamEdit, LoadsTheStoredName) {
  Gang g(1);
  const ObjId lt = g.lts[0];
  struct Case {
    const char* name;
    std::string stored;
    std::string text;
  };
  // The explicit lengths keep the embedded NULs, where a plain literal would stop at the first
  // one. An empty blob reads as "No name", but a blob that starts with NUL is a name set to
  // nothing and reads as empty text.
  const std::vector<Case> cases = {
      {"never set", "", "No name"},
      {"first byte NUL", std::string("\0abc", 4), ""},
      {"a name and its NUL", std::string("Reds\0xx", 7), "Reds"},
      {"25 bytes shown as 19", std::string(25, 'a'), std::string(19, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store(g, lt, c.stored);
    const TeamEdit e = TeamEdit::load(g.s.world, lt);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.cursor, c.text.size());
    EXPECT_FALSE(e.active);
  }
  EXPECT_EQ(TeamEdit::load(g.s.world, g.gang).text, "No name");  // no lieutenant
  // Committing a cut name stores its 19 bytes and one NUL.
  store(g, lt, std::string(25, 'a'));
  TeamEdit::load(g.s.world, lt).commit(g.s.world);
  // The blob shrinks from 25 bytes to 20: the commit replaces it whole instead of overwriting its
  // start.
  EXPECT_EQ(blob(g, lt), std::string(19, 'a') + std::string(1, '\0'));
}

// The returned flag marks an editing key, not a difference in the text: backspace at the start and
// a letter typed into a full name both return true and leave the text alone. Cursor moves and
// refused characters return false.
TEST(TeamEdit, Keys) {
  struct Case {
    const char* name;
    std::string text;
    std::uint32_t cursor;
    std::uint32_t key;
    std::string want;
    std::uint32_t want_cursor;
    bool changed;
  };
  const std::string full(19, 'x');
  // The last case, 0x1E9, has the accepted 0xE9 as its low byte, so it passes only if the code is
  // checked before it is narrowed to a byte.
  const std::vector<Case> cases = {
      {"backspace", "abc", 2, 8, "ac", 1, true},
      {"backspace at the start", "abc", 0, 8, "abc", 0, true},
      {"delete", "abc", 1, 137, "ac", 1, true},
      {"delete at the end", "abc", 3, 137, "abc", 3, true},
      {"home", "abc", 2, 128, "abc", 0, false},
      {"end", "abc", 1, 133, "abc", 3, false},
      {"left", "abc", 1, 131, "abc", 0, false},
      {"left at the start", "abc", 0, 131, "abc", 0, false},
      {"right", "abc", 1, 132, "abc", 2, false},
      {"right at the end", "abc", 3, 132, "abc", 3, false},
      {"insert in the middle", "ac", 1, 'b', "abc", 2, true},
      {"full text takes nothing", full, 19, 'y', full, 19, true},
      {"e acute", "", 0, 0xE9, "\xE9", 1, true},
      {"pound sign", "", 0, 0xA3, "\xA3", 1, true},
      {"punctuation", "", 0, '"', "\"", 1, true},
      {"slash", "", 0, '/', "/", 1, true},
      {"tab refused", "a", 1, 9, "a", 1, false},
      {"at sign refused", "a", 1, '@', "a", 1, false},
      {"underscore refused", "a", 1, '_', "a", 1, false},
      {"0x81 refused", "a", 1, 0x81, "a", 1, false},
      {"0xBF refused", "a", 1, 0xBF, "a", 1, false},
      {"beyond a byte", "a", 1, 0x1E9, "a", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeamEdit e;
    e.text = c.text;
    e.cursor = c.cursor;
    e.active = true;
    EXPECT_EQ(e.key(c.key, 1234), c.changed);
    EXPECT_EQ(e.text, c.want);
    EXPECT_EQ(e.cursor, c.want_cursor);
    // The stamp is renewed even by refused keys, which restarts the cursor's blink.
    EXPECT_EQ(e.stamp, 1234u);
  }
  TeamEdit idle;
  idle.text = "a";
  EXPECT_FALSE(idle.key('b', 5));
  EXPECT_EQ(idle.text, "a");
  TeamEdit e;
  e.active = true;
  // Key 13 ends the edit and returns false, since it changes no text.
  EXPECT_FALSE(e.key(13, 0));
  EXPECT_FALSE(e.active);
}

TEST(TeamEdit, AcceptedBytes) {
  const std::string_view set = team_bytes();
  EXPECT_EQ(set.size(), 147u);
  EXPECT_EQ(set.substr(0, 27), "abcdefghijklmnopqrstuvwxyz ");
  EXPECT_EQ(set.substr(set.size() - 14), "$%&*()[]+-#></");
}

TEST(TeamEdit, PressPlacesTheCursor) {
  TeamEdit e;
  e.text = "abc";
  e.press(50, 0);
  EXPECT_FALSE(e.active);  // never drawn: no box
  e.box = TeamEdit::Box{100, 10, 80, 12};
  // Offsets from the box's left edge, one for each cursor place, so three letters need four. A
  // press takes the first place at or beyond it: x 107 is offset 7, past 6, so the cursor goes to
  // index 2 at 12. Presses outside the range go to the nearest end.
  e.positions = {0, 6, 12, 18};
  for (const auto& [x, want] : std::vector<std::pair<std::int32_t, std::uint32_t>>{
           {90, 0}, {100, 0}, {104, 1}, {106, 1}, {107, 2}, {117, 3}, {300, 3}}) {
    e.press(x, 7);
    EXPECT_EQ(e.cursor, want) << x;
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.stamp, 7u);
  }
}

TEST(TeamEdit, DrawBlinksAndClips) {
  gfx::Art art;
  formats::spr::Sprite glyph;
  glyph.width = 8;
  glyph.height = 7;
  glyph.pixels.assign(56, 1);
  // Each byte gets the same solid 8 by 7 glyph, so the expected box height of 7 comes from the
  // font.
  art.text_font.assign(256, glyph);
  // The text is empty, so only the cursor can colour the field's top left pixel.
  auto cursor_on = [&](std::uint64_t now) {
    gfx::Frame f(800, 600);
    TeamEdit e;
    e.text = "";
    e.active = true;
    e.stamp = 1000;
    e.draw(f, art, 100, 50, 100, 0xFF00FF00u, now);
    EXPECT_EQ(e.box, (TeamEdit::Box{100, 50, 100, 7}));
    return (f.pixels[50 * 800 + 100] & 0xFFFFFF) == 0x00FF00u;
  };
  // The cursor is on for 500 ticks from the stamp and then off for 500: 1499 is 499 after it, 1500
  // begins the dark half and 2000 the next lit one.
  EXPECT_TRUE(cursor_on(1000));
  EXPECT_TRUE(cursor_on(1499));
  EXPECT_FALSE(cursor_on(1500));
  EXPECT_FALSE(cursor_on(1999));
  EXPECT_TRUE(cursor_on(2000));
  EXPECT_TRUE(cursor_on(500));  // a clock behind the stamp

  // 640 layout: a field at x 100, 100 wide, clips to frame pixels 80 to 160.
  gfx::Frame f(640, 480);
  f.scaled640 = true;
  f.fill(0, 0, 640, 480, 0);
  TeamEdit e;
  // Nineteen glyphs of 8 pixels make 152, more than the 80 the field has here, so the text must
  // run into the right edge.
  e.text = std::string(19, 'W');
  e.draw(f, art, 100, 50, 100, 0xFF0000FFu, 0);
  std::int32_t lo = 640, hi = -1;
  for (std::int32_t y = 0; y < 480; ++y)
    for (std::int32_t x = 0; x < 640; ++x)
      if ((f.pixels[static_cast<std::size_t>(y * 640 + x)] & 0xFFFFFF) == 0x0000FFu) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  EXPECT_EQ(lo, 80);
  // The right edge is exclusive: 200 scales to 160, so 159 is the last coloured column.
  EXPECT_EQ(hi, 159);
}

TEST(TeamName, SlotsAndPromoteReload) {
  Gang g(9);  // eight in "t1f_a", the ninth in "t1f_b"
  const std::vector<ObjId> l = slots(g.s.world, g.gang);
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l.front(), g.lts[0]);
  store(g, g.lts[2], std::string("Blue\0junk", 9));
  // Slot 2 is the one rewritten, yet the returned lieutenant is the one in the last slot.
  EXPECT_EQ(promote_pool_reload(g.s.world, g.gang, 2), g.lts[7]);
  EXPECT_EQ(blob(g, g.lts[2]), std::string("Blue\0", 5));
  store(g, g.lts[7], "");
  EXPECT_EQ(promote_pool_reload(g.s.world, g.gang, 50), g.lts[7]);  // cut to the last slot
  // An empty blob loads as the default text, and the reload then stores that text as a real name.
  EXPECT_EQ(blob(g, g.lts[7]), std::string("No name\0", 8));
  Gang none(0);
  EXPECT_EQ(promote_pool_reload(none.s.world, none.gang, 0), std::nullopt);
}

TEST(TeamName, SyncFollowsTheCardLieutenant) {
  Gang g(2);
  g.with_art();
  store(g, g.lts[0], std::string("Reds\0", 5));
  store(g, g.lts[1], std::string("Blues\0", 6));
  g.o.people.card_lt = g.lts[0];
  team_sync(g.o, g.s);
  ASSERT_TRUE(g.o.people.team_editor);
  EXPECT_EQ(g.o.people.team_editor->text, "Reds");
  // An active edit follows a change of lieutenant uncommitted on page 0.
  g.o.people.team_editor->active = true;
  g.o.people.team_editor->text = "Greens";
  g.o.people.card_lt = g.lts[1];
  team_sync(g.o, g.s);
  // Only the active flag carries over; the typed "Greens" gives way to the new lieutenant's stored
  // name and reaches neither blob.
  EXPECT_EQ(g.o.people.team_editor->text, "Blues");
  EXPECT_TRUE(g.o.people.team_editor->active);
  EXPECT_EQ(blob(g, g.lts[0]), std::string("Reds\0", 5));
  // Leaving the lieutenant pages stores the edit and drops the editor.
  g.o.people.team_editor->text = "Golds";
  g.o.page = Page::Gangs;
  team_sync(g.o, g.s);
  EXPECT_FALSE(g.o.people.team_editor);
  EXPECT_EQ(blob(g, g.lts[1]), std::string("Golds\0", 6));
}

TEST(TeamName, KeysCommitAndPressesNeedTheBox) {
  Gang g(1);
  store(g, g.lts[0], std::string("Ab\0", 3));
  g.o.people.team_editor = TeamEdit::load(g.s.world, g.lts[0]);
  EXPECT_FALSE(team_key(g.o.people, g.s, 'c', 0));  // inactive
  EXPECT_FALSE(team_press(g.o.people, g.s, 10, 10, 0));  // no box yet
  g.o.people.team_editor->box = TeamEdit::Box{0, 0, 50, 12};
  g.o.people.team_editor->positions = {0, 6, 12};
  // The box is half open: with width 50, x 49 is inside and x 50 is not.
  EXPECT_FALSE(team_press(g.o.people, g.s, 50, 5, 0));
  EXPECT_TRUE(team_press(g.o.people, g.s, 49, 11, 0));
  // The press at x 49 lies past the last offset, 12, so the cursor stands after "Ab" and the
  // letter is appended.
  EXPECT_TRUE(team_key(g.o.people, g.s, 'c', 0));
  EXPECT_EQ(blob(g, g.lts[0]), std::string("Abc\0", 4));
  EXPECT_TRUE(team_key(g.o.people, g.s, 131, 0));  // taken, nothing stored
  g.remove(g.lts[0]);
  g.s.world.obj_mut(g.lts[0]).cls = Class::Hood;  // no longer a lieutenant
  // The key is still taken by the active editor, but the commit writes nothing once the object's
  // class is not a lieutenant's.
  EXPECT_TRUE(team_key(g.o.people, g.s, 'd', 0));
  EXPECT_EQ(blob(g, g.lts[0]), std::string("Abc\0", 4));
}

TEST(TeamName, LineRecordsReadFromTheExecutable) {
  Gang g(0);
  EXPECT_FALSE(team_rec(g.no_recs));
  const auto team = team_rec(g.all_recs);
  const auto res = res_rec(g.all_recs);
  ASSERT_TRUE(team);
  ASSERT_TRUE(res);
  EXPECT_NE(*team, *res);
}

// Team names through Latin-1 and UTF-8, checked against iconv when present.
TEST(TeamName, Utf8AgreesWithIconv) {
  if (std::system("command -v iconv > /dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
  std::string bytes;
  for (const char c : team_bytes()) bytes.push_back(c);
  const std::string in = testing::TempDir() + "team_latin1.txt";
  const std::string out = testing::TempDir() + "team_utf8.txt";
  std::ofstream(in, std::ios::binary) << bytes;
  ASSERT_EQ(std::system(("iconv -f ISO-8859-1 -t UTF-8 " + in + " > " + out).c_str()), 0);
  std::ifstream r(out, std::ios::binary);
  // The stream buffer iterators skip no whitespace, so the space among the accepted bytes
  // survives. The extra parentheses stop the line from being read as a function declaration.
  const std::string want((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
  EXPECT_EQ(formats::utf8::from_latin1(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
            want);
  std::remove(in.c_str());
  std::remove(out.c_str());
}

}  // namespace
}  // namespace game::organiser::people

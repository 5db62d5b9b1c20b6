/*
 * Checks how settings travel between the per-user registry store and a Prefs value, and when a
 * Store reads and writes them. A test queues value lines in the registry fixture, puts them on
 * disk with write() and then loads them, so lines queued after the last write() are not seen.
 * Loading starts from the defaults and takes over only stored values that pass their checks. Names
 * are fixed 14-byte Latin-1 fields inside Prefs and UTF-8 strings outside it.
 */
#include "game/shell/prefs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/registry_fx.hpp"
#include "formats/utf8.hpp"
#include "platform/registry.hpp"
#include "support/scoped.hpp"

namespace {

namespace prefs = game::shell::prefs;
using prefs::Prefs;

// No import key unless a test names one.
struct Fresh {
  game_fx::Registry reg;
  test_support::ScopedEnv import{"TOLVANE_IMPORT_PREFS_KEY", std::nullopt};
};

TEST(Prefs, FreshDefaultsAndTheStoredOrder) {
  Prefs p = Prefs::defaults();
  auto v = p.values();
  ASSERT_EQ(v.size(), 34u);
  std::vector<std::string> names;
  for (auto& [n, x] : v) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "MIXER_SFX_VOLUME", "MIXER_CD_VOLUME", "MIXER_SFX_MUTE",   "MIXER_CD_MUTE",    "RandomPlay",
                       "ContPlay",         "RepeatPlay",      "GameAmbient",      "InterfaceAmbient", "CurrentTrack",
                       "RepeatTrack",      "SP_SOUND",        "SP_CD",            "SP_VSYNC",         "SP_MMX",
                       "SP_MOUSE",         "DEFAULT_GAMETYPE", "DEFAULT_SGPOWER", "DEFAULT_SGWEALTH", "DEFAULT_SGTERRITORY",
                       "DEFAULT_SCREENRES", "DEFAULT_ECONOMY", "DEFAULT_OPPONENTS", "DEFAULT_MONEY",   "DEFAULT_HOODS",
                       "DEFAULT_TERRITORY", "DEFAULT_COLOUR", "DEFAULT_GENDER",   "DEFAULT_ETHNICGROUP", "DEFAULT_HEAD",
                       "DEFAULT_HAIR",     "DEFAULT_EYES",    "DEFAULT_NOSE",     "DEFAULT_MOUTH"}));
  std::vector<std::uint32_t> values;
  for (auto& [n, x] : v) values.push_back(x);
  EXPECT_EQ(values, (std::vector<std::uint32_t>{200, 100, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 1, 1, 1, 0, 0,
                                                20, 100000, 100, 640, 1, 1, 6000, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  auto s = p.strings();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].first, "DEFAULT_FIRSTNAME");
  EXPECT_EQ(s[1].first, "DEFAULT_SECONDNAME");
  EXPECT_EQ(s[2].first, "DEFAULT_NICKNAME");
  EXPECT_FALSE(s[0].second.empty());
  // 13 and not 14: a name field has 14 bytes, and a name built from text leaves the last one as
  // its terminating zero.
  EXPECT_LE(s[0].second.size(), 13u);
}

TEST(Prefs, NamesAreLatinOneBytes) {
  prefs::Name full;
  full.fill('A');
  // A field filled to its end has no zero to stop at, so name_str must also stop at 14 bytes.
  EXPECT_EQ(prefs::name_str(full), std::string(14, 'A'));
  EXPECT_EQ(prefs::name_str(prefs::name_of("Zo\xC3\xAB")), "Zo\xC3\xAB");
  EXPECT_EQ(prefs::name_of("Zo\xC3\xAB")[2], 0xEB);
  // One character outside Latin-1 becomes one '?', however many UTF-8 bytes it took (four here).
  EXPECT_EQ(prefs::name_str(prefs::name_of("\xF0\x9F\x8E\xB2 dice")), "? dice");
  // 16 letters are cut to 13, which keeps the 14th byte zero.
  EXPECT_EQ(prefs::name_str(prefs::name_of("ABCDEFGHIJKLMNOP")), "ABCDEFGHIJKLM");
  EXPECT_EQ(formats::utf8::to_latin1("\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint8_t>{233, '?'}));
  EXPECT_EQ(formats::utf8::to_latin1("a\xE9\xC3"), (std::vector<std::uint8_t>{'a', '?', '?'}));  // ill-formed
}

// Two rules meet here. A value outside its setting's choices falls back to the default: width 700
// gives 640, track 8 gives 2, 11 hoods give 6. A setting held in a byte or flag first keeps only
// the low 8 bits: volume 300 gives 300 - 256 = 44, sound 256 gives 0 and so off, game type 259
// gives 3.
TEST(Prefs, LoadedValuesMeetTheirRanges) {
  Fresh f;
  f.reg.dword("DEFAULT_SCREENRES", 700)
      .dword("CurrentTrack", 8)
      .dword("DEFAULT_HOODS", 11)
      .dword("DEFAULT_ECONOMY", 3)
      .dword("MIXER_SFX_VOLUME", 300)
      .dword("SP_SOUND", 256)
      .dword("DEFAULT_GAMETYPE", 259)
      .dword("DEFAULT_MONEY", 10000)
      .dword("RepeatTrack", 0xFFFFFFFFu)
      .write();
  Prefs p = prefs::load("SOFTWARE\\Tolvane", std::nullopt);
  EXPECT_EQ(p.setup.res, 640u);
  EXPECT_EQ(p.music.current_track, 2u);
  EXPECT_EQ(p.setup.hoods, 6u);
  EXPECT_EQ(p.setup.economy, 1);
  EXPECT_EQ(p.sfx_volume, 44);
  EXPECT_FALSE(p.sound);
  EXPECT_EQ(p.setup.objective, 3);
  EXPECT_EQ(p.setup.money, 10000u);
  // The repeat track is taken over with all its 32 bits, without a range.
  EXPECT_EQ(p.music.repeat_track, 0xFFFFFFFFu);
  // A second fixture moves the store to another fresh folder, so this load sees none of the lines
  // above. Track 1 is refused too, so 2 is again the default.
  game_fx::Registry other;
  other.dword("CurrentTrack", 1).write();
  EXPECT_EQ(prefs::load("SOFTWARE\\Tolvane", std::nullopt).music.current_track, 2u);
}

// The choice between the two keys is made by presence, before the range check. A bad value in our
// key therefore still hides a good one in the import key.
TEST(Prefs, ImportKeyFillsOnlyWhatOurKeyLacks) {
  Fresh f;
  const char* imp = "SOFTWARE\\Old";
  f.reg.dword("DEFAULT_HOODS", 8)
      .dword("DEFAULT_MONEY", 99)
      .dword("DEFAULT_HOODS", 9, imp)
      .dword("DEFAULT_MONEY", 7000, imp)
      .dword("DEFAULT_SGPOWER", 50, imp)
      .text("DEFAULT_NICKNAME", u"Ace", imp)
      .write();
  Prefs p = prefs::load("SOFTWARE\\Tolvane", std::string_view(imp));
  EXPECT_EQ(p.setup.hoods, 8u);      // ours wins
  EXPECT_EQ(p.setup.money, 6000u);   // ours out of range: the default, not the import
  EXPECT_EQ(p.setup.power, 50u);     // only in the import key
  EXPECT_EQ(prefs::name_str(p.leader.nickname), "Ace");

  // Naming our own key as the import, or giving only blanks, counts as no import key.
  for (const char* v : {"SOFTWARE\\Tolvane", "   ", ""}) {
    test_support::ScopedEnv env("TOLVANE_IMPORT_PREFS_KEY", std::string(v));
    EXPECT_EQ(prefs::import_key(), std::nullopt) << "[" << v << "]";
  }
  test_support::ScopedEnv env("TOLVANE_IMPORT_PREFS_KEY", std::string(" SOFTWARE\\Old"));
  // A value that is not all blanks is handed back as it stands, with its leading space.
  EXPECT_EQ(prefs::import_key(), " SOFTWARE\\Old");
}

TEST(Prefs, NamesReadBackAsTheBytesTheyWereWrittenFrom) {
  Fresh f;
  f.reg.text("DEFAULT_FIRSTNAME", u"Thirteen-char")                // 13: whole
      .text("DEFAULT_SECONDNAME", u"Fourteen-chars")              // 14: does not fit
      .text("DEFAULT_NICKNAME", u"Ren\u00e9\u20ac")
      .write();
  Prefs p = prefs::load("SOFTWARE\\Tolvane", std::nullopt);
  EXPECT_EQ(prefs::name_str(p.leader.first), "Thirteen-char");
  EXPECT_EQ(p.leader.second, Prefs::defaults().leader.second);
  EXPECT_EQ(p.leader.nickname[3], 0xE9);
  EXPECT_EQ(p.leader.nickname[4], '?');

  // A Latin-1 name written and loaded again keeps its bytes.
  game_fx::Registry again;
  // The new fixture has written no file, so write_strings starts from an empty store and the load
  // can find only what it wrote.
  Prefs q = Prefs::defaults();
  q.leader.first = prefs::name_of("Jos\xC3\xA9");
  ASSERT_TRUE(platform::registry::write_strings("SOFTWARE\\Tolvane", q.strings()));
  EXPECT_EQ(prefs::load("SOFTWARE\\Tolvane", std::nullopt).leader.first, q.leader.first);
}

// A Store begins switched off, with the defaults in memory. The enable call that loads answers
// false and later ones answer true without reading again, so a change on disk after the first load
// goes unnoticed.
TEST(Prefs, StoreLoadsOnceAndSavesOnlyChanges) {
  Fresh f;
  f.reg.dword("MIXER_CD_VOLUME", 55).write();
  prefs::Store s;
  EXPECT_EQ(s.get(), Prefs::defaults());
  EXPECT_FALSE(s.save());  // store off
  s.update([](Prefs& p) { p.cd_volume = 1; });
  EXPECT_FALSE(s.enable());
  EXPECT_EQ(s.get().cd_volume, 55);  // the load replaces the earlier update
  f.reg.dword("MIXER_CD_VOLUME", 66).write();
  EXPECT_TRUE(s.enable());
  EXPECT_EQ(s.get().cd_volume, 55);

  EXPECT_FALSE(s.save());  // nothing changed
  s.update([](Prefs& p) { p.cd_volume = 55; });
  // What counts is whether the value differs, not whether update was called.
  EXPECT_FALSE(s.save());  // set to what it was
  s.update([](Prefs& p) { p.sfx_mute = !p.sfx_mute; });
  EXPECT_TRUE(s.save());
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "MIXER_SFX_MUTE"), 1u);
  // A save writes the whole set, not just the changed value: it puts the loaded 55 over the 66 now
  // on disk, and adds CurrentTrack, which the file never held.
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "MIXER_CD_VOLUME"), 55u);
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "CurrentTrack"), 2u);
  EXPECT_TRUE(platform::registry::read_string("SOFTWARE\\Tolvane", "DEFAULT_NICKNAME", 14));
  EXPECT_FALSE(s.save());
}

TEST(Prefs, AFailedWriteIsReportedAndNotRetriedUntilTheNextChange) {
  Fresh f;
  // Writing a file below tolvane/registry makes that path a directory, so opening it as the store
  // file fails.
  f.reg.dir.write("tolvane/registry/in-the-way", "");  // the store file is a folder
  prefs::Store s;
  s.enable();
  s.update([](Prefs& p) { p.colour = 2; });
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s.save());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "settings: could not write " + (f.reg.dir.path() / "tolvane" / "registry").string() + ": Is a directory\n");
  testing::internal::CaptureStderr();
  // The failed attempt has already used up the pending change, so this save has nothing to do and
  // prints nothing. A setting that cannot be written thus gives one message, not one for each
  // save.
  EXPECT_FALSE(s.save());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

/*
 * Exercises the portrait builder from seed to pixels: which dress kind a person gets, which parts
 * and coats are composed, and how the results are cached, turned sepia and loaded from an
 * installation. Most tests put hand-made head sets into the process-wide holders HEADS, HATLESS
 * and SEPIA, whose pixels name the part that drew them, and compare the picture with a replay of
 * the random generator. The holders are shared by all these tests, so each test that fills them
 * must empty them again. The main random stream is checked too, because composing a portrait
 * reseeds it and leaves it where the last draw ended.
 */
#include "game/ui/portrait.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "game/menu/menu_install.hpp"
#include "game/shell/crt.hpp"
#include "game/ui/portrait_fx.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"
#include "support/street_world.hpp"
#include "synth/portrait_files.hpp"

namespace {

namespace pt = game::ui::portrait;
using portrait_fx::dot;
using portrait_fx::lcg;
using portrait_fx::values;
using sim::world::object::Class;
using sim::world::object::ObjId;
using HoodBase = formats::save::objects::person::HoodBase;

// One face whose parts are dots of 10 + k; dress kinds 1, 2 and 6 wear
// clothes 0 (three coats in the first slot, an empty slot, one over-coat
// of choice 0), kinds 0 and 3 wear nothing, kinds 7 and above are missing.
pt::Heads heads(std::int32_t size) {
  pt::Heads h;
  h.size = size;
  // The file names are in mixed case while add_dots stores the sprites under lower-case keys, so
  // the dots appear only if the builder folds the case.
  h.file.names = {"Coat.spr"};
  h.file.clothes = {portrait_fx::three_coats()};
  h.file.groups = {{{}, {0}, {0}, {}, {0}, {0}, {0}}};
  formats::heads::Face f;
  f.name = "Face.spr";
  // Face code 0 takes the first sprite of each of the six entries, which gives the values 10, 11,
  // 12, 14, 22 and 26 that the first test expects.
  f.sprites = {0, 1, 2, 4, 12, 16};
  h.file.faces = {f};
  portrait_fx::add_dots(h);
  return h;
}

// Hand-made head sets in the holders while it lives; the holders are empty
// again afterwards.
struct Holders {
  // Empties the holders before filling them, since a holder that has a value returns it and does
  // not run the function passed to get.
  explicit Holders(bool small_set, bool hatless = false) {
    reset();
    HEADS_of(pt::HEADS, small_set);
    if (hatless) {
      pt::HATLESS.get([] {
        pt::HeadPair p;
        p[0] = heads(8);
        // 200 lies outside the dots of the face (10 to 33) and of the coats (50 to 53), so finding
        // it proves that the picture came from this set.
        p[0]->sprites["face.spr"][1].pixels = {200};  // the hatless head
        return p;
      });
    }
  }
  ~Holders() {
    reset();
  }
  static void HEADS_of(sim::world::Lazy<pt::HeadPair>& holder, bool small_set) {
    holder.get([&] {
      pt::HeadPair p;
      p[0] = heads(8);
      // Without the small set the second entry stays empty, which is the case where a small
      // portrait has to fall back to the large set.
      if (small_set) p[1] = heads(6);
      return p;
    });
  }
  static void reset() {
    pt::HEADS.reset();
    pt::HATLESS.reset();
    pt::SEPIA.reset();
  }
};

struct PortraitOf : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  ObjId person(Class c, std::uint32_t game_id, std::uint32_t face_code = 0) {
    const ObjId id = test_support::put(w, c, 0, 0, 0);
    auto* a = w.obj_mut(id).data.actor();
    a->game_id = game_id;
    // The actor needs enough entries here for a portrait: with the list cut to five, build_as
    // returns nothing. The low six bits of the first entry choose the face.
    a->bits_24.v.assign(13, 0);
    a->bits_24.v[0] = std::uint8_t(face_code & 63);
    return id;
  }
};

TEST_F(PortraitOf, OnePersonOnePictureAndTwoSeedsDifferInClothesOnly) {
  Holders holders(false);
  const std::uint32_t offset = 1000;
  // Hoods of even game ids wear kind 1: two draws, the list of one, then the coat.
  std::uint32_t coat_of[2] = {};
  // The second id is searched for, not fixed: the loop stops at the first even id whose replayed
  // coat differs from that of id 2. A 0 left in ids[1] means that none was found.
  std::uint32_t ids[2] = {2, 0};
  for (std::uint32_t id = 4; id < 400 && !ids[1]; id += 2) {
    std::uint32_t a = ids[0] + offset, b = id + offset;
    // The first draw picks among the clothes listed for the kind; its value does not matter with a
    // list of one, but it must be spent. For id 2 the seed is 1002 and the second draw is 29718,
    // which leaves 0 when divided by 3, so the coat is the dot 50.
    lcg(a), lcg(b);
    coat_of[0] = lcg(a) % 3, coat_of[1] = lcg(b) % 3;
    if (coat_of[0] != coat_of[1]) ids[1] = id;
  }
  ASSERT_NE(ids[1], 0u);
  const ObjId one = person(Class::Hood, ids[0]), two = person(Class::Hood, ids[1]);
  auto p1 = pt::build_as(w, one, false, offset, false);
  ASSERT_TRUE(p1);
  std::uint32_t end = ids[0] + offset;
  lcg(end), lcg(end);
  EXPECT_EQ(w.crt_streams->main, end) << "the main seed is left at the portrait's end";
  // The main stream now stands elsewhere than before the first call, so equal pixels show that the
  // picture depends on the person's seed and not on the stream's earlier state.
  auto again = pt::build_as(w, one, false, offset, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pixels, p1->pixels);
  auto p2 = pt::build_as(w, two, false, offset, false);
  ASSERT_TRUE(p2);
  std::set<std::uint8_t> face = {10, 11, 12, 14, 22, 26};
  auto with = [&](std::uint32_t coat) {
    auto s = face;
    s.insert(std::uint8_t(50 + coat));
    // The over-layer has a single image, for choice 0, so its dot 53 is expected only together
    // with coat 0.
    if (coat == 0) s.insert(53);
    return s;
  };
  EXPECT_EQ(values(*p1), with(coat_of[0]));
  EXPECT_EQ(values(*p2), with(coat_of[1]));
}

TEST_F(PortraitOf, DressKindsOfClasses) {
  const std::pair<Class, std::uint8_t> cases[] = {
      {Class::Policeman, 4}, {Class::PoliceHead, 4}, {Class::FbiLeader, 9}, {Class::FbiHead, 9}, {Class::CityPerson, 8}, {Class::DockGroup, 10},
      {Class::Lieutenant, 0}, {Class::Judge, 3}, {Class::Accountant, 3}, {Class::Gang, 3}, {Class::Mayor, 3}, {Class::Civilian, 6},
      {Class::Actor, 6}, {Class::Informer, 6}};
  for (auto [c, kind] : cases) EXPECT_EQ(pt::dress_kind_of(w, person(c, 7)), kind) << int(c);
  // Parity decides for these two: the even id 8 gives kind 1 and the odd id 9 gives kind 2.
  EXPECT_EQ(pt::dress_kind_of(w, person(Class::Hood, 8)), 1);
  EXPECT_EQ(pt::dress_kind_of(w, person(Class::Gangster, 9)), 2);
  const ObjId boss = person(Class::Hood, 8);
  // Bit 22 of the flags takes precedence over the parity, so id 8 now gives kind 3 instead of 1.
  w.obj_mut(boss).data.part<HoodBase>()->flags |= 1u << 22;
  EXPECT_EQ(pt::dress_kind_of(w, boss), 3);
  // The same person as a newspaper look of type 0x1D goes by the seed's parity.
  EXPECT_EQ(pt::dress_kind(0x1D, 8), 1);
}

TEST_F(PortraitOf, NoPortraitAndTheAbsenceIsCached) {
  Holders holders(false);
  const ObjId t18 = person(Class::CityPerson, 3);               // kind 8: beyond the group
  const ObjId other_face = person(Class::Hood, 3, 5);    // face 5 of one
  const ObjId short_bits = person(Class::Hood, 3);
  // Five entries are too few to read a face code from, so this person has no portrait although
  // face 0 exists.
  w.obj_mut(short_bits).data.actor()->bits_24.v.resize(5);
  const ObjId no_actor = w.add_object(Class::Junction, world_fx::obj(Class::Junction).data);
  pt::Cache cache;
  game::gfx::Frame f(16, 16);
  const game::gfx::Colours colours{};
  for (ObjId id : {t18, other_face, short_bits, no_actor}) {
    EXPECT_FALSE(pt::build_as(w, id, false, 0, false)) << id;
    cache.draw(f, colours, w, id, 0, 0, 0, false);
    // The key must be present and its value empty: that is how the cache tells a portrait that
    // could not be built from one that was not asked for yet.
    ASSERT_TRUE(cache.faces.contains({false, id})) << id;
    EXPECT_FALSE(cache.faces.at({false, id})) << id;
  }
  // 1 is the seed of a fresh stream, so none of the four failures may reseed it, neither through
  // build_as nor through the cache.
  EXPECT_EQ(w.crt_streams->main, 1u) << "nothing composed, nothing drawn";
  // A face without clothes for its kind draws nothing yet leaves its seed.
  EXPECT_TRUE(pt::build_as(w, person(Class::Gang, 77), false, 3, false));
  // The seed is 77 + 3 = 80, and it stays there because kind 3 has an empty clothes list and no
  // draw follows.
  EXPECT_EQ(w.crt_streams->main, 80u);
}

TEST_F(PortraitOf, CacheDrawsOnceAndKeepsDeadSlotsApart) {
  Holders holders(true);
  const ObjId id = person(Class::Hood, 2);
  pt::Cache cache;
  game::gfx::Colours colours{};
  // Each palette entry equals its own index, so a frame pixel can be read as the part's value; the
  // dot 0 of the face puts 10 at the top left corner.
  for (std::size_t i = 1; i < colours.size(); ++i) colours[i] = std::uint32_t(i);
  game::gfx::Frame f(16, 16);
  cache.draw(f, colours, w, id, 0, 0, 0, false);
  EXPECT_EQ(f.pixels[0], 10u);
  const std::uint32_t after = w.crt_streams->main;
  // 5 serves as a marker: composing the face again would reseed the stream from game id 2 and
  // overwrite it. The later check that the first drawing did not end at 5 keeps the marker
  // meaningful.
  game::shell::crt::set_main(*w.crt_streams, 5);
  cache.draw(f, colours, w, id, 0, 0, 0, false);
  EXPECT_EQ(w.crt_streams->main, 5u) << "a cached face is not composed again";
  EXPECT_NE(after, 5u);
  // The small set and its own entry.
  cache.draw(f, colours, w, id, 0, 0, 0, true);
  ASSERT_TRUE(cache.faces.at({true, id}));
  EXPECT_EQ(cache.faces.at({true, id})->size, 6);
  EXPECT_EQ(cache.faces.at({false, id})->size, 8);
  // A dead slot: draw shows nothing, draw_kept the face.
  const ObjId gone = person(Class::Hood, 4);
  w.dead.insert(gone);
  game::gfx::Frame g(16, 16);
  cache.draw(g, colours, w, gone, 0, 0, 0, false);
  EXPECT_EQ(g.pixels[0], 0u);
  // Drawing a dead person must not leave an empty entry either, or draw_kept would find that entry
  // and show no face.
  EXPECT_FALSE(cache.faces.contains({false, gone}));
  cache.draw_kept(g, colours, w, gone, 0, 0, 0, false);
  EXPECT_EQ(g.pixels[0], 10u);
}

TEST_F(PortraitOf, SmallWithOnlyTheLargeSetUsesTheLargeOne) {
  Holders holders(false);
  // Only the first entry of the pair is filled, so asking for the small size has to give the large
  // picture of size 8 and not nothing.
  auto p = pt::build_as(w, person(Class::Hood, 2), false, 0, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size, 8);
}

TEST_F(PortraitOf, NewspaperFacesAreHatlessAndSepia) {
  Holders holders(false, true);
  pt::SEPIA.get([] {
    pt::Sepia s{};
    // Entry 0 stays 0 because that value means no pixel; the others are mirrored, so 200 becomes
    // 55 and the background dot 10 would become 245.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::uint8_t(i ? 255 - i : 0);
    return std::optional<pt::Sepia>{s};
  });
  const ObjId id = person(Class::Hood, 2);
  auto p = pt::build_news(w, sim::news::PersonPortrait{id}, 0, false);
  ASSERT_TRUE(p);
  EXPECT_TRUE(values(*p).contains(255 - 200)) << "the hatless head through the table";
  EXPECT_FALSE(values(*p).contains(255 - 10)) << "no background";
  // A look: record type 0x1D, face code, seed plus the offset.
  sim::news::FacePortrait look;
  look.head = 0x1D, look.parts = 0, look.key = 6;
  EXPECT_TRUE(pt::build_news(w, look, 10, false));
  // The seed is the look's key 6 plus the offset 10. The even seed gives kind 1, whose one-entry
  // clothes list and three coats cost two draws.
  std::uint32_t end = 16;
  lcg(end), lcg(end);
  EXPECT_EQ(w.crt_streams->main, end);
  pt::Cache cache;
  game::gfx::Frame f(16, 16);
  cache.draw_news(f, game::gfx::Colours{}, w, look, 0, 0, 10, false);
  cache.draw_news(f, game::gfx::Colours{}, w, sim::news::PersonPortrait{id}, 0, 0, 10, false);
  // Looks and people are kept in separate maps, so each of the two calls leaves one entry in its
  // own map.
  EXPECT_EQ(cache.news_looks.size(), 1u);
  EXPECT_EQ(cache.news_people.size(), 1u);
}

// A file of `len` bytes with one section at 0x7A4000 whose raw data starts
// at file offset 0x400 and is `raw` bytes long.
std::vector<std::uint8_t> pe(std::size_t len, std::uint32_t raw) {
  // Builds just the header fields the sepia reader needs. The last header write ends at 0x190, so
  // len must be at least that, or the copies run past the buffer.
  std::vector<std::uint8_t> b(len, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
  // Offset 60 holds the position of the PE header. From there follow the number of sections, the
  // size of the optional header and the image base.
  put32(60, 0x80);
  put16(0x80 + 6, 1);
  put16(0x80 + 20, 0xE0);
  put32(0x80 + 52, 0x400000);
  // The section table comes after the 4-byte signature, the 20-byte file header and the optional
  // header, here at 0x178. The section's address 0x3A4000 is relative to the base 0x400000, which
  // makes 0x7A4000 in memory.
  const std::size_t sec = 0x80 + 24 + 0xE0;
  put32(sec + 12, 0x3A4000);
  put32(sec + 16, raw);
  put32(sec + 20, 0x400);
  return b;
}

TEST(PortraitSepia, TheTableAtItsAddress) {
  // The table lies 0xD78 bytes into the section, so at file offset 0x1178, and takes 256 entries
  // of four bytes, 1024 in all.
  const std::size_t at = 0x400 + 0xD78;
  auto b = pe(at + 1024, 0xD78 + 1024);
  // Only the first byte of each entry carries the value; the 0xEE beside it would show up if the
  // reader took the wrong byte.
  for (std::size_t j = 0; j < 256; ++j) b[at + 4 * j] = std::uint8_t(255 - j), b[at + 4 * j + 1] = 0xEE;
  auto s = pt::sepia_of(b);
  ASSERT_TRUE(s);
  EXPECT_EQ((*s)[0], 255);
  EXPECT_EQ((*s)[255], 0);
  EXPECT_FALSE(pt::sepia_of(pe(at + 1023, 0xD78 + 1024))) << "the file ends short of the table";
  EXPECT_FALSE(pt::sepia_of(pe(at + 1024, 0xD78 + 1023))) << "the section ends short of the table";
  // The header's position occupies bytes 60 to 63, so a file of 63 bytes ends before it can be
  // read.
  EXPECT_FALSE(pt::sepia_of(std::vector<std::uint8_t>(63, 0)));
}

TEST(PortraitHolders, InitReadsBothSetsOrSaysWhy) {
  Holders::reset();
  testing::internal::CaptureStderr();
  test_support::TempDir empty;
  pt::init(formats::GameDir::from_root(empty.path()));
  const std::string err = testing::internal::GetCapturedStderr();
  // Each file once, both sizes alike; the set the game's faces come from is
  // named by the game's refusal to start instead.
  for (const char* rel : {"Graphics/Interface/800/Heads.dat", "Graphics/Interface/800/Hatless Heads.dat",
                          "Graphics/Interface/640/Hatless Heads.dat"})
    EXPECT_NE(err.find("warning: " + (empty / rel).string() + ": no such file (left out)\n"), std::string::npos) << err;
  // Four files are absent but only three lines are expected: the missing 640 Heads.dat gets no
  // warning here.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  ASSERT_TRUE(pt::HEADS.has_value());
  // The holder counts as filled although its pair is empty, so get returns that pair and does not
  // run the function given to it.
  EXPECT_FALSE(pt::HEADS.get([] { return pt::HeadPair{}; })[0]);
  // Damaged files of both sizes are named alike, and left out.
  Holders::reset();
  test_support::TempDir bad;
  for (const char* res : {"640", "800"})
    for (const char* file : {"Heads.dat", "Hatless Heads.dat"})
      bad.write(std::string("Graphics/Interface/") + res + "/" + file, "ab");
  testing::internal::CaptureStderr();
  pt::init(formats::GameDir::from_root(bad.path()));
  const std::string damaged = testing::internal::GetCapturedStderr();
  std::string want;
  for (const char* rel : {"800/Heads.dat", "800/Hatless Heads.dat", "640/Hatless Heads.dat"})
    want += "warning: " + (bad / "Graphics/Interface" / rel).string() + ": Heads.dat: need 4 bytes, have 2 (left out)\n";
  EXPECT_EQ(damaged, want);
  EXPECT_FALSE(pt::HEADS.get([] { return pt::HeadPair{}; })[0]);
  EXPECT_FALSE(pt::HEADS.get([] { return pt::HeadPair{}; })[1]);
  Holders::reset();
  pt::init(menu_fx::install());
  // The function passed here would give an empty pair, so sets that are present can only have come
  // from init.
  const auto& h = pt::HEADS.get([] { return pt::HeadPair{}; });
  ASSERT_TRUE(h[0] && h[1]);
  EXPECT_EQ(h[0]->size, 80);
  EXPECT_EQ(h[1]->size, 64);
  EXPECT_FALSE(h[0]->file.faces.empty());
  const auto& hatless = pt::HATLESS.get([] { return pt::HeadPair{}; });
  EXPECT_TRUE(hatless[0] && hatless[1]);
  Holders::reset();
}

// Three clothes of two under-layer slots (five and three coats); each coat
// is one pixel of row 7 that tells the clothes and the slot's choice.
pt::Heads wardrobe() {
  pt::Heads h;
  h.size = 8;
  h.file.names = {"Coat.spr"};
  for (std::uint32_t c = 0; c < 3; ++c) {
    formats::heads::Clothes cl;
    // Clothes 1, for example, take sprites 8 to 12 in the first slot and 40 to 42 in the second. A
    // sprite number thus gives both the clothes and the choice.
    cl.layers.first.images = {{c * 8, c * 8 + 1, c * 8 + 2, c * 8 + 3, c * 8 + 4}, {32 + c * 8, 33 + c * 8, 34 + c * 8}};
    cl.layers.first.tables = {{0, 0, 0, 0, 0}, {0, 0, 0}};
    h.file.clothes.push_back(cl);
  }
  h.file.groups = {{{0, 1, 2}}};
  h.file.faces = {formats::heads::Face{}};
  for (std::int32_t k = 0; k < 64; ++k) {
    formats::spr::Sprite s;
    // Sprites below 32 land in column 0 and the rest in column 1, so the coats of the two slots do
    // not cover each other.
    s.width = 1, s.height = 1, s.x_offset = std::int16_t(k / 32), s.y_offset = 7;
    s.pixels = {std::uint8_t(1 + k)};
    h.sprites["coat.spr"].push_back(s);
  }
  return h;
}

TEST(PortraitDraws, AgreeWithAnIndependentReplayOfTheGenerator) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "python3 is not installed";
  const pt::Heads h = wardrobe();
  test_support::TempDir dir;
  const auto cases = dir / "cases.txt";
  {
    // The stream lives in its own block so that the file is flushed and closed before the script
    // reads it.
    std::ofstream out(cases);
    std::uint32_t seed = 7;
    for (int n = 0; n < 300; ++n) {
      seed = seed * 1103515245u + 12345u;
      // A fresh state each round keeps the recorded end of the stream a result of this seed alone.
      game::shell::crt::State streams;
      auto p = pt::build_parts(h, 0, 0, seed, false, streams);
      ASSERT_TRUE(p);
      // Undoes the numbering of wardrobe: pixel 12 gives a = 11, which is clothes 1 and choice 3,
      // and pixel 43 beside it gives b = 10, which is choice 2 once the 8 of clothes 1 is taken
      // off.
      const std::uint32_t a = p->pixels[7 * 8] - 1u, b = p->pixels[7 * 8 + 1] - 33u;
      out << seed << ' ' << a / 8 << ' ' << a % 8 << ' ' << b - (a / 8) * 8 << ' '
          << streams.main << '\n';
    }
  }
  const std::string cmd = py + " " + TOLVANE_SOURCE_DIR "/tests/game/ui/portrait_ref.py " + cases.string() + " 2>&1";
  const auto [status, out] = test_support::run_output(cmd);
  EXPECT_EQ(status, 0) << out;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with "ok ".
  EXPECT_EQ(out.rfind("ok ", 0), 0u) << out;
}

}  // namespace

namespace {

// The synthetic installation's street and newspaper sets: every part file
// is found, every dress kind of every face group is dressed, the hatless
// set wears no hats, and the sepia table turns faces brown.
TEST(PortraitHolders, TheInstalledSetsDressEveryKind) {
  Holders::reset();
  pt::init(menu_fx::install());
  game::shell::crt::State streams;
  const auto& heads = pt::HEADS.get([] { return pt::HeadPair{}; });
  const auto& hatless = pt::HATLESS.get([] { return pt::HeadPair{}; });
  ASSERT_TRUE(heads[0] && heads[1] && hatless[0] && hatless[1]);
  for (const auto* set : {&heads, &hatless})
    for (const auto& h : *set) {
      EXPECT_EQ(h->sprites.size(), synth::portraits::PART_FILES.size()) << h->size;
      for (const auto& [name, sprites] : h->sprites) EXPECT_FALSE(sprites.empty()) << name;
    }
  // A hat lies above the head's top (row 10 of 64).
  auto above_head = [](const pt::Portrait& p) {
    std::set<std::uint8_t> out;
    // Samples the middle half of the columns in rows 1 to 8 at size 64 and 1 to 10 at size 80. A
    // bare head leaves one value there, the background; a second value means a hat.
    for (std::int32_t r = 1; r < p.size * 9 / 64; ++r)
      for (std::int32_t c = p.size / 4; c < p.size * 3 / 4; ++c) out.insert(p.pixels[std::size_t(r * p.size + c)]);
    return out;
  };
  int hats = 0;
  for (std::uint32_t face = 0; face < 64; face += 7)
    for (std::uint32_t kind = 0; kind < 11; ++kind)
      for (std::size_t small = 0; small < 2; ++small) {
        SCOPED_TRACE(testing::Message() << "face " << face << " kind " << kind << " small " << small);
        // The face number fills the low six bits; the bits above are the same for each face.
        const std::uint32_t code = face | 1u << 6 | 2u << 8 | 1u << 11 | 3u << 12;
        auto p = pt::build_parts(*heads[small], code, kind, 1000 + face, false, streams);
        auto n = pt::build_parts(*hatless[small], code, kind, 1000 + face, true, streams);
        ASSERT_TRUE(p && n);
        EXPECT_EQ(p->size, small ? 64 : 80);
        const auto top = above_head(*p), bare = above_head(*n);
        EXPECT_FALSE(bare.size() > 1) << "a hat in the hatless set";
        // Not each combination has to wear a hat, so they are only counted, and one in the whole
        // run is enough.
        hats += top.size() > 1;
      }
  EXPECT_GT(hats, 0);
  const auto& sepia = pt::SEPIA.get([] { return std::optional<pt::Sepia>{}; });
  ASSERT_TRUE(sepia);
  EXPECT_EQ((*sepia)[0], 0) << "transparent stays transparent";
  EXPECT_EQ(*sepia, synth::portraits::sepia());
  for (std::uint32_t i = 1; i < 256; ++i) {
    const std::uint32_t c = (*sepia)[i];
    // Asks that 7 * c modulo 256 lie between 255 - c and c. For c = 200 it is 1400 % 256 = 120,
    // between 55 and 200, so that value passes.
    EXPECT_TRUE(c >= (7 * c) % 256 && (7 * c) % 256 >= 255 - c) << i << " becomes " << c << ", not brown";
  }
  Holders::reset();
}

}  // namespace

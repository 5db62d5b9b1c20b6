#include "game/ui/portrait.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/shell/crt.hpp"
#include "game/shell/setup.hpp"
#include "game/menu/fresh.hpp"
#include "game/ui/portrait_fx.hpp"
#include "synth/menu_files.hpp"

namespace {

namespace pt = game::ui::portrait;
using portrait_fx::dot;
using portrait_fx::lcg;
using portrait_fx::values;

// Face 0 of group 0: its parts in "Face.spr" (24 dots), the head, a plain
// feature and four features starting at parts 2, 4, 12 and 16. Dress kind 0
// wears clothes 0: an under-layer of two slots (three coats, then none) and
// an over-layer of one; kind 1 wears nothing.
pt::Heads heads() {
  pt::Heads h;
  h.size = 8;
  h.file.names = {"Coat.spr"};
  h.file.clothes = {portrait_fx::three_coats()};
  h.file.groups = {{{0}, {}}};
  formats::heads::Face f;
  f.name = "FACE.spr";
  f.group = 0;
  f.sprites = {0, 1, 2, 4, 12, 16};
  h.file.faces = {f};
  portrait_fx::add_dots(h);
  return h;
}

TEST(Portrait, PartsInTheirOrderWithTheClothesDrawnFromTheSeed) {
  const pt::Heads h = heads();
  const std::uint32_t code = 1u << 6 | 2u << 8 | 1u << 11 | 3u << 12;
  for (std::uint32_t seed : {1u, 7u, 12345u}) {
    game::shell::crt::State streams;
    std::uint32_t s = seed;
    lcg(s);                                  // the clothes of the list of one
    const std::uint32_t coat = lcg(s) % 3;   // the first slot; the empty one draws nothing
    auto p = pt::build_parts(h, code, 0, seed, false, streams);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size, 8);
    std::set<std::uint8_t> want = {10, 11, 10 + 13, 10 + 6, 10 + 3, 10 + 19, std::uint8_t(50 + coat)};
    if (coat == 0) want.insert(53);  // the over-layer's one coat goes with choice 0 only
    EXPECT_EQ(values(*p), want) << seed;
    EXPECT_EQ(streams.main, s) << "the main seed is left where the drawing ended";
  }
}

TEST(Portrait, NoDrawsWithoutClothesAndNoneOutOfRange) {
  const pt::Heads h = heads();
  {
    game::shell::crt::State streams;
    auto p = pt::build_parts(h, 0, 1, 99, false, streams);
    ASSERT_TRUE(p);
    EXPECT_EQ(values(*p), (std::set<std::uint8_t>{10, 11, 12, 14, 22, 26}));
    EXPECT_EQ(streams.main, 99u);
  }
  {  // inside an open main section the seed waits for its close
    game::shell::crt::State open;
    open.depth = 1;
    (void)pt::build_parts(h, 0, 1, 99, false, open);
    EXPECT_EQ(open.pending_main, 99u);
    EXPECT_EQ(open.main, 1u);
  }
  {  // the news form has no background
    game::shell::crt::State streams;
    auto p = pt::build_parts(h, 0, 1, 5, true, streams);
    ASSERT_TRUE(p);
    EXPECT_FALSE(values(*p).contains(10));
  }
  game::shell::crt::State streams;
  EXPECT_FALSE(pt::build_parts(h, 1, 0, 5, false, streams));  // no face 1
  EXPECT_FALSE(pt::build_parts(h, 0, 2, 5, false, streams));  // no dress kind 2
  EXPECT_EQ(streams, game::shell::crt::State{});
}

TEST(Portrait, DressKindsOfRecordTypes) {
  const std::pair<std::uint32_t, std::uint8_t> cases[] = {{0x11, 4}, {0x22, 9}, {0x18, 8}, {0x23, 10}, {0x1F, 0},
                                                          {0x1E, 3}, {0x20, 3}, {0x30, 6}, {0, 6}};
  for (auto [type, kind] : cases) EXPECT_EQ(pt::dress_kind(type, 0), kind) << type;
  EXPECT_EQ(pt::dress_kind(0x1C, 4), 1);
  EXPECT_EQ(pt::dress_kind(0x1D, 5), 2);
}

TEST(Portrait, BlitThroughTheColoursInsideTheClip) {
  pt::Portrait p;
  p.size = 2;
  p.pixels = {0, 1, 2, 0};
  game::gfx::Colours colours{};
  colours[1] = 0x112233, colours[2] = 0x445566;
  game::gfx::Frame f(100, 60);
  f.pixels.assign(f.pixels.size(), 7);
  pt::blit(f, colours, p, 99, 10);  // the right column falls outside
  EXPECT_EQ(f.pixels[10 * 100 + 99], 7u);
  EXPECT_EQ(f.pixels[11 * 100 + 99], 0x445566u);
  game::gfx::Scaled640 scaled(f, true);
  pt::blit(f, colours, p, 100, 50);  // at (80, 40), not scaled itself
  EXPECT_EQ(f.pixels[40 * 100 + 81], 0x112233u);
  EXPECT_EQ(f.pixels[41 * 100 + 80], 0x445566u);
  EXPECT_EQ(f.pixels[40 * 100 + 80], 7u);
}

TEST(Portrait, TheMenuSetOfTheInstallation) {
  pt::MENU.reset();      // read from this installation, whatever an earlier test left
  menu_fx::Fresh fresh;  // making a menu loads the set
  const pt::Heads* h = pt::menu_heads();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->size, 64);
  ASSERT_FALSE(h->file.names.empty());
  std::string upper = h->file.names[0];
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(h->sprite(upper, 0)) << "part files are found by their lower-case names";
  EXPECT_FALSE(h->sprite(upper, 1u << 20));
  const auto faces = static_cast<std::uint32_t>(h->file.faces.size());
  EXPECT_EQ(pt::face_counts(faces), (std::array<std::uint32_t, 4>{4, 6, 2, 4}));
  ASSERT_TRUE(pt::menu_male_face_count());
  EXPECT_GT(*pt::menu_male_face_count(), 0u);
  EXPECT_LT(*pt::menu_male_face_count(), faces);
  // The new-game leader's first female head is the set's first.
  EXPECT_EQ(game::shell::setup::first_female_face(), *pt::menu_male_face_count());
  EXPECT_EQ(game::shell::setup::Leader::defaults().female_face, *pt::menu_male_face_count());
}

}  // namespace

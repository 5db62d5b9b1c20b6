/*
 * Makes synthetic saves, writes them to files and reads them back, comparing objects, chunk lists
 * and error texts. `make` and `file_of` give the whole path from a spec to file bytes.
 * `built_chunks` and `file_with` split that path at the chunk list, so that a test can shorten,
 * rename or add chunks before packing. `error_of` then gives the reader's message. Small cities
 * with four gangs use the standard layout; a wider city or more gangs brings in the Fan layout
 * with its other chunk ids and its descriptor in front of the caller's payload.
 */
#include "formats/save/save.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "formats/pack.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/write.hpp"
#include "formats/save/write_chunks/all_chunks.hpp"
#include "synth/save.hpp"

namespace {

namespace fs = formats::save;
using Bytes = std::vector<std::uint8_t>;

fs::Save make(const synth::SaveSpec& spec) {
  auto s = synth::make_save(spec);
  EXPECT_TRUE(s) << s.error().display();
  return std::move(*s);
}

// ASSERT_TRUE works only in functions that return void, so a failed write is recorded with
// EXPECT_TRUE and an empty file is returned for the caller to go on with.
Bytes file_of(const fs::Save& s, const fs::ExtPayload& payload = std::nullopt) {
  auto b = fs::write::save_file(s, payload);
  EXPECT_TRUE(b) << b.error().display();
  return b ? *b : Bytes{};
}

// A file that loads gives the text "no error", so a test that expects a message fails with a
// readable difference.
std::string error_of(const Bytes& file) {
  auto r = fs::parse_fan(file);
  return r ? std::string("no error") : r.error().display();
}

TEST(SaveFile, RoundTripIsByteIdentical) {
  struct Case {
    std::size_t gangs;
    std::uint32_t w, h;
    bool save_layout;
  };
  // The cases stand on both sides of the standard limits: 40 x 32 blocks and 41 x 33, up to four
  // gangs and more than four. The last two use the scenario layout.
  for (auto [gangs, w, h, layout] : {Case{4, 8, 6, true}, Case{4, 40, 32, true}, Case{2, 5, 4, true},
                                     Case{3, 6, 3, true}, Case{5, 41, 33, true}, Case{8, 9, 7, true},
                                     Case{4, 8, 6, false}, Case{6, 7, 5, false}}) {
    SCOPED_TRACE(base::cat(gangs, " gangs, ", w, " x ", h, layout ? "" : ", scenario"));
    Bytes first = file_of(make({gangs, w, h, layout, 3}));
    auto loaded = fs::parse_fan(first);
    ASSERT_TRUE(loaded) << loaded.error().display();
    EXPECT_EQ(loaded->first.game.save_layout, layout);
    EXPECT_EQ(loaded->first.gang_count(), gangs);
    // The payload read from the file is handed back to the writer, since `Save` does not carry it.
    // The byte comparison below is between the second file and what its own reading writes, so it
    // shows that loading and saving again changes nothing more.
    Bytes second = file_of(loaded->first, loaded->second);
    auto reloaded = fs::parse_fan(second);
    ASSERT_TRUE(reloaded) << reloaded.error().display();
    auto diff = formats::save::objects::first_difference(reloaded->first, loaded->first);
    EXPECT_FALSE(diff) << *diff;
    EXPECT_EQ(file_of(reloaded->first, reloaded->second), second);
  }
}

// Saves of different layouts read and written on two threads at once give
// what each gives alone: the layout goes with the reader and the writer.
TEST(SaveFile, TwoLayoutsAtOnceAsAlone) {
  const Bytes wide = file_of(make({8, 41, 33, true, 3})), narrow = file_of(make({4, 6, 5, false, 4}));
  auto alone_wide = fs::parse(wide), alone_narrow = fs::parse(narrow);
  ASSERT_TRUE(alone_wide && alone_narrow);
  // Each thread writes only its own element of the two arrays, so no lock is needed. The elements
  // may be compared only after `join`, which makes the other thread's writes visible here.
  std::optional<fs::Save> at_once[2];
  Bytes written[2];
  std::thread other([&] {
    // Three rounds make it more likely that the reads and writes of the two threads overlap.
    for (int i = 0; i < 3; ++i)
      if (auto r = fs::parse(wide)) {
        written[0] = file_of(*r);
        at_once[0] = std::move(*r);
      }
  });
  for (int i = 0; i < 3; ++i)
    if (auto r = fs::parse(narrow)) {
      written[1] = file_of(*r);
      at_once[1] = std::move(*r);
    }
  other.join();
  // An element stays empty if none of its thread's reads succeeded, so this must hold before the
  // dereferences below.
  ASSERT_TRUE(at_once[0] && at_once[1]);
  EXPECT_EQ(fs::objects::first_difference(*at_once[0], *alone_wide), std::nullopt);
  EXPECT_EQ(fs::objects::first_difference(*at_once[1], *alone_narrow), std::nullopt);
  EXPECT_EQ(written[0], wide);
  EXPECT_EQ(written[1], narrow);
}

// The container before packing reads as the file does, in both layouts
// and with the extension block, and packs to the file.
TEST(SaveFile, UnpackedContainerReadsAsTheFile) {
  for (auto spec : {synth::SaveSpec{}, synth::SaveSpec{6, 7, 5, false, 4}, synth::SaveSpec{5, 41, 33, true, 2}}) {
    SCOPED_TRACE(base::cat(spec.gangs, " gangs, ", spec.width, " x ", spec.height));
    const fs::Save s = make(spec);
    auto raw = fs::write::save_container(s, Bytes{1, 2, 3, 4, 5});
    ASSERT_TRUE(raw) << raw.error().display();
    const Bytes file = file_of(s, Bytes{1, 2, 3, 4, 5});
    // The coded stream's last byte may end in padding bits that decode as
    // more bytes: the container is what the file unpacks to, up to its end.
    auto unpacked = formats::pack::unpack(file);
    ASSERT_TRUE(unpacked) << unpacked.error().display();
    ASSERT_GE(unpacked->size(), raw->size());
    EXPECT_TRUE(std::equal(raw->begin(), raw->end(), unpacked->begin()));
    auto a = fs::parse_unpacked(*raw);
    auto b = fs::parse_fan(file);
    ASSERT_TRUE(a && b) << (a ? b.error().display() : a.error().display());
    auto diff = formats::save::objects::first_difference(a->first, b->first);
    EXPECT_FALSE(diff) << *diff;
    EXPECT_EQ(a->second, b->second);
  }
  // The same errors: a container cut short.
  auto raw = fs::write::save_container(make({}), std::nullopt);
  ASSERT_TRUE(raw);
  // Half the container is cut off before packing, so the packed stream itself is whole and both
  // readers meet the same damage in the chunks.
  raw->resize(raw->size() / 2);
  auto packed = formats::pack_write::pack(*raw);
  ASSERT_TRUE(packed);
  EXPECT_EQ(fs::parse_unpacked(*raw).error(), fs::parse_fan(*packed).error());
}

// A city of 40 x 32 blocks with four gangs still fits the standard layout, so without a caller's
// payload nothing follows the chunks, and order and words come from `raw`.
TEST(SaveFile, StandardLayoutKeepsOrderWordsAndNoExtension) {
  fs::Save s = make({4, 40, 32, true, 1});
  Bytes file = file_of(s);
  auto list = formats::chunks::load_packed_fan(file);
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->fan);
  ASSERT_EQ(list->chunks.size(), s.raw.size());
  for (std::size_t i = 0; i < s.raw.size(); ++i) {
    EXPECT_EQ(list->chunks[i].id, s.raw[i].id);
    EXPECT_EQ(list->chunks[i].word, s.raw[i].word);
  }
  // A caller's payload is appended unchanged.
  auto with = formats::chunks::load_packed_fan(file_of(s, Bytes{9, 8, 7}));
  ASSERT_TRUE(with);
  EXPECT_EQ(with->fan, (Bytes{9, 8, 7}));
}

TEST(SaveFile, WideCityIsWrittenInTheFanLayout) {
  // One column more than 40 is enough for the Fan layout, even with four gangs.
  fs::Save s = make({4, 41, 32, true, 1});
  auto list = formats::chunks::load_packed_fan(file_of(s, Bytes{0xAB}));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->chunks[0].id, 0x80);
  EXPECT_EQ(list->chunks[2].id, 0x82);
  // The descriptor, low bytes first: a tag byte 0x30, the length 15 of what follows, version 2 at
  // byte 5, width 0x29 = 41 at byte 7, height 0x20 = 32 at byte 11, 4 gangs at byte 15 and flags 0
  // at byte 16. That is 5 + 15 = 20 bytes, and the caller's payload comes after them.
  Bytes head{0x30, 0x0F, 0, 0, 0, 0x02, 0, 0x29, 0, 0, 0, 0x20, 0, 0, 0, 0x04, 0, 0, 0, 0};
  ASSERT_TRUE(list->fan);
  EXPECT_EQ(Bytes(list->fan->begin(), list->fan->begin() + 20), head);
  EXPECT_EQ(list->fan->back(), 0xAB);
}

TEST(SaveFile, GangChunksFollowChunkNine) {
  fs::Save s = make({6, 7, 5, true, 1});
  auto list = formats::chunks::load_packed_fan(file_of(s));
  ASSERT_TRUE(list);
  auto& c = list->chunks;
  auto nine = std::find_if(c.begin(), c.end(), [](auto& x) { return x.id == 9; });
  // Makes sure that two chunks follow chunk 9 before they are indexed.
  ASSERT_LT(nine + 2, c.end());
  EXPECT_EQ(nine[1].id, 0x40);
  EXPECT_EQ(nine[2].id, 0x41);
  // The added chunks have no entry of their own in the standard order, so they carry the word of
  // chunk 9.
  EXPECT_EQ(nine[1].word, nine->word);
  EXPECT_EQ(nine[2].word, nine->word);
}

TEST(SaveFile, RawOrderDropsUnbuiltAndAppendsUnplaced) {
  // Chunk 77 stands in the raw order but was not built, so it is dropped. Chunks 2 and 0 keep
  // their raw order and words. Chunks 30 and 5 have no raw entry and come last by rising id, 5
  // before 30, whatever order they were given in.
  std::vector<formats::chunks::Chunk> raw{{2, 7, {}}, {77, 1, {1}}, {0, 9, {}}};
  fs::write_chunks::ChunkBytes built{{0, {1}}, {2, {2}}, {30, {3}}, {5, {4}}};
  auto out = fs::write_chunks::in_raw_order(raw, built, false);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].id, 2);
  EXPECT_EQ(out[0].word, 7u);
  EXPECT_EQ(out[1].id, 0);
  EXPECT_EQ(out[1].word, 9u);
  EXPECT_EQ(out[2].id, 5);
  EXPECT_EQ(out[3].id, 30);
  // The last argument selects the Fan ids: 2 becomes 0x82 and 0 becomes 0x80, at the same places.
  auto fan = fs::write_chunks::in_raw_order(raw, built, true);
  EXPECT_EQ(fan[0].id, 0x82);
  EXPECT_EQ(fan[1].id, 0x80);
}

// A file in the standard container with the given chunks and payload.
Bytes file_with(std::vector<formats::chunks::Chunk> list, const fs::ExtPayload& payload) {
  // Packs the list as it is, without a `Save`, so the chunks and the descriptor may contradict
  // each other.
  auto b = fs::write::write_packed_fan(list, payload);
  EXPECT_TRUE(b);
  return *b;
}

std::vector<formats::chunks::Chunk> built_chunks(const fs::Save& s) { return fs::write_chunks::chunks(s); }

TEST(SaveFile, DescriptorAndGangChecks) {
  // A standard file whose objects hold 5 gangs.
  fs::Save five = make({4, 6, 4, true, 1});
  // A fifth gang is added to a save made for four. The reference lists have to be shaped again
  // after that, because they must match the records.
  five.objects.fan_gangs.emplace_back();
  five.refs = *fs::refs::shaped_for(five.game, five.objects, fs::Layout{});
  // The default layout and the standard ids are passed by hand, and no descriptor is added. The
  // reader therefore assumes four gangs and then finds five.
  auto built = fs::write_chunks::all_chunks(five, fs::Layout{});
  auto list = fs::write_chunks::in_raw_order(five.raw, std::move(built), false);
  EXPECT_EQ(error_of(file_with(list, std::nullopt)), "invalid data: save: Fan format record says 4 gangs, the file holds 5");
  // An unknown descriptor.
  auto d = fs::FanFormat::record_gangs(6, 4, 6);
  d[5] = 3;   // version
  d[16] = 1;  // flags
  EXPECT_EQ(error_of(file_with(list, d)),
            "invalid data: save: Fan format version 3 gangs 6 flags 0x1 is not known (this build reads version 2, "
            "2..8 gangs, flags 0): saved by a newer Vod Avarova");
  // City size against the descriptor.
  fs::Save fan = make({5, 6, 4, true, 1});
  auto flist = built_chunks(fan);
  EXPECT_EQ(error_of(file_with(flist, fs::FanFormat::record_gangs(64, 48, 5))),
            "invalid data: save: Fan format record says 64 x 48 blocks, chunk 2 6 x 4");
}

// The object chunks are read while the city is (on another thread when the
// chunks are large), yet a damaged file fails with the error of a read of one
// chunk after another: that of the first damaged chunk in reading order.
TEST(SaveFile, ErrorsComeInReadingOrder) {
  // The flag says whether the chunks together reach `COPY_APART`, the size from which the object
  // chunks are read on another thread. The assertion below keeps each spec on its side of that
  // limit, so both ways of reading stay covered.
  const std::pair<synth::SaveSpec, bool> files[] = {{{4, 6, 4, true, 1}, false}, {{4, 40, 32, true, 3}, true}};
  for (const auto& [spec, apart] : files) {
    const auto list = built_chunks(make(spec));
    std::size_t bytes = 0;
    for (const auto& c : list) bytes += c.bytes.size();
    ASSERT_EQ(bytes >= formats::chunks::Loading::COPY_APART, apart) << bytes;
    // Shortens each named chunk by its last byte in a copy of the list and returns the error of
    // reading the result.
    auto cut = [&](std::initializer_list<int> ids) {
      auto l = list;
      for (auto& c : l)
        if (std::find(ids.begin(), ids.end(), c.id) != ids.end()) c.bytes.pop_back();
      return error_of(file_with(l, std::nullopt));
    };
    const std::string city = cut({2}), objects = cut({5}), names = cut({13});
    EXPECT_NE(city.find("save chunk 2"), std::string::npos) << city;
    EXPECT_NE(objects.find("save chunk 5"), std::string::npos) << objects;
    EXPECT_NE(names, "no error");
    // Chunk 2 is reported before 5, 13 before 5, and 5 before 12. The reading order is thus not
    // the order of the ids, and a failure on the object thread must wait until the chunks read
    // before it are known to be good.
    EXPECT_EQ(cut({2, 5}), city);
    EXPECT_EQ(cut({13, 5}), names);
    EXPECT_EQ(cut({5, 12}), objects);
  }
}

TEST(SaveFile, FanChunkIds) {
  fs::Save s = make({5, 6, 4, true, 1});
  auto list = built_chunks(s);  // chunks 0 and 2 stored as 0x80 and 0x82
  auto desc = fs::FanFormat::record_gangs(6, 4, 5);
  auto loaded = fs::parse(file_with(list, desc));
  ASSERT_TRUE(loaded) << loaded.error().display();
  // After loading, `raw` holds the plain ids, so 0x80 is back to 0 and code that looks up a chunk
  // needs to know one id only.
  EXPECT_TRUE(std::any_of(loaded->raw.begin(), loaded->raw.end(), [](auto& c) { return c.id == 0; }));
  EXPECT_TRUE(std::none_of(loaded->raw.begin(), loaded->raw.end(), [](auto& c) { return c.id >= 0x80; }));
  auto both = list;
  // With a descriptor 0x80 also means chunk 0, so a plain chunk 0 beside it leaves two candidates,
  // and the file is refused.
  both.push_back(formats::chunks::Chunk{0, 0, {}});
  EXPECT_EQ(error_of(file_with(both, desc)), "invalid data: save: Fan V2 file has chunk 0 under both ids 0 and 0x80");
  // Without a descriptor 0x80 is not chunk 0.
  fs::Save std4 = make({4, 6, 4, true, 1});
  auto slist = built_chunks(std4);
  for (auto& c : slist)
    if (c.id == 0) c.id = 0x80;
  EXPECT_EQ(error_of(file_with(slist, std::nullopt)), "invalid data: save: chunk 0 missing");
}

// Each case breaks one rule in a fresh save, and `save_file` must refuse it with a message that
// contains `text`. The functions are lambdas without captures, which is why they fit a plain
// function pointer.
TEST(SaveFile, BrokenRulesAreRefusedBeforeWriting) {
  struct Case {
    const char* name;
    void (*breakit)(fs::Save&);
    const char* text;
  };
  const Case cases[] = {
      {"squad lists", [](fs::Save& s) { s.objects.chunk10.t21->type12.v.resize(4); },
       "a police head holds 4 squad lists instead of 5"},
      {"slots", [](fs::Save& s) { s.game.city.slots.push_back(std::nullopt); }, "1354 city slots instead of 1353"},
      {"chunk 8", [](fs::Save& s) { s.objects.gang8.reset(); }, "chunk 8's gang with 3 gangs"},
      {"economy", [](fs::Save& s) { s.game.economy.business_types = 3; }, "counts 3 business types and holds 152"},
      {"references", [](fs::Save& s) { s.objects.chunk5.hoods.emplace_back(); },
       "the reference lists do not fit the records"},
      {"tile", [](fs::Save& s) { s.game.city.blocks.get_mut(0)->tiles[0].kind = 1; },
       "a city tile of kind 1 holds the body of another kind"},
      {"fixed", [](fs::Save& s) { s.game.economy.illegal.v.pop_back(); }, "a fixed list holds 14 values instead of 15"},
      {"tree", [](fs::Save& s) { s.objects.chunk6.gang.gang.tree.root->children.resize(256); },
       "a goal-tree node has 256 children (at most 255)"},
      {"event ids", [](fs::Save& s) { s.refs.t21->events.at(0).ids_10.resize(256); },
       "a crime event's reference list holds 256 entries (at most 255)"},
      {"event links", [](fs::Save& s) { s.refs.t22->events.at(0).links_1c.resize(300); },
       "a crime event's reference list holds 300 entries (at most 255)"},
  };
  for (const auto& c : cases) {
    fs::Save s = make({4, 6, 4, true, 1});
    c.breakit(s);
    auto r = fs::write::save_file(s, std::nullopt);
    ASSERT_FALSE(r) << c.name;
    EXPECT_NE(r.error().display().find(c.text), std::string::npos) << c.name << ": " << r.error().display();
  }
}

TEST(SaveFile, ScenarioVersionSelectsTheScenarioLayout) {
  // Nothing tells `parse` which layout to expect; it finds the scenario layout from the file
  // itself.
  auto loaded = fs::parse(file_of(make({4, 6, 4, false, 1})));
  ASSERT_TRUE(loaded) << loaded.error().display();
  EXPECT_FALSE(loaded->game.save_layout);
  EXPECT_FALSE(loaded->objects.chunk5.mixed_b.has_value());
}

}  // namespace

namespace {

TEST(SaveFile, OldDescriptorsLeaveThePayload) {
  auto d = fs::FanFormat::record_gangs(50, 40, 6);
  // A block of the same shape as the descriptor: a tag byte, a length of 2 in four bytes, then the
  // two bytes 7 and 8. The other tag keeps it from being removed.
  Bytes own{'X', 2, 0, 0, 0, 7, 8};
  Bytes payload = d;
  payload.insert(payload.end(), own.begin(), own.end());
  EXPECT_EQ(fs::write::without_descriptors(payload), own);
  // When nothing is left after the descriptor the result is no payload at all, not an empty one.
  EXPECT_EQ(fs::write::without_descriptors(d), std::nullopt);
  EXPECT_EQ(fs::write::without_descriptors(own), own);
  // A Fan save reduced to the standard layout loses its descriptor.
  auto fan = fs::parse_fan(file_of(make({5, 6, 4, true, 1}), own));
  ASSERT_TRUE(fan) << fan.error().display();
  fs::Save s = std::move(fan->first);
  // Everything beyond the standard limits has to go: the fifth gang, the extra entries of chunk 0,
  // the extra city slots and the pairs. The references are shaped last, since they are computed
  // from the reduced game and objects.
  s.objects = synth::make_objects(4, true);
  s.game.chunk0.entries.resize(fs::misc::CHUNK0_NARROW_ENTRIES);
  s.game.city.slots.resize(fs::city::NARROW_SLOTS);
  s.game.city.pairs.clear();
  s.refs = *fs::refs::shaped_for(s.game, s.objects, fs::Layout{});
  auto back = fs::parse_fan(file_of(s, fan->second));
  ASSERT_TRUE(back) << back.error().display();
  // `fan->second` went into the writer as it was read, and only the caller's own bytes come back.
  EXPECT_EQ(back->second, own);
}

}  // namespace

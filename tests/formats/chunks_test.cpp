/*
 * Builds chunk containers byte by byte and checks how they are split, how the extension block
 * behind them is found, and how packed files are loaded with both. The helpers use fixed offsets,
 * so a test can spoil one byte of a known field. Packed input comes back through the loaders, in
 * one call or in the stages of Loading: start, views, copy, finish. The last tests search the
 * block's payload for its descriptor record and cover chunk lookup and unread bytes.
 */
#include "formats/chunks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "formats/cur.hpp"
#include "formats/pack_write.hpp"

namespace {

using formats::Error;
using formats::chunks::Chunk;
using formats::chunks::fan_block;
using formats::chunks::parse;
using formats::save::FanFormat;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// Layout: a four-byte count, then per chunk one byte of id, four of word, four of length and the
// body. TWO therefore takes 4 + (9 + 3) + 9 = 25 bytes.
Bytes container(const std::vector<Chunk>& list) {
  Bytes b;
  put32(b, static_cast<std::uint32_t>(list.size()));
  for (const Chunk& c : list) {
    b.push_back(c.id);
    put32(b, c.word);
    put32(b, static_cast<std::uint32_t>(c.bytes.size()));
    b.insert(b.end(), c.bytes.begin(), c.bytes.end());
  }
  return b;
}

Bytes fan_head(std::uint32_t payload_len) {
  Bytes b{'Q', 'Z', 'F', 'A', 'N', 0, '1', 0};
  put32(b, payload_len);
  return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Chunk> TWO{{24, 0xDEADBEEF, {1, 2, 3}}, {2, 7, {}}};

TEST(ChunkContainer, SplitsInFileOrderAndIgnoresTheRest) {
  auto r = parse(container(TWO) + Bytes{0xAA, 0xBB});
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(*r, TWO);
  EXPECT_EQ(*parse(Bytes{0, 0, 0, 0}), std::vector<Chunk>{});
}

TEST(ChunkContainer, ShortErrors) {
  struct Case {
    Bytes in;
    std::size_t need;
  };
  Bytes one = container({TWO[0]});  // 4 + 9 + 3 = 16 bytes
  Bytes cut_length = one;
  // Offset 9 is the low byte of the first length: 4 for the count, 1 for the id, 4 for the word.
  // Claiming 10 makes the need 13 + 10 = 23.
  cut_length[9] = 10;  // says 10 with only 3 bytes after the header
  Bytes two_claimed = one;
  // The file ends at 16, where a second chunk should start, so the first missing byte is its id
  // and the need is 17.
  two_claimed[0] = 2;
  Bytes huge_count = one;
  huge_count[0] = huge_count[1] = huge_count[2] = huge_count[3] = 0xFF;
  Bytes huge_length = one;
  huge_length[9] = huge_length[10] = huge_length[11] = huge_length[12] = 0xFF;
  // The need is the end of the field being read, not of the whole header: 5 for the id, 9 for the
  // word, 13 for the length.
  const Case cases[] = {
      {{0, 0, 0}, 4},
      {Bytes{1, 0, 0, 0}, 5},
      {Bytes{1, 0, 0, 0, 9, 1, 2}, 9},
      {Bytes{1, 0, 0, 0, 9, 1, 2, 3, 4, 0, 0}, 13},
      {cut_length, 4 + 19},
      {two_claimed, 17},
      {huge_count, 17},
      {huge_length, 13 + 0xFFFFFFFFull},
  };
  for (const Case& c : cases) {
    auto r = parse(c.in);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), Error::short_read(c.need, c.in.size(), "chunk container"));
  }
  EXPECT_EQ(parse(Bytes{0, 0, 0}).error().display(), "chunk container: need 4 bytes, have 3");
}

TEST(ChunkContainer, ExtensionBlock) {
  const Bytes body = container(TWO);
  Bytes payload(20, 0x5C);
  EXPECT_EQ(fan_block(body + fan_head(20) + payload), payload);
  // A block of length zero is present but empty, which differs from nullopt for no block.
  EXPECT_EQ(fan_block(body + fan_head(0)), Bytes{});
  EXPECT_EQ(fan_block(body + fan_head(20) + payload + Bytes{1, 2, 3}), payload);  // trailing junk

  Bytes bad_magic = fan_head(0);
  bad_magic[6] = '2';
  Bytes wrong_count = body + fan_head(0);
  // With a count of 3 the head itself is taken for a chunk: Q is the id, the next four bytes the
  // word, and 00 31 00 00 the length. That is 12544 bytes with only 3 left, so no block is found.
  wrong_count[0] = 3;
  Bytes head_cut = fan_head(0);
  head_cut.pop_back();
  Bytes lying_length = body + fan_head(0);
  // Bytes 9 and 12 are the lowest and highest of the length, which becomes 0xFF0000FF.
  lying_length[4 + 5] = 0xFF;  // first chunk's length runs far past the end
  lying_length[4 + 8] = 0xFF;
  for (const Bytes& none : {body + fan_head(20) + Bytes(19, 0x5C),  // payload cut short
                            body, body + Bytes{'Q', 'Z', 'F'}, body + head_cut,
                            body + bad_magic, wrong_count, lying_length, Bytes{0, 0, 0},
                            Bytes{0xFF, 0xFF, 0xFF, 0xFF}})
    EXPECT_EQ(fan_block(none), std::nullopt);
  // An empty container may carry the block too.
  EXPECT_EQ(fan_block(Bytes{0, 0, 0, 0} + fan_head(1) + Bytes{9}), Bytes{9});
}

TEST(ChunkContainer, LoadPacked) {
  Bytes payload = FanFormat::record_gangs(64, 48, 6);
  auto packed = formats::pack_write::pack(container(TWO) + fan_head(20) + payload);
  ASSERT_TRUE(packed);
  auto plain = formats::chunks::load_packed(*packed);
  ASSERT_TRUE(plain) << plain.error().display();
  EXPECT_EQ(*plain, TWO);
  auto fan = formats::chunks::load_packed_fan(*packed);
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->chunks, TWO);
  EXPECT_EQ(fan->fan, payload);
  auto format = formats::save::fan_format(*packed);
  ASSERT_TRUE(format);
  EXPECT_EQ(*format, (FanFormat{2, 64, 48, 6, 0}));

  auto without = formats::pack_write::pack(container(TWO));
  EXPECT_EQ(formats::chunks::load_packed_fan(*without)->fan, std::nullopt);
  // The outer result holds a value and the inner optional is empty: a file without the block is no
  // error.
  EXPECT_EQ(*formats::save::fan_format(*without), std::nullopt);

  // Errors of either step come through.
  EXPECT_EQ(formats::chunks::load_packed(Bytes{0x00, 0x41}).error().display(), "invalid data: pack tree: root is a leaf");
  auto broken = formats::pack_write::pack(Bytes{5, 0, 0, 0, 1});
  EXPECT_EQ(formats::save::fan_format(*broken).error().kind, Error::Kind::Short);
}

// A file whose chunks are read in place while they are copied (on a thread
// of their own when they are large): the views and the copies hold the
// file's chunks, changing a view's id leaves the copies as stored, the step
// after the copies sees them and its changes are kept, and a file loaded on
// the same thread meanwhile leaves the views as they were.
TEST(ChunkContainer, LoadingReadsInPlaceWhileCopying) {
  Bytes big(3 << 19);
  // 131 is odd, so the bytes run through 256 values before repeating, and i / 4096 shifts the
  // pattern from one 4096-byte stretch to the next. A copy from a nearby wrong offset then shows
  // up as a difference.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + i / 4096);
  const std::vector<Chunk> large{{2, 5, big}, {24, 0xDEADBEEF, {1, 2, 3}}, {7, 0, {}}, {12, 9, Bytes(big.begin(), big.begin() + 70001)}};
  const Bytes payload = FanFormat::record_gangs(64, 48, 6);
  struct File {
    const std::vector<Chunk>& list;
    Bytes packed;
  };
  const File files[] = {{large, *formats::pack_write::pack(container(large) + fan_head(20) + payload)},
                        {TWO, *formats::pack_write::pack(container(TWO))}};
  // Ids are left out because the test overwrites the first view's id and compares the views again
  // later. ASSERT_EQ needs a function returning void and leaves only this lambda.
  auto same = [](std::span<const formats::chunks::ChunkView> views, const std::vector<Chunk>& want) {
    ASSERT_EQ(views.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(views[i].word, want[i].word);
      EXPECT_EQ(Bytes(views[i].bytes.begin(), views[i].bytes.end()), want[i].bytes) << i;
    }
  };
  for (std::size_t k = 0; k < 2; ++k) {
    const File& f = files[k];
    const File& other = files[1 - k];
    auto loading = formats::chunks::Loading::start(f.packed);
    ASSERT_TRUE(loading) << loading.error().display();
    same(loading->views(), f.list);
    EXPECT_EQ(loading->views()[0].id, f.list[0].id);
    loading->views()[0].id = 0x80;
    // Set inside the step, which may run on another thread, so it is read only after finish has
    // returned.
    bool as_stored = false;
    // The step gets the copies before finish hands them out. It sees the stored id although the
    // view already says 0x80, and its change of the last word ends up in the result.
    loading->copy([&](std::vector<Chunk>& copies) {
      as_stored = copies == f.list;
      copies.back().word = 77;
    });
    {
      auto meanwhile = formats::chunks::Loading::start(other.packed);
      ASSERT_TRUE(meanwhile);
      EXPECT_EQ(meanwhile->finish(), other.list);
    }
    same(loading->views(), f.list);
    std::vector<Chunk> want = f.list;
    want.back().word = 77;
    EXPECT_EQ(loading->finish(), want);
    EXPECT_TRUE(as_stored);
    EXPECT_EQ(loading->fan(), k == 0 ? std::optional<Bytes>(payload) : std::nullopt);

    // What the step after the copies throws comes out of finish.
    auto throwing = formats::chunks::Loading::start(f.packed);
    ASSERT_TRUE(throwing);
    throwing->copy([](std::vector<Chunk>&) { throw std::length_error("room"); });
    EXPECT_THROW(throwing->finish(), std::length_error);
  }
  // The errors of unpacking and splitting are those of load_packed_fan.
  for (const Bytes& bad : {Bytes{0x00, 0x41}, *formats::pack_write::pack(Bytes{5, 0, 0, 0, 1})}) {
    auto loading = formats::chunks::Loading::start(bad);
    ASSERT_FALSE(loading);
    EXPECT_EQ(loading.error(), formats::chunks::load_packed_fan(bad).error());
  }
}

TEST(FanDescriptor, RecordBytes) {
  EXPECT_EQ(FanFormat::record_gangs(64, 48, 6),
            (Bytes{0x30, 0x0F, 0, 0, 0, 0x02, 0, 0x40, 0, 0, 0, 0x30, 0, 0, 0, 0x06, 0, 0, 0, 0}));
  EXPECT_EQ(FanFormat::record(64, 48)[15], 4);
  EXPECT_EQ(FanFormat::find(FanFormat::record(0x01020304, 7)), (FanFormat{2, 0x01020304, 7, 4, 0}));
}

TEST(FanDescriptor, Find) {
  Bytes x{'x', 3, 0, 0, 0, 1, 2, 3};
  Bytes d15 = FanFormat::record_gangs(10, 20, 8);
  // Fields are taken as stored, not checked.
  Bytes odd{'0', 16, 0, 0, 0, 9, 0, 1, 0, 0, 0, 2, 0, 0, 0, 99, 5, 0, 0, 0, 0xEE};
  // Same tag, but one byte shorter than the 15 the fields take, so it is passed over and the
  // search goes on behind it.
  Bytes d14{'0', 14, 0, 0, 0};
  d14.resize(5 + 14, 0x11);

  EXPECT_EQ(FanFormat::find(x + d15), (FanFormat{2, 10, 20, 8, 0}));
  EXPECT_EQ(FanFormat::find(d14 + d15), (FanFormat{2, 10, 20, 8, 0}));
  // The odd record holds 16 bytes, one more than the fields take. The extra byte is ignored, and
  // as the first match it wins over d15.
  EXPECT_EQ(FanFormat::find(odd + d15), (FanFormat{9, 1, 2, 99, 5}));
  EXPECT_EQ(FanFormat::find(d14), std::nullopt);
  EXPECT_EQ(FanFormat::find(x), std::nullopt);
  EXPECT_EQ(FanFormat::find(Bytes{'0', 15, 0, 0}), std::nullopt);
  // A record running past the payload ends the search.
  Bytes cut = d15;
  cut.pop_back();
  EXPECT_EQ(FanFormat::find(cut), std::nullopt);
  Bytes huge{'x', 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FanFormat::find(huge + d15), std::nullopt);
  // Fewer than 5 bytes after a record: no further header.
  EXPECT_EQ(FanFormat::find(x + Bytes{'0', 15, 0, 0}), std::nullopt);
}

TEST(SaveChunks, LookupAndFinish) {
  std::vector<Chunk> list{{2, 0, {1}}, {5, 0, {}}, {2, 0, {2, 2}}};
  // Two chunks share id 2; the first in list order is returned.
  auto first = formats::save::parse_chunks(list, 2);
  ASSERT_TRUE(first);
  EXPECT_EQ(Bytes(first->begin(), first->end()), Bytes{1});
  EXPECT_TRUE(formats::save::parse_chunks(list, 5));
  EXPECT_EQ(formats::save::parse_chunks(list, 7).error().display(), "invalid data: save: chunk 7 missing");
  EXPECT_EQ(formats::save::parse_chunks(list, 200).error().display(), "invalid data: save: chunk 200 missing");

  Bytes twelve(12);
  formats::cur::Cur c(twelve, "save chunk 23");
  ASSERT_TRUE(c.take(10));
  // The position is compared with the size. The failed check leaves the cursor usable, so it
  // passes once the last 2 bytes are taken.
  EXPECT_EQ(formats::save::finish(c, 23).error().display(), "invalid data: save chunk 23: parsed 10 of 12 bytes");
  ASSERT_TRUE(c.take(2));
  EXPECT_TRUE(formats::save::finish(c, 23));
}

}  // namespace

/*
 * Checks the Smacker reader from the header down to pixels and samples. Small files are put
 * together by `Hand`, and single trees and audio chunks bit by bit with `BitWriter`, so that each
 * limit and error can be hit exactly. Larger videos come from the synthetic encoder through
 * `fixtures`, which keeps the expected pictures and samples beside the input. The same videos are
 * also decoded by ffmpeg, where it is installed, and compared byte by byte. Bits are written
 * lowest first throughout, which matters when reading the literals.
 */
#include "formats/smk.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "base/text.hpp"
#include "synth/smk_encoder.hpp"
#include "synth/sound_video.hpp"

namespace {

using formats::Error;
using namespace formats::smk;
using Buf = std::vector<std::uint8_t>;
using synth::smk::BitWriter;

void put32(Buf& b, std::uint32_t v) { synth::smk::detail::put32(b, v); }
// Overwrites four bytes in place, low byte first; the buffer must already reach `at + 3`.
void set32(Buf& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A hand-made file: header, frame table, tree data, frames.
struct Hand {
  std::uint32_t width = 8, height = 8, flags = 0;
  std::int32_t rate = 100;
  std::array<std::uint32_t, 7> tracks{};
  Buf trees;  // tree data; empty: all four trees absent
  std::vector<std::pair<std::uint8_t, Buf>> frames;  // kind, bytes (size a multiple of 4)

  Buf bytes() const {
    Buf b = {'S', 'M', 'K', '2'};
    put32(b, width);
    put32(b, height);
    // When bit 0 of the flags is set the last frame is a ring frame, which is in the frame table
    // but not in the header's count. At least one frame is needed then, or the subtraction wraps.
    put32(b, static_cast<std::uint32_t>(frames.size() - (flags & 1u)));
    put32(b, static_cast<std::uint32_t>(rate));
    put32(b, flags);
    for (int i = 0; i < 7; ++i) put32(b, 0);
    // The size of the tree data stands at byte 52, where a test below overwrites it. With the
    // words after it the header comes to 104 bytes.
    put32(b, static_cast<std::uint32_t>(trees.size()));
    for (int i = 0; i < 4; ++i) put32(b, 0);
    for (auto t : tracks) put32(b, t);
    put32(b, 0);
    // The table is in two parts, all sizes as 32-bit words and then all kinds as single bytes,
    // which makes five bytes per frame.
    for (auto& f : frames) put32(b, static_cast<std::uint32_t>(f.second.size()));
    for (auto& f : frames) b.push_back(f.first);
    b.insert(b.end(), trees.begin(), trees.end());
    for (auto& f : frames) b.insert(b.end(), f.second.begin(), f.second.end());
    return b;
  }
};

Buf header(std::uint32_t w, std::uint32_t h, std::uint32_t frames) {
  Hand hd;
  hd.width = w;
  hd.height = h;
  Buf b = hd.bytes();
  // The count at byte 12 is set after building, and the table is added as zeros: empty frames
  // without palette or audio. A million frames thus need no `frames` entries.
  set32(b, 12, frames);
  b.resize(HEADER_SIZE + 5 * std::size_t{frames}, 0);
  return b;
}

// Takes a failed result of any value type; calling it on a success is not allowed.
Error err(const auto& r) { return r.error(); }

TEST(Smk, HeaderLimitsAndSignatures) {
  struct Case {
    std::uint32_t w, h, frames;
    bool ok;
  };
  // Both sides of each limit: sizes from 1 to 4096 and at most 1,000,000 frames.
  for (Case c : {Case{4096, 4096, 1, true}, Case{4097, 8, 1, false}, Case{8, 4097, 1, false}, Case{0, 8, 1, false},
                 Case{8, 0, 1, false}, Case{4, 4, 1'000'000, true}, Case{4, 4, 1'000'001, false}}) {
    auto s = Smk::parse(header(c.w, c.h, c.frames));
    EXPECT_EQ(s.has_value(), c.ok) << c.w << "x" << c.h << " " << c.frames;
    if (!c.ok) {
      EXPECT_EQ(err(s).display(), base::cat("invalid data: smk: size ", c.w, "x", c.h, ", ", c.frames, " frames"));
    }
  }
  auto big = Smk::parse(header(4096, 4096, 1));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->decoder().pixels.size(), 4096u * 4096u);

  Buf b = header(8, 8, 1);
  b[3] = '4';
  EXPECT_EQ(err(Smk::parse(b)), Error::invalid("smk: SMK4 not supported"));
  b[3] = '3';
  EXPECT_EQ(err(Smk::parse(b)), Error::invalid("smk: no SMK2 / SMK4 signature"));
  // The length is checked before the signature: 103 zero bytes give a short read, not a signature
  // error.
  EXPECT_EQ(err(Smk::parse(Buf(103, 0))), Error::short_read(104, 103, "smk header"));

  // Frame table and tree data must fit; frame sizes are not checked yet.
  b = header(8, 8, 2);
  // Header and table take 104 + 2 x 5 = 114 bytes, and three bytes of tree data raise the need to
  // 117.
  set32(b, 52, 3);
  EXPECT_EQ(err(Smk::parse(b)), Error::short_read(104 + 10 + 3, 114, "smk frame table / trees"));
  b.resize(117, 0);
  set32(b, 104, 0xFFFF'FFFF);
  auto s = Smk::parse(b);
  ASSERT_TRUE(s);
  // The two low bits of a size are not part of it, so 0xFFFFFFFF counts as 0xFFFFFFFC. The offset
  // of the next frame is then more than 32 bits can hold, and it must not wrap to a place inside
  // the file. The error comes when the frame is asked for.
  EXPECT_EQ(s->frames[0], (FrameEntry{117, 0xFFFF'FFFC, 0}));
  EXPECT_EQ(s->frames[1].offset, 117 + 0xFFFF'FFFCull);
  EXPECT_EQ(err(s->parts(1)), Error::short_read(117 + 0xFFFF'FFFCull, 117, "smk frame"));
  EXPECT_EQ(err(s->parts(2)), Error::invalid("smk: no frame 2"));
}

TEST(Smk, FrameTimesAndTracks) {
  struct Case {
    std::int32_t rate;
    std::uint32_t us;
  };
  // A negative rate counts in steps of 10 microseconds (-1000 gives 10,000), a positive one in
  // milliseconds (66 gives 66,000), and 0 stands for 100,000. Both extreme rates give more than 32
  // bits and are held at 4,294,967,295. The lowest rate is written as a subtraction because
  // 2,147,483,648 does not fit an `int` literal.
  for (Case c : {Case{-1000, 10'000}, Case{0, 100'000}, Case{66, 66'000}, Case{-2'147'483'647 - 1, 4'294'967'295u},
                 Case{2'147'483'647, 4'294'967'295u}}) {
    Hand h;
    h.rate = c.rate;
    h.frames.push_back({0, Buf(4, 0)});
    auto s = Smk::parse(h.bytes());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->frame_us, c.us) << c.rate;
  }
  Hand h;
  // Bit 30 marks the track as present, 31 as compressed, 29 as 16-bit and 28 as stereo; the low 24
  // bits are the rate. The bits set at 24, 26 and 27 must not leak into the rate or the flags.
  h.tracks[0] = (1u << 30) | (1u << 31) | (1u << 29) | (1u << 28) | 0xABCDEF | (3u << 26) | (1u << 24);
  h.tracks[1] = 22050;  // no bit 30: absent
  h.tracks[6] = (1u << 30) | 11025;
  h.frames.push_back({0, Buf(4, 0)});
  auto s = Smk::parse(h.bytes());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->tracks[0], (AudioTrack{0xABCDEF, true, true, true}));
  EXPECT_FALSE(s->tracks[1]);
  EXPECT_EQ(s->tracks[6], (AudioTrack{11025, false, false, false}));
  // Asking for an absent track, or for a number past the last track, gives an empty list and no
  // error.
  EXPECT_TRUE(s->audio(1)->empty());
  EXPECT_TRUE(s->audio(7)->empty());
}

TEST(Smk, RingFrameIsListedButNeverPlayed) {
  Hand h;
  h.flags = 1;
  h.tracks[0] = (1u << 30) | 22050;  // raw 8-bit mono
  Buf f;
  // The length of an audio chunk includes its own four bytes, so 6 means two samples.
  put32(f, 6);
  f.insert(f.end(), {0x80, 0x81});
  f.resize(12, 0);  // chunk, then 2 bytes of video
  h.frames = {{2, f}, {2, f}};
  auto s = Smk::parse(h.bytes());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frame_count, 1u);
  ASSERT_EQ(s->frames.size(), 2u);
  ASSERT_TRUE(s->parts(1));
  // Both frames hold the same two samples. Only two come out, not four, so the ring frame is left
  // out of the sound as well. 0x81 gives (129 - 128) x 256 = 256.
  EXPECT_EQ(*s->audio(0), (std::vector<std::int16_t>{0, 256}));
  auto d = s->decoder();
  EXPECT_TRUE(d.next_frame().value());
  EXPECT_FALSE(d.next_frame().value());
  // Asking past the end does not move the counter.
  EXPECT_EQ(d.next, 1u);
}

TEST(Smk, FrameParts) {
  Hand h;
  h.tracks[0] = (1u << 30) | 22050;
  h.tracks[2] = (1u << 30) | 22050;
  // Palette n = 2 (8 bytes), track 0 with a length below 5 (empty), track 2 with 2 bytes.
  Buf f = {2, 1, 2, 3, 4, 5, 6, 7};
  // A length of 3 is less than its own field, yet the four bytes of the field are used up, and the
  // chunk of track 2 starts right after them.
  put32(f, 3);
  put32(f, 6);
  f.insert(f.end(), {9, 9, 0xAA, 0xBB});
  // Bit 0 of the kind announces a palette and bit 1 + t the audio of track t, so 8 is track 2. The
  // parts follow in that order, and what remains is video.
  h.frames.push_back({1 | 2 | 8, f});
  // n = 0: a palette chunk of one byte.
  h.frames.push_back({1, {0, 0xCC, 0, 0}});
  // Chunks longer than their frame.
  h.frames.push_back({1, {2, 0, 0, 0}});
  h.frames.push_back({2, {8, 0, 0, 0}});
  // Frames with no bytes at all cannot hold even the length of the part they announce.
  h.frames.push_back({2, {}});
  h.frames.push_back({1, {}});
  auto s = Smk::parse(h.bytes());
  ASSERT_TRUE(s);
  auto p = s->parts(0);
  ASSERT_TRUE(p);
  EXPECT_EQ(Buf(p->palette->begin(), p->palette->end()), (Buf{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(p->audio[0] && p->audio[0]->empty());
  EXPECT_FALSE(p->audio[1]);
  EXPECT_EQ(Buf(p->audio[2]->begin(), p->audio[2]->end()), (Buf{9, 9}));
  EXPECT_EQ(Buf(p->video.begin(), p->video.end()), (Buf{0xAA, 0xBB}));
  p = s->parts(1);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->palette && p->palette->empty());
  EXPECT_EQ(Buf(p->video.begin(), p->video.end()), (Buf{0xCC, 0, 0}));
  for (std::size_t i = 2; i < 6; ++i)
    EXPECT_EQ(err(s->parts(i)), Error::invalid(base::cat("smk: frame ", i, " parts longer than the frame")));
  // A failed frame still counts as taken.
  auto d = s->decoder();
  EXPECT_TRUE(d.next_frame());
  EXPECT_EQ(*d.next_frame().value(), (Frame{1, true}));
  // Frame 2 fails, but the counter moves on to 3, so a caller can go on with the next frame and
  // does not meet the same error forever.
  EXPECT_FALSE(d.next_frame());
  EXPECT_EQ(d.next, 3u);
}

TEST(Smk, PaletteCommands) {
  std::array<std::uint8_t, 768> pal{};
  // Entry e starts as the grey (e, e, e), so a value found later tells which entry it came from.
  for (std::size_t i = 0; i < 768; ++i) pal[i] = static_cast<std::uint8_t>(i / 3);
  auto before = pal;
  palette_chunk(pal, {});
  EXPECT_EQ(pal, before);

  // Skip 2, new colour (63, 16, 0), copy 10 from old entry 250 (6 copied).
  Buf cmds = {0x81, 63, 16, 0, 0x40 | 9, 250, 0x85, 1, 2, 3};
  palette_chunk(pal, cmds);
  EXPECT_EQ(pal[6], 255);
  EXPECT_EQ(pal[7], 65);
  EXPECT_EQ(pal[8], 0);
  // Old entries 250 to 255 land on 3 to 8. The copy ends there because the source runs out, and
  // the next command goes on at entry 9.
  for (std::size_t e = 3; e < 9; ++e) EXPECT_EQ(pal[3 * e], 247 + e) << e;
  // Entries after the copy: skip 6 (9..14), then entry 15 gets (1, 2, 3) widened.
  EXPECT_EQ(pal[3 * 9], 9);
  EXPECT_EQ(pal[3 * 15], 4);
  EXPECT_EQ(pal[3 * 15 + 2], 12);
  EXPECT_EQ(pal[3 * 16], 16);

  // A copy that reaches entry 256 ends the chunk; a truncated command stops.
  pal = before;
  // Skips of 128 and 126 lead to entry 254. The copy of 64 entries from entry 0 has room for two,
  // so 254 and 255 become 0 and 1, and the colour after it is not used.
  palette_chunk(pal, Buf{0x80 | 127, 0x80 | 125, 0x40 | 63, 0, 5, 5, 5});
  EXPECT_EQ(pal[3 * 253], 253);
  EXPECT_EQ(pal[3 * 254], 0);
  EXPECT_EQ(pal[3 * 255], 1);
  pal = before;
  // A colour needs three bytes; with two left nothing is written.
  palette_chunk(pal, Buf{7, 8});
  EXPECT_EQ(pal, before);
}

// The bits of a big tree with absent small trees and one leaf of value 0,
// escapes all 0xFFFF.
void absent_big(BitWriter& w) { w.put(0); }
// Writes a whole tree with the single value `lo` + 256 x `hi`. Each small tree is a present bit, a
// leaf bit, eight bits of value and an end bit.
void leaf_big(BitWriter& w, std::uint8_t lo, std::uint8_t hi) {
  w.put(1);
  for (std::uint8_t v : {lo, hi}) {  // small trees of one leaf each
    w.put(1);
    w.put(0);
    w.put(v, 8);
    w.put(0);
  }
  for (int i = 0; i < 3; ++i) w.put(0xFFFF, 16);
  // A small tree with a single leaf has a code of no bits, so the big tree's leaf is just its
  // flag, followed by the end bit.
  w.put(0);  // the leaf
  w.put(0);
}

TEST(Smk, AbsentTypesTreeGivesTwoColourBlocks) {
  Hand h;
  h.width = 10;  // 2 block columns; columns 8 and 9 are never written
  h.height = 4;
  BitWriter w;
  leaf_big(w, 0xFF, 0x00);  // mmap: rows 0 and 1 high
  leaf_big(w, 5, 3);        // mclr: low 5, high 3
  absent_big(w);
  absent_big(w);
  h.trees = w.bytes();
  h.frames.push_back({0, Buf(4, 0)});
  auto s = Smk::parse(h.bytes());
  ASSERT_TRUE(s);
  // An absent tree still has nodes to decode from and gives 0, which is the block type of two
  // colours with a mask.
  EXPECT_EQ(s->types.nodes, (std::vector<std::uint32_t>{0, 0}));
  auto d = s->decoder();
  ASSERT_TRUE(d.next_frame().value());
  // The mask 0x00FF has a bit set for each of the eight pixels of rows 0 and 1, and these take the
  // high colour 3; rows 2 and 3 take the low colour 5.
  for (std::size_t y = 0; y < 4; ++y)
    for (std::size_t x = 0; x < 10; ++x)
      EXPECT_EQ(d.pixels[y * 10 + x], x >= 8 ? 0 : y < 2 ? 3 : 5) << x << "," << y;
}

TEST(Smk, TreeCacheSlots) {
  // Leaves 7 and 9 (code 0, 1) and escapes 9, 0xFFFF, 0xFFFF: leaf 9 becomes
  // slot 0, slots 1 and 2 get leaves of their own.
  BitWriter w;
  w.put(1);
  w.put(1);  // low tree: branch, leaves 7 and 9
  w.put(1);
  w.put(0);
  w.put(7, 8);
  w.put(0);
  w.put(9, 8);
  w.put(0);
  w.put(0);  // high tree absent
  // The absent high tree gives 0, so the second leaf has the value 0x0009 and equals the first
  // escape.
  w.put(9, 16);
  w.put(0xFFFF, 16);
  w.put(0xFFFF, 16);
  w.put(1);
  w.put(0);
  w.put(0);  // leaf 7 (low code 0)
  w.put(0);
  w.put(1);  // leaf 9 (low code 1)
  w.put(0);
  Buf bytes = w.bytes();
  BitReader r(bytes);
  auto t = BigTree::read(r);
  ASSERT_TRUE(t);
  // A branch stores the size of its left side, here 1, so its right side starts at node 2. That
  // leaf was an escape and holds 0 and not 9. Nodes 3 and 4 are added for the two slots without a
  // leaf in the tree.
  EXPECT_EQ(t->nodes, (std::vector<std::uint32_t>{BRANCH | 1, 7, 0, 0, 0}));
  EXPECT_EQ(t->last, (std::array<std::uint32_t, 3>{2, 3, 4}));
  // Decoding 7 pushes it into the slots; the slot-0 leaf then gives 7.
  Buf code = {0b10};  // 0: leaf 7, then 1: slot-0 leaf
  BitReader c(code);
  EXPECT_EQ(t->get(c), 7u);
  EXPECT_EQ(t->get(c), 7u);
  EXPECT_EQ(t->nodes[2], 7u);
  // Without a reset the slots would carry values from one use of the tree into the next; plain
  // leaves stay as they are.
  t->reset();
  EXPECT_EQ(t->nodes, (std::vector<std::uint32_t>{BRANCH | 1, 7, 0, 0, 0}));
}

// Codes longer than the lookup table (a skewed tree 23 levels deep) decode
// as well as short ones.
TEST(Smk, DeepTreeCodes) {
  synth::smk::BigTreeEnc enc;
  // Without slots no value is replaced by an escape, so the codes stand for the values alone.
  enc.use_cache = false;
  std::size_t a = 1, b = 1;
  std::vector<std::uint32_t> values;
  for (std::uint32_t v = 0; v < 24; ++v) {
    enc.counts[static_cast<int>(0x0101 * v + 3)] = a;
    values.push_back(0x0101 * v + 3);
    // Counts that grow like Fibonacci numbers make the Huffman tree as lopsided as it can be: at
    // each step the rarest value joins the sum of all rarer ones. The 24 values so give codes of
    // up to 23 bits.
    std::tie(a, b) = std::pair{b, a + b};
  }
  BitWriter w;
  enc.write_header(w);
  // The codes follow the tree in the same stream, and one reader is used for both. Reading the
  // tree must therefore stop exactly at its last bit.
  for (int round = 0; round < 2; ++round)
    for (auto v : values) enc.put(w, v);
  Buf bytes = w.bytes();
  BitReader r(bytes);
  auto t = BigTree::read(r);
  ASSERT_TRUE(t);
  // Value 3 has the lowest count and so one of the longest codes; this shows that the long path is
  // really taken.
  EXPECT_GT(enc.tree.codes.at(3).size(), 20u);
  for (int round = 0; round < 2; ++round)
    for (auto v : values) ASSERT_EQ(t->get(r), v);
}

TEST(Smk, BadTrees) {
  auto small = [](const Buf& b) {
    BitReader r(b);
    return SmallTree::read(r);
  };
  auto big = [](const Buf& b) {
    BitReader r(b);
    return BigTree::read(r);
  };
  const Error bad8 = Error::invalid("smk: bad 8-bit Huffman tree");
  const Error bad16 = Error::invalid("smk: bad 16-bit Huffman tree");
  // Depth: 33 branches then leaves is refused, 32 is fine.
  for (int depth : {32, 33}) {
    BitWriter w;
    w.put(1);
    for (int i = 0; i < depth; ++i) w.put(1);
    // Each leaf is nine zero bits, the flag and a value of 0. A chain of 32 branches needs 33
    // leaves, together the 65 nodes expected below.
    for (int i = 0; i <= depth; ++i) w.put(0, 9);
    w.put(0);
    auto t = small(w.bytes());
    if (depth == 32) {
      ASSERT_TRUE(t);
      EXPECT_EQ(t->nodes.size(), 65u);
    } else {
      EXPECT_EQ(err(t), bad8);
    }
  }
  // A full tree of 8192 leaves has more than 4096 nodes.
  {
    BitWriter w;
    w.put(1);
    // A lambda cannot name itself, so it gets itself as an argument in order to recurse.
    auto full = [&](auto& self, int d) -> void {
      if (d == 13) return w.put(0, 9);
      w.put(1);
      self(self, d + 1);
      self(self, d + 1);
    };
    full(full, 0);
    EXPECT_EQ(err(small(w.bytes())), bad8);
  }
  // Running out of tree data: 0xFF is read as branches until the end.
  EXPECT_EQ(err(small({0xFF})), bad8);
  // The big tree fails in its first small tree, which is why the 8-bit message appears.
  EXPECT_EQ(err(big({0xFF})), bad8);
  {
    BitWriter w;
    w.put(1);
    w.put(0);
    w.put(0);  // small trees absent: leaves take no bits beyond their flag
    w.put(0, 16 * 3);
    for (int i = 0; i < 8; ++i) w.put(1);
    EXPECT_EQ(err(big(w.bytes())), bad16);
  }
  // More than 1,048,576 nodes.
  {
    BitWriter w;
    w.put(1);
    w.put(0);
    w.put(0);
    w.put(0, 48);
    auto full = [&](auto& self, int d) -> void {
      // 20 levels give 1,048,576 leaves of one bit each and nearly as many branches, so the node
      // limit is passed long before the data ends.
      if (d == 20) return w.put(0);
      w.put(1);
      self(self, d + 1);
      self(self, d + 1);
    };
    full(full, 0);
    EXPECT_EQ(err(big(w.bytes())), bad16);
  }
}

// Builds a compressed chunk: the unpacked size as a 32-bit word, then pairs of a value and its
// number of bits.
Buf audio_chunk(std::uint32_t unpacked, std::initializer_list<std::pair<std::uint32_t, unsigned>> fields) {
  BitWriter w;
  for (auto [v, n] : fields) w.put(v, n);
  Buf b;
  put32(b, unpacked);
  auto bits = w.bytes();
  b.insert(b.end(), bits.begin(), bits.end());
  return b;
}

TEST(Smk, AudioChunks) {
  const AudioTrack m8{22050, true, false, false};
  const AudioTrack s8{22050, true, false, true};
  const AudioTrack s16{22050, true, true, true};
  std::vector<std::int16_t> out;
  // No data bit: nothing appended.
  EXPECT_TRUE(decode_audio(audio_chunk(100, {{0, 1}}), m8, out));
  EXPECT_TRUE(out.empty());
  // Stereo 8-bit of unpacked size 1: both start values (right read first).
  EXPECT_TRUE(decode_audio(audio_chunk(1, {{1, 1}, {1, 1}, {0, 1}, {0b0'00000000'0'1, 11}, {0b0'00000000'0'1, 11},
                                           {0x90, 8}, {0x70, 8}}),
                           s8, out));
  EXPECT_EQ(out, (std::vector<std::int16_t>{(0x70 - 128) * 256, (0x90 - 128) * 256}));
  // 16-bit stereo: start values byte-swapped, deltas low + 256 x high, wrapping.
  out.clear();
  auto leaf = [](std::uint32_t v) { return std::pair<std::uint32_t, unsigned>{1u | (v << 2), 11}; };
  // Ten bytes are five samples. The left trees give a step of +1 and the right ones 0xFFFF, which
  // is -1. 0x0080 swapped is 0x8000, right's start of -32768; 0xFF7F swapped is 0x7FFF for left.
  // Left then wraps to -32768 and right to 0x7FFF, and the fifth sample is left's next step.
  EXPECT_TRUE(decode_audio(audio_chunk(10, {{1, 1}, {1, 1}, {1, 1}, leaf(0x01), leaf(0x00), leaf(0xFF), leaf(0xFF),
                                            {0x0080, 16}, {0xFF7F, 16}}),
                           s16, out));
  EXPECT_EQ(out, (std::vector<std::int16_t>{0x7FFF, -32768, -32768, 0x7FFF, -32767}));

  out.clear();
  // The chunk repeats stereo and 16-bit in its own bits. Here the first chunk says mono on a
  // stereo track, the next one 8-bit on a 16-bit track.
  EXPECT_EQ(err(decode_audio(audio_chunk(4, {{1, 1}, {0, 1}, {0, 1}}), s8, out)),
            Error::invalid("smk: audio chunk format differs from its track"));
  EXPECT_EQ(err(decode_audio(audio_chunk(4, {{1, 1}, {1, 1}, {0, 1}}), s16, out)),
            Error::invalid("smk: audio chunk format differs from its track"));
  EXPECT_EQ(err(decode_audio(Buf{1, 2, 3}, m8, out)), Error::short_read(4, 3, "smk"));
  // The limit itself is allowed; one byte more is refused.
  EXPECT_TRUE(decode_audio(audio_chunk(MAX_AUDIO_CHUNK, {{0, 1}}), m8, out));
  EXPECT_EQ(err(decode_audio(audio_chunk(MAX_AUDIO_CHUNK + 1, {{1, 1}}), m8, out)),
            Error::invalid(base::cat("smk: audio chunk unpacks to ", MAX_AUDIO_CHUNK + 1, " bytes, more than ",
                                     MAX_AUDIO_CHUNK)));
  // A truncated chunk still gives its full count (missing bits are 0).
  out.clear();
  EXPECT_TRUE(decode_audio(audio_chunk(300, {{1, 1}, {0, 1}, {0, 1}, leaf(3)}), m8, out));
  ASSERT_EQ(out.size(), 300u);
  EXPECT_EQ(out[0], -128 * 256);
  EXPECT_EQ(out[299], 256);  // 3 x 299 = 129 (mod 256)

  // Raw PCM: 16-bit drops an odd last byte, 8-bit is centred on 128.
  out.clear();
  EXPECT_TRUE(decode_audio(Buf{0x34, 0x12, 0xFF, 0xFF, 0x01}, AudioTrack{8000, false, true, false}, out));
  // `out` is not cleared between the two calls, so this also shows that samples are appended.
  EXPECT_TRUE(decode_audio(Buf{0, 128, 255}, AudioTrack{8000, false, false, true}, out));
  EXPECT_EQ(out, (std::vector<std::int16_t>{0x1234, -1, -32768, 0, 32512}));
}

// --- encoded videos, checked against their pictures and against ffmpeg -----

struct Fixture {
  // Names the test case and its temporary files, so it must be unique among the fixtures.
  std::string name;
  synth::smk::Video video;
  std::vector<std::vector<std::int16_t>> samples;  // per track number
};

std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h, int seed) {
  std::vector<std::uint8_t> px(std::size_t{w} * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // The kind of a block moves on by one with each frame. A block of kind 3 is of kind 4 in the
      // next frame, and neither uses the seed, so its pixels stay the same and the encoder has
      // something to skip.
      std::uint32_t bx = x / 4, by = y / 4, kind = (bx * 7 + by * 3 + static_cast<std::uint32_t>(seed)) % 5;
      std::uint8_t v;
      if (kind == 0) v = static_cast<std::uint8_t>(bx + by);  // solid
      else if (kind == 1) v = ((x + y) & 1) ? 200 : static_cast<std::uint8_t>(seed * 3);  // two colours
      else if (kind == 2) v = static_cast<std::uint8_t>((x * 31 + y * 17 + static_cast<std::uint32_t>(seed) * 5) % 251);
      else v = static_cast<std::uint8_t>((bx * 13 + by) % 40);  // same in every frame: skipped
      px[std::size_t{y} * w + x] = v;
    }
  return px;
}

synth::smk::Palette6 palette6(int seed) {
  synth::smk::Palette6 p{};
  for (std::size_t i = 0; i < 768; ++i) p[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 64);
  return p;
}

std::vector<Fixture> fixtures() {
  std::vector<Fixture> out;
  // Needs the size of the video to be set first, since the pictures are made from it. Palettes
  // come with frames 0 and 2 only, so the others must keep the last one.
  auto frames = [](synth::smk::Video& v, int n) {
    for (int i = 0; i < n; ++i) {
      synth::smk::FrameIn f;
      f.pixels = picture(v.width, v.height, i);
      f.key = i == 0;
      if (i == 0) f.palette = palette6(0);
      if (i == 2) {
        // Some entries change, some move (copies), the rest stay (skips).
        auto p = palette6(0);
        // Changes the first component only, to 53 for entry 10 down to 44 for entry 19, within the
        // six bits allowed.
        for (std::size_t e = 10; e < 20; ++e) p[3 * e] = static_cast<std::uint8_t>(63 - e);
        // Entries 100 to 129 take the values of the previous palette's entries 10 to 39, read from
        // a fresh copy because `p` has changed by now.
        for (std::size_t e = 100; e < 130; ++e)
          for (std::size_t c = 0; c < 3; ++c) p[3 * e + c] = palette6(0)[3 * (e - 90) + c];
        f.palette = p;
      }
      v.frames.push_back(f);
    }
  };
  {
    Fixture f{"blocks", {}, {}};
    f.video.width = 32;
    f.video.height = 24;
    frames(f.video, 5);
    out.push_back(f);
    f.name = "nocache";
    f.video.use_cache = false;
    out.push_back(f);
  }
  {
    // Long runs: 512 solid blocks, then a whole frame of unchanged blocks.
    Fixture f{"runs", {}, {}};
    // 128 x 64 pixels are 32 x 16 = 512 blocks. Frame 1 equals frame 0, and frame 2 has another
    // colour throughout.
    f.video.width = 128;
    f.video.height = 64;
    f.video.rate = -6667;
    for (int i = 0; i < 3; ++i) {
      synth::smk::FrameIn fr;
      fr.pixels.assign(128 * 64, i == 2 ? 9 : 4);
      if (i == 0) fr.palette = palette6(3);
      f.video.frames.push_back(fr);
    }
    out.push_back(f);
  }
  {
    // Audio: compressed 8-bit mono, raw 16-bit stereo, compressed 16-bit
    // stereo, compressed 8-bit stereo and raw 8-bit mono, with gaps.
    Fixture f{"audio", {}, {}};
    f.video.width = 16;
    f.video.height = 8;
    auto& tr = f.video.tracks;
    tr[0] = synth::smk::track_word(22050, true, false, false);
    tr[1] = synth::smk::track_word(11025, false, true, true);
    tr[3] = synth::smk::track_word(44100, true, true, true);
    tr[4] = synth::smk::track_word(7350, true, false, true);
    tr[6] = synth::smk::track_word(8000, false, false, false);
    // The samples are looked up by track number, so absent tracks need empty lists too.
    f.samples.resize(7);
    frames(f.video, 4);
    for (std::size_t i = 0; i < 4; ++i) {
      auto& fr = f.video.frames[i];
      // Lengths differ between frames, so samples of one frame put into another would show. The
      // stereo lists have an even length, as samples come in pairs.
      std::vector<std::uint8_t> m8(30 + 7 * i), s8(40 + 2 * i), raw8(25);
      std::vector<std::int16_t> s16(2 * (20 + i)), raw16(2 * 9);
      for (std::size_t k = 0; k < m8.size(); ++k) m8[k] = static_cast<std::uint8_t>(128 + (k * 37 + i) % 50 - 25);
      for (std::size_t k = 0; k < s8.size(); ++k) s8[k] = static_cast<std::uint8_t>(k & 1 ? 255 - k * 5 : k * 11);
      for (std::size_t k = 0; k < raw8.size(); ++k) raw8[k] = static_cast<std::uint8_t>(k * 10 + i);
      for (std::size_t k = 0; k < s16.size(); ++k)
        s16[k] = static_cast<std::int16_t>(k & 1 ? 30000 - static_cast<int>(k * k * 997 % 60000)
                                                 : static_cast<int>(k * 1234) - 20000);
      for (std::size_t k = 0; k < raw16.size(); ++k) raw16[k] = static_cast<std::int16_t>(k * 3001 - 9000);
      fr.audio[0] = synth::smk::compress8(m8, false);
      // Copies the samples as they lie in memory, which matches the file's order, low byte first,
      // on a little-endian machine. Frame 1 has no chunk for this track, and the expected samples
      // below skip it too.
      if (i != 1) fr.audio[1] = Buf(reinterpret_cast<std::uint8_t*>(raw16.data()),
                                    reinterpret_cast<std::uint8_t*>(raw16.data() + raw16.size()));
      fr.audio[3] = synth::smk::compress16(s16, true);
      fr.audio[4] = synth::smk::compress8(s8, true);
      if (i != 0) fr.audio[6] = raw8;
      for (auto v : m8) f.samples[0].push_back(static_cast<std::int16_t>((v - 128) * 256));
      if (i != 1) f.samples[1].insert(f.samples[1].end(), raw16.begin(), raw16.end());
      f.samples[3].insert(f.samples[3].end(), s16.begin(), s16.end());
      for (auto v : s8) f.samples[4].push_back(static_cast<std::int16_t>((v - 128) * 256));
      if (i != 0)
        for (auto v : raw8) f.samples[6].push_back(static_cast<std::int16_t>((v - 128) * 256));
    }
    out.push_back(f);
  }
  {
    Fixture f{"mono16", {}, {}};
    f.video.width = 8;
    f.video.height = 4;
    f.video.tracks[0] = synth::smk::track_word(22050, true, true, false);
    f.samples.resize(7);
    frames(f.video, 3);
    for (std::size_t i = 0; i < 3; ++i) {
      std::vector<std::int16_t> s(50);
      // Large steps that wrap over the whole 16-bit range use many different low and high bytes,
      // and so larger trees.
      for (std::size_t k = 0; k < s.size(); ++k)
        s[k] = static_cast<std::int16_t>(static_cast<int>((k * 7919 + i * 31) % 65536) - 32768);
      f.video.frames[i].audio[0] = synth::smk::compress16(s, false);
      f.samples[0].insert(f.samples[0].end(), s.begin(), s.end());
    }
    out.push_back(f);
  }
  return out;
}

std::vector<std::uint8_t> to_rgb(const synth::smk::Palette6& p) {
  std::vector<std::uint8_t> out(768);
  for (std::size_t i = 0; i < 768; ++i) out[i] = synth::smk::widen(p[i]);
  return out;
}

// Every frame decodes to its picture, every track to its samples.
TEST(Smk, EncodedVideosDecodeToTheirPictures) {
  for (const auto& f : fixtures()) {
    auto s = Smk::parse(synth::smk::encode(f.video));
    ASSERT_TRUE(s) << f.name << ": " << s.error().display();
    auto d = s->decoder();
    synth::smk::Palette6 pal{};
    for (std::size_t i = 0; i < f.video.frames.size(); ++i) {
      auto r = d.next_frame();
      // A success without a frame means the end of the video, so both the result and the frame
      // inside it are checked.
      ASSERT_TRUE(r && *r) << f.name;
      EXPECT_EQ((*r)->palette, f.video.frames[i].palette.has_value());
      // Remembers the last palette, since the decoder must keep it over frames that bring none.
      if (f.video.frames[i].palette) pal = *f.video.frames[i].palette;
      EXPECT_EQ(d.pixels, f.video.frames[i].pixels) << f.name << " frame " << i;
      EXPECT_EQ(std::vector<std::uint8_t>(d.palette.begin(), d.palette.end()), to_rgb(pal)) << f.name << " " << i;
    }
    EXPECT_FALSE(d.next_frame().value());
    // Fixtures without sample lists are checked for their pictures only.
    for (std::size_t t = 0; t < f.samples.size(); ++t)
      EXPECT_EQ(*s->audio(t), f.samples[t]) << f.name << " track " << t;
  }
}

TEST(Smk, IntoDecoderOwnsTheVideo) {
  auto f = fixtures()[0];
  auto s = Smk::parse(synth::smk::encode(f.video));
  ASSERT_TRUE(s);
  Decoder d = std::move(*s).into_decoder();
  // A move changes the decoder's address but must not lose the video it took over, so decoding
  // starts only after it.
  Decoder moved = std::move(d);
  ASSERT_TRUE(moved.next_frame().value());
  EXPECT_EQ(moved.pixels, f.video.frames[0].pixels);
  EXPECT_EQ(moved.video().width, 32u);
}

bool have_ffmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty buffer, which then fails the comparison.
Buf slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Buf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixtures above and the synthetic installation's videos, by name.
std::vector<Fixture> ffmpeg_cases() {
  auto all = fixtures();
  for (auto& v : synth::av::videos()) {
    // Takes the name between the last slash and an ending of four characters. Without a slash
    // `npos` + 1 wraps to 0 and the path is used from its start.
    std::string name = v.path.substr(v.path.rfind('/') + 1);
    all.push_back(Fixture{"install_" + name.substr(0, name.size() - 4), v.video, {}});
  }
  return all;
}

// ffmpeg's decoder gives the same pixels, palettes and samples, one video a
// case so that the cases run side by side.
class SmkFfmpeg : public ::testing::TestWithParam<Fixture> {};

// GoogleTest finds this by argument type and prints the name; otherwise it would print the bytes
// of the fixture.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

TEST_P(SmkFfmpeg, AgreesWithFfmpeg) {
  // The cases exist on every machine, and a missing program skips them rather than failing them.
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  const auto dir = std::filesystem::path(TOLVANE_BINARY_DIR) / "smk_ffmpeg";
  std::filesystem::create_directories(dir);
  const Fixture& f = GetParam();
  const Buf file = synth::smk::encode(f.video);
  // All output goes into one folder under the fixture's name, so cases running side by side do not
  // overwrite each other.
  const auto smk = dir / (f.name + ".smk");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // ffmpeg opens it.
  std::ofstream(smk, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                             static_cast<std::streamsize>(file.size()));
  auto s = Smk::parse(file);
  ASSERT_TRUE(s);
  const std::string ff = "ffmpeg -v error -nostdin -y -i '" + smk.string() + "' ";
  const auto raw = dir / (f.name + ".raw");
  // Passing frames through keeps ffmpeg from repeating or dropping any to hold a steady rate,
  // which would shift the comparison.
  ASSERT_EQ(std::system((ff + "-map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt pal8 '" + raw.string() + "'")
                            .c_str()),
            0)
      << f.name;
  // Each frame: the pixels, then 256 palette entries as blue, green, red, alpha.
  Buf theirs = slurp(raw);
  Buf ours;
  auto d = s->decoder();
  while (auto r = d.next_frame().value()) {
    ours.insert(ours.end(), d.pixels.begin(), d.pixels.end());
    for (std::size_t e = 0; e < 256; ++e)
      ours.insert(ours.end(), {d.palette[3 * e + 2], d.palette[3 * e + 1], d.palette[3 * e], 0xFF});
  }
  EXPECT_EQ(ours, theirs) << f.name;

  // ffmpeg numbers the audio streams without gaps, so the count goes up for present tracks only:
  // tracks 0, 1, 3, 4 and 6 are streams 0 to 4.
  std::size_t stream = 0;
  for (std::size_t t = 0; t < 7; ++t) {
    if (!s->tracks[t]) continue;
    const auto pcm = dir / (f.name + "." + std::to_string(t) + ".pcm");
    ASSERT_EQ(std::system((ff + "-map 0:a:" + std::to_string(stream++) + " -f s16le -acodec pcm_s16le '" +
                           pcm.string() + "'")
                              .c_str()),
              0)
        << f.name << " track " << t;
    auto samples = s->audio(t).value();
    // Compares the samples as they lie in memory with ffmpeg's low-byte-first output, which again
    // fits a little-endian machine.
    Buf mine(reinterpret_cast<const std::uint8_t*>(samples.data()),
             reinterpret_cast<const std::uint8_t*>(samples.data() + samples.size()));
    EXPECT_EQ(mine, slurp(pcm)) << f.name << " track " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Videos, SmkFfmpeg, ::testing::ValuesIn(ffmpeg_cases()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace

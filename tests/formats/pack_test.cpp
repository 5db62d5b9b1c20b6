#include "formats/pack.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/pool.hpp"
#include "formats/pack_write.hpp"

namespace {

using formats::Error;
using formats::pack::unhuff;
using formats::pack::Unpacker;
using formats::pack::unpack;
using formats::pack::unrle;
using formats::pack_write::huff;
using formats::pack_write::pack;
using formats::pack_write::pack_owned;
using formats::pack_write::rle;
using Bytes = std::vector<std::uint8_t>;

const Bytes AB_TREE{0x02, 0x4C, 0x00, 'a', 0x52, 0x00, 'b', 0x00};

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Unhuff, DecodesStoredTreeAndBits) {
  auto r = unhuff(cat(AB_TREE, {0x5A}));
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(*r, (Bytes{'a', 'b', 'a', 'b', 'b', 'a', 'b', 'a'}));
  // A tree with no code bits decodes to nothing.
  EXPECT_EQ(*unhuff(AB_TREE), Bytes{});
}

TEST(Unhuff, DropsBitsThatReachNoLeaf) {
  // Left leaf 'a'; right inner node with leaves 'b' (10) and 'c' (11).
  Bytes tree{0x02, 0x4C, 0x00, 'a', 0x52, 0x02, 0x4C, 0x00, 'b', 0x52, 0x00, 'c', 0x00, 0x00};
  // 0 0 11 10 0 1: the last bit stops half way down the right side.
  auto r = unhuff(cat(tree, {0b00111001}));
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(*r, (Bytes{'a', 'a', 'c', 'b', 'a'}));
}

TEST(Unhuff, TreeErrors) {
  struct Case {
    Bytes in;
    const char* text;
  };
  const Case cases[] = {
      {{}, "invalid data: pack tree: expected node (00 or 02 'L') at 0x0"},
      {{0x00, 0x41}, "invalid data: pack tree: root is a leaf"},
      {{0x00, 0x41, 0x99}, "invalid data: pack tree: root is a leaf"},
      {{0x02, 0x4C, 0x00, 0x61}, "invalid data: pack tree: expected 'R' at 0x4"},
      {{0x02, 0x4C, 0x00, 0x61, 0x52, 0x00, 0x62}, "invalid data: pack tree: expected 00 closing a node at 0x7"},
      {{0x02, 0x4C, 0x00, 0x61, 0x52, 0x00, 0x62, 0x07}, "invalid data: pack tree: expected 00 closing a node at 0x7"},
      {{0x02, 0x4C, 0x00, 0x61, 0x53}, "invalid data: pack tree: expected 'R' at 0x4"},
      {{0x02, 0x4C, 0x00}, "invalid data: pack tree: expected leaf byte at 0x3"},
      {{0x02}, "invalid data: pack tree: expected node (00 or 02 'L') at 0x0"},
      {{0x02, 0x4D}, "invalid data: pack tree: expected node (00 or 02 'L') at 0x0"},
      {{0x02, 0x4C, 0x01}, "invalid data: pack tree: expected node (00 or 02 'L') at 0x2"},
  };
  for (const Case& c : cases) {
    auto r = unhuff(c.in);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().kind, Error::Kind::Invalid);
    EXPECT_EQ(r.error().display(), c.text);
    EXPECT_FALSE(unpack(c.in));
    auto kept = Unpacker().unpack(c.in);
    ASSERT_FALSE(kept) << c.text;
    EXPECT_EQ(kept.error(), r.error());
  }
  // Offsets are printed in hexadecimal: a missing 'R' far into the tree.
  Bytes deep;
  for (int i = 0; i < 12; ++i) deep.insert(deep.end(), {0x02, 0x4C});
  deep.insert(deep.end(), {0x00, 0x61});
  EXPECT_EQ(unhuff(deep).error().display(), "invalid data: pack tree: expected 'R' at 0x1a");
}

TEST(Unrle, Groups) {
  struct Case {
    Bytes in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{0x00, 0x01, 0x41}, {0x41}},
      {{0x03, 0x41, 0x42}, {0x41, 0x42, 0x42}},  // cut short: last data byte repeats
      {{0xFE, 0x41}, {0x41, 0x41}},
      {{0xFF, 0x07}, {0x07}},
      {{0x02, 0x41, 0x42, 0xFD}, {0x41, 0x42, 0x42, 0x42, 0x42}},  // run with no byte
      {{0x02}, {0x00, 0x00}},                                      // 0 before any data byte
      {{0x7F}, Bytes(127, 0)},
  };
  for (const Case& c : cases) {
    auto r = unrle(c.in);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.out);
  }
  auto r = unrle(Bytes{0x80, 0x33});
  EXPECT_EQ(*r, Bytes(128, 0x33));
}

TEST(Unpack, RefusesOutputPastTheLimit) {
  // Runs of 128 up to the limit exactly, then one byte more (also when the
  // last group is cut short).
  Bytes runs;
  for (int i = 0; i < 8; ++i) runs.insert(runs.end(), {0x80, 0x11});
  EXPECT_EQ(unrle(runs, 1024)->size(), 1024u);
  const char* over = "invalid data: pack: unpacked data larger than 1024 bytes";
  for (const Bytes& tail : {Bytes{0xFF, 0x11}, Bytes{0xFF}, Bytes{0x01}, Bytes{0x05, 0x11}}) {
    auto r = unrle(cat(runs, tail), 1024);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), over);
  }
  // One bit per output byte in the Huffman layer: 128 code bytes give 1024.
  Bytes bits = AB_TREE;
  bits.resize(AB_TREE.size() + 128, 0x00);
  EXPECT_EQ(unhuff(bits, 1024)->size(), 1024u);
  bits.push_back(0x7F);
  EXPECT_EQ(unhuff(bits, 1024).error().display(), over);
  EXPECT_EQ(unpack(bits, 1024).error().display(), over);

  // The default limit of 256 MiB, refused before a room past it is asked for.
  EXPECT_EQ(formats::pack::MAX_UNPACKED, 268435456u);
  Bytes claim;
  for (std::size_t i = 0; i < formats::pack::MAX_UNPACKED / 128; ++i) claim.insert(claim.end(), {0x80, 0x00});
  claim.insert(claim.end(), {0xFF, 0x00});
  EXPECT_EQ(unrle(claim).error().display(), "invalid data: pack: unpacked data larger than 268435456 bytes");
}

TEST(Rle, CodesGreedily) {
  struct Case {
    Bytes in, out;
  };
  Bytes three_hundred;
  const Case cases[] = {
      {{}, {}},
      {{'A', 'B', 'C', 'C'}, {0x02, 'A', 'B', 0xFE, 'C'}},
      {{'A'}, {0x01, 'A'}},
      {Bytes(300, 'x'), {0x82, 'x', 0x82, 'x', 0xD0, 'x'}},
      {Bytes(127, 'x'), {0x82, 'x', 0x01, 'x'}},
      {{'A', 'A', 'B'}, {0xFE, 'A', 0x01, 'B'}},
  };
  for (const Case& c : cases) EXPECT_EQ(rle(c.in), c.out);

  // Literals stop at 125 bytes.
  Bytes varied(130);
  for (std::size_t i = 0; i < varied.size(); ++i) varied[i] = static_cast<std::uint8_t>(i);
  Bytes coded = rle(varied);
  ASSERT_EQ(coded.size(), 132u);
  EXPECT_EQ(coded[0], 125);
  EXPECT_EQ(coded[126], 5);
  EXPECT_EQ(*unrle(coded), varied);
}

TEST(Huff, TreeShapeAndCodes) {
  // Equal counts: the lower byte value is the left leaf (code 0).
  EXPECT_EQ(*huff(Bytes{'b', 'a'}), cat(AB_TREE, {0b10000000}));
  // Counts a:1 b:1 c:2. (a, b) goes into the lowest free slot, 0, so it is
  // lighter-or-equal and earlier than c: ((a, b), c), a = 00, b = 01, c = 1.
  auto r = huff(Bytes{'c', 'a', 'b', 'c'});
  ASSERT_TRUE(r);
  Bytes tree{0x02, 0x4C, 0x02, 0x4C, 0x00, 'a', 0x52, 0x00, 'b', 0x00, 0x52, 0x00, 'c', 0x00};
  EXPECT_EQ(*r, cat(tree, {0b10001100}));
}

TEST(Huff, NeedsTwoDistinctBytes) {
  for (const Bytes& in : {Bytes{}, Bytes{0x01}}) {
    auto r = pack(in);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().display(), "invalid data: pack: need at least two distinct bytes");
  }
  EXPECT_FALSE(huff(Bytes(3, 0x07)));
}

TEST(Huff, CodesLongerThan32Bits) {
  // Fibonacci counts merge into a chain: the two rarest values get codes of
  // 33 bits.
  Bytes in;
  std::uint64_t a = 1, b = 1;
  for (int v = 0; v < 34; ++v) {
    in.insert(in.end(), a, static_cast<std::uint8_t>(v));
    std::uint64_t c = a + b;
    a = b;
    b = c;
  }
  auto coded = huff(in);
  ASSERT_TRUE(coded);
  // Depth of the deepest leaf of the stored tree.
  std::size_t p = 0, depth = 0, deepest = 0;
  while (depth > 0 || p == 0) {
    if ((*coded)[p] == 0x02) {
      ++depth;
      p += 2;
    } else {
      deepest = std::max(deepest, depth);
      p += 2;
      while (depth > 0 && (*coded)[p] == 0x00) --depth, ++p;  // closings
      if (depth > 0) ++p;                                       // 'R'
    }
  }
  EXPECT_EQ(deepest, 33u);
  auto back = unhuff(*coded);
  ASSERT_TRUE(back);
  ASSERT_GE(back->size(), in.size());
  back->resize(in.size());
  EXPECT_TRUE(*back == in);
}

TEST(PackWrite, RoundTripsRandomBuffers) {
  std::mt19937 rng(20261221);
  for (int round = 0; round < 40; ++round) {
    std::size_t n = 2 + rng() % (round < 20 ? 300 : 70000);
    Bytes in(n);
    // Mix of runs and varied bytes over a small or a full alphabet.
    unsigned alphabet = round % 3 == 0 ? 2 : 256;
    for (std::size_t i = 0; i < n;) {
      std::size_t len = 1 + rng() % (rng() % 4 == 0 ? 300 : 3);
      auto v = static_cast<std::uint8_t>(rng() % alphabet);
      for (std::size_t k = 0; k < len && i < n; ++k, ++i) in[i] = rng() % 2 ? v : static_cast<std::uint8_t>(rng() % alphabet);
    }
    in[0] = 0;
    in[1] = 1;
    auto packed = round % 2 ? pack_owned(in) : pack(in);
    ASSERT_TRUE(packed) << packed.error().display();
    auto back = unpack(*packed);
    ASSERT_TRUE(back) << back.error().display();
    // Completing the last byte with 0 bits may decode a few bytes more.
    ASSERT_GE(back->size(), in.size());
    EXPECT_TRUE(std::equal(in.begin(), in.end(), back->begin())) << "round " << round;
  }
}

// Random trees of every shape (codes from 1 to 40 bits), random code bits
// and limits at the output size: the table decoder against a walk of the
// tree bit by bit.
TEST(Unhuff, MatchesTheBitWalkOnRandomTrees) {
  std::mt19937 rng(1103);
  struct TreeNode {
    bool leaf;
    std::uint8_t value;
    std::size_t left, right;
  };
  for (int round = 0; round < 300; ++round) {
    // Grows a tree by splitting random leaves; deep chains now and then.
    std::vector<TreeNode> t = {{false, 0, 1, 2}, {true, 0, 0, 0}, {true, 1, 0, 0}};
    const int splits = static_cast<int>(rng() % (round % 5 == 0 ? 60 : 300));
    for (int k = 0; k < splits; ++k) {
      std::size_t at = rng() % t.size();
      if (round % 7 == 0) at = t.size() - 1;  // a chain
      if (!t[at].leaf) continue;
      const std::size_t l = t.size();
      t.push_back({true, static_cast<std::uint8_t>(rng()), 0, 0});
      t.push_back({true, static_cast<std::uint8_t>(rng()), 0, 0});
      t[at] = {false, 0, l, l + 1};
    }
    Bytes stored;
    auto write = [&](auto&& self, std::size_t i) -> void {
      if (t[i].leaf) {
        stored.insert(stored.end(), {0x00, t[i].value});
        return;
      }
      stored.insert(stored.end(), {0x02, 0x4C});
      self(self, t[i].left);
      stored.push_back(0x52);
      self(self, t[i].right);
      stored.push_back(0x00);
    };
    write(write, 0);
    // Now and then enough bits for the two halves to be decoded together.
    Bytes bits(round % 40 == 21 ? 40000 + rng() % 30000 : rng() % 3000);
    for (auto& b : bits) b = static_cast<std::uint8_t>(rng());
    Bytes want;
    std::size_t at = 0;
    for (std::uint8_t byte : bits) {
      for (int b = 7; b >= 0; --b) {
        at = (byte >> b) & 1 ? t[at].right : t[at].left;
        if (t[at].leaf) {
          want.push_back(t[at].value);
          at = 0;
        }
      }
    }
    const Bytes in = cat(stored, bits);
    auto got = unhuff(in);
    ASSERT_TRUE(got) << got.error().display();
    ASSERT_EQ(*got, want) << "round " << round;
    EXPECT_TRUE(unhuff(in, want.size()));
    if (!want.empty()) {
      EXPECT_FALSE(unhuff(in, want.size() - 1)) << "round " << round;
    }
  }
}

// Groups of every length up to past the wide copy, cut short at the end.
TEST(Unrle, MatchesGroupByGroupOnRandomStreams) {
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    Bytes in(rng() % 600);
    for (auto& b : in) b = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 70 : rng());
    Bytes want;
    std::uint8_t last = 0;
    for (std::size_t i = 0; i < in.size();) {
      const std::uint8_t c = in[i++];
      if (c == 0) continue;
      if (c < 128) {
        for (std::size_t k = 0; k < c; ++k) {
          if (i < in.size()) last = in[i++];
          want.push_back(last);
        }
      } else {
        if (i < in.size()) last = in[i++];
        want.insert(want.end(), 256 - std::size_t{c}, last);
      }
    }
    auto got = unrle(in);
    ASSERT_TRUE(got) << got.error().display();
    ASSERT_EQ(*got, want) << "round " << round;
  }
}

// One Unpacker, its buffers kept, on streams of every size in turn (runs that
// outgrow its first guess, data that fills less than it): the same bytes and
// errors as unpack, also at the limits of either layer and right at them.
TEST(Unpacker, MatchesUnpackCallAfterCall) {
  std::mt19937 rng(3202);
  Unpacker kept;
  auto same = [](const formats::Result<formats::pack::Bytes>& got, const formats::Result<base::ByteBuf>& want) {
    if (!want) return !got && got.error() == want.error();
    return got && std::equal(got->begin(), got->end(), want->begin(), want->end());
  };
  for (int round = 0; round < 60; ++round) {
    // A run-length stream, cut short at its end: long runs, literals, or both.
    Bytes rle(round % 4 == 0 ? 20000 + rng() % 200000 : 2 + rng() % 400);
    const unsigned kind = rng() % 3;
    for (std::size_t i = 0; i < rle.size();) {
      const bool run = kind == 0 || (kind == 2 && rng() % 2);
      if (run) {
        rle[i++] = static_cast<std::uint8_t>(128 + rng() % 128);
        if (i < rle.size()) rle[i++] = static_cast<std::uint8_t>(rng() % 4);
      } else {
        const std::size_t len = rng() % 128;
        rle[i++] = static_cast<std::uint8_t>(len);
        for (std::size_t k = 0; k < len && i < rle.size(); ++k) rle[i++] = static_cast<std::uint8_t>(rng());
      }
    }
    auto packed = huff(rle);
    ASSERT_TRUE(packed) << packed.error().display();
    const auto want = unpack(*packed);
    ASSERT_TRUE(want) << want.error().display();
    ASSERT_TRUE(same(kept.unpack(*packed), want)) << "round " << round;
    const std::size_t middle = unhuff(*packed)->size();
    for (std::size_t limit : {want->size(), want->size() - 1, middle, middle - 1, std::size_t{0}})
      EXPECT_TRUE(same(kept.unpack(*packed, limit), unpack(*packed, limit))) << "round " << round << " limit " << limit;
  }
}

// Packed streams around the size from which both layers run at once: the
// same bytes and errors as unpack, whether workers join or not (inside a job
// of the pool everything runs on one thread), also with the cap reached
// exactly or passed in either layer, at its end or half way through. Where
// the bits are decoded from both ends of their middle, codes of one length
// that cannot be met from the middle (three bits each, the middle not a
// multiple of three bits from the start), or that are met at once; output
// filling the expansion's first room before the middle of the bits; bits
// that end inside a long code; run-length groups that cannot be met from the
// middle of their bytes, or are met at once. On the same streams, the
// Huffman layer's two interleaved decodes give what one decode from the
// first bit gives, and unpacking into fresh or kept buffers (the two layers
// at once or one behind the other) what that decode and then the run-length
// layer give.
TEST(Unpacker, BothLayersAtOnceMatchUnpack) {
  std::mt19937 rng(512);
  enum Kind { VARIED, LONG_RUNS, RUNS_THEN_VARIED };
  // Literals of skewed bytes with short runs, or long runs between short
  // literals of any bytes: far more output than the first room holds.
  auto stream = [&](Kind kind, std::size_t packed_size) {
    Bytes rle;
    while (rle.size() < packed_size * 2) {
      if (kind == LONG_RUNS || (kind == RUNS_THEN_VARIED && rle.size() < packed_size / 2)) {
        rle.insert(rle.end(), {0x80, static_cast<std::uint8_t>(rng() % 4), 0x08});
        for (int k = 0; k < 8; ++k) rle.push_back(static_cast<std::uint8_t>(rng()));
      } else {
        const std::size_t len = 1 + rng() % 100;
        rle.push_back(static_cast<std::uint8_t>(len));
        for (std::size_t k = 0; k < len; ++k) rle.push_back(static_cast<std::uint8_t>(rng() % 8 ? rng() % 40 : rng()));
        rle.insert(rle.end(), {static_cast<std::uint8_t>(256 - 2 - rng() % 30), 0x00});
      }
    }
    auto packed = huff(rle);
    EXPECT_TRUE(packed && packed->size() > packed_size);
    packed->resize(packed_size);  // fewer code bits: still a packed stream
    return *packed;
  };
  // Eight codes of three bits, random bits, the middle of the code bits
  // `off` bits past a multiple of three.
  auto three_bit_codes = [&](unsigned off) {
    Bytes in;
    auto tree = [&](auto&& self, unsigned depth) -> void {
      if (depth == 3) {
        static constexpr std::uint8_t VALUES[] = {0x01, 0x02, 0x41, 0x42, 0x43, 0xFE, 0x05, 0x00};
        in.insert(in.end(), {0x00, VALUES[rng() % 8]});
        return;
      }
      in.insert(in.end(), {0x02, 0x4C});
      self(self, depth + 1);
      in.push_back(0x52);
      self(self, depth + 1);
      in.push_back(0x00);
    };
    tree(tree, 0);
    std::size_t code = Unpacker::AT_ONCE_FROM;
    while (code / 2 * 8 % 3 != off) ++code;
    for (std::size_t k = 0; k < code; ++k) in.push_back(static_cast<std::uint8_t>(rng()));
    return in;
  };
  // A chain of codes 0, 10, 110, ... up to twenty bits, random bits, and at
  // the end sixteen bits into a longer code: output that fills the cap
  // exactly is refused there.
  auto ends_in_a_long_code = [&] {
    Bytes in;
    for (int depth = 0; depth < 20; ++depth) in.insert(in.end(), {0x02, 0x4C, 0x00, static_cast<std::uint8_t>(1 + depth % 3), 0x52});
    in.insert(in.end(), {0x00, 0x41});
    in.insert(in.end(), 20, 0x00);
    for (std::size_t k = 0; k < Unpacker::AT_ONCE_FROM; ++k) in.push_back(static_cast<std::uint8_t>(rng()));
    in.insert(in.end(), {0xFE, 0xFF, 0xFF});
    return in;
  };
  // Codes of one bit, 0 for 0x01 and 1 for 0x02: all zero bits are groups
  // "01 01" of two bytes, each at an even byte. After a first group "02 01
  // 01" they are all at odd bytes, and a parse from an even byte never
  // meets them.
  auto pairs = [&](bool odd) {
    Bytes in = {0x02, 0x4C, 0x00, 0x01, 0x52, 0x00, 0x02, 0x00, static_cast<std::uint8_t>(odd ? 0x80 : 0x00)};
    in.resize(Unpacker::AT_ONCE_FROM + 100, 0x00);
    return in;
  };
  const std::size_t at = Unpacker::AT_ONCE_FROM;
  const Bytes varied = stream(VARIED, at + 1);
  struct Case {
    Bytes in;
    bool limits;  // also at the limits
  };
  const Case cases[] = {
      {Bytes(varied.begin(), varied.end() - 2), false},
      {Bytes(varied.begin(), varied.end() - 1), true},
      {varied, false},
      {stream(LONG_RUNS, at + 40000), true},
      {stream(RUNS_THEN_VARIED, at + 3000), true},
      {three_bit_codes(1), true},
      {three_bit_codes(0), false},
      {ends_in_a_long_code(), true},
      {pairs(false), false},
      {pairs(true), true},
  };
  Unpacker kept;
  for (const Case& c : cases) {
    const auto full = unpack(c.in);
    ASSERT_TRUE(full) << full.error().display();
    const std::size_t out = full->size(), middle = unhuff(c.in)->size();
    std::vector<std::size_t> limits = {formats::pack::MAX_UNPACKED};
    if (c.limits) limits.insert(limits.end(), {out, out - 1, (middle + out) / 2, middle, middle - 1, middle / 2});
    for (const std::size_t limit : limits) {
      const auto plain = formats::pack::unhuff_plain(c.in, limit), two = unhuff(c.in, limit);
      ASSERT_EQ(two.has_value(), plain.has_value()) << c.in.size() << " bytes, limit " << limit;
      if (plain) {
        EXPECT_EQ(*two, *plain) << c.in.size() << " bytes, limit " << limit;
      } else {
        EXPECT_EQ(two.error(), plain.error()) << c.in.size() << " bytes, limit " << limit;
      }
      // The plain form: one decode from the first bit, then the run-length
      // layer on its own.
      const auto want = [&]() -> formats::Result<base::ByteBuf> {
        if (!plain) return std::unexpected(plain.error());
        return formats::pack::unrle(*plain, limit);
      }();
      auto same = [&](const auto& got) {
        if (!want) return !got && got.error() == want.error();
        return got && std::equal(got->begin(), got->end(), want->begin(), want->end());
      };
      EXPECT_TRUE(same(limit == formats::pack::MAX_UNPACKED ? full : unpack(c.in, limit)))
          << c.in.size() << " bytes, limit " << limit << ", fresh buffers";
      EXPECT_TRUE(same(kept.unpack(c.in, limit))) << c.in.size() << " bytes, limit " << limit;
      formats::Result<formats::pack::Bytes> alone = formats::pack::Bytes{};
      formats::Result<base::ByteBuf> fresh_alone = base::ByteBuf{};
      base::pool::run(2, 2, [&](std::size_t, std::size_t item) {
        if (item == 0) {
          alone = kept.unpack(c.in, limit);
          fresh_alone = unpack(c.in, limit);
        }
      });
      EXPECT_TRUE(same(alone)) << c.in.size() << " bytes, limit " << limit << ", one thread";
      EXPECT_TRUE(same(fresh_alone)) << c.in.size() << " bytes, limit " << limit << ", one thread, fresh buffers";
    }
  }
}

}  // namespace

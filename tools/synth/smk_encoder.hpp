/*
 * Turns pictures, palettes and audio chunks into the bytes of a whole SMK2 file, in two passes
 * over the same values. encode picks a kind for each 4x4 block, walks the blocks once so that four
 * BigTreeEnc count their symbols, writes the trees, then walks again to emit codes. Both walks
 * must see the same values in the same order with the same cache resets, or a symbol may get no
 * code or the wrong one. Audio is packed beforehand, by compress8 or compress16 if compressed, and
 * handed over in FrameIn.
 */
#pragma once
// A small Smacker (SMK2) writer for fixtures: Huffman trees built from the
// symbols used, the four block kinds, palette commands and both audio formats.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace synth::smk {

// Bits fill each byte from the lowest one up. n_ counts the bits so far, so a new zero byte begins
// when it is a multiple of 8, and unused bits at the end stay 0. Putting 1, 0, 1 gives the byte
// 0x05.
class BitWriter {
 public:
  void put(std::uint32_t bit) {
    if ((n_ & 7) == 0) bytes_.push_back(0);
    if (bit & 1) bytes_.back() |= static_cast<std::uint8_t>(1u << (n_ & 7));
    ++n_;
  }
  void put(std::uint32_t v, unsigned count) {
    // Shifting a 32-bit value by 32 or more is undefined, so positions from 32 up are written as
    // 0.
    for (unsigned i = 0; i < count; ++i) put(i < 32 ? (v >> i) & 1 : 0);
  }
  void put_code(const std::vector<std::uint8_t>& code) {
    for (auto b : code) put(b);
  }
  std::vector<std::uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t n_ = 0;
};

// A Huffman tree over integer symbols; child 0 is decoded on bit 0.
struct Huffman {
  struct Node {
    int symbol = -1;  // leaf when >= 0
    int child[2] = {-1, -1};
  };
  std::vector<Node> nodes;
  int root = -1;
  std::map<int, std::vector<std::uint8_t>> codes;

  // Joins the two lightest nodes until one is left. Ties go to the node made first and symbols
  // enter in ascending order, so equal counts give equal trees. Counts {0: 1, 1: 1, 2: 2} join 0
  // and 1 first, then symbol 2 with that pair: the codes are 2 = 0, 0 = 10 and 1 = 11.
  static Huffman build(const std::map<int, std::size_t>& counts) {
    Huffman h;
    using Item = std::pair<std::pair<std::size_t, int>, int>;  // (count, order), node
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    int order = 0;
    for (auto [sym, n] : counts) {
      h.nodes.push_back(Node{sym, {-1, -1}});
      q.push({{n, order++}, static_cast<int>(h.nodes.size() - 1)});
    }
    // No symbols leave root at -1, which a caller must rule out before write. A single symbol
    // becomes a leaf at the root with an empty code, so it costs no bits in the stream.
    if (q.empty()) return h;
    while (q.size() > 1) {
      auto a = q.top();
      q.pop();
      auto b = q.top();
      q.pop();
      h.nodes.push_back(Node{-1, {a.second, b.second}});
      q.push({{a.first.first + b.first.first, order++}, static_cast<int>(h.nodes.size() - 1)});
    }
    h.root = q.top().second;
    std::vector<std::uint8_t> path;
    h.assign(h.root, path);
    return h;
  }

  // Serialises in the file's order: 1 + child 0 + child 1 for a branch, 0 +
  // payload for a leaf.
  template <class Leaf>
  void write(BitWriter& w, Leaf&& leaf) const {
    write_node(w, root, leaf);
  }

 private:
  // path is shared down the recursion: each level adds its bit and takes it off again, and a leaf
  // keeps a copy as its code.
  void assign(int n, std::vector<std::uint8_t>& path) {
    const Node& node = nodes[static_cast<std::size_t>(n)];
    if (node.symbol >= 0) {
      codes[node.symbol] = path;
      return;
    }
    for (std::uint8_t b : {0, 1}) {
      path.push_back(b);
      assign(node.child[b], path);
      path.pop_back();
    }
  }
  template <class Leaf>
  void write_node(BitWriter& w, int n, Leaf& leaf) const {
    const Node& node = nodes[static_cast<std::size_t>(n)];
    if (node.symbol >= 0) {
      w.put(0);
      leaf(node.symbol);
      return;
    }
    w.put(1);
    write_node(w, node.child[0], leaf);
    write_node(w, node.child[1], leaf);
  }
};

// An 8-bit tree as stored: presence bit, nodes, closing bit.
inline Huffman write_small_tree(BitWriter& w, const std::map<int, std::size_t>& counts) {
  Huffman h = Huffman::build(counts);
  // A lone 0 bit stands for a missing tree. The tree is returned because the caller needs its
  // codes for what follows.
  if (h.root < 0) {
    w.put(0);
    return h;
  }
  w.put(1);
  h.write(w, [&](int sym) { w.put(static_cast<std::uint32_t>(sym), 8); });
  w.put(0);
  return h;
}

// The cache of a 16-bit tree: the three most recent values, as the decoder
// keeps them.
struct Cache {
  std::array<std::uint32_t, 3> c{};
  void see(std::uint32_t v) {
    // A repeat of the newest value changes nothing, but an older one is put in front without
    // leaving its slot: {5, 7, 9} after 7 becomes {7, 5, 7}, and 9 is gone.
    if (v != c[0]) {
      c[2] = c[1];
      c[1] = c[0];
      c[0] = v;
    }
  }
};

constexpr int ESCAPE = 0x10000;  // symbols ESCAPE + k name cache slot k

// One 16-bit tree of the video: values are turned into symbols (direct
// values, or cache slots when `use_cache`), counted, then written.
struct BigTreeEnc {
  bool use_cache = true;
  std::map<int, std::size_t> counts;
  Huffman tree;
  Cache cache;
  std::array<std::uint32_t, 3> escapes{};
  std::size_t node_count = 0;

  // Looks v up before see moves the slots, since a slot refers to the cache as it was before this
  // value. The cache starts as zeros, so a first value of 0 is already slot 0. Each call changes
  // the cache, so count and put call it once per value.
  int symbol(std::uint32_t v) {
    int s = static_cast<int>(v);
    if (use_cache) {
      for (int k = 0; k < 3; ++k)
        if (cache.c[static_cast<std::size_t>(k)] == v) {
          s = ESCAPE + k;
          break;
        }
    }
    cache.see(v);
    return s;
  }
  void count(std::uint32_t v) { ++counts[symbol(v)]; }

  void write_header(BitWriter& w) {
    bool any = !counts.empty();
    if (!any) {
      w.put(0);
      return;
    }
    // The stored tree names the three slots by 16-bit values that no direct symbol uses. The
    // search takes the smallest free ones: direct values 0, 1 and 3 give 2, 4 and 5. All three are
    // set even if a slot never occurs, because all three are written.
    std::set<std::uint32_t> direct;
    for (auto& [s, n] : counts)
      if (s < ESCAPE) direct.insert(static_cast<std::uint32_t>(s));
    std::uint32_t next = 0;
    for (auto& e : escapes) {
      while (direct.count(next)) ++next;
      e = next++;
    }
    auto value = [&](int s) { return s >= ESCAPE ? escapes[static_cast<std::size_t>(s - ESCAPE)] : std::uint32_t(s); };
    // Each symbol is one leaf whose two bytes are written once, so bytes are counted per symbol
    // and not by how often the symbol occurs.
    std::map<int, std::size_t> lo, hi;
    for (auto& [s, n] : counts) {
      ++lo[static_cast<int>(value(s) & 0xFF)];
      ++hi[static_cast<int>(value(s) >> 8)];
    }
    w.put(1);
    Huffman lo_tree = write_small_tree(w, lo);
    // A high tree of only zeros is left out: it decodes to 0 without bits.
    Huffman hi_tree = hi.size() == 1 && hi.begin()->first == 0 ? (w.put(0), Huffman{})
                                                              : write_small_tree(w, hi);
    for (auto e : escapes) w.put(e, 16);
    // This tree uses the real frequencies. Its leaves are spelled with the two byte trees, low
    // byte first, so those had to be written before it.
    tree = Huffman::build(counts);
    tree.write(w, [&](int s) {
      w.put_code(lo_tree.codes[static_cast<int>(value(s) & 0xFF)]);
      if (hi_tree.root >= 0) w.put_code(hi_tree.codes[static_cast<int>(value(s) >> 8)]);
    });
    w.put(0);
    node_count = tree.nodes.size();
  }
  void reset() { cache = Cache{}; }
  // Needs write_header first; at throws std::out_of_range for a symbol that was not counted.
  void put(BitWriter& w, std::uint32_t v) { w.put_code(tree.codes.at(symbol(v))); }
};

struct Block {
  // The numbers are the low two bits of a type value in the stream, so they are fixed.
  enum Kind : std::uint8_t { TwoColour = 0, Full = 1, Skip = 2, Solid = 3 };
  Kind kind = Skip;
  std::array<std::uint8_t, 16> px{};  // rows of 4
};

// A 6-bit palette: red, green, blue of 256 entries.
using Palette6 = std::array<std::uint8_t, 768>;

// Repeats the top two bits at the bottom so that the full range is reached: 63 becomes 255, 32
// becomes 130.
inline std::uint8_t widen(std::uint8_t c) { return static_cast<std::uint8_t>((c << 2) | (c >> 4)); }

struct FrameIn {
  // Target palette (6-bit), or raw commands.
  std::optional<Palette6> palette;
  // These win over commands derived from palette. encode tracks the current colours through
  // palette alone, so set both if a later frame gives a palette to be derived.
  std::optional<std::vector<std::uint8_t>> palette_commands;
  std::array<std::optional<std::vector<std::uint8_t>>, 7> audio;  // chunk data
  // The picture (width x height); blocks are chosen from it and the
  // previous picture unless `full_only`.
  std::vector<std::uint8_t> pixels;
  bool key = false;  // sets the ignored key-frame bit of the size
};

struct Video {
  std::uint32_t width = 16;
  std::uint32_t height = 16;
  std::int32_t rate = 100;
  // With bit 0 set, frames holds one ring frame more than the header's frame count.
  std::uint32_t flags = 0;
  std::array<std::uint32_t, 7> tracks{};  // description words
  std::vector<FrameIn> frames;            // the ring frame included
  bool use_cache = true;
  bool full_only = false;
};

// The rate shares the word with the flags and must stay below bit 28. 22050 Hz, compressed, 16-bit
// mono gives 0xE0005622.
inline std::uint32_t track_word(std::uint32_t rate, bool compressed, bool sixteen, bool stereo) {
  return (1u << 30) | rate | (compressed ? 1u << 31 : 0) | (sixteen ? 1u << 29 : 0) | (stereo ? 1u << 28 : 0);
}

// Palette commands that turn `old` into `target`: skips, copies from the old
// palette and new colours, covering all 256 entries.
inline std::vector<std::uint8_t> palette_commands(const Palette6& old, const Palette6& target) {
  std::vector<std::uint8_t> out;
  auto same = [&](std::size_t e, std::size_t s) {
    return old[3 * s] == target[3 * e] && old[3 * s + 1] == target[3 * e + 1] && old[3 * s + 2] == target[3 * e + 2];
  };
  // Each pass settles at least one entry, trying a skip, then a copy, then a new colour. Two equal
  // palettes give just 0xFF 0xFF, two skips of 128.
  std::size_t e = 0;
  while (e < 256) {
    std::size_t run = 0;
    while (e + run < 256 && run < 128 && same(e + run, e + run)) ++run;
    if (run > 0) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      e += run;
      continue;
    }
    std::size_t best = 0, best_s = 0;
    // Copies read the palette as it was before this frame, so the source may lie before or after
    // e. Of equally long matches the lowest source wins.
    for (std::size_t s = 0; s < 256; ++s) {
      std::size_t n = 0;
      while (n < 64 && e + n < 256 && s + n < 256 && same(e + n, s + n)) ++n;
      if (n > best) best = n, best_s = s;
    }
    if (best >= 2) {
      out.push_back(static_cast<std::uint8_t>(0x40 | (best - 1)));
      out.push_back(static_cast<std::uint8_t>(best_s));
      e += best;
      continue;
    }
    // A new colour has no command byte: its first byte is told apart by clear top bits, so palette
    // values must stay below 64.
    out.push_back(target[3 * e]);
    out.push_back(target[3 * e + 1]);
    out.push_back(target[3 * e + 2]);
    ++e;
  }
  return out;
}

// Compressed audio chunk data (unpacked size, bit stream) of 8-bit samples,
// interleaved when stereo.
inline std::vector<std::uint8_t> compress8(std::span<const std::uint8_t> s, bool stereo) {
  const std::size_t ch = stereo ? 2 : 1;
  std::array<std::map<int, std::size_t>, 2> counts;
  // Differences are taken within a channel and wrap at 8 bits: 250 followed by 4 counts as 10.
  for (std::size_t i = ch; i < s.size(); ++i) ++counts[i % ch][static_cast<std::uint8_t>(s[i] - s[i - ch])];
  BitWriter w;
  w.put(1);
  w.put(stereo ? 1 : 0);
  w.put(0);
  std::array<Huffman, 2> trees;
  for (std::size_t c = 0; c < ch; ++c) {
    // With no differences to code, a tree of the one symbol 0 is still written for the channel.
    if (counts[c].empty()) counts[c][0] = 1;
    trees[c] = write_small_tree(w, counts[c]);
  }
  // The first sample of each channel is stored whole, the right one before the left, while the
  // trees went left first. s must hold at least one sample per channel.
  for (std::size_t c = ch; c-- > 0;) w.put(s[c], 8);
  for (std::size_t i = ch; i < s.size(); ++i)
    w.put_code(trees[i % ch].codes[static_cast<std::uint8_t>(s[i] - s[i - ch])]);
  std::vector<std::uint8_t> out;
  auto n = static_cast<std::uint32_t>(s.size());
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
  auto bits = w.bytes();
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

// Works as compress8 does, but splits each 16-bit difference over two trees, low and high byte, so
// channel c uses trees 2c and 2c + 1. From -1 to 1 the difference wraps to 2: low byte 2, high
// byte 0.
inline std::vector<std::uint8_t> compress16(std::span<const std::int16_t> s, bool stereo) {
  const std::size_t ch = stereo ? 2 : 1;
  std::array<std::map<int, std::size_t>, 4> counts;
  auto delta = [&](std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(s[i]) - static_cast<std::uint16_t>(s[i - ch]));
  };
  for (std::size_t i = ch; i < s.size(); ++i) {
    ++counts[2 * (i % ch)][delta(i) & 0xFF];
    ++counts[2 * (i % ch) + 1][delta(i) >> 8];
  }
  BitWriter w;
  w.put(1);
  w.put(stereo ? 1 : 0);
  w.put(1);
  std::array<Huffman, 4> trees;
  for (std::size_t t = 0; t < 2 * ch; ++t) {
    if (counts[t].empty()) counts[t][0] = 1;
    trees[t] = write_small_tree(w, counts[t]);
  }
  for (std::size_t c = ch; c-- > 0;) {
    // put sends low bits first, so the bytes are swapped to get the high one out first: 0x1234 is
    // put as 0x3412.
    auto v = static_cast<std::uint16_t>(s[c]);
    w.put(static_cast<std::uint32_t>((v >> 8) | ((v & 0xFF) << 8)), 16);
  }
  for (std::size_t i = ch; i < s.size(); ++i) {
    std::size_t c = i % ch;
    w.put_code(trees[2 * c].codes[delta(i) & 0xFF]);
    w.put_code(trees[2 * c + 1].codes[delta(i) >> 8]);
  }
  std::vector<std::uint8_t> out;
  // The unpacked size is in bytes, two per sample.
  auto n = static_cast<std::uint32_t>(2 * s.size());
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
  auto bits = w.bytes();
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

namespace detail {

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// prev is null for the first picture, which therefore has no skipped blocks. Columns and rows
// beyond a multiple of 4 are left out, and a picture that is too short makes at throw.
inline std::vector<Block> choose_blocks(const Video& v, const std::vector<std::uint8_t>& px,
                                        const std::vector<std::uint8_t>* prev) {
  std::vector<Block> blocks;
  const std::size_t bw = v.width / 4, bh = v.height / 4;
  for (std::size_t by = 0; by < bh; ++by)
    for (std::size_t bx = 0; bx < bw; ++bx) {
      Block b;
      bool unchanged = prev != nullptr;
      std::set<std::uint8_t> colours;
      for (std::size_t y = 0; y < 4; ++y)
        for (std::size_t x = 0; x < 4; ++x) {
          std::size_t at = (4 * by + y) * v.width + 4 * bx + x;
          b.px[4 * y + x] = px.at(at);
          colours.insert(px.at(at));
          if (prev && (*prev)[at] != px[at]) unchanged = false;
        }
      // The order matters: an unchanged block of one colour is skipped, not drawn again, and
      // full_only overrides every cheaper kind.
      if (v.full_only) b.kind = Block::Full;
      else if (unchanged) b.kind = Block::Skip;
      else if (colours.size() == 1) b.kind = Block::Solid;
      else if (colours.size() == 2) b.kind = Block::TwoColour;
      else b.kind = Block::Full;
      blocks.push_back(b);
    }
  return blocks;
}

// Run indices 59 to 63 stand for these lengths, indices 0 to 58 for 1 to 59 blocks.
constexpr std::array<std::uint32_t, 5> BIG_RUNS = {128, 256, 512, 1024, 2048};

// Type values of one frame: runs of equal kind (and colour for solid blocks).
inline std::vector<std::pair<std::uint32_t, std::size_t>> runs(const std::vector<Block>& blocks) {
  std::vector<std::pair<std::uint32_t, std::size_t>> out;  // type value, first block
  std::size_t i = 0;
  while (i < blocks.size()) {
    const Block& b = blocks[i];
    auto key = [&](const Block& o) {
      return o.kind == Block::Solid ? 3u | (std::uint32_t{o.px[0]} << 8) : std::uint32_t{o.kind};
    };
    std::size_t n = 1;
    while (i + n < blocks.size() && key(blocks[i + n]) == key(b)) ++n;
    // A run is cut greedily into lengths that an index can name. 200 blocks become 128 (index 59),
    // 59 (index 58) and 13 (index 12), each with its own first block.
    while (n > 0) {
      std::uint32_t index = 0, size = 0;
      for (std::uint32_t k = 5; k-- > 0;)
        if (BIG_RUNS[k] <= n) {
          index = 59 + k, size = BIG_RUNS[k];
          break;
        }
      if (size == 0) size = static_cast<std::uint32_t>(std::min<std::size_t>(n, 59)), index = size - 1;
      out.push_back({key(b) | (index << 2), i});
      i += size;
      n -= size;
    }
  }
  return out;
}

}  // namespace detail

// The file bytes of a video.
inline std::vector<std::uint8_t> encode(const Video& v) {
  using namespace detail;
  std::array<BigTreeEnc, 4> trees;  // mmap, mclr, full, types
  for (auto& t : trees) t.use_cache = v.use_cache;
  enum { MMAP, MCLR, FULL, TYPES };

  std::vector<std::vector<Block>> blocks;
  const std::vector<std::uint8_t>* prev = nullptr;
  for (const auto& f : v.frames) {
    blocks.push_back(choose_blocks(v, f.pixels, prev));
    prev = &f.pixels;
  }
  // Walks every value of a frame in stream order.
  auto walk = [&](const std::vector<Block>& bl, auto&& emit) {
    for (auto [type, first] : runs(bl)) {
      emit(TYPES, type);
      // Gets the run length back from bits 2 to 7; the mask drops a solid block's colour in the
      // bits above.
      std::uint32_t size = ((type >> 2) & 63) < 59 ? ((type >> 2) & 63) + 1 : BIG_RUNS[((type >> 2) & 63) - 59];
      for (std::size_t b = first; b < first + size && b < bl.size(); ++b) {
        const Block& k = bl[b];
        if (k.kind == Block::TwoColour) {
          // The first pixel's colour goes in the low byte and the other in the high one; a set map
          // bit picks the high one. Sixteen pixels of 100 but for a 240 at index 1 give colours
          // 0xF064 and map 0x0002.
          std::uint8_t lo = k.px[0], hi = k.px[0];
          for (auto p : k.px)
            if (p != lo) hi = p;
          std::uint32_t map = 0;
          for (std::uint32_t i = 0; i < 16; ++i)
            if (k.px[i] == hi) map |= 1u << i;
          emit(MCLR, lo | (std::uint32_t{hi} << 8));
          emit(MMAP, map);
        } else if (k.kind == Block::Full) {
          // Each row is sent as two pairs, the right pair first, with the left pixel of a pair in
          // the low byte.
          for (std::size_t y = 0; y < 4; ++y) {
            emit(FULL, k.px[4 * y + 2] | (std::uint32_t{k.px[4 * y + 3]} << 8));
            emit(FULL, k.px[4 * y] | (std::uint32_t{k.px[4 * y + 1]} << 8));
          }
        }
      }
    }
  };
  // Caches start afresh with each frame, here and in the writing pass alike.
  for (const auto& bl : blocks) {
    for (auto& t : trees) t.reset();
    walk(bl, [&](int tree, std::uint32_t value) { trees[static_cast<std::size_t>(tree)].count(value); });
  }
  BitWriter tw;
  // The four trees share one bit stream with no padding between them, in the order of the enum.
  for (auto& t : trees) t.write_header(tw);
  std::vector<std::uint8_t> tree_data = tw.bytes();

  std::vector<std::vector<std::uint8_t>> frames;
  // The palette starts out black, and each target is expressed as changes from the one before.
  Palette6 pal{};
  for (std::size_t i = 0; i < v.frames.size(); ++i) {
    const FrameIn& f = v.frames[i];
    std::vector<std::uint8_t> out;
    std::optional<std::vector<std::uint8_t>> cmds = f.palette_commands;
    if (!cmds && f.palette) cmds = palette_commands(pal, *f.palette);
    if (f.palette) pal = *f.palette;
    if (cmds) {
      // The length byte counts itself and is in units of 4 bytes: 5 command bytes take 8 with
      // padding, stored as 2. The longest derived list, 768 bytes, gives 193 and still fits.
      std::size_t len = (cmds->size() + 1 + 3) / 4 * 4;
      out.push_back(static_cast<std::uint8_t>(len / 4));
      out.insert(out.end(), cmds->begin(), cmds->end());
      out.resize(len, 0);
    }
    for (std::size_t t = 0; t < 7; ++t) {
      if (!f.audio[t]) continue;
      // The chunk's size includes these four bytes.
      put32(out, static_cast<std::uint32_t>(f.audio[t]->size() + 4));
      out.insert(out.end(), f.audio[t]->begin(), f.audio[t]->end());
    }
    BitWriter vw;
    for (auto& t : trees) t.reset();
    walk(blocks[i], [&](int tree, std::uint32_t value) { trees[static_cast<std::size_t>(tree)].put(vw, value); });
    auto video = vw.bytes();
    // If every code used is empty the frame has no bits at all; one zero byte then stands in.
    if (video.empty()) video.push_back(0);
    out.insert(out.end(), video.begin(), video.end());
    // Padding to 4 bytes keeps the low two bits of the frame's size clear, where the size table
    // puts the key flag.
    out.resize((out.size() + 3) / 4 * 4, 0);
    frames.push_back(std::move(out));
  }

  std::vector<std::uint8_t> file = {'S', 'M', 'K', '2'};
  const std::size_t n = v.frames.size();
  put32(file, v.width);
  put32(file, v.height);
  put32(file, static_cast<std::uint32_t>(n - (v.flags & 1u)));
  put32(file, static_cast<std::uint32_t>(v.rate));
  put32(file, v.flags);
  for (int t = 0; t < 7; ++t) put32(file, 0);
  put32(file, static_cast<std::uint32_t>(tree_data.size()));
  // Four bytes per node and twelve more: 5 nodes give 32, an unused tree 12.
  for (auto& t : trees) put32(file, static_cast<std::uint32_t>(4 * (t.node_count + 3)));
  for (auto w : v.tracks) put32(file, w);
  put32(file, 0);
  for (std::size_t i = 0; i < n; ++i)
    put32(file, static_cast<std::uint32_t>(frames[i].size()) | (v.frames[i].key ? 1u : 0u));
  for (std::size_t i = 0; i < n; ++i) {
    // Bit 0 announces a palette and bit t + 1 audio of track t, so a palette with track 0 gives 3.
    std::uint8_t kind = 0;
    if (v.frames[i].palette || v.frames[i].palette_commands) kind |= 1;
    for (std::size_t t = 0; t < 7; ++t)
      if (v.frames[i].audio[t]) kind |= static_cast<std::uint8_t>(2u << t);
    file.push_back(kind);
  }
  file.insert(file.end(), tree_data.begin(), tree_data.end());
  for (auto& f : frames) file.insert(file.end(), f.begin(), f.end());
  return file;
}

}  // namespace synth::smk

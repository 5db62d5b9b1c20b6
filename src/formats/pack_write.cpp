/*
 * Packs bytes in two layers. rle turns repeats and literals into groups led by a control byte;
 * huff counts the bytes it is given and merges them into a code tree, and one walk of that tree
 * both stores it and collects the codes. The code bits follow in the same vector through
 * BitWriter, which has to be flushed or the last bits are lost. No length is stored with them.
 * Since huff needs two distinct values, pack fails on empty data.
 */
#include "formats/pack_write.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace formats::pack_write {

namespace {

constexpr std::size_t MAX_RUN = 126;
constexpr std::size_t MAX_LITERAL = 125;

struct TreeNode {
  bool leaf = false;
  std::uint8_t value = 0;
  std::uint32_t left = 0, right = 0;
};

// A leaf's path from the root, first step in the highest bit of bits[0].
struct Code {
  // Room for 256 steps: with at most 256 leaves, the deepest one lies 255 steps down.
  std::array<std::uint64_t, 4> bits{};
  std::uint32_t len = 0;
};

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Appends the low n bits of v (n <= 32), highest first.
  void put(std::uint64_t v, std::uint32_t n) {
    // Fewer than 8 bits are pending on entry, so at most 39 matter here; older bits left above
    // them are cut off by the cast to a byte.
    acc_ = (acc_ << n) | (v & ((std::uint64_t{1} << n) - 1));
    fill_ += n;
    while (fill_ >= 8) {
      fill_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(acc_ >> fill_));
    }
  }
  // Completes a partly filled byte with 0 bits.
  void flush() {
    if (fill_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - fill_)));
    fill_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  std::uint32_t fill_ = 0;
};

}  // namespace

std::vector<std::uint8_t> rle(Bytes d) {
  const std::size_t n = d.size();
  std::vector<std::uint8_t> out;
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    if (n - i >= 2 && d[i] == d[i + 1]) {
      std::size_t l = 2;
      while (l < MAX_RUN && i + l < n && d[i + l] == d[i]) ++l;
      // Run controls go from 254 (2 bytes) down to 130 (126 bytes), apart from the literal counts
      // 1 to 125: 5 5 5 7 becomes 253 5 1 7.
      out.push_back(static_cast<std::uint8_t>(256 - l));
      out.push_back(d[i]);
      i += l;
      continue;
    }
    // A literal stops in front of the next equal pair, which the outer loop then codes as a run.
    std::size_t j = i + 1;
    while (j < n && j - i < MAX_LITERAL && !(j + 1 < n && d[j] == d[j + 1])) ++j;
    out.push_back(static_cast<std::uint8_t>(j - i));
    out.insert(out.end(), d.begin() + static_cast<std::ptrdiff_t>(i), d.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return out;
}

Result<std::vector<std::uint8_t>> huff(Bytes d) {
  std::array<std::uint64_t, 256> counts{};
  for (std::uint8_t b : d) ++counts[b];

  struct Slot {
    bool used = false;
    std::uint64_t weight = 0;
    std::uint32_t node = 0;
  };
  // One slot per byte value and a spare, so the first merge finds a free slot even when all 256
  // values occur.
  std::array<Slot, 257> slots{};
  std::vector<TreeNode> nodes;
  nodes.reserve(511);
  for (std::size_t v = 0; v < 256; ++v) {
    if (counts[v] == 0) continue;
    slots[v] = {true, counts[v], static_cast<std::uint32_t>(nodes.size())};
    nodes.push_back({true, static_cast<std::uint8_t>(v), 0, 0});
  }
  if (nodes.size() < 2) return invalid("pack: need at least two distinct bytes");

  std::size_t root_slot = 0;
  for (;;) {
    constexpr std::size_t NONE = slots.size();
    std::size_t a = NONE, b = NONE, free_slot = NONE;
    for (std::size_t s = 0; s < slots.size(); ++s) {
      if (!slots[s].used) {
        if (free_slot == NONE) free_slot = s;
        continue;
      }
      // Finds the two lightest slots; on equal weights the lower slot wins, so the same counts
      // give the same tree.
      if (a == NONE) {
        a = s;
      } else if (slots[s].weight < slots[a].weight) {
        b = a;
        a = s;
      } else if (b == NONE || slots[s].weight < slots[b].weight) {
        b = s;
      }
    }
    if (b == NONE) {
      root_slot = a;
      break;
    }
    auto node = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({false, 0, slots[a].node, slots[b].node});
    slots[free_slot] = {true, slots[a].weight + slots[b].weight, node};
    slots[a].used = false;
    slots[b].used = false;
  }

  std::vector<std::uint8_t> out;
  // The tree takes at most 256 * 2 + 255 * 4 = 1532 bytes.
  out.reserve(d.size() + 1600);

  // Stored tree and codes by one depth-first walk.
  std::array<Code, 256> codes{};
  struct Visit {
    std::uint32_t node;
    std::uint8_t stage;  // 0: enter, 1: left done, 2: right done
    Code path;
  };
  std::vector<Visit> stack;
  stack.push_back({slots[root_slot].node, 0, {}});
  while (!stack.empty()) {
    Visit& v = stack.back();
    const TreeNode& t = nodes[v.node];
    if (t.leaf) {
      out.push_back(0x00);
      out.push_back(t.value);
      codes[t.value] = v.path;
      stack.pop_back();
      continue;
    }
    auto child = [&](std::uint32_t n, bool right) {
      Code c = v.path;
      if (right) c.bits[c.len / 64] |= std::uint64_t{1} << (63 - c.len % 64);
      ++c.len;
      return Visit{n, 0, c};
    };
    if (v.stage == 0) {
      out.push_back(0x02);
      out.push_back(0x4C);
      // Set before the push, which may move the stack's storage and leave v dangling.
      v.stage = 1;
      stack.push_back(child(t.left, false));
    } else if (v.stage == 1) {
      out.push_back(0x52);
      v.stage = 2;
      stack.push_back(child(t.right, true));
    } else {
      out.push_back(0x00);
      stack.pop_back();
    }
  }

  // Codes of up to 32 bits are written in one step, longer ones in pieces.
  std::array<std::uint32_t, 256> short_code{};
  // Length 0 marks an unused byte value and is left out, as a shift by 64 is undefined.
  for (std::size_t v = 0; v < 256; ++v)
    if (codes[v].len > 0 && codes[v].len <= 32) short_code[v] = static_cast<std::uint32_t>(codes[v].bits[0] >> (64 - codes[v].len));
  BitWriter w(out);
  for (std::uint8_t byte : d) {
    const Code& c = codes[byte];
    if (c.len <= 32) {
      w.put(short_code[byte], c.len);
      continue;
    }
    for (std::uint32_t done = 0; done < c.len;) {
      std::uint32_t n = std::min<std::uint32_t>(32, c.len - done);
      // A 40-bit code goes out as 32 bits, then 8 with a shift of 24.
      std::uint64_t word = c.bits[done / 64];
      std::uint32_t shift = 64 - done % 64 - n;  // pieces of 32 never straddle a word
      w.put(word >> shift, n);
      done += n;
    }
  }
  w.flush();
  return out;
}

Result<std::vector<std::uint8_t>> pack(Bytes data) { return huff(rle(data)); }

Result<std::vector<std::uint8_t>> pack_owned(std::vector<std::uint8_t> data) {
  std::vector<std::uint8_t> coded = rle(data);
  // Swapping with an empty vector frees the storage; clear() would keep it.
  std::vector<std::uint8_t>().swap(data);
  return huff(coded);
}

}  // namespace formats::pack_write

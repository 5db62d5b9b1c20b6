#include "formats/pack.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "base/text.hpp"

namespace formats::pack {

namespace {

std::unexpected<Error> expected_at(std::string_view what, std::size_t at) {
  return invalid(base::cat("pack tree: expected ", what, " at 0x", base::hex(at)));
}

std::unexpected<Error> too_large(std::size_t limit) {
  return invalid(base::cat("pack: unpacked data larger than ", limit, " bytes"));
}

// Reads the stored tree; returns the node list and the position of the
// first code byte.
Result<std::pair<std::vector<Node>, std::size_t>> read_tree(Bytes d) {
  const std::size_t n = d.size();
  std::vector<Node> nodes(1);
  struct Pending {
    std::uint32_t node;
    bool left_open;
  };
  std::vector<Pending> stack;
  std::uint32_t cur = 0;
  std::size_t p = 0;
  for (;;) {
    if (p < n && d[p] == 0x02 && n - p >= 2 && d[p + 1] == 0x4C) {
      auto l = static_cast<std::uint32_t>(nodes.size());
      nodes.resize(nodes.size() + 2);
      nodes[cur].left = l;
      nodes[cur].right = l + 1;
      stack.push_back({cur, true});
      p += 2;
      cur = l;
      continue;
    }
    if (p >= n || d[p] != 0x00) return expected_at("node (00 or 02 'L')", p);
    if (n - p < 2) return expected_at("leaf byte", p + 1);
    nodes[cur].leaf = true;
    nodes[cur].value = d[p + 1];
    p += 2;
    if (stack.empty()) return invalid("pack tree: root is a leaf");
    for (;;) {
      Pending& top = stack.back();
      if (!top.left_open) {
        if (p >= n || d[p] != 0x00) return expected_at("00 closing a node", p);
        ++p;
        stack.pop_back();
        if (stack.empty()) return std::pair{std::move(nodes), p};
        continue;
      }
      if (p >= n || d[p] != 0x52) return expected_at("'R'", p);
      ++p;
      top.left_open = false;
      cur = nodes[top.node].right;
      break;
    }
  }
}

// Up to this many code bits are decoded with one look-up.
constexpr unsigned TABLE_BITS = 12;
// Up to this many whole codes are taken together in one look-up.
constexpr unsigned MOST_CODES = 4;

// What the next TABLE_BITS code bits (fewer for a shallow tree) lead to
// from the root: `count` whole codes of `bits` bits together and their
// bytes (one to MOST_CODES, as many as fit), or none and the inner node
// reached after all the bits, from which the walk goes on a bit at a time.
// A tree has at most 511 nodes.
struct Entry {
  std::uint16_t node = 0;
  std::uint8_t bits = 0;
  std::uint8_t count = 0;
  std::array<std::uint8_t, MOST_CODES> values{};
};

struct Table {
  std::vector<Entry> entries;
  unsigned bits = 0;       // index width: the tree's depth, at most TABLE_BITS
  unsigned shortest = 0;   // the shortest code
};

Table build_table(const std::vector<Node>& nodes) {
  Table t;
  struct At {
    std::uint32_t node;
    std::uint32_t code;
    unsigned depth;
  };
  // The depth first: a shallow tree gets a small table.
  std::vector<At> stack = {{0, 0, 0}};
  unsigned depth = 0;
  t.shortest = ~0u;
  while (!stack.empty()) {
    const At a = stack.back();
    stack.pop_back();
    if (nodes[a.node].leaf) {
      depth = std::max(depth, a.depth);
      t.shortest = std::min(t.shortest, a.depth);
    } else if (a.depth < TABLE_BITS) {
      stack.push_back({nodes[a.node].left, 0, a.depth + 1});
      stack.push_back({nodes[a.node].right, 0, a.depth + 1});
    } else {
      depth = TABLE_BITS;
      t.shortest = std::min(t.shortest, a.depth + 1);
    }
  }
  t.bits = depth;
  t.entries.resize(std::size_t{1} << depth);
  stack = {{0, 0, 0}};
  while (!stack.empty()) {
    const At a = stack.back();
    stack.pop_back();
    const Node& n = nodes[a.node];
    if (n.leaf || a.depth == depth) {
      const Entry e{static_cast<std::uint16_t>(a.node), static_cast<std::uint8_t>(a.depth), std::uint8_t{n.leaf},
                    {n.value, 0, 0, 0}};
      const std::size_t from = std::size_t{a.code} << (depth - a.depth);
      std::fill_n(t.entries.begin() + static_cast<std::ptrdiff_t>(from), std::size_t{1} << (depth - a.depth), e);
      continue;
    }
    stack.push_back({n.left, a.code << 1, a.depth + 1});
    stack.push_back({n.right, a.code << 1 | 1, a.depth + 1});
  }
  // Further codes that fit in the bits the first leaves join its entry.
  const std::vector<Entry> single = t.entries;
  const std::size_t mask = t.entries.size() - 1;
  for (std::size_t i = 0; i < t.entries.size(); ++i) {
    Entry& e = t.entries[i];
    if (e.count == 0) continue;
    while (e.count < MOST_CODES) {
      const Entry& next = single[(i << e.bits) & mask];
      if (next.count != 1 || next.bits > depth - e.bits) break;
      e.values[e.count] = next.values[0];
      e.bits = static_cast<std::uint8_t>(e.bits + next.bits);
      ++e.count;
    }
  }
  return t;
}

// Bytes out of the Huffman layer, into a buffer sized in advance from the
// shortest code: the cap is checked once, when the buffer is sized, and then
// only when the buffer is full.
struct Unhuffed {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};

Result<Unhuffed> decode(Bytes data, std::size_t limit) {
  TRY(auto tree, read_tree(data));
  const std::vector<Node>& nodes = tree.first;
  const Bytes code = data.subspan(tree.second);
  const Table table = build_table(nodes);

  const std::size_t most = code.size() / table.shortest * 8 + 8;  // at least one bit a byte
  const std::size_t room = std::min(most, limit);
  Unhuffed out{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[std::max<std::size_t>(room, 1)]), 0};
  std::uint8_t* o = out.bytes.get();
  std::uint8_t* const end = o + room;

  const std::uint8_t* p = code.data();
  const std::uint8_t* const stop = p + code.size();
  std::uint64_t buf = 0;  // the next `have` code bits, first bit at the top
  unsigned have = 0;
  auto refill = [&] {
    if (stop - p >= 8) {
      std::uint64_t v = 0;
      for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
      buf |= v >> have;
      const unsigned take = (63 - have) / 8;
      p += take;
      have += 8 * take;
    } else {
      for (; have <= 56 && p < stop; ++p, have += 8) buf |= std::uint64_t{*p} << (56 - have);
    }
  };
  auto emit = [&](std::uint8_t v) -> bool {
    if (o == end) return false;
    *o++ = v;
    return true;
  };

  const unsigned tb = table.bits;
  const Entry* const __restrict entries = table.entries.data();
  for (;;) {
    if (have < 57) refill();
    if (have < tb) break;
    // Four look-ups on one refill while the bits and the room allow: an
    // entry takes at most tb bits and gives at most MOST_CODES bytes (all
    // of its value bytes are stored; the count says how many are real).
    if (have >= 4 * tb && end - o >= 4 * MOST_CODES) {
      unsigned k = 0;
      for (; k < 4; ++k) {
        const Entry& f = entries[buf >> (64 - tb)];
        if (f.count == 0) break;
        std::memcpy(o, f.values.data(), MOST_CODES);
        o += f.count;
        buf <<= f.bits;
        have -= f.bits;
      }
      if (k == 4) continue;
    }
    const Entry& e = entries[buf >> (64 - tb)];
    if (e.count != 0) {
      if (end - o >= static_cast<std::ptrdiff_t>(MOST_CODES)) {
        std::memcpy(o, e.values.data(), MOST_CODES);
        o += e.count;
      } else {
        for (unsigned k = 0; k < e.count; ++k)
          if (!emit(e.values[k])) return too_large(limit);
      }
      buf <<= e.bits;
      have -= e.bits;
      continue;
    }
    // A code longer than the table: on from its node, a bit at a time.
    buf <<= tb;
    have -= tb;
    std::uint32_t at = e.node;
    for (;;) {
      if (have == 0) {
        refill();
        if (have == 0) break;  // the data ends inside a code
      }
      const Node& n = nodes[at];
      at = buf >> 63 ? n.right : n.left;
      buf <<= 1;
      --have;
      if (nodes[at].leaf) {
        if (!emit(nodes[at].value)) return too_large(limit);
        at = 0;
        break;
      }
    }
    if (at != 0) break;
  }
  // Fewer bits left than the table reads: the last codes bit by bit.
  std::uint32_t at = 0;
  for (; have > 0; --have, buf <<= 1) {
    const Node& n = nodes[at];
    at = buf >> 63 ? n.right : n.left;
    if (nodes[at].leaf) {
      if (!emit(nodes[at].value)) return too_large(limit);
      at = 0;
    }
  }
  out.size = static_cast<std::size_t>(o - out.bytes.get());
  return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> unhuff(Bytes data, std::size_t limit) {
  TRY(auto out, decode(data, limit));
  return std::vector<std::uint8_t>(out.bytes.get(), out.bytes.get() + out.size);
}

Result<std::vector<std::uint8_t>> unrle(Bytes data, std::size_t limit) {
  const std::size_t n = data.size();
  // The output size is known from the control bytes alone.
  std::size_t total = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = data[i++];
    const std::size_t count = c < 128 ? c : 256 - std::size_t{c};
    if (count > limit - total) return too_large(limit);
    total += count;
    if (c != 0) i += c < 128 ? std::min<std::size_t>(c, n - i) : (i < n ? 1 : 0);
  }

  std::vector<std::uint8_t> out(total);
  std::uint8_t* o = out.data();
  std::uint8_t* const end = o + total;
  const std::uint8_t* d = data.data();
  std::uint8_t last = 0;
  // A group (at most 127 bytes) is copied or filled in whole blocks of 32
  // bytes while both buffers have room for them; the bytes past the group
  // are written again by the groups after it.
  auto blocks_fit = [](std::size_t count, std::size_t room) { return ((count + 31) & ~std::size_t{31}) <= room; };
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = d[i++];
    if (c < 128) {
      const std::size_t have = std::min<std::size_t>(c, n - i);
      if (have > 0) {
        if (blocks_fit(have, std::min<std::size_t>(n - i, static_cast<std::size_t>(end - o)))) {
          for (std::size_t k = 0; k < have; k += 32) std::memcpy(o + k, d + i + k, 32);
        } else {
          std::memcpy(o, d + i, have);
        }
        o += have;
        i += have;
        last = o[-1];
      }
      if (c > have) {
        std::memset(o, last, c - have);
        o += c - have;
      }
    } else {
      if (i < n) last = d[i++];
      const std::size_t count = 256 - std::size_t{c};
      if (blocks_fit(count, static_cast<std::size_t>(end - o))) {
        for (std::size_t k = 0; k < count; k += 32) std::memset(o + k, last, 32);
      } else {
        std::memset(o, last, count);
      }
      o += count;
    }
  }
  return out;
}

Result<std::vector<std::uint8_t>> unpack(Bytes data, std::size_t limit) {
  TRY(auto rle, decode(data, limit));
  return unrle(Bytes(rle.bytes.get(), rle.size), limit);
}

}  // namespace formats::pack

#include "formats/pack.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/huge_pages.hpp"
#include "base/pool.hpp"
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

// Every look-up reads this many code bits.
constexpr unsigned TABLE_BITS = 12;
constexpr unsigned TABLE_SHIFT = 64 - TABLE_BITS;
constexpr std::size_t TABLE_SIZE = std::size_t{1} << TABLE_BITS;
// Up to this many whole codes are taken together in one look-up.
constexpr unsigned MOST_CODES = 3;
// A look-up stores this many bytes, of which its count are real.
constexpr unsigned STORED = 4;
// Look-ups on one refill of the bit buffer: a refill leaves at least 56
// bits, and each look-up takes at most TABLE_BITS of them.
constexpr unsigned STEPS = 56 / TABLE_BITS;
// The room that STEPS look-ups may write to.
constexpr std::ptrdiff_t WHOLE = (STEPS - 1) * MOST_CODES + STORED;

// What the next TABLE_BITS code bits lead to from the root: `count` whole
// codes of `bits` bits together and their bytes (one to MOST_CODES, as many
// as fit), or, for a code longer than the table, no bits, no bytes and the
// inner node reached after all TABLE_BITS bits, from which the walk goes on
// a bit at a time. In one 32-bit word, so that the table is small and a
// look-up is one load: the bits in the low six bits, the count in the two
// above, and above them the bytes, first at the low end, or the node (a
// tree has at most 511 nodes).
using Entry = std::uint32_t;

constexpr unsigned entry_bits(Entry e) { return e & 0x3F; }
constexpr unsigned entry_count(Entry e) { return e >> 6 & 3; }
constexpr std::uint32_t entry_node(Entry e) { return e >> 8 & 0xFFFF; }
constexpr std::uint8_t entry_value(Entry e, unsigned k) { return static_cast<std::uint8_t>(e >> (8 + 8 * k)); }
constexpr Entry code_entry(unsigned bits, std::uint8_t value) { return bits | Entry{1} << 6 | Entry{value} << 8; }
constexpr Entry node_entry(std::uint32_t node) { return node << 8; }
constexpr Entry with_code(Entry e, unsigned bits, std::uint8_t value) {
  const unsigned count = entry_count(e);
  return (e & ~Entry{0xFF}) | (entry_bits(e) + bits) | Entry{count + 1} << 6 | Entry{value} << (8 + 8 * count);
}

// Stores STORED bytes for an entry: its bytes, then a zero.
void put_values(std::uint8_t* o, Entry e) {
  std::uint32_t v = e >> 8;
  if constexpr (std::endian::native == std::endian::big) v = std::byteswap(v);
  std::memcpy(o, &v, sizeof v);
}

struct Table {
  std::array<Entry, TABLE_SIZE> entries;
  unsigned shortest = 0;  // the shortest code
};

void build_table(const std::vector<Node>& nodes, Table& t) {
  struct At {
    std::uint32_t node;
    std::uint32_t code;
    unsigned depth;
  };
  std::vector<At> stack = {{0, 0, 0}};
  t.shortest = ~0u;
  while (!stack.empty()) {
    const At a = stack.back();
    stack.pop_back();
    const Node& n = nodes[a.node];
    if (n.leaf || a.depth == TABLE_BITS) {
      t.shortest = std::min(t.shortest, n.leaf ? a.depth : TABLE_BITS + 1);
      const std::size_t from = std::size_t{a.code} << (TABLE_BITS - a.depth);
      std::fill_n(t.entries.begin() + static_cast<std::ptrdiff_t>(from), std::size_t{1} << (TABLE_BITS - a.depth),
                  n.leaf ? code_entry(a.depth, n.value) : node_entry(a.node));
      continue;
    }
    stack.push_back({n.left, a.code << 1, a.depth + 1});
    stack.push_back({n.right, a.code << 1 | 1, a.depth + 1});
  }
  // Further codes that fit in the bits the first leaves join its entry.
  const auto single = std::make_unique<std::array<Entry, TABLE_SIZE>>(t.entries);
  for (std::size_t i = 0; i < TABLE_SIZE; ++i) {
    Entry& e = t.entries[i];
    if (entry_count(e) == 0) continue;
    while (entry_count(e) < MOST_CODES) {
      const Entry next = (*single)[(i << entry_bits(e)) & (TABLE_SIZE - 1)];
      if (entry_count(next) == 0 || entry_bits(next) > TABLE_BITS - entry_bits(e)) break;
      e = with_code(e, entry_bits(next), entry_value(next, 0));
    }
  }
}

std::uint64_t load_be64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = std::byteswap(v);
  return v;
}

// How often a decode that another thread reads behind tells it how far it
// has got: every this many bytes made.
constexpr std::size_t SHOW_EVERY = std::size_t{16} << 10;

// Where a decode starts, and where it may stop early: at the first code that
// starts in its fast loop once the code byte at `pause` is reached.
struct From {
  std::size_t bit = 0;  // the first bit of a code
  std::size_t pause = SIZE_MAX;
};

struct Decoded {
  std::size_t made = 0;  // bytes
  std::size_t bit = 0;   // stopped early: the first bit of the next code
  bool stopped = false;  // at the pause, or when `show` asked
};

// Decodes the code bits into the `room` bytes at `out`. The room is the most
// the bits can give or the cap, whichever is less, so the cap is checked only
// where the room runs out. `show(made)` is called about every SHOW_EVERY
// bytes with a count of bytes that are final, and the decode stops when it
// returns false (none, when `show` is null). The bytes and the error depend
// only on the bits from the start and the room, not on where a decode
// stopped before: decoding on from a stop with the room that is left gives
// what one decode gives.
template <class Show = std::nullptr_t>
Result<Decoded> decode(const std::vector<Node>& nodes, const Table& table, Bytes code, std::uint8_t* out,
                       std::size_t room, std::size_t limit, From from = {}, Show&& show = nullptr) {
  constexpr bool SHOWS = !std::is_same_v<std::remove_cvref_t<Show>, std::nullptr_t>;
  std::uint8_t* o = out;
  std::uint8_t* const end = o + room;
  const std::uint8_t* const base = code.data();
  const std::uint8_t* p = base + from.bit / 8;
  const std::uint8_t* const stop = base + code.size();
  std::uint64_t buf = 0;  // the next `have` code bits, first bit at the top; below them, zeros or the same bits again
  unsigned have = 0;      // at most 63
  auto refill_bytes = [&] {
    for (; have <= 55 && p < stop; ++p, have += 8) buf |= std::uint64_t{*p} << (56 - have);
  };
  if (from.bit % 8 != 0) {
    refill_bytes();
    buf <<= from.bit % 8;
    have -= from.bit % 8;
  }
  auto done = [&] { return Decoded{static_cast<std::size_t>(o - out), 0, false}; };
  auto stopped = [&] {
    return Decoded{static_cast<std::size_t>(o - out), static_cast<std::size_t>(p - base) * 8 - have, true};
  };
  // On from an inner node a bit at a time to the end of one code; false if
  // the data ends first. The caller has made sure of room for one byte.
  auto walk = [&](std::uint32_t at) {
    for (;;) {
      if (have == 0) {
        refill_bytes();
        if (have == 0) return false;
      }
      const Node& n = nodes[at];
      at = buf >> 63 ? n.right : n.left;
      buf <<= 1;
      --have;
      if (nodes[at].leaf) {
        *o++ = nodes[at].value;
        return true;
      }
    }
  };
  // The fast loop runs while p is at most this far into the code: 8 bytes
  // left to load, and not past the pause.
  const auto fast_last = std::min(static_cast<std::ptrdiff_t>(code.size()) - 8,
                                  static_cast<std::ptrdiff_t>(std::min<std::size_t>(from.pause, PTRDIFF_MAX)));

  const Entry* const entries = table.entries.data();
  for (;;) {
    // While 8 code bytes and the room for STEPS entries are left: a refill
    // of whole bytes, then STEPS look-ups without checks. An entry of a
    // longer code takes no bits and gives no bytes, so the look-ups after
    // it repeat it and the last one shows it. When shown, it goes in
    // stretches of SHOW_EVERY bytes.
    const std::uint8_t* const stretch = SHOWS ? o + std::min<std::ptrdiff_t>(end - o, SHOW_EVERY) : end;
    while (p - base <= fast_last && stretch - o >= WHOLE) {
      buf |= load_be64(p) >> have;
      p += (63 - have) >> 3;
      have |= 56;
      Entry e = 0;
      for (unsigned k = 0; k < STEPS; ++k) {
        e = entries[buf >> TABLE_SHIFT];
        put_values(o, e);
        o += entry_count(e);
        buf <<= entry_bits(e);
        have -= entry_bits(e);
      }
      if (entry_count(e) == 0) {
        buf <<= TABLE_BITS;
        have -= TABLE_BITS;
        if (!walk(entry_node(e))) return done();
      }
    }
    if (static_cast<std::size_t>(p - base) > from.pause) return stopped();
    if (SHOWS && p - base <= fast_last && end - o >= WHOLE) {
      if constexpr (SHOWS) {
        if (!show(static_cast<std::size_t>(o - out))) return stopped();
      }
      continue;
    }
    // Near the end of the bits or of the room: one look-up at a time.
    refill_bytes();
    if (have < TABLE_BITS) break;
    const Entry e = entries[buf >> TABLE_SHIFT];
    const unsigned count = entry_count(e);
    if (count == 0) {
      if (o == end) return too_large(limit);
      buf <<= TABLE_BITS;
      have -= TABLE_BITS;
      if (!walk(entry_node(e))) return done();
      continue;
    }
    if (end - o < static_cast<std::ptrdiff_t>(count)) return too_large(limit);
    for (unsigned k = 0; k < count; ++k) *o++ = entry_value(e, k);
    buf <<= entry_bits(e);
    have -= entry_bits(e);
  }
  // Fewer bits left than a look-up reads: the last codes bit by bit.
  std::uint32_t at = 0;
  for (; have > 0; --have, buf <<= 1) {
    const Node& n = nodes[at];
    at = buf >> 63 ? n.right : n.left;
    if (nodes[at].leaf) {
      if (o == end) return too_large(limit);
      *o++ = nodes[at].value;
      at = 0;
    }
  }
  return done();
}

// The size of the run-length layer's output, known from the control bytes
// alone, or nothing if it is more than `room`.
std::optional<std::size_t> unrle_size(Bytes data, std::size_t room) {
  const std::size_t n = data.size();
  std::size_t total = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = data[i++];
    const std::size_t count = c < 128 ? c : 256 - std::size_t{c};
    if (count > room - total) return std::nullopt;
    total += count;
    if (c != 0) i += c < 128 ? std::min<std::size_t>(c, n - i) : (i < n ? 1 : 0);
  }
  return total;
}

// A group makes at most this many bytes and reads at most one more.
constexpr std::size_t MOST_GROUP = 128;

// Where the run-length layer has got: the next input byte, the bytes made
// and the last data byte read.
struct Runs {
  std::size_t i = 0;
  std::size_t made = 0;
  std::uint8_t last = 0;
};

// Groups while the input holds more than a whole group past `i` and the room
// holds a whole group past `o`: each group writes a whole group's bytes, the
// groups after writing over the bytes past the end of one. Reads nothing at
// or past `d + n`.
[[gnu::always_inline]] inline void whole_groups(const std::uint8_t* d, std::size_t n, std::size_t& i,
                                                std::uint8_t*& o, const std::uint8_t* end, std::uint8_t& last) {
#if defined(__SSE2__)
  // Without a branch on the kind of group or its length (both follow each
  // other with no pattern): a whole group's bytes, of the next input bytes
  // or of the run's byte, by mask.
  while (n - i > MOST_GROUP && static_cast<std::size_t>(end - o) >= MOST_GROUP) {
    const std::size_t c = d[i++];
    const bool run = c >= 128;
    const std::size_t count = run ? 256 - c : c;
    const __m128i fill = _mm_set1_epi8(static_cast<char>(d[i]));
    const __m128i mask = _mm_set1_epi8(static_cast<char>(run ? 0xFF : 0));
    for (std::size_t h = 0; h < MOST_GROUP; h += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + h));
#if defined(__SSE4_1__)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + h), _mm_blendv_epi8(v, fill, mask));
#else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + h), _mm_or_si128(_mm_andnot_si128(mask, v), _mm_and_si128(mask, fill)));
#endif
    }
    // A copy of none keeps the last byte (its own index is the control byte's).
    const std::uint8_t at_end = d[run ? i : i + c - 1];
    last = c == 0 ? last : at_end;
    o += count;
    i += run ? 1 : c;
  }
#else
  while (n - i > MOST_GROUP && static_cast<std::size_t>(end - o) >= MOST_GROUP) {
    const std::uint8_t c = d[i++];
    if (c < 128) {
      for (std::size_t k = 0; k < c; k += 32) std::memcpy(o + k, d + i + k, 32);
      o += c;
      i += c;
      if (c != 0) last = d[i - 1];
    } else {
      last = d[i++];
      const std::size_t count = 256 - std::size_t{c};
      for (std::size_t k = 0; k < count; k += 32) std::memset(o + k, last, 32);
      o += count;
    }
  }
#endif
}

// The run-length layer into `room`, on from `at` (the bytes made so far are
// at the start of the room); returns the count of bytes made. Where the room
// runs out, the size of the rest is counted and `grow(made, need)` gives a
// room that holds the bytes made so far and `need` bytes in all, a need
// within `limit`.
template <class Grow>
Result<std::size_t> run_length(Bytes data, std::span<std::uint8_t> room, std::size_t limit, Grow&& grow,
                               Runs at = {}) {
  const std::size_t n = data.size();
  const std::uint8_t* d = data.data();
  std::uint8_t* start = room.data();
  std::uint8_t* o = start + at.made;
  std::uint8_t* end = start + room.size();
  std::uint8_t last = at.last;
  std::size_t i = at.i;
  for (;;) {
    // The room never passes the limit, so neither do whole groups.
    whole_groups(d, n, i, o, end, last);
    if (i == n) break;
    // One group with every check: near the end of the data or the room.
    const std::uint8_t c = d[i++];
    const std::size_t count = c < 128 ? c : 256 - std::size_t{c};
    if (count > static_cast<std::size_t>(end - o)) {
      const auto made = static_cast<std::size_t>(o - start);
      const std::optional<std::size_t> rest = unrle_size(data.subspan(i - 1), limit - made);
      if (!rest) return too_large(limit);
      const std::span<std::uint8_t> larger = grow(made, made + *rest);
      start = larger.data();
      o = start + made;
      end = start + larger.size();
    }
    if (c < 128) {
      const std::size_t have = std::min<std::size_t>(c, n - i);
      if (have > 0) {
        std::memcpy(o, d + i, have);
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
      std::memset(o, last, count);
      o += count;
    }
  }
  return static_cast<std::size_t>(o - start);
}

// The run-length layer into a new buffer: a first room of three times the
// input (saved games unpack to about that), grown to the exact size of the
// rest when it runs out. Pages of the room past what is made stay untouched.
Result<base::ByteBuf> unrle_fresh(Bytes data, std::size_t limit) {
  const std::size_t first = std::min(data.size() / 8 * 24 + MOST_GROUP, limit);
  base::ByteBuf out;
  out.reserve(first);
  base::prefer_huge_pages_for(out);
  out.resize(first);
  auto grow_out = [&out](std::size_t, std::size_t need) {
    out.resize(need);
    return std::span<std::uint8_t>(out);
  };
  TRY(const std::size_t made, run_length(data, out, limit, grow_out));
  out.resize(made);
  return out;
}

// A room of `need` bytes or more that keeps the first `keep` bytes; its
// address is never null, even for no room.
std::span<std::uint8_t> grow(Unpacker::Buffer& b, std::size_t keep, std::size_t need) {
  if (need > b.capacity || !b.bytes) {
    const std::size_t to = std::max<std::size_t>(need, 1);
    std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[to]);
    base::prefer_huge_pages(larger.get(), to);
    if (keep > 0) std::memcpy(larger.get(), b.bytes.get(), keep);
    b.bytes = std::move(larger);
    b.capacity = to;
  }
  return {b.bytes.get(), b.capacity};
}

// The Huffman layer ready to decode: its tree, its table, its code bits and
// the room in `b` it decodes into.
struct Coded {
  std::vector<Node> nodes;
  std::unique_ptr<Table> table;
  Bytes code;
  std::span<std::uint8_t> room;
};

Result<Coded> prepare(Bytes data, std::size_t limit, Unpacker::Buffer& b) {
  TRY(auto tree, read_tree(data));
  Coded c{std::move(tree.first), std::make_unique<Table>(), data.subspan(tree.second), {}};
  build_table(c.nodes, *c.table);
  // Every code takes at least one bit.
  const std::size_t room = std::min(c.code.size() / c.table->shortest * 8 + 8, limit);
  c.room = grow(b, 0, room).first(room);
  return c;
}

// The tree and its table, then the Huffman layer into `b`.
// From this many code bytes on, one thread decodes the two halves of the
// code bits together.
constexpr std::size_t TWO_LANES_FROM = std::size_t{32} << 10;

template <class Show = std::nullptr_t>
Result<std::size_t> decode_two(const Coded& c, std::size_t limit, Unpacker::Buffer& b, Show&& show = nullptr);

// The Huffman layer of `c` into `b`.
Result<Bytes> decode_coded(const Coded& c, std::size_t limit, Unpacker::Buffer& b) {
  if (c.code.size() >= TWO_LANES_FROM) {
    TRY(const std::size_t made, decode_two(c, limit, b));
    return Bytes(b.bytes.get(), made);
  }
  TRY(const Decoded d, decode(c.nodes, *c.table, c.code, c.room.data(), c.room.size(), limit));
  return Bytes(c.room.data(), d.made);
}

Result<Bytes> unhuff_into(Bytes data, std::size_t limit, Unpacker::Buffer& b) {
  TRY(const Coded c, prepare(data, limit, b));
  return decode_coded(c, limit, b);
}

// The run-length layer's room in `out`, first `first` bytes or more (within
// the limit): a larger output is counted before the room grows, and a room
// kept from an earlier call is used up to the limit only.
std::span<std::uint8_t> first_room(Unpacker::Buffer& out, std::size_t first, std::size_t limit) {
  return grow(out, 0, std::min(first + MOST_GROUP, limit)).first(std::min(out.capacity, limit));
}

auto grower(Unpacker::Buffer& out) {
  return [&out](std::size_t made, std::size_t need) { return grow(out, made, need).first(need); };
}

// While the other layer has nothing for it yet.
void wait_a_little(unsigned& idle) {
  if (++idle < 1024) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  } else {
    std::this_thread::yield();
  }
}

// One code from `bit` on: its byte and the bit after it; nothing when the
// bits end first.
std::optional<std::pair<std::uint8_t, std::size_t>> one_code(const std::vector<Node>& nodes, Bytes code,
                                                             std::size_t bit) {
  std::uint32_t at = 0;
  for (; bit < code.size() * 8; ++bit) {
    const Node& n = nodes[at];
    at = (code[bit / 8] >> (7 - bit % 8)) & 1 ? n.right : n.left;
    if (nodes[at].leaf) return std::pair{nodes[at].value, bit + 1};
  }
  return std::nullopt;
}

// Codes, and run-length groups, that a back participant takes one at a time
// from where it starts, for the front one to meet it at one of their starts.
constexpr std::size_t MEET = 256;

// One decode's place in its fast loop: the next code byte, the bit buffer
// and the output, as in decode.
struct Lane {
  const std::uint8_t* p;
  std::uint64_t buf = 0;
  unsigned have = 0;
  std::uint8_t* o;
};

// A lane starting at a code's first bit.
Lane lane_at(Bytes code, std::size_t bit, std::uint8_t* o) {
  Lane l{code.data() + bit / 8, 0, 0, o};
  for (; l.have <= 55 && l.p < code.data() + code.size(); ++l.p, l.have += 8) l.buf |= std::uint64_t{*l.p} << (56 - l.have);
  l.buf <<= bit % 8;
  l.have -= bit % 8;
  return l;
}

std::size_t lane_bit(const Lane& l, Bytes code) { return static_cast<std::size_t>(l.p - code.data()) * 8 - l.have; }

// One refill and STEPS look-ups of decode's fast loop, with 8 code bytes
// left at p and room for STEPS entries at o; false where a code longer than
// the table runs past the end of the bits.
[[gnu::always_inline]] inline bool lane_step(Lane& l, const Entry* entries, const std::vector<Node>& nodes,
                                             const std::uint8_t* stop) {
  l.buf |= load_be64(l.p) >> l.have;
  l.p += (63 - l.have) >> 3;
  l.have |= 56;
  Entry e = 0;
  for (unsigned k = 0; k < STEPS; ++k) {
    e = entries[l.buf >> TABLE_SHIFT];
    put_values(l.o, e);
    l.o += entry_count(e);
    l.buf <<= entry_bits(e);
    l.have -= entry_bits(e);
  }
  if (entry_count(e) != 0) return true;
  l.buf <<= TABLE_BITS;
  l.have -= TABLE_BITS;
  for (std::uint32_t at = entry_node(e);;) {
    if (l.have == 0) {
      for (; l.have <= 55 && l.p < stop; ++l.p, l.have += 8) l.buf |= std::uint64_t{*l.p} << (56 - l.have);
      if (l.have == 0) return false;
    }
    const Node& n = nodes[at];
    at = l.buf >> 63 ? n.right : n.left;
    l.buf <<= 1;
    --l.have;
    if (nodes[at].leaf) {
      *l.o++ = nodes[at].value;
      return true;
    }
  }
}

// The Huffman layer into `b` with the same bytes and errors as one decode,
// two decodes interleaved on one thread so that their look-ups overlap:
// the front one from the first bit, the back one from the middle of the
// code bits into a room of its own, its first codes one at a time. As in
// AtOnce, the front one, once at the middle, goes on code by code until it
// meets a start of the back one's codes; then the back one's bytes from
// there follow the front one's. Where they meet at none, the front one
// decodes on alone. With `show`, it is called now and then with a count of
// bytes at the start of the output that are final, and its bytes are never
// written again.
template <class Show>
Result<std::size_t> decode_two(const Coded& c, std::size_t limit, Unpacker::Buffer& b, Show&& show) {
  constexpr bool SHOWS = !std::is_same_v<std::remove_cvref_t<Show>, std::nullptr_t>;
  auto shown = [&](std::size_t before) {
    return [&show, before](std::size_t made) {
      if constexpr (SHOWS) {
        show(before + made);
      } else {
        (void)show;
        (void)before;
      }
      return true;
    };
  };
  const Bytes code = c.code;
  const std::size_t room = c.room.size(), middle = code.size() / 2;
  const std::size_t back_room = std::min((code.size() - middle) * 8 / c.table->shortest + 8, limit + MEET);
  std::uint8_t* const out = grow(b, 0, room + MOST_GROUP + back_room).data();
  std::uint8_t* const back = out + room + MOST_GROUP;
  auto alone = [&](std::size_t made, std::size_t bit) -> Result<std::size_t> {
    if constexpr (SHOWS) {
      TRY(const Decoded d, decode(c.nodes, *c.table, code, out + made, room - made, limit, From{bit}, shown(made)));
      return made + d.made;
    } else {
      TRY(const Decoded d, decode(c.nodes, *c.table, code, out + made, room - made, limit, From{bit}));
      return made + d.made;
    }
  };

  // The back decode's first codes, one at a time: the starts to meet.
  std::array<std::size_t, MEET + 1> starts{};
  std::size_t bit = middle * 8, counted = 0;
  for (; counted < MEET; ++counted) {
    starts[counted] = bit;
    const auto next = one_code(c.nodes, code, bit);
    if (!next) break;
    back[counted] = next->first;
    bit = next->second;
  }
  starts[counted] = bit;

  // Both fast loops together while both can run.
  const std::uint8_t* const stop = code.data() + code.size();
  const std::uint8_t* const front_last = code.data() + (middle - 16);
  const std::uint8_t* const back_last = stop - 8;
  std::uint8_t* const front_end = out + room;
  std::uint8_t* const back_end = back + back_room;
  Lane f = lane_at(code, 0, out), k = lane_at(code, bit, back + counted);
  const Entry* const entries = c.table->entries.data();
  for (unsigned steps = 1; f.p <= front_last && k.p <= back_last && front_end - f.o >= WHOLE && back_end - k.o >= WHOLE;
       ++steps) {
    if (!lane_step(f, entries, c.nodes, stop)) return alone(0, 0);
    // The front one is where one decode would be: on from there alone.
    if (!lane_step(k, entries, c.nodes, stop)) return alone(static_cast<std::size_t>(f.o - out), lane_bit(f, code));
    if constexpr (SHOWS) {
      if (steps % 256 == 0) show(static_cast<std::size_t>(f.o - out));
    }
  }

  // The front decode to the middle, then code by code through the starts.
  std::size_t made = static_cast<std::size_t>(f.o - out);
  const From to_middle{lane_bit(f, code), middle - 16};
  Result<Decoded> front = Decoded{};
  if constexpr (SHOWS) {
    front = decode(c.nodes, *c.table, code, f.o, room - made, limit, to_middle, shown(made));
  } else {
    front = decode(c.nodes, *c.table, code, f.o, room - made, limit, to_middle);
  }
  if (!front) return std::unexpected(front.error());
  made += front->made;
  if (!front->stopped) return made;
  bit = front->bit;
  std::size_t met = MEET + 1;
  for (std::size_t i = 0; made + 16 < room;) {
    while (i <= counted && starts[i] < bit) ++i;
    if (i > counted) break;
    if (starts[i] == bit) {
      met = i;
      break;
    }
    const auto next = one_code(c.nodes, code, bit);
    if (!next) break;
    out[made++] = next->first;
    bit = next->second;
  }
  if (met > MEET) return alone(made, bit);

  // The back decode on to the end of the bits.
  const std::size_t back_made = static_cast<std::size_t>(k.o - back);
  TRY(const Decoded rest, decode(c.nodes, *c.table, code, k.o, back_room - back_made, limit, From{lane_bit(k, code)}));
  const std::size_t total = made + back_made + rest.made - met;
  if (total > room) return too_large(limit);
  // Output that fills the room exactly: whether one decode refuses it
  // depends on the bits after it, so the front one decodes on alone from
  // where they met.
  if (total == room) return alone(made, bit);
  std::memmove(out + made, back + met, total - made);
  return total;
}

// Both layers at once, each from both ends of its middle, as up to four
// items of the pool, given their roles in the order they start:
// 1. The front decoder decodes the Huffman layer from its first bit and
//    shows how far its output is final.
// 2. The front expander expands whole run-length groups behind it.
// 3. The back decoder decodes from the middle of the code bits on, into a
//    room of its own, its first codes one at a time. A start of a code
//    found from the middle is one from the first bit only where the front
//    decoder, coming code by code from before the middle, meets it; there
//    the front stops, and the output is the front's up to that code and the
//    back's from it. Where it meets none (codes of one length can stay out
//    of step for good), or no back decoder has started, it decodes on alone
//    and the back decoder stops.
// 4. The back expander expands the back decoder's output in the same way,
//    into a room of its own, from its first groups taken one at a time: the
//    front expander, past the seam of the two decoders' outputs, meets it at
//    the start of a group (with the same last byte) or expands on alone.
// Each participant waits only for one that started before it, so all four
// may also run one after the other on the calling thread. An expander reads
// only whole groups before the decode is done and makes no check that can
// fail; after it, the rest goes through the same checked path as one after
// the other (room grown to the counted size, the cap), so the run-length
// layer fails only after the decode, and a failed decode stops it.
class AtOnce {
 public:
  AtOnce(const Coded& c, std::size_t limit, Unpacker::Buffer& coded, Unpacker::Buffer& out, Unpacker::Buffer& rest)
      : c_(c),
        limit_(limit),
        room_(c.room.size()),
        middle_(c.code.size() / 2),
        // The back decoder's room: the most its bits can give or the cap and
        // the codes the front takes over from it, after a gap for the seam.
        back_room_(std::min((c.code.size() - middle_) * 8 / c.table->shortest + 8, limit + MEET)),
        front_out_(grow(coded, 0, room_ + MOST_GROUP + back_room_).data()),
        back_out_(front_out_ + room_ + MOST_GROUP),
        out_(out),
        rest_(rest) {}

  Result<Bytes> run() {
    base::pool::run(4, 4, [&](std::size_t, std::size_t) {
      switch (started_.fetch_add(1, std::memory_order_relaxed)) {
        case 0: front_decode(); break;
        case 1: front_expand(); break;
        case 2: back_decode(); break;
        default: back_expand(); break;
      }
    });
    for (const std::exception_ptr& e : thrown_)
      if (e) std::rethrow_exception(e);
    if (!*front_.result) return std::unexpected(front_.result->error());
    if (front_.state.load(std::memory_order_relaxed) == MET) {
      if (!*back_.result) return std::unexpected(back_.result->error());
      const std::size_t total = met_made_ + (*back_.result)->made - met_code_;
      if (total > room_) return too_large(limit_);
      // Output that fills the room exactly: whether one decode refuses it
      // depends on the bits after it (the bytes are the same).
      if (total == room_) TRY_VOID(decode(c_.nodes, *c_.table, c_.code, front_out_, room_, limit_));
    }
    TRY(const std::size_t made, *expanded_);
    if (!runs_met_) return Bytes(out_.bytes.get(), made);
    // The back expander's bytes from where they met after the front's.
    TRY(const std::size_t back_made, *back_expanded_);
    if (back_in_front_) return Bytes(out_.bytes.get(), back_made);
    const std::size_t more = back_made - group_made_[runs_met_group_];
    if (more > limit_ - made) return too_large(limit_);
    std::uint8_t* const to = grow(out_, made, made + more).data();
    std::memcpy(to + made, rest_.bytes.get() + group_made_[runs_met_group_], more);
    return Bytes(to, made + more);
  }

 private:
  enum : int { UNDER_WAY, DECODED, FAILED, MET, STOPPED };
  struct alignas(64) Side {
    std::atomic<std::size_t> made{0};  // bytes final
    std::atomic<int> state{UNDER_WAY};
    std::optional<Result<Decoded>> result;
  };

  static auto shows(Side& s, std::size_t before) {
    return [&s, before](std::size_t made) {
      s.made.store(before + made, std::memory_order_release);
      return true;
    };
  }

  void front_decode() try {
    auto r = decode(c_.nodes, *c_.table, c_.code, front_out_, room_, limit_, From{0, middle_ - 16}, shows(front_, 0));
    if (r && r->stopped) {
      std::size_t made = r->made, bit = r->bit;
      const std::size_t n = counted_.load(std::memory_order_acquire);
      // Code by code through the back's starts, while well inside the room
      // (near its end, the decode below decides).
      for (std::size_t k = 0; n > 0 && made + 16 < room_;) {
        while (k < n && starts_[k] < bit) ++k;
        if (k == n) break;
        if (starts_[k] == bit) {
          met_made_ = made;
          met_code_ = k;
          front_.made.store(made, std::memory_order_relaxed);
          front_.result = Decoded{made, bit, true};
          front_.state.store(MET, std::memory_order_release);
          return;
        }
        const auto next = one_code(c_.nodes, c_.code, bit);
        if (!next) break;
        front_out_[made++] = next->first;
        bit = next->second;
      }
      alone_.store(true, std::memory_order_relaxed);
      front_.made.store(made, std::memory_order_release);
      r = decode(c_.nodes, *c_.table, c_.code, front_out_ + made, room_ - made, limit_, From{bit}, shows(front_, made));
      if (r) r->made += made;
    }
    if (r) front_.made.store(r->made, std::memory_order_relaxed);
    const int state = r ? DECODED : FAILED;
    front_.result = std::move(r);
    front_.state.store(state, std::memory_order_release);
  } catch (...) {
    thrown_[0] = std::current_exception();
    front_.state.store(FAILED, std::memory_order_release);
  }

  void back_decode() try {
    if (alone_.load(std::memory_order_relaxed)) {
      back_.state.store(STOPPED, std::memory_order_release);
      return;
    }
    std::size_t bit = middle_ * 8, k = 0;
    for (; k < MEET; ++k) {
      starts_[k] = bit;
      const auto next = one_code(c_.nodes, c_.code, bit);
      if (!next) break;
      back_out_[k] = next->first;
      bit = next->second;
    }
    starts_[k] = bit;
    back_.made.store(k, std::memory_order_relaxed);
    counted_.store(k + 1, std::memory_order_release);
    auto r = decode(c_.nodes, *c_.table, c_.code, back_out_ + k, back_room_ - k, limit_, From{bit},
                    [&](std::size_t made) {
                      back_.made.store(k + made, std::memory_order_release);
                      return !alone_.load(std::memory_order_relaxed);
                    });
    if (r) r->made += k;
    const int state = !r ? FAILED : r->stopped ? STOPPED : DECODED;
    if (r) back_.made.store(r->made, std::memory_order_relaxed);
    back_.result = std::move(r);
    back_.state.store(state, std::memory_order_release);
  } catch (...) {
    thrown_[2] = std::current_exception();
    back_.state.store(FAILED, std::memory_order_release);
  }

  // An expander's place: the next input byte of `d`, its room and output.
  struct Place {
    const std::uint8_t* d;
    std::size_t i = 0;
    std::span<std::uint8_t> to;
    std::uint8_t* o;
    std::uint8_t last = 0;
    std::size_t made() const { return static_cast<std::size_t>(o - to.data()); }
    // Whole groups of the first n bytes; whether any was expanded.
    bool whole(std::size_t n) {
      const std::size_t from = i;
      whole_groups(d, n, i, o, to.data() + to.size(), last);
      return i != from;
    }
    // One group, when the bytes shown and the room hold a whole one.
    bool one(std::size_t shown) {
      if (shown - i <= MOST_GROUP || to.data() + to.size() - o < static_cast<std::ptrdiff_t>(MOST_GROUP)) return false;
      return whole(i + MOST_GROUP + 1);
    }
  };

  // Whole groups of what `s` shows (less `before`) while it is under way,
  // or, with `stop`, until it says so; the final state of `s`.
  template <class Stop = std::nullptr_t>
  static int follow(Place* at, Side& s, std::size_t before, Stop&& stop = nullptr) {
    int state = UNDER_WAY;
    for (unsigned idle = 0; (state = s.state.load(std::memory_order_acquire)) == UNDER_WAY;) {
      if constexpr (!std::is_same_v<std::remove_cvref_t<Stop>, std::nullptr_t>) {
        if (stop()) return STOPPED;
      }
      if (at && at->whole(s.made.load(std::memory_order_acquire) - before)) {
        idle = 0;
      } else {
        wait_a_little(idle);
      }
    }
    return state;
  }

  // Waits while `s` is under way; its final state.
  static int wait_for(const std::atomic<int>& s) {
    int state = UNDER_WAY;
    for (unsigned idle = 0; (state = s.load(std::memory_order_acquire)) == UNDER_WAY;) wait_a_little(idle);
    return state;
  }

  // The front expander expands on alone: the back one stops.
  void expand_alone() {
    runs_alone_.store(true, std::memory_order_relaxed);
    runs_front_.store(STOPPED, std::memory_order_release);
  }

  void front_expand() try {
    // The run-length form is not there yet: a room of eight times the packed
    // bytes, which few files pass.
    const std::span<std::uint8_t> to = first_room(out_, c_.code.size() * 8, limit_);
    front_room_ = to;
    Place at{front_out_, 0, to, to.data()};
    int state = follow(&at, front_, 0);
    if (state == FAILED) {
      expand_alone();
      return;
    }
    std::size_t n = front_.made.load(std::memory_order_relaxed);
    if (state == MET) {
      at.whole(n);
      const std::size_t tail = n - at.i;
      if (tail <= MOST_GROUP) {
        // The seam: the front's last bytes go just before the back's from
        // where they met, over the back's codes before it and the gap.
        std::uint8_t* const seam = back_out_ + met_code_ - tail;
        std::memmove(seam, at.d + at.i, tail);
        at.d = seam;
        at.i = 0;
        const std::size_t shift = met_code_ - tail;  // from the seam to the back's output
        if (meet_back_expander(at, shift)) {
          if (wait_for(moving_) == MET) {
            std::memcpy(front_room_.data() + runs_met_made_, rest_.bytes.get() + move_from_, move_len_);
            moved_.store(true, std::memory_order_release);
          }
          return;
        }
        expand_alone();
        state = follow(&at, back_, shift);
        n = back_.made.load(std::memory_order_relaxed) - shift;
      } else {
        // The room ran out before the seam: the back's bytes after the
        // front's, once the back is done.
        expand_alone();
        state = follow(nullptr, back_, 0);
        const std::size_t back_made = back_.made.load(std::memory_order_relaxed);
        if (state == DECODED && met_made_ + back_made - met_code_ <= room_) {
          std::memcpy(front_out_ + met_made_, back_out_ + met_code_, back_made - met_code_);
          n = met_made_ + back_made - met_code_;
        }
      }
      if (state != DECODED || met_made_ + back_.made.load(std::memory_order_relaxed) - met_code_ > room_) return;
    } else {
      expand_alone();
    }
    expanded_ = run_length(Bytes(at.d, n), at.to, limit_, grower(out_), Runs{at.i, at.made(), at.last});
  } catch (...) {
    thrown_[1] = std::current_exception();
    expand_alone();
  }

  // Past the seam, group by group through the back expander's starts
  // (`shift` bytes on in the back decoder's output); true where they meet.
  bool meet_back_expander(Place& at, std::size_t shift) {
    const std::size_t n = groups_.load(std::memory_order_acquire);
    for (std::size_t m = 0; n > 0;) {
      // In the seam's bytes (each start is past the seam).
      while (m < n && group_at_[m] - shift < at.i) ++m;
      if (m == n) return false;
      if (group_at_[m] - shift == at.i && group_last_[m] == at.last) {
        expanded_ = at.made();
        runs_met_made_ = at.made();
        runs_met_group_ = m;
        runs_met_ = true;
        runs_front_.store(MET, std::memory_order_release);
        return true;
      }
      for (unsigned idle = 0; !at.one(back_.made.load(std::memory_order_acquire) - shift); wait_a_little(idle)) {
        if (back_.state.load(std::memory_order_acquire) != UNDER_WAY &&
            !at.one(back_.made.load(std::memory_order_relaxed) - shift))
          return false;
      }
    }
    return false;
  }

  void back_expand() try {
    auto give_up = [&] { return runs_alone_.load(std::memory_order_relaxed); };
    // Its start: past the back decoder's codes taken one at a time.
    for (unsigned idle = 0; counted_.load(std::memory_order_acquire) == 0; wait_a_little(idle)) {
      if (back_.state.load(std::memory_order_acquire) != UNDER_WAY || give_up()) return;
    }
    const std::span<std::uint8_t> to = first_room(rest_, c_.code.size() * 4, limit_);
    Place at{back_out_, counted_.load(std::memory_order_relaxed) - 1, to, to.data()};
    std::size_t m = 0;
    for (; m < MEET; ++m) {
      group_at_[m] = at.i;
      group_last_[m] = at.last;
      group_made_[m] = at.made();
      unsigned idle = 0;
      while (!at.one(back_.made.load(std::memory_order_acquire))) {
        if (give_up() || back_.state.load(std::memory_order_acquire) != UNDER_WAY) break;
        wait_a_little(idle);
      }
      if (at.i == group_at_[m]) break;
    }
    groups_.store(m, std::memory_order_release);
    if (m == 0) return;
    // Once the front expander has met it, the bytes from there on go to the
    // front's room after the front's: the front expander copies those made
    // so far, and this one expands on there. Decided on every way out.
    struct Decided {
      std::atomic<int>& moving;
      ~Decided() {
        int u = UNDER_WAY;
        moving.compare_exchange_strong(u, STOPPED, std::memory_order_release);
      }
    } decided{moving_};
    auto move = [&] {
      const std::size_t from = group_made_[runs_met_group_], len = at.made() - from;
      if (runs_met_made_ + len > front_room_.size()) {
        moving_.store(STOPPED, std::memory_order_release);
        return;
      }
      move_from_ = from;
      move_len_ = len;
      at.to = front_room_;
      at.o = front_room_.data() + runs_met_made_ + len;
      moving_.store(MET, std::memory_order_release);
    };
    int state = UNDER_WAY;
    for (unsigned idle = 0; (state = back_.state.load(std::memory_order_acquire)) == UNDER_WAY;) {
      if (give_up()) return;
      if (moving_.load(std::memory_order_relaxed) == UNDER_WAY && runs_front_.load(std::memory_order_acquire) == MET) move();
      if (at.whole(back_.made.load(std::memory_order_acquire))) {
        idle = 0;
      } else {
        wait_a_little(idle);
      }
    }
    if (state != DECODED) return;
    // Its bytes count only where the two decoders met and the front
    // expander meets it.
    if (wait_for(front_.state) != MET || wait_for(runs_front_) != MET) return;
    if (moving_.load(std::memory_order_relaxed) == UNDER_WAY) move();
    const Bytes rest(at.d, back_.made.load(std::memory_order_relaxed));
    if (moving_.load(std::memory_order_relaxed) == MET) {
      // The room may grow only once the front expander's copy is in it.
      for (unsigned idle = 0; !moved_.load(std::memory_order_acquire);) wait_a_little(idle);
      back_expanded_ = run_length(rest, at.to, limit_, grower(out_), Runs{at.i, at.made(), at.last});
      back_in_front_ = true;
    } else {
      back_expanded_ = run_length(rest, at.to, limit_, grower(rest_), Runs{at.i, at.made(), at.last});
    }
  } catch (...) {
    thrown_[3] = std::current_exception();
  }

  const Coded& c_;
  const std::size_t limit_;
  const std::size_t room_;  // the Huffman layer's
  const std::size_t middle_;
  const std::size_t back_room_;
  std::uint8_t* const front_out_;
  std::uint8_t* const back_out_;
  Unpacker::Buffer& out_;
  Unpacker::Buffer& rest_;

  alignas(64) std::atomic<unsigned> started_{0};
  Side front_, back_;
  std::atomic<bool> alone_{false};       // the front decoder decodes on alone
  std::atomic<std::size_t> counted_{0};  // code starts the back decoder found, once final
  std::array<std::size_t, MEET + 1> starts_{};
  std::size_t met_made_ = 0;  // where the decoders met: the front's bytes, the back's codes
  std::size_t met_code_ = 0;

  alignas(64) std::atomic<int> runs_front_{UNDER_WAY};  // MET once the expanders met, or STOPPED
  std::atomic<bool> runs_alone_{false};                 // the front expander expands on alone
  std::atomic<std::size_t> groups_{0};                  // group starts the back expander found, once final
  std::array<std::size_t, MEET> group_at_{};            // in the back decoder's output
  std::array<std::uint8_t, MEET> group_last_{};
  std::array<std::size_t, MEET> group_made_{};
  bool runs_met_ = false;
  std::size_t runs_met_made_ = 0;  // where the expanders met: the front's bytes, the back's group
  std::size_t runs_met_group_ = 0;
  std::span<std::uint8_t> front_room_;
  std::atomic<int> moving_{UNDER_WAY};  // MET: the back's bytes go after the front's, or STOPPED
  std::size_t move_from_ = 0, move_len_ = 0;
  std::atomic<bool> moved_{false};
  bool back_in_front_ = false;

  std::optional<Result<std::size_t>> expanded_, back_expanded_;
  std::exception_ptr thrown_[4];
};

// The two layers one behind the other, as two items of the pool: the
// decoder decodes the Huffman layer as one decode does (two interleaved
// decodes on its thread) and shows how far its output is final; the expander
// expands whole run-length groups of that output behind it, into a room that
// `grow(made, need)` gives (as for run_length), which it grows itself while
// it follows. Once the decode is done, the rest goes through the same checked
// path as one after the other, so the bytes and errors are those of unhuff
// and then the run-length layer. The expansion's place is held by one of
// them at a time, in stretches: the rest is expanded by whichever takes it
// first after the decode (the decoder, where the expander is late or out of
// its core). The expander waits only for the decoder, which started before
// it, so both may also run one after the other on the calling thread.
template <class Grow>
class Behind {
 public:
  Behind(const Coded& c, std::size_t limit, Unpacker::Buffer& coded, std::span<std::uint8_t> room, Grow& grow)
      : c_(c), limit_(limit), coded_(coded), room_(room), o_(room.data()), grow_(grow) {}

  // The run-length layer's output: the count of bytes made in the last room
  // that `grow` gave (or the first).
  Result<std::size_t> run() {
    base::pool::run(2, 2, [&](std::size_t, std::size_t) {
      if (started_.fetch_add(1, std::memory_order_relaxed) == 0) {
        decoder();
      } else {
        expander();
      }
    });
    for (const std::exception_ptr& e : thrown_)
      if (e) std::rethrow_exception(e);
    if (!*decoded_) return std::unexpected(decoded_->error());
    return *expanded_;
  }

 private:
  // Whole groups expanded in one hold of the place, at most.
  static constexpr std::size_t STRETCH = std::size_t{32} << 10;

  void decoder() {
    try {
      decoded_ = decode_two(c_, limit_, coded_,
                            [&](std::size_t made) { shown_.store(made, std::memory_order_release); });
    } catch (...) {
      thrown_[0] = std::current_exception();
    }
    done_.store(true, std::memory_order_release);
    for (unsigned idle = 0; !finished_.load(std::memory_order_acquire); wait_a_little(idle)) {
      if (!held_.exchange(true, std::memory_order_acquire)) {
        finish();
        held_.store(false, std::memory_order_release);
      }
    }
  }

  void expander() {
    for (unsigned idle = 0;;) {
      // Taken by the decoder: it expands the rest.
      if (held_.exchange(true, std::memory_order_acquire)) return;
      if (done_.load(std::memory_order_acquire)) {
        finish();
        held_.store(false, std::memory_order_release);
        return;
      }
      const bool moved = follow();
      held_.store(false, std::memory_order_release);
      if (moved) {
        idle = 0;
      } else {
        wait_a_little(idle);
      }
    }
  }

  // One stretch of whole groups of what the decoder shows; whether it moved.
  bool follow() try {
    const std::size_t n = shown_.load(std::memory_order_acquire);
    if (n == 0) return false;
    // The decoder's room stays where it is until the decode is done.
    const std::uint8_t* const d = coded_.bytes.get();
    const std::size_t from = i_;
    whole_groups(d, std::min(n, i_ + STRETCH), i_, o_, room_.data() + room_.size(), last_);
    if (i_ != from) return true;
    if (n - i_ <= MOST_GROUP || room_.size() >= limit_) return false;
    // The room is short of a whole group: twice as large, within the limit.
    const auto made = static_cast<std::size_t>(o_ - room_.data());
    room_ = grow_(made, std::min(limit_, std::max(room_.size(), MOST_GROUP) * 2));
    o_ = room_.data() + made;
    return true;
  } catch (...) {
    thrown_[1] = std::current_exception();
    failed_ = true;
    return false;
  }

  // The rest, once the decode is done (by the holder of the place).
  void finish() {
    if (finished_.load(std::memory_order_relaxed)) return;
    try {
      if (!failed_ && decoded_ && *decoded_) {
        const auto made = static_cast<std::size_t>(o_ - room_.data());
        expanded_ = run_length(Bytes(coded_.bytes.get(), **decoded_), room_, limit_, grow_, Runs{i_, made, last_});
      }
    } catch (...) {
      thrown_[1] = std::current_exception();
    }
    finished_.store(true, std::memory_order_release);
  }

  const Coded& c_;
  const std::size_t limit_;
  Unpacker::Buffer& coded_;
  // The expansion's place, with its holder.
  std::span<std::uint8_t> room_;
  std::uint8_t* o_;
  std::size_t i_ = 0;
  std::uint8_t last_ = 0;
  bool failed_ = false;
  Grow& grow_;
  std::atomic<unsigned> started_{0};
  alignas(64) std::atomic<std::size_t> shown_{0};
  std::atomic<bool> done_{false};  // the decode, its result set
  alignas(64) std::atomic<bool> held_{false};
  std::atomic<bool> finished_{false};  // the expansion, its result set
  std::optional<Result<std::size_t>> decoded_, expanded_;
  std::exception_ptr thrown_[2];
};

// Whether the two layers go one behind the other: from this many code bytes
// on, when the pool has a worker.
constexpr std::size_t BEHIND_FROM = Unpacker::AT_ONCE_FROM;
bool behind(const Coded& c) { return c.code.size() >= BEHIND_FROM && base::pool::workers() >= 1; }

// The expander's first room for `c`: four times the code bytes, about what
// packed saved games unpack to.
std::size_t behind_room(const Coded& c, std::size_t limit) { return std::min(c.code.size() * 4 + MOST_GROUP, limit); }

}  // namespace

Result<std::vector<std::uint8_t>> unhuff(Bytes data, std::size_t limit) {
  Unpacker::Buffer b;
  TRY(const Bytes out, unhuff_into(data, limit, b));
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

Result<std::vector<std::uint8_t>> unhuff_plain(Bytes data, std::size_t limit) {
  Unpacker::Buffer b;
  TRY(const Coded c, prepare(data, limit, b));
  TRY(const Decoded d, decode(c.nodes, *c.table, c.code, c.room.data(), c.room.size(), limit));
  return std::vector<std::uint8_t>(c.room.data(), c.room.data() + d.made);
}

Result<base::ByteBuf> unrle(Bytes data, std::size_t limit) { return unrle_fresh(data, limit); }

Result<base::ByteBuf> unpack(Bytes data, std::size_t limit) {
  Unpacker::Buffer b;
  TRY(const Coded c, prepare(data, limit, b));
  if (behind(c)) {
    // The size is not known before the end: a first room that grows, as
    // the bytes come.
    base::ByteBuf out;
    out.reserve(behind_room(c, limit));
    base::prefer_huge_pages_for(out);
    out.resize(behind_room(c, limit));
    auto grow_out = [&out](std::size_t, std::size_t need) {
      out.resize(need);
      return std::span<std::uint8_t>(out);
    };
    TRY(const std::size_t made, Behind(c, limit, b, out, grow_out).run());
    out.resize(made);
    return out;
  }
  TRY(const Bytes rle, decode_coded(c, limit, b));
  return unrle_fresh(rle, limit);
}

Result<Bytes> Unpacker::unpack(Bytes data, std::size_t limit) {
  TRY(const Coded c, prepare(data, limit, coded_));
  // All four parts of both layers at once where each can have a thread of
  // its own; else, with a worker, the two layers one behind the other.
  if (data.size() >= AT_ONCE_FROM && base::pool::workers() >= 3) return AtOnce(c, limit, coded_, out_, rest_).run();
  if (behind(c)) {
    auto grow_out = grower(out_);
    TRY(const std::size_t made, Behind(c, limit, coded_, first_room(out_, c.code.size() * 8, limit), grow_out).run());
    return Bytes(out_.bytes.get(), made);
  }
  std::size_t rle_size = 0;
  if (c.code.size() >= TWO_LANES_FROM) {
    TRY(rle_size, decode_two(c, limit, coded_));
  } else {
    TRY(const Decoded d, decode(c.nodes, *c.table, c.code, c.room.data(), c.room.size(), limit));
    rle_size = d.made;
  }
  const Bytes rle(coded_.bytes.get(), rle_size);
  // Packed saved games unpack to about three times their run-length form.
  TRY(const std::size_t made, run_length(rle, first_room(out_, rle.size() / 8 * 24, limit), limit, grower(out_)));
  return Bytes(out_.bytes.get(), made);
}

}  // namespace formats::pack

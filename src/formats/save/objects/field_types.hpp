#pragma once
// Object records of saved games: the nesting guard, whole-chunk reading and
// the field types shared by the records.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/inline_vec.hpp"
#include "base/small_vec.hpp"
#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/objects/record.hpp"
#include "formats/save/objects/write.hpp"

namespace formats::save::objects {

// ---- nesting guard ----------------------------------------------------------

inline constexpr std::uint32_t MAX_DEPTH = 64;

// Runs a reader that can contain itself one level deeper on the cursor; the
// 65th level fails.
template <class Inner>
auto nested(Cur& c, Inner&& inner) -> decltype(inner()) {
  const std::uint32_t d = c.depth();
  if (d >= MAX_DEPTH)
    return std::unexpected(
        Error::invalid(base::cat(c.what(), ": objects nested too deeply at byte ", c.position())));
  struct Restore {
    Cur& c;
    std::uint32_t d;
    ~Restore() { c.set_depth(d); }
  } restore{c, d};
  c.set_depth(d + 1);
  return std::forward<Inner>(inner)();
}

// The error for a tag byte that names no kind; the tag was just read.
Error bad(const Cur& c, std::string_view kind, std::uint32_t tag);

namespace chunks {
// Reads one chunk record and checks that it used the whole payload.
template <class T>
Result<T> whole(std::span<const std::uint8_t> payload, std::string_view what, std::uint8_t id, const Layout& layout) {
  Cur c(payload, what, layout);
  TRY(T v, rd<T>(c));
  if (c.position() != payload.size())
    return invalid(base::cat("save chunk ", static_cast<unsigned>(id), ": parsed ", c.position(), " of ",
                             payload.size(), " bytes"));
  return v;
}
}  // namespace chunks

// ---- shared byte grid ---------------------------------------------------

// A byte vector shared by its copies and copied on the first write by a
// holder that does not own it alone. The holder count is atomic.
class GridBytes {
 public:
  GridBytes() : buf_(std::make_shared<std::vector<std::uint8_t>>()) {}
  explicit GridBytes(std::vector<std::uint8_t> bytes)
      : buf_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}
  template <class It>
  static GridBytes collect(It first, It last) {
    return GridBytes(std::vector<std::uint8_t>(first, last));
  }

  const std::vector<std::uint8_t>& bytes() const { return *buf_; }
  std::size_t size() const { return buf_->size(); }
  bool empty() const { return buf_->empty(); }
  std::uint8_t operator[](std::size_t i) const { return (*buf_)[i]; }
  auto begin() const { return buf_->cbegin(); }
  auto end() const { return buf_->cend(); }

  // Mutable access: unshares first when another holder shares the bytes.
  std::vector<std::uint8_t>& make_mut();
  // The bytes, handed over without a copy when this is the only holder.
  std::vector<std::uint8_t> into_vec() &&;
  // Holders of the buffer (for tests and diagnostics).
  long holders() const { return buf_.use_count(); }

  bool operator==(const GridBytes& o) const { return buf_ == o.buf_ || *buf_ == *o.buf_; }

 private:
  std::shared_ptr<std::vector<std::uint8_t>> buf_;
};

// ---- per-gang values ----------------------------------------------------

// One byte per gang column; as many columns as the layout's gang width are stored.
struct GangBytes {
  std::array<std::uint8_t, 8> v{};

  std::uint8_t& operator[](std::size_t i) { return v[i]; }
  std::uint8_t operator[](std::size_t i) const { return v[i]; }
  // Highest column holding a non-zero byte in any row, plus one; at least 4.
  static std::size_t used(const std::vector<GangBytes>& rows);
  // The 8 bytes as one little-endian number.
  std::uint64_t as_u64() const;
  // Lower-case hexadecimal of as_u64() (no prefix).
  std::string hex() const;
  bool operator==(const GangBytes&) const = default;
};

// N bytes: N/8 for each of 8 gang slots; as many slots as the layout's gang width are stored.
template <std::size_t N>
struct GangTable {
  static_assert(N == 16 || N == 32 || N == 64);
  static constexpr std::size_t PER_GANG = N / 8;
  std::array<std::uint8_t, N> v{};

  static GangTable from_slice(std::span<const std::uint8_t> b) {
    GangTable t;
    std::copy_n(b.begin(), std::min(b.size(), N), t.v.begin());
    return t;
  }
  std::span<const std::uint8_t> saved(const Layout& l) const { return std::span<const std::uint8_t>(v).first(stored_size(l)); }
  std::span<std::uint8_t, PER_GANG> gang(std::size_t i) { return std::span<std::uint8_t, PER_GANG>(v.data() + i * PER_GANG, PER_GANG); }
  static std::size_t stored_size(const Layout& l) { return l.columns() * PER_GANG; }
  std::uint8_t& operator[](std::size_t i) { return v[i]; }
  std::uint8_t operator[](std::size_t i) const { return v[i]; }
  bool operator==(const GangTable&) const = default;
};

// One signed 32-bit value per gang slot; as many as the layout's gang width are stored.
struct GangWords {
  std::array<std::int32_t, 8> v{};

  std::int32_t& operator[](std::size_t i) { return v[i]; }
  std::int32_t operator[](std::size_t i) const { return v[i]; }
  // The first four values as 16 little-endian bytes.
  std::array<std::uint8_t, 16> orig_bytes() const;
  bool operator==(const GangWords&) const = default;
};

// ---- layout-dependent numbers -------------------------------------------

// A u32 stored in 4 bytes in the saved-game layout and 2 in the scenario layout.
struct Wide {
  std::uint32_t v = 0;
  Wide() = default;
  Wide(std::uint32_t x) : v(x) {}
  operator std::uint32_t() const { return v; }
};

// A map coordinate: 2 bytes in the wide layout, else 1.
struct Coord {
  std::uint16_t v = 0;
  Coord() = default;
  Coord(std::uint16_t x) : v(x) {}
  operator std::uint16_t() const { return v; }
  std::string display() const { return base::cat(v); }
};

// As Coord; 0xFFFF means none (the byte 255 in the narrow layout).
struct CoordOr {
  static constexpr std::uint16_t NONE = 0xFFFF;
  std::uint16_t v = NONE;
  CoordOr() = default;
  CoordOr(std::uint16_t x) : v(x) {}
  operator std::uint16_t() const { return v; }
  bool is_none() const { return v == NONE; }
};

// ---- grids, positions, heads ----------------------------------------------

// w x h cells of one bit each; the stored byte count is not checked against w and h.
struct BitGrid {
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  GridBytes data;
  bool operator==(const BitGrid&) const = default;
};

struct Pos {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t sx = 0;
  std::uint8_t sy = 0;
  TVN_FIELDS(Pos, x, y, TVN_AS(f_4, sx), TVN_AS(f_5, sy))
};

// The 13-byte head of most object records.
struct Entity {
  std::uint8_t heading = 0;
  std::uint8_t back_heading = 0;
  std::uint8_t frame = 0;
  std::uint16_t sprite = 0;
  std::uint8_t action = 0;
  std::uint8_t kind = 0;
  Pos pos;
  TVN_FIELDS(Entity, TVN_AS(f_0e, heading), TVN_AS(f_10, back_heading), TVN_AS(f_0f, frame), TVN_AS(f_0c, sprite),
             TVN_AS(f_11, action), kind, pos)
};

// Records whose Fixed lists hold their N values inside the enclosing record
// (a block's tiles), so that a std::vector of such records is one allocation.
template <class T>
inline constexpr bool FIXED_INLINE = false;

// Exactly N values of T, stored with no count. A few small plain values are
// held inside the record (no allocation), and so are those of FIXED_INLINE
// records; anything else in a std::vector. Either list can be resized like a
// vector (an inline list of records up to N values); the writer refuses a
// Fixed that does not hold N values.
template <class T, std::size_t N>
using FixedList = std::conditional_t<
    FIXED_INLINE<T>, base::InlineVec<T, N>,
    std::conditional_t<std::is_trivially_copyable_v<T> && N * sizeof(T) <= 32, base::SmallVec<T, N>, std::vector<T>>>;

template <class T, std::size_t N>
struct Fixed {
  FixedList<T, N> v = FixedList<T, N>(N);
  T& operator[](std::size_t i) { return v[i]; }
  const T& operator[](std::size_t i) const { return v[i]; }
  std::size_t size() const { return v.size(); }
  auto begin() { return v.begin(); }
  auto end() { return v.end(); }
  auto begin() const { return v.begin(); }
  auto end() const { return v.end(); }
  bool operator==(const Fixed&) const = default;
};

// A value stored only in the saved-game layout; absent in the scenario layout.
template <class T>
struct SaveOnly {
  std::optional<T> v;
  SaveOnly() = default;
  SaveOnly(T x) : v(std::move(x)) {}
  bool has_value() const { return v.has_value(); }
  T& operator*() { return *v; }
  const T& operator*() const { return *v; }
  T* operator->() { return &*v; }
  const T* operator->() const { return &*v; }
  bool operator==(const SaveOnly&) const = default;
};

// An owned byte vector with a u32 byte count.
struct Blob {
  std::vector<std::uint8_t> v;
  bool operator==(const Blob&) const = default;
};

// ---- stored forms ---------------------------------------------------------

namespace detail {
// Prints `Name(inner)`.
template <class F>
void tuple_debug(std::string& out, std::string_view name, F&& inner) {
  out += name;
  out += '(';
  inner();
  out += ')';
}
void debug_bytes(std::string& out, std::span<const std::uint8_t> b);
}  // namespace detail

template <>
struct Codec<GangBytes> {
  static Result<void> read(Cur& c, GangBytes& g);
  static bool skip(detail::Skipper& s) { return s.step(s.layout.columns()); }
  static void write(const GangBytes& g, Out& out);
  static void debug(const GangBytes& g, std::string& out);
};

template <std::size_t N>
struct Codec<GangTable<N>> {
  static Result<void> read(Cur& c, GangTable<N>& t) {
    t.v.fill(0);
    TRY(auto b, c.take(GangTable<N>::stored_size(c.layout())));
    std::copy(b.begin(), b.end(), t.v.begin());
    return {};
  }
  static void write(const GangTable<N>& t, Out& out) { write::put_bytes(out, t.saved(out.layout)); }
  // Always the first N/2 bytes, then up to the last non-zero one.
  static void debug(const GangTable<N>& t, std::string& out) {
    std::size_t last = N / 2;
    for (std::size_t i = N; i > N / 2; --i)
      if (t.v[i - 1] != 0) {
        last = i;
        break;
      }
    detail::debug_bytes(out, std::span<const std::uint8_t>(t.v).first(last));
  }
};

template <>
struct Codec<GangWords> {
  static Result<void> read(Cur& c, GangWords& g);
  static void write(const GangWords& g, Out& out);
  static void debug(const GangWords& g, std::string& out);
};

template <>
struct Codec<Wide> {
  static Result<void> read(Cur& c, Wide& w);
  static void write(const Wide& w, Out& out);
  static void debug(const Wide& w, std::string& out);
};

template <>
struct Codec<Coord> {
  [[gnu::always_inline]] static Result<void> read(Cur& c, Coord& v) {
    if (c.next_pos(v.v)) [[likely]]
      return {};
    return c.short_of(c.pos_width());
  }
  static std::size_t stored_size(bool wide) { return wide ? 2 : 1; }
  [[gnu::always_inline]] static void read_fixed(detail::FixedReadVisitor& r, Coord& v) {
    v.v = r.wide ? cur::load_le<std::uint16_t>(r.p) : *r.p;
    r.p += r.wide ? 2 : 1;
  }
  static void write(const Coord& v, Out& out);
  static void debug(const Coord& v, std::string& out);
};

template <>
struct Codec<CoordOr> {
  static Result<void> read(Cur& c, CoordOr& v);
  static std::size_t stored_size(bool wide) { return wide ? 2 : 1; }
  [[gnu::always_inline]] static void read_fixed(detail::FixedReadVisitor& r, CoordOr& v) {
    v.v = r.wide ? cur::load_le<std::uint16_t>(r.p) : *r.p == 255 ? CoordOr::NONE : std::uint16_t{*r.p};
    r.p += r.wide ? 2 : 1;
  }
  static void write(const CoordOr& v, Out& out);
  static void debug(const CoordOr& v, std::string& out);
};

template <>
struct Codec<GridBytes> {
  static void debug(const GridBytes& g, std::string& out) { detail::debug_bytes(out, g.bytes()); }
};

template <>
struct Codec<BitGrid> {
  static Result<void> read(Cur& c, BitGrid& g);
  static void write(const BitGrid& g, Out& out);
  static void debug(const BitGrid& g, std::string& out);
};

template <class T, std::size_t N>
struct Codec<Fixed<T, N>> {
  // Read in place: a Fixed already holds its N values.
  static Result<void> read(Cur& c, Fixed<T, N>& f) {
    if (f.v.size() != N) f.v.assign(N, T{});
    detail::ReadVisitor rv{c, std::nullopt};
    for (auto& x : f.v) {
      rv("", x);
      if (rv.err) return std::unexpected(std::move(*rv.err));
    }
    return {};
  }
  static std::size_t stored_size(bool wide) {
    const std::size_t n = detail::stored_size<T>(wide);
    return n == detail::VARIES ? n : N * n;
  }
  [[gnu::always_inline]] static void read_fixed(detail::FixedReadVisitor& r, Fixed<T, N>& f) {
    if (f.v.size() != N) f.v.assign(N, T{});
    for (auto& x : f.v) r("", x);
  }
  static bool skip(detail::Skipper& s) {
    for (std::size_t i = 0; i < N; ++i)
      if (!detail::skip<T>(s)) return false;
    return true;
  }
  static void write(const Fixed<T, N>& f, Out& out) {
    for (const auto& x : f.v) write_to(x, out);
  }
  static void debug(const Fixed<T, N>& f, std::string& out) {
    detail::tuple_debug(out, "Fixed", [&] { debug_list(f.v, out); });
  }
};

template <class T>
struct Codec<SaveOnly<T>> {
  static Result<void> read(Cur& c, SaveOnly<T>& s) {
    if (c.layout().scenario()) {
      s.v.reset();
      return {};
    }
    s.v.emplace();
    return read_into(c, *s.v);
  }
  static void write(const SaveOnly<T>& s, Out& out) {
    if (out.layout.scenario()) return;
    if (s.v) {
      write_to(*s.v, out);
    } else {
      write_to(T{}, out);
    }
  }
  static void debug(const SaveOnly<T>& s, std::string& out) {
    out += "SaveOnly(";
    debug_to(s.v, out);
    out += ')';
  }
};

template <>
struct Codec<Blob> {
  static Result<void> read(Cur& c, Blob& b);
  static void write(const Blob& b, Out& out);
  static void debug(const Blob& b, std::string& out);
};

}  // namespace formats::save::objects

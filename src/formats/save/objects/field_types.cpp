/*
 * Codec bodies and helpers for the field types that the object records are built from. The layout
 * carried by the cursor or the output decides how many gang columns are stored and how wide a Wide
 * is, so data must be read with the layout it was written with. In memory the values keep one
 * shape in every layout, and gang columns that are not stored read as zero. GridBytes shares its
 * buffer between copies until one of them is changed.
 */
#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects {

namespace detail {
void debug_bytes(std::string& out, std::span<const std::uint8_t> b) {
  out += '[';
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i) out += ", ";
    out += base::cat(static_cast<int>(b[i]));
  }
  out += ']';
}
}  // namespace detail

Error bad(const Cur& c, std::string_view kind, std::uint32_t tag) {
  // The tag byte is already consumed: a tag at byte 12 leaves the cursor at 13. The zero case
  // keeps the unsigned subtraction from wrapping.
  std::size_t at = c.position() > 0 ? c.position() - 1 : 0;
  return Error::invalid(base::cat(c.what(), ": unknown ", kind, " 0x", base::hex(tag), " at byte ", at));
}

// ---- GridBytes ------------------------------------------------------------

std::vector<std::uint8_t>& GridBytes::make_mut() {
  // Other holders keep the old buffer. Call this again after copying the object, since a reference
  // from before the copy would write into the buffer both share.
  if (buf_.use_count() != 1) buf_ = std::make_shared<std::vector<std::uint8_t>>(*buf_);
  return *buf_;
}

std::vector<std::uint8_t> GridBytes::into_vec() && {
  std::vector<std::uint8_t> out = buf_.use_count() == 1 ? std::move(*buf_) : *buf_;
  // Leaves this object empty but usable, and lets go of a buffer that others still hold.
  buf_ = std::make_shared<std::vector<std::uint8_t>>();
  return out;
}

// ---- GangBytes --------------------------------------------------------------

std::size_t GangBytes::used(const std::vector<GangBytes>& rows) {
  // A row whose last non-zero byte is in column 5 gives 6; no rows, or only zeros, give 4.
  std::size_t n = 4;
  for (const auto& r : rows)
    for (std::size_t c = 8; c > 0; --c)
      if (r.v[c - 1] != 0) {
        n = std::max(n, c);
        break;
      }
  return n;
}

std::uint64_t GangBytes::as_u64() const {
  std::uint64_t x = 0;
  // The cast comes before the shift because shifts reach 56 bits. Leading bytes 1 and 2 with zeros
  // after them give 0x0201.
  for (std::size_t i = 0; i < 8; ++i) x |= static_cast<std::uint64_t>(v[i]) << (8 * i);
  return x;
}

std::string GangBytes::hex() const { return base::hex(as_u64()); }

Result<void> Codec<GangBytes>::read(Cur& c, GangBytes& g) {
  // Filled aside so that an error leaves g untouched; columns past the layout's width stay zero.
  // The width must not exceed 8.
  GangBytes t;
  const std::size_t n = c.layout().columns();
  for (std::size_t i = 0; i < n; ++i) {
    TRY(t.v[i], c.u8());
  }
  g = t;
  return {};
}

void Codec<GangBytes>::write(const GangBytes& g, Out& out) {
  write::put_bytes(out, std::span<const std::uint8_t>(g.v).first(out.layout.columns()));
}

void Codec<GangBytes>::debug(const GangBytes& g, std::string& out) {
  detail::tuple_debug(out, "GangBytes", [&] { detail::debug_bytes(out, g.v); });
}

// ---- GangWords --------------------------------------------------------------

std::array<std::uint8_t, 16> GangWords::orig_bytes() const {
  // Value 1 fills bytes 4 to 7, lowest byte first: -2 gives FE FF FF FF, as the unsigned cast
  // keeps the two's complement bits.
  std::array<std::uint8_t, 16> b{};
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t k = 0; k < 4; ++k) b[i * 4 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v[i]) >> (8 * k));
  return b;
}

Result<void> Codec<GangWords>::read(Cur& c, GangWords& g) {
  GangWords t;
  const std::size_t n = c.layout().columns();
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto x, c.u32());
    t.v[i] = static_cast<std::int32_t>(x);
  }
  g = t;
  return {};
}

void Codec<GangWords>::write(const GangWords& g, Out& out) {
  const std::size_t n = out.layout.columns();
  for (std::size_t i = 0; i < n; ++i) write::put_i32(out, g.v[i]);
}

void Codec<GangWords>::debug(const GangWords& g, std::string& out) {
  detail::tuple_debug(out, "GangWords", [&] {
    out += '[';
    for (std::size_t i = 0; i < 8; ++i) {
      if (i) out += ", ";
      out += base::cat(g.v[i]);
    }
    out += ']';
  });
}

// ---- Wide, Coord, CoordOr ---------------------------------------------------

Result<void> Codec<Wide>::read(Cur& c, Wide& w) {
  // The scenario form has 2 bytes, zero-extended to 32 bits.
  if (c.layout().scenario()) {
    TRY(auto x, c.u16());
    w.v = x;
  } else {
    TRY(w.v, c.u32());
  }
  return {};
}

void Codec<Wide>::write(const Wide& w, Out& out) {
  if (out.layout.scenario()) {
    write::put_u16(out, static_cast<std::uint16_t>(w.v));
  } else {
    write::put_u32(out, w.v);
  }
}

void Codec<Wide>::debug(const Wide& w, std::string& out) {
  detail::tuple_debug(out, "Wide", [&] { out += base::cat(w.v); });
}

void Codec<Coord>::write(const Coord& v, Out& out) { write::put_pos(out, v.v); }

void Codec<Coord>::debug(const Coord& v, std::string& out) {
  detail::tuple_debug(out, "Coord", [&] { out += base::cat(v.v); });
}

Result<void> Codec<CoordOr>::read(Cur& c, CoordOr& v) {
  // Uses pos_none so that the narrow byte 255 arrives as 0xFFFF and is_none needs no layout.
  TRY(v.v, c.pos_none());
  return {};
}

void Codec<CoordOr>::write(const CoordOr& v, Out& out) { write::put_pos(out, v.v); }

void Codec<CoordOr>::debug(const CoordOr& v, std::string& out) {
  detail::tuple_debug(out, "CoordOr", [&] { out += base::cat(v.v); });
}

// ---- BitGrid, Blob ----------------------------------------------------------

Result<void> Codec<BitGrid>::read(Cur& c, BitGrid& g) {
  TRY(g.w, c.u32());
  TRY(g.h, c.u32());
  TRY(auto n, c.count32());
  TRY(auto b, c.take(n));
  // A new buffer is built, so other holders of g's earlier bytes are not affected.
  g.data = GridBytes(std::vector<std::uint8_t>(b.begin(), b.end()));
  return {};
}

void Codec<BitGrid>::write(const BitGrid& g, Out& out) {
  write::put_u32(out, g.w);
  write::put_u32(out, g.h);
  write::put_u32(out, static_cast<std::uint32_t>(g.data.size()));
  write::put_bytes(out, g.data.bytes());
}

void Codec<BitGrid>::debug(const BitGrid& g, std::string& out) {
  out += base::cat("BitGrid { w: ", g.w, ", h: ", g.h, ", data: ");
  detail::debug_bytes(out, g.data.bytes());
  out += " }";
}

Result<void> Codec<Blob>::read(Cur& c, Blob& b) {
  TRY(auto n, c.count32());
  TRY(auto bytes, c.take(n));
  b.v.assign(bytes.begin(), bytes.end());
  return {};
}

void Codec<Blob>::write(const Blob& b, Out& out) {
  // The count is written even when it is 0, so an empty blob takes 4 bytes.
  write::put_u32(out, static_cast<std::uint32_t>(b.v.size()));
  write::put_bytes(out, b.v);
}

void Codec<Blob>::debug(const Blob& b, std::string& out) {
  detail::tuple_debug(out, "Blob", [&] { detail::debug_bytes(out, b.v); });
}

}  // namespace formats::save::objects

/*
 * Stores object records whose form in the file differs from their plain field list: a kind byte
 * picks a resident's type, presence words link a marker chain, and a delivery's flag bits are
 * rearranged. A codec's read and write must keep the same order, since nothing in the stream names
 * the fields. The debug methods print the memory form, not the stored one.
 */
#include "formats/save/objects/chunks_elements.hpp"

namespace formats::save::objects {

using namespace chunks;

Result<void> Codec<MixedHood>::read(Cur& c, MixedHood& h) {
  TRY(h.v, person::AnyHood::rd_of(c, person::AnyHood::MIXED));
  return {};
}

void Codec<MixedHood>::write(const MixedHood& h, Out& out) { write_to(h.v, out); }

void Codec<MixedHood>::debug(const MixedHood& h, std::string& out) {
  out += "MixedHood(";
  debug_to(h.v, out);
  out += ')';
}

Result<void> Codec<Resident>::read(Cur& c, Resident& r) {
  TRY(auto kind, c.u8());
  if (kind == Resident::CIVILIAN) {
    TRY(auto v, rd<person::Civilian>(c));
    r = Resident(std::move(v));
  } else if (kind == Resident::T18) {
    TRY(auto v, rd<person::Type18>(c));
    r = Resident(std::move(v));
  } else {
    // bad reports the byte before the cursor, so it must come right after the kind is read; r is
    // unchanged here.
    return std::unexpected(bad(c, "person type", kind));
  }
  return {};
}

void Codec<Resident>::write(const Resident& r, Out& out) {
  // The kind comes from the variant's index, so tag and body cannot disagree.
  write::put_u8(out, r.kind());
  std::visit([&](const auto& b) { write_to(b, out); }, r.v);
}

void Codec<Resident>::debug(const Resident& r, std::string& out) {
  out += r.v.index() == 0 ? "Civilian(" : "T18(";
  std::visit([&](const auto& b) { debug_to(b, out); }, r.v);
  out += ')';
}

// A chain is read with a loop, not a nesting level per marker: it is linear,
// and its length is bounded by the bytes of the chunk (a marker takes 25).
Result<void> Codec<MarkerChain>::read(Cur& c, MarkerChain& m) {
  // Drops what m held before; after an error m keeps the markers read so far.
  m.v.clear();
  for (;;) {
    TRY(auto present, c.u32());
    if (present == 0) return {};
    TRY(auto marker, rd<Marker>(c));
    m.v.push_back(std::move(marker));
  }
}

void Codec<MarkerChain>::write(const MarkerChain& m, Out& out) {
  for (const auto& marker : m.v) {
    write::put_u32(out, 1);
    write_to(marker, out);
  }
  // Written for an empty chain too. Two markers take 2 x 25 + 4 = 54 bytes.
  write::put_u32(out, 0);
}

void Codec<MarkerChain>::debug(const MarkerChain& m, std::string& out) {
  out += "MarkerChain(";
  debug_to(m.v, out);
  out += ')';
}

namespace chunks {
namespace {
// Memory bit of each file bit, and file bit of each memory bit.
constexpr std::array<std::uint8_t, 8> FILE_TO_MEM = {5, 6, 7, 4, 3, 2, 0, 1};
// Must stay the inverse of FILE_TO_MEM: file bit 0 goes to memory bit 5, and entry 5 here is 0.
constexpr std::array<std::uint8_t, 8> MEM_TO_FILE = {6, 7, 5, 4, 3, 0, 1, 2};

std::uint8_t permute(std::uint8_t b, const std::array<std::uint8_t, 8>& to) {
  std::uint8_t r = 0;
  for (std::size_t i = 0; i < 8; ++i)
    if (b & (1u << i)) r = static_cast<std::uint8_t>(r | (1u << to[i]));
  return r;
}
}  // namespace

// File byte 0x41 has bits 0 and 6 set, which go to 5 and 0, giving 0x21; delivery_flags_to_file
// turns that back into 0x41.
std::uint8_t delivery_flags_from_file(std::uint8_t file) { return permute(file, FILE_TO_MEM); }
std::uint8_t delivery_flags_to_file(std::uint8_t mem) { return permute(mem, MEM_TO_FILE); }
}  // namespace chunks

Result<void> Codec<Delivery>::read(Cur& c, Delivery& d) {
  TRY_VOID(read_into(c, d.vehicle));
  TRY(auto flags, c.u8());
  d.flags = delivery_flags_from_file(flags);
  return read_fields(c, d.amount, d.coord_0, d.coord_1, d.coord_2, d.coord_3);
}

void Codec<Delivery>::write(const Delivery& d, Out& out) {
  write_to(d.vehicle, out);
  write::put_u8(out, delivery_flags_to_file(d.flags));
  write_fields(out, d.amount, d.coord_0, d.coord_1, d.coord_2, d.coord_3);
}

void Codec<Delivery>::debug(const Delivery& d, std::string& out) { debug_fields(d, out); }

}  // namespace formats::save::objects

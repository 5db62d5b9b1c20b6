/*
 * Converts chunks 24 and 25 between bytes and structs, and derives the record layout from the
 * version text. Each parser walks a cursor over the chunk and ends with finish; each writer builds
 * a fresh buffer in the same field order. A version survives a round trip byte for byte because it
 * is written from raw, not from the decoded text.
 */
#include "formats/save/header.hpp"

#include <algorithm>

#include "base/bytes.hpp"
#include "formats/chunks.hpp"
#include "formats/utf8.hpp"

namespace formats::save::header {

// The match is on the prefix and is case-sensitive; other text, the empty string included, selects
// Save.
Layout Layout::from_version(std::string_view text) {
  return text.starts_with("V1.0b1") ? Layout(Scenario) : Layout(Save);
}

Result<Version> parse_version(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "save chunk 24");
  TRY(std::size_t n, c.count32());
  TRY(auto raw, c.take(n));
  TRY_VOID(finish(c, 24));
  Version v;
  v.raw.assign(raw.begin(), raw.end());
  // Without a zero byte, end is raw.end() and the whole block becomes text. With nine bytes, the
  // seventh of them the first zero, text is decoded from six while raw keeps nine.
  auto end = std::find(raw.begin(), raw.end(), std::uint8_t{0});
  v.text = utf8::decode_lossy(raw.first(static_cast<std::size_t>(end - raw.begin())));
  return v;
}

Result<std::optional<std::vector<std::uint8_t>>> optional_blob(cur::Cur& c) {
  TRY(std::uint8_t present, c.u8());
  if (present == 0) return std::optional<std::vector<std::uint8_t>>{};
  TRY(std::size_t n, c.count32());
  TRY(auto bytes, c.take(n));
  // Building in place keeps the optional engaged even when n is 0, so an empty block stays
  // distinct from an absent one.
  return std::optional<std::vector<std::uint8_t>>(std::in_place, bytes.begin(), bytes.end());
}

Result<Settings> parse_settings(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "save chunk 25");
  Settings s;
  // The list is in file order and must match the one in settings().
  for (std::uint32_t* v : {&s.objective, &s.territory_goal, &s.v_08, &s.power_goal, &s.screen_width,
                           &s.economy_opponents, &s.start_cash, &s.hoods, &s.businesses, &s.setup_extra}) {
    TRY(*v, c.u32());
  }
  TRY(s.blob_a, optional_blob(c));
  TRY(s.blob_b, optional_blob(c));
  TRY_VOID(finish(c, 25));
  return s;
}

}  // namespace formats::save::header

namespace formats::save::write_chunks {

namespace {

void put_blob(std::vector<std::uint8_t>& out, const std::optional<std::vector<std::uint8_t>>& b) {
  if (!b) {
    out.push_back(0);
    return;
  }
  out.push_back(1);
  base::put_u32(out, static_cast<std::uint32_t>(b->size()));
  out.insert(out.end(), b->begin(), b->end());
}

}  // namespace

std::vector<std::uint8_t> version(const header::Version& v) {
  std::vector<std::uint8_t> out;
  out.reserve(4 + v.raw.size());
  base::put_u32(out, static_cast<std::uint32_t>(v.raw.size()));
  out.insert(out.end(), v.raw.begin(), v.raw.end());
  return out;
}

std::vector<std::uint8_t> settings(const header::Settings& s) {
  std::vector<std::uint8_t> out;
  // Ten values of 4 bytes plus two presence bytes make 42, the exact size when both blocks are
  // absent.
  out.reserve(42);
  for (std::uint32_t v : {s.objective, s.territory_goal, s.v_08, s.power_goal, s.screen_width, s.economy_opponents,
                          s.start_cash, s.hoods, s.businesses, s.setup_extra})
    base::put_u32(out, v);
  put_blob(out, s.blob_a);
  put_blob(out, s.blob_b);
  return out;
}

}  // namespace formats::save::write_chunks

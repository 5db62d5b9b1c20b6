/*
 * Unpacks and decodes the name file into owned strings, so the result does not depend on the input
 * buffer. parse threads one position through repeated calls of list: three lists per group, then
 * the nicknames.
 */
#include "formats/names.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/pack.hpp"
#include "formats/reader.hpp"
#include "formats/utf8.hpp"

namespace formats::names {

namespace {
constexpr std::string_view kWhat = "Names.dat";
constexpr std::size_t kRecord = 32;
}  // namespace

Result<std::vector<std::string>> list(std::span<const std::uint8_t> bytes, std::size_t& pos) {
  Reader r(bytes, kWhat);
  TRY(auto count, r.u32(pos));
  // The count was read successfully, so p is at most the size and the subtraction in the reserve
  // below cannot wrap.
  std::size_t p = pos + 4;
  std::vector<std::string> out;
  out.reserve(std::min<std::size_t>(count, (bytes.size() - p) / kRecord));
  for (std::uint32_t i = 0; i < count; ++i) {
    TRY(auto rec, r.bytes(p, kRecord));
    auto end = std::find(rec.begin(), rec.end(), std::uint8_t{0});
    out.push_back(utf8::from_latin1(rec.first(static_cast<std::size_t>(end - rec.begin()))));
    // Moves by the full record whatever the name's length; a name filling all 32 bytes has no zero
    // and is kept whole.
    p += kRecord;
  }
  pos = p;
  return out;
}

Result<Names> parse(std::span<const std::uint8_t> bytes) {
  Reader r(bytes, kWhat);
  TRY(auto groups, r.u32(0));
  std::size_t pos = 4;
  Names names;
  // Each group takes at least its three counts.
  names.groups.reserve(std::min<std::size_t>(groups, (bytes.size() - pos) / 12));
  for (std::uint32_t g = 0; g < groups; ++g) {
    NameGroup group;
    TRY(group.first_names.first, list(bytes, pos));
    TRY(group.first_names.second, list(bytes, pos));
    TRY(group.last_names, list(bytes, pos));
    names.groups.push_back(std::move(group));
  }
  TRY(names.nicknames, list(bytes, pos));
  // The lists must end exactly at the end of the data; even one extra byte rejects the file.
  if (pos != bytes.size()) return invalid(base::cat(kWhat, ": ", bytes.size() - pos, " bytes left over"));
  return names;
}

Result<Names> parse_file(std::span<const std::uint8_t> packed) {
  TRY(auto bytes, pack::unpack(packed));
  return parse(bytes);
}

}  // namespace formats::names

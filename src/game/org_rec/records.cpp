/*
 * Decodes little-endian layout records from byte windows and follows the references they hold, to
 * coordinate lists and to strings. The parsers check the window's length first and give nothing
 * when it is too short; Group::load builds on them and on coord_list.
 */
#include "game/org_rec/records.hpp"

#include "base/bytes.hpp"
#include "formats/utf8.hpp"

namespace game::org_rec {

namespace {

using base::le16;

std::int32_t i16(Bytes b, std::size_t at) { return static_cast<std::int16_t>(le16(b, at)); }
// Lets a short button window parse: with 8 bytes the three trailing words are all 0.
std::uint16_t u16_if(Bytes b, std::size_t at) { return b.size() >= at + 2 ? le16(b, at) : 0; }

}  // namespace

std::optional<Xy> xy(Bytes b) {
  if (b.size() < 4) return std::nullopt;
  return Xy{i16(b, 0), i16(b, 2)};
}

std::optional<SprRec> SprRec::parse(Bytes b) {
  if (b.size() < 6) return std::nullopt;
  return SprRec{i16(b, 0), i16(b, 2), b[4], b[5]};
}

std::optional<BtnRec> BtnRec::parse(Bytes b) {
  if (b.size() < 8) return std::nullopt;
  return BtnRec{i16(b, 0), i16(b, 2), b[4], {b[5], b[6], b[7]}, u16_if(b, 8), u16_if(b, 10), u16_if(b, 12)};
}

std::optional<TextRec> TextRec::parse(Bytes b) {
  if (b.size() < 14) return std::nullopt;
  TextRec t{i16(b, 0), i16(b, 2), le16(b, 4), le16(b, 6), b[8], {b[9], b[10], b[11]}, b[12], b[13], 0, 0};
  // Help and tip are taken together or stay 0; bytes 14 and 15 are not read.
  if (b.size() >= 20) {
    t.help = le16(b, 16);
    t.tip = le16(b, 18);
  }
  return t;
}

std::optional<GroupHead> GroupHead::parse(Bytes b) {
  if (b.size() < 16) return std::nullopt;
  return GroupHead{i16(b, 0), i16(b, 2), b[4], b[5], b[6], b[7], b[8], b[9], le16(b, 10), le16(b, 12), le16(b, 14)};
}

// Multiplies by 5/4 rounding up: 640 gives 3203 >> 2 = 800, 1 gives 2 and -1 gives -1.
std::int32_t virt_640(std::int64_t v) { return gfx::wrap32((5 * v + 3) >> 2); }

std::optional<std::vector<Xy>> coord_list(Bytes exe, std::uint8_t list, std::uint8_t count, bool twin) {
  // Must come before COORD_TABLE is indexed, as the list number is read from the executable.
  if (list > 10) return std::nullopt;
  const std::uint32_t shift = twin ? TWIN : 0;
  auto xs = org_art::pe_slice(exe, COORD_TABLE[list][0] - shift, 2u * count);
  auto ys = org_art::pe_slice(exe, COORD_TABLE[list][1] - shift, 2u * count);
  if (!xs || !ys) return std::nullopt;
  std::vector<Xy> out;
  out.reserve(count);
  // Unsigned, unlike xy: 0xFFFF becomes 65535, not -1.
  for (std::size_t k = 0; k < count; ++k) out.push_back({le16(*xs, 2 * k), le16(*ys, 2 * k)});
  return out;
}

std::optional<Group> Group::load(Bytes exe, std::uint32_t base, std::uint32_t offset) {
  auto heads = read<GroupHead>(exe, base, offset, GroupHead::parse);
  if (!heads) return std::nullopt;
  auto l8 = coord_list(exe, heads->r800.list, heads->r800.count, false);
  if (!l8) return std::nullopt;
  // The twin head has its own list and count, so the two variants may differ in length.
  auto l6 = coord_list(exe, heads->r640.list, heads->r640.count, true);
  if (!l6) return std::nullopt;
  return Group{heads->r800, std::move(*l8), heads->r640, std::move(*l6)};
}

std::optional<std::string> rec_string(Bytes exe, std::uint32_t record) {
  auto ptr = org_art::pe_slice(exe, record + WINDOW, 4);
  if (!ptr) return std::nullopt;
  auto text = org_art::pe_slice(exe, base::le32(*ptr, 0), 40);
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < text->size(); ++i)
    if ((*text)[i] == 0) return formats::utf8::decode_lossy(text->first(i));
  // No zero within 40 bytes: the longest text accepted is 39 bytes.
  return std::nullopt;
}

}  // namespace game::org_rec

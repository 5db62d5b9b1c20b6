// World-level and object chunks of a saved game, one at a time. Byte 0 picks
// the chunk reader; byte 1 the layout: bits 0-2 the gang slots (2 to 8, the
// per-gang width following them), bit 3 the wide map positions, bit 4 the
// scenario layout. The rest is the payload. What reads must write back to
// bytes that read and write again unchanged; chunks without normalisations
// must write back the input itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/economy.hpp"
#include "formats/save/header.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/misc.hpp"
#include "formats/save/misc_markers.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/report.hpp"
#include "support.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace save = formats::save;
namespace wc = formats::save::write_chunks;
namespace ch = formats::save::objects::chunks;

// Reads, writes, reads again: the written bytes must read and write back
// unchanged. `exact`: no normalisation, so they are the input and read as the
// same value.
template <class Parse, class Write>
void round_trip(fuzz::Span in, bool exact, Parse parse, Write write) {
  auto v = parse(in);
  if (!v) return;
  Bytes out = write(*v);
  auto again = parse(out);
  fuzz::check(again.has_value());
  fuzz::check(write(*again) == out);
  if (exact) fuzz::check(Bytes(in.begin(), in.end()) == out && *again == *v);
}

template <class T>
void object_chunk(fuzz::Span in, std::uint8_t id, const save::Layout& l) {
  round_trip(
      in, false, [&](fuzz::Span b) { return ch::whole<T>(b, "object chunk", id, l); },
      [&](const T& v) { return formats::save::objects::to_bytes(v, l); });
}

constexpr std::size_t READERS = 22;

void read_chunk(std::uint8_t reader, const save::Layout& l, fuzz::Span in) {
  namespace misc = save::misc;
  switch (reader) {
    case 0: round_trip(in, true, save::names_used::parse, [](const auto& v) { return wc::names_used(v); }); break;
    case 1:
      round_trip(
          in, false, [&](auto b) { return save::report::parse(b, l); },
          [&](const auto& v) { return wc::last_week_report(v, l); });
      break;
    case 2:
      round_trip(
          in, false, [&](auto b) { return save::city::parse(b, l); }, [&](const auto& v) { return wc::city(v, l); });
      break;
    case 3:
      round_trip(
          in, true, [&](auto b) { return save::economy::parse(b, l); },
          [&](const auto& v) { return wc::economy(v, l); });
      break;
    case 4:
      round_trip(
          in, true, [&](auto b) { return misc::parse_chunk0(b, l); }, [&](const auto& v) { return wc::chunk0(v, l); });
      break;
    case 5: round_trip(in, true, misc::parse_chunk11, [](const auto& v) { return wc::chunk11(v); }); break;
    case 6: round_trip(in, true, misc::parse_chunk16, [](const auto& v) { return wc::chunk16(v); }); break;
    case 7: round_trip(in, true, misc::parse_chunk23, [](const auto& v) { return wc::chunk23(v); }); break;
    case 8: {
      // Two u16 sides, then the payload of chunk 3 or chunk 13.
      fuzz::Input i{in};
      const std::uint32_t w = i.u16(), h = i.u16();
      fuzz::Span rest = i.rest();
      round_trip(
          rest, true, [&](auto b) { return misc::parse_block_maps(b, std::uint64_t{w} * h, l); },
          [&](const auto& v) { return wc::block_maps(v, l); });
      round_trip(
          rest, true, [&](auto b) { return misc::parse_street_names(b, w, h); },
          [](const auto& v) { return wc::street_names(v); });
      break;
    }
    case 9:
      round_trip(
          in, false, [&](auto b) { return misc::parse_chunk19(b, l); },
          [&](const auto& v) { return misc::write_chunk19(v, l); });
      break;
    case 10:
      round_trip(in, false, misc::parse_chunk20, [](const auto& v) { return misc::write_chunk20(v.entries); });
      break;
    case 11: round_trip(in, false, misc::parse_chunk21, misc::write_chunk21); break;
    case 12: object_chunk<ch::Chunk5>(in, 5, l); break;
    case 13: object_chunk<ch::Chunk6>(in, 6, l); break;
    case 14: object_chunk<ch::ChunkGang>(in, 7, l); break;
    case 15: object_chunk<ch::Chunk9>(in, 9, l); break;
    case 16: object_chunk<ch::Chunk10>(in, 10, l); break;
    case 17: object_chunk<ch::Chunk14>(in, 14, l); break;
    case 18: object_chunk<ch::Chunk15>(in, 15, l); break;
    case 19: object_chunk<ch::Chunk22>(in, 22, l); break;
    case 20:
      round_trip(in, true, save::header::parse_version, [](const auto& v) { return wc::version(v); });
      break;
    case 21:
      round_trip(in, false, save::header::parse_settings, [](const auto& v) { return wc::settings(v); });
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t reader = in.u8() % READERS, layout = in.u8();
  const std::size_t slots = 2 + (layout & 7) % 7;
  const bool wide = layout & 8, save_layout = !(layout & 16);
  read_chunk(reader, save::Layout::of(slots, wide, save::format_for(save_layout)), in.rest());
  return 0;
}

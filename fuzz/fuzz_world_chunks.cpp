// World-level chunks: the first byte picks the chunk and the layout, the rest
// is the payload. What reads must write back to bytes that read as the same
// value, and chunks without normalisations must write back the input itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/economy.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/misc.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/report.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace save = formats::save;
namespace wc = formats::save::write_chunks;

void check(bool ok) {
  if (!ok) std::abort();
}

// Reads, writes, reads again: the written bytes must read and write back
// unchanged. `exact`: no normalisation, so they are the input and read as the
// same value.
template <class Parse, class Write>
void round_trip(std::span<const std::uint8_t> in, bool exact, Parse parse, Write write) {
  auto v = parse(in);
  if (!v) return;
  Bytes out = write(*v);
  auto again = parse(out);
  check(again.has_value());
  check(write(*again) == out);
  if (exact) check(Bytes(in.begin(), in.end()) == out && *again == *v);
}

std::uint32_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return at + 1 < b.size() ? static_cast<std::uint32_t>(b[at] | b[at + 1] << 8) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> all(data, size);
  const std::uint8_t sel = all[0];
  const bool wide = sel & 0x10, eight = sel & 0x20, save_layout = !(sel & 0x40);
  std::span<const std::uint8_t> in = all.subspan(1);
  save::LayoutGuard guard(eight ? 8 : 4, eight ? 8 : 4, wide);

  switch (sel & 0x0F) {
    case 0:
      round_trip(in, true, save::names_used::parse, [](const auto& v) { return wc::names_used(v); });
      break;
    case 1:
      round_trip(
          in, false, [&](auto b) { return save::report::parse(b, save_layout); },
          [&](const auto& v) { return wc::last_week_report(v, save_layout); });
      break;
    case 2:
      round_trip(
          in, false, [](auto b) { return save::city::parse(b); }, [](const auto& v) { return wc::city(v); });
      break;
    case 3:
      round_trip(
          in, true, [&](auto b) { return save::economy::parse(b, save_layout); },
          [](const auto& v) { return wc::economy(v); });
      break;
    case 4:
      round_trip(in, true, save::misc::parse_chunk0, [](const auto& v) { return wc::chunk0(v); });
      round_trip(in, true, save::misc::parse_chunk11, [](const auto& v) { return wc::chunk11(v); });
      round_trip(in, true, save::misc::parse_chunk16, [](const auto& v) { return wc::chunk16(v); });
      round_trip(in, true, save::misc::parse_chunk23, [](const auto& v) { return wc::chunk23(v); });
      break;
    case 5: {
      // Two u16 sides, then the payload.
      const std::uint32_t w = le16(in, 0), h = le16(in, 2);
      std::span<const std::uint8_t> rest = in.size() >= 4 ? in.subspan(4) : in.subspan(in.size());
      round_trip(
          rest, true, [&](auto b) { return save::misc::parse_block_maps(b, static_cast<std::uint64_t>(w) * h); },
          [](const auto& v) { return wc::block_maps(v); });
      round_trip(
          rest, true, [&](auto b) { return save::misc::parse_street_names(b, w, h); },
          [](const auto& v) { return wc::street_names(v); });
      break;
    }
    default:
      break;
  }
  return 0;
}

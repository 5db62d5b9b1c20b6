#pragma once
// Saved games of the synthetic writer with their city size and settings
// bytes set, for the saved-game list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/bytes.hpp"
#include "formats/chunks.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/write.hpp"
#include "synth/save.hpp"

namespace menu_fx {

// A saved game of the synthetic writer with its city size and settings
// bytes replaced.
inline std::vector<std::uint8_t> save_of(std::uint32_t w, std::uint32_t h, std::uint8_t objective, std::uint8_t b20,
                                  std::uint8_t b21) {
  auto bytes = synth::save_bytes({});
  EXPECT_TRUE(bytes);
  auto chunks = formats::chunks::load_packed(*bytes);
  EXPECT_TRUE(chunks);
  for (auto& c : *chunks) {
    if ((c.id & 0x7F) == 2 && c.bytes.size() >= 16) base::store_u32(c.bytes, 8, w), base::store_u32(c.bytes, 12, h);
    if (c.id == 25) {
      c.bytes.resize(std::max<std::size_t>(c.bytes.size(), 40));
      c.bytes[0] = objective;
      base::store_u32(c.bytes, 4, 120);
      base::store_u32(c.bytes, 8, 250000);
      base::store_u32(c.bytes, 12, 30);
      c.bytes[20] = b20;
      c.bytes[21] = b21;
    }
  }
  auto packed = formats::pack_write::pack(formats::save::write::container(*chunks));
  EXPECT_TRUE(packed);
  return *packed;
}

}  // namespace menu_fx

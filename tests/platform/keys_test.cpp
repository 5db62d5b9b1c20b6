#include "platform/keys.hpp"

#include <gtest/gtest.h>

namespace {

using platform::key_by_position;

TEST(KeyByPosition, ScanCodesAndOtherKeys) {
  struct Case {
    std::uint32_t scan;
    bool ext;
    std::uint32_t vk;
    std::uint32_t want;
  } cases[] = {
      {16, false, 'A', 'Q'},      // French layout: the key where Q sits gives Q
      {30, false, 'Q', 'A'},      //
      {2, false, 0x31, '1'},      {11, false, 0x30, '0'},  {12, false, 0xDB, 0xBD},
      {13, false, 0, 0xBB},       {26, false, 0, 0xDB},    {27, false, 0, 0xDD},
      {39, false, 'M', 0xBA},     {40, false, 0, 0xDE},    {41, false, 0, 0xC0},
      {43, false, 0, 0xDC},       {44, false, 'W', 'Z'},   {50, false, 0, 'M'},
      {51, false, 0, 0xBC},       {53, false, 0, 0xBF},    {57, false, 0, 0x20},
      {1, false, 0x1B, 0x1B},     // Escape keeps its key
      {28, false, 0x0D, 0x0D},    // Enter
      {59, false, 0x70, 0x70},    // F1
      {86, false, 0xE2, 0xE2},    // the extra key of European keyboards
      {86, false, 'W', 0xFF},     // a letter at a position outside the table
      {53, true, 0x6F, 0x6F},     // numpad divide is extended
      {16, true, 'Q', 0xFF},      // extended letters never leak in
      {2, true, '1', 0xFF},       {57, true, 0x20, 0xFF},  {75, true, 0x25, 0x25},
      {0, false, 0xC0, 0xFF},     {0, false, 0xBA, 0xFF},  {0, false, 0xDE, 0xFF},
      {0, false, 0xDF, 0xDF},     {0, false, 0xC1, 0xC1},  {0, false, 0x2F, 0x2F},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_by_position(c.scan, c.ext, c.vk), c.want) << c.scan << " " << c.ext << " " << c.vk;
}

}  // namespace

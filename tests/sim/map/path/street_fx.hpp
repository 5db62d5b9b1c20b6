#pragma once
// Small street maps drawn as text, and the draws a call makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/map_spec.hpp"

namespace street_fx {

// A map drawn one character a tile, rows of equal length (a multiple of 5):
//   S  street (kind 0x10, pavement in every quarter), walkable
//   R  road for vehicles only (flags28 2), kind 0x10
//   X  walkable street without pavement (kind 0x1E)
//   B  building of type 1, a door at offset 48 on every side
//   .  building of type 0, no door
// Rows beyond the drawing up to a whole block are plain buildings.
inline sim::world::map::Map draw(std::vector<std::string_view> rows, std::string_view extra = "") {
  const std::size_t w = rows.empty() ? 0 : rows[0].size();
  const std::size_t bw = (w + 4) / 5, bh = (rows.size() + 4) / 5;
  std::string text = "size " + std::to_string(bw) + " " + std::to_string(bh) + "\n";
  text += "q 10 1 1 1 1\ndoor 0 -1 -1 -1 -1\ndoor 1 48 48 48 48\n";
  for (std::size_t y = 0; y < rows.size(); ++y) {
    text += "row " + std::to_string(y);
    for (std::size_t x = 0; x < bw * 5; ++x) {
      const char c = x < rows[y].size() ? rows[y][x] : '.';
      switch (c) {
        case 'S': text += " S10"; break;
        case 'R': text += " R10"; break;
        case 'X': text += " S1E"; break;
        case 'B': text += " #1"; break;
        default: text += " #0"; break;
      }
    }
    text += "\n";
  }
  text += extra;
  auto m = sim::map::from_spec(text);
  EXPECT_TRUE(m.has_value()) << (m ? "" : m.error());
  return m ? std::move(*m) : sim::world::map::Map{};
}

// The number of draws between two generator states (at most `limit`).
inline int draws_between(sim::core::rng::GameRng before, const sim::core::rng::GameRng& after, int limit = 100000) {
  for (int n = 0; n <= limit; ++n) {
    if (before.state == after.state) return n;
    before.next();
  }
  return -1;
}

// The source files of the draws `run` makes, in order, as the draw trace
// names them.
template <class Run>
std::vector<std::string> draw_sites(Run&& run) {
  testing::internal::CaptureStderr();
  sim::core::rng::draw_trace_begin(1, 2);
  run();
  sim::core::rng::draw_trace_end(0);
  const std::string out = testing::internal::GetCapturedStderr();
  std::vector<std::string> sites;
  std::size_t at = 0;
  while ((at = out.find(" site=", at)) != std::string::npos) {
    at += 6;
    std::size_t end = out.find(':', at);
    std::string site = out.substr(at, end - at);
    for (char& c : site)
      if (c == '\\') c = '/';
    if (auto slash = site.rfind("/sim/"); slash != std::string::npos) site = site.substr(slash + 1);
    sites.push_back(site);
  }
  return sites;
}

}  // namespace street_fx

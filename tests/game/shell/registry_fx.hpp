#pragma once
// A per-user value store of its own for a test, written by hand.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/scoped.hpp"

namespace game_fx {

// Points the per-user store at a fresh folder; `dword` and `text` add
// value lines under a key as the store file holds them (type, byte count,
// hex data).
struct Registry {
  test_support::TempDir dir;
  test_support::ScopedEnv env{"XDG_CONFIG_HOME", dir.path().string()};
  std::string lines;

  static std::string hex_le(std::uint32_t v) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = std::uint8_t(v >> (8 * i));
      out += d[b >> 4];
      out += d[b & 15];
    }
    return out;
  }
  Registry& dword(std::string_view name, std::uint32_t v, std::string_view key = "SOFTWARE\\Tolvane") {
    lines += std::string("V\t") + std::string(key) + "\t" + std::string(name) + "\t4\t4\t" + hex_le(v) + "\n";
    return *this;
  }
  // A string value of ASCII or Latin-1 characters given as their codes.
  Registry& text(std::string_view name, std::u16string_view units, std::string_view key = "SOFTWARE\\Tolvane") {
    static const char* d = "0123456789abcdef";
    std::string hex;
    auto put = [&](std::uint16_t u) {
      for (int i = 0; i < 2; ++i) {
        std::uint8_t b = std::uint8_t(u >> (8 * i));
        hex += d[b >> 4];
        hex += d[b & 15];
      }
    };
    for (char16_t u : units) put(std::uint16_t(u));
    put(0);
    lines += std::string("V\t") + std::string(key) + "\t" + std::string(name) + "\t1\t" + std::to_string(hex.size() / 2) +
             "\t" + hex + "\n";
    return *this;
  }
  // Writes the file with every line added so far.
  void write() const { dir.write("tolvane/registry", lines); }
};

}  // namespace game_fx

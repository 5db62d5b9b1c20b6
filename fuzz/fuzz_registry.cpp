// The per-user settings store: the input is a flag byte, a key and a value
// name (a line each), then the store file. Reads must fail cleanly or
// succeed; on a sample of inputs (and when flag bit 0 asks) values are
// written and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry.hpp"
#include "support.hpp"

namespace reg = platform::registry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const auto home = fuzz::scratch() / "config";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home / "tolvane");
    return reg::store_path();
  }();
  fuzz::check(!path.empty());
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const std::string key(in.line(128)), name(in.line(128));
  fuzz::write_file(path, in.rest());

  (void)reg::read_dword(key, name);
  (void)reg::read_string(key, name, flags >> 1);
  if (!(flags & 1) && fuzz::hash(fuzz::Span(data, size)) % 8 != 0) return 0;

  const std::uint32_t number = 0x01020304u * flags;
  if (reg::write_dwords(key, {{name, number}})) fuzz::check(reg::read_dword(key, name) == number);
  const std::string text = "v" + std::to_string(flags);
  if (reg::write_strings(key, {{name + "s", text}})) fuzz::check(reg::read_string(key, name + "s", 64) == text);
  return 0;
}

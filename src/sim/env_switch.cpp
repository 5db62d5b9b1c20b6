/*
 * Turns an environment variable into a yes or no under one of three rules, and lets an EnvCell
 * store the answer as ON or OFF. An unset variable is off under the first two rules and on under
 * OnUnlessZero.
 */
#include "sim/env_switch.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace sim {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // `n` counts continuation bytes, so the last one sits at i + n and must lie inside the string.
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    static constexpr std::uint32_t MIN[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0 with n = 1, below MIN[1] = 0x80, and are refused as overlong.
    if (cp < MIN[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

bool env_switch(const char* name, EnvRule rule) {
  const char* raw = std::getenv(name);
  switch (rule) {
    case EnvRule::ExactlyOne:
      return raw && std::strcmp(raw, "1") == 0;
    case EnvRule::SetNotZero: {
      if (!raw) return false;
      std::string_view v(raw);
      // Empty, "0" and malformed text all read as off; "00" reads as on.
      return valid_utf8(v) && !v.empty() && v != "0";
    }
    case EnvRule::OnUnlessZero:
      return !(raw && std::strcmp(raw, "0") == 0);
  }
  return false;
}

std::uint8_t EnvCell::read() const {
  std::uint8_t s = env_switch(name_, rule_) ? ON : OFF;
  state_.store(s, std::memory_order_relaxed);
  return s;
}

}  // namespace sim

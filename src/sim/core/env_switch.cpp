/*
 * Applies one of four rules to an environment variable, and fills the cache of a switch read once.
 */
#include "sim/core/env_switch.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/utf8.hpp"

namespace sim::core {

bool env_switch(const char* name, EnvRule rule) {
  const char* raw = std::getenv(name);
  switch (rule) {
    case EnvRule::ExactlyOne:
      return raw && std::strcmp(raw, "1") == 0;
    case EnvRule::SetNotZero: {
      if (!raw) return false;
      std::string_view v(raw);
      return base::utf8::valid(v) && !v.empty() && v != "0";
    }
    case EnvRule::OnUnlessZero:
      // Only the exact text "0" turns it off; "00" or an empty value leaves it on.
      return !(raw && std::strcmp(raw, "0") == 0);
    case EnvRule::Present:
      return raw != nullptr;
  }
  return false;
}

std::uint8_t EnvCell::read() const {
  // Threads meeting at the first use may each read the variable; the atomic store keeps that
  // harmless while the environment stays unchanged.
  std::uint8_t s = env_switch(name_, rule_) ? ON : OFF;
  state_.store(s, std::memory_order_relaxed);
  return s;
}

}  // namespace sim::core

/*
 * Reads an environment variable once, at the first unforced query, and keeps the answer; a live
 * Force overrides it and puts back the previous override when destroyed.
 */
#include "game/views/street/env.hpp"

#include <cstdlib>

namespace game::views::street {

const std::optional<std::string>& EnvText::value() const {
  if (forced_) return *forced_;
  std::call_once(once_, [this] {
    if (const char* v = std::getenv(name_)) value_ = std::string(v);
  });
  return value_;
}

EnvText::Force::Force(const EnvText& e, std::optional<std::string> v) : e_(e), old_(e.forced_) {
  e_.forced_ = std::move(v);
}

EnvText::Force::~Force() { e_.forced_ = std::move(old_); }

}  // namespace game::views::street

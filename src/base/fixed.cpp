#include "base/fixed.hpp"

#include <charconv>

namespace base {

std::string fixed(double v, int decimals) {
  char buf[512];  // the longest finite double has 309 digits before the point
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc{}) return std::to_string(v);
  return std::string(buf, r.ptr);
}

}  // namespace base

#include "formats/settings.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/text.hpp"
#include "base/utf8.hpp"

namespace formats {

namespace {

// Value of `key` in ./tolvane.toml: text after the first '=', trimmed, with
// the double quotes at both ends removed.
std::optional<std::string> config_file_value_impl(std::string_view key) {
  std::ifstream in("tolvane.toml", std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !base::utf8::valid(text)) return std::nullopt;
  std::string_view rest = text;
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (base::trim(line.substr(0, eq)) != key) continue;
    return std::string(base::trim(base::trim(line.substr(eq + 1)), '"'));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> config_file_value(std::string_view key) { return config_file_value_impl(key); }

std::optional<std::string> env_value(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace formats

/*
 * Looks up single settings in a small text file and in the environment. A file lookup loads the
 * text again on every call and caches nothing, so a changed file shows at the next call.
 */
#include "formats/settings.hpp"

#include <cstdint>
#include <cstdlib>

#include "base/files.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"

namespace formats {

std::optional<std::string> config_text() {
  auto text = base::read_regular("tolvane.toml", MAX_CONFIG);
  if (!text || !base::utf8::valid(*text)) return std::nullopt;
  return std::move(*text);
}

// The returned views point into `text`, which must outlive them. Lines without '=' are dropped,
// table headings too, so equal keys under different headings look alike and the first wins.
std::vector<ConfigLine> config_lines(std::string_view text) {
  std::vector<ConfigLine> out;
  std::string_view rest = text;
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') quoted = !quoted;
      if (c == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line = line.substr(0, i);
        break;
      }
    }
    auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    out.push_back({base::trim(line.substr(0, eq)), line.substr(eq + 1)});
  }
  return out;
}

std::optional<std::string> config_file_value(std::string_view key) {
  auto text = config_text();
  if (!text) return std::nullopt;
  for (const ConfigLine& l : config_lines(*text))
    if (l.key == key) return std::string(base::trim(base::trim(l.value), '"'));
  return std::nullopt;
}

std::optional<std::string> env_value(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace formats

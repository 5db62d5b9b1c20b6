// tolvane.toml: the input's first line is a key, the rest the file, read
// from the working folder. A value found is the text after the first '=' of
// one line, trimmed, without quotes at its ends; the descrambling key is
// read from the file when no variable sets it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/settings.hpp"
#include "formats/xtx.hpp"
#include "support.hpp"

namespace {

void check_value(const std::optional<std::string>& v, std::string_view file) {
  if (!v) return;
  fuzz::check(file.find(*v) != std::string_view::npos);
  fuzz::check(v->find('\n') == std::string::npos);
  if (!v->empty()) fuzz::check(v->front() != '"' && v->back() != '"');
}

// The working folder of the reads.
const std::filesystem::path& folder() {
  static const auto d = [] {
    auto p = fuzz::scratch() / "toml";
    std::filesystem::create_directories(p);
    ::unsetenv("TOLVANE_XTX_KEY");
    ::unsetenv("TOLVANE_XTX_TAIL");
    return p;
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InFolder here(folder());
  fuzz::Input in{fuzz::Span(data, size)};
  const std::string key(in.line(64));
  fuzz::Span file = in.rest();
  fuzz::write_file("tolvane.toml", file);
  std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());

  check_value(formats::config_file_value(key), text);
  for (const char* k : {"game_exe", "game_dir", "xtx_tail"}) check_value(formats::config_file_value(k), text);
  auto word = formats::config_file_value("xtx_key");
  check_value(word, text);
  fuzz::check(formats::xtx::key_setting().has_value() <= word.has_value());
  return 0;
}

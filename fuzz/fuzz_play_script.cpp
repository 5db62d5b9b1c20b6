// A play script's text: the reader takes it or refuses it with a message
// naming the line; every step it takes reads back the same from its word and
// argument, on a line of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/loop/playscript/script.hpp"
#include "support.hpp"

namespace ps = game::loop::playscript;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto script = ps::read(text);
  if (!script) {
    fuzz::check(script.error().starts_with("script "));
    return 0;
  }
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  std::size_t last = 0;
  for (const ps::Step& s : script->steps) {
    fuzz::check(s.line > last && s.line <= lines);
    last = s.line;
    fuzz::check(s.arg.size() <= ps::MAX_LINE);
    const std::string again = std::string(ps::op_name(s.op)) + " " + s.arg;
    const auto back = ps::read_line(again, s.line);
    fuzz::check(back.has_value() && back->has_value() && **back == s);
  }
  return 0;
}

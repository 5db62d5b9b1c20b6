// A mods profile's text over a fixed set of known mods: one with settings
// of both kinds, one whose settings are not known and one more. Byte 0, bit
// 0: the text is read from a profile file, as the mods layer reads it, and
// must give what the text gives. Every known mod gets a state, in order;
// each known setting holds a value its setting accepts; a mod of unknown
// settings keeps only plainly named ones; and the profile written from the
// states reads back as them without a problem.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/settings.hpp"
#include "mods/profiles.hpp"
#include "support.hpp"

namespace profiles = mods::profiles;

namespace {

const std::vector<profiles::Known>& known() {
  static const std::vector<profiles::Known> k = {
      {"zoom", true,
       std::vector<mods::Setting>{{"level", "2", {}, 1, 4}, {"look", "plain", {"plain", "sharp", "soft"}, 0, 0}}},
      {"clock", false, std::nullopt},
      {"notes", false, std::vector<mods::Setting>{}},
  };
  return k;
}

void check_read(const profiles::Read& r) {
  const auto& k = known();
  fuzz::check(r.states.size() == k.size());
  for (std::size_t i = 0; i < k.size(); ++i) {
    const profiles::State& s = r.states[i];
    fuzz::check(s.id == k[i].id);
    if (!k[i].settings) {
      for (const auto& [name, value] : s.settings) fuzz::check(profiles::plain_name(name));
      continue;
    }
    fuzz::check(s.settings.size() == k[i].settings->size());
    for (const mods::Setting& set : *k[i].settings) {
      const auto it = s.settings.find(set.name);
      fuzz::check(it != s.settings.end() && set.accepts(it->second));
    }
  }
  const profiles::Read again = profiles::parse(profiles::format(r.states), k);
  fuzz::check(again.states == r.states && again.problems.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t flags = in.u8();
  const fuzz::Span rest = in.rest();
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  const profiles::Read parsed = profiles::parse(text, known());
  check_read(parsed);
  if (flags & 1) {
    const auto file = fuzz::scratch() / "default.profile";
    fuzz::write_file(file, rest);
    const profiles::Read read = profiles::read(file, known());
    if (text.size() <= formats::MAX_CONFIG) fuzz::check(read.states == parsed.states && read.problems == parsed.problems);
  }
  return 0;
}

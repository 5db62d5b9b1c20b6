// Help and tooltip files: an index of (offset, length) pairs and the texts.
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/install.hpp"
#include "synth/org_design.hpp"

namespace synth {

namespace {
void write_pair(Install& in, const std::string& stem, const std::vector<std::string>& texts) {
  std::vector<std::uint8_t> idx, dat;
  auto u16 = [&](std::size_t v) {
    idx.push_back(static_cast<std::uint8_t>(v));
    idx.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u16(texts.size() - 1);
  for (const std::string& t : texts) {
    u16(dat.size());
    u16(t.size());
    dat.insert(dat.end(), t.begin(), t.end());
  }
  in.write(stem + ".idx", idx);
  in.write(stem + ".dat", dat);
}
}  // namespace

std::vector<std::string> tooltip_texts() {
  std::vector<std::string> t = {"Open the organiser", "Two~lines", "", "Caf\xE9 owner"};
  // The gang names by colour, entries 161 to 163.
  for (std::size_t n = t.size(); n < 161; ++n) t.push_back("Tip " + std::to_string(n));
  t.insert(t.end(), {"Red Gang", "Green Gang", "Blue Gang"});
  // Then the organiser's buttons and groups, numbered as their records say.
  if (t.size() != org_design::FIRST_TIP) throw std::logic_error("tooltips: the organiser's first number moved");
  const auto& org = org_design::design().tips;
  t.insert(t.end(), org.begin(), org.end());
  return t;
}

void write_help(Install& in) {
  write_pair(in, "Help/Tooltips", tooltip_texts());
  write_pair(in, "Help/Help", {"Help page one", "Help page two~with a second line"});
}

}  // namespace synth

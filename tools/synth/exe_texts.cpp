// Texts of the synthetic executable: some the defaults, some marked test
// texts, some unacceptable so that the defaults show.
#include <map>

#include "base/text.hpp"
#include "formats/tables/exe.hpp"
#include "synth/game_texts.hpp"
#include "synth/install.hpp"

namespace synth {

namespace exe = formats::tables::exe;

namespace {

// Room at each address before the next used one.
const std::map<std::uint32_t, std::size_t>& gaps() {
  static const std::map<std::uint32_t, std::size_t> g = [] {
    std::map<std::uint32_t, std::size_t> m;
    for (const auto& n : exe::named_table()) m[n.va] = 0;
    for (auto va : exe::goal_vas()) m[va] = 0;
    for (const auto& t : exe::template_table()) m[t.va] = 0;
    m[exe::ORDER_FIGHT_VA] = 0;
    for (auto it = m.begin(); it != m.end(); ++it) {
      auto next = std::next(it);
      it->second = next == m.end() ? 4096 : next->first - it->first;
    }
    return m;
  }();
  return g;
}

bool fits(std::uint32_t va, std::string_view text) { return text.size() + 1 <= gaps().at(va); }

// A text the reader must refuse; all fit in two bytes plus the zero.
std::string refused(std::size_t i) {
  switch (i % 3) {
    case 0: return "\t";
    case 1: return std::string(1, static_cast<char>(0x80));
    default: return "";  // empty text
  }
}

ExeCase choose(std::uint32_t va, std::string_view fallback, std::string mine, std::string expected_mine,
               bool accepted) {
  if (accepted && fits(va, mine)) return {va, std::move(mine), std::move(expected_mine)};
  if (!accepted && fits(va, mine)) return {va, std::move(mine), std::string(fallback)};
  if (fits(va, fallback)) return {va, std::string(fallback), std::string(fallback)};
  return {va, "", std::string(fallback)};
}

// Texts of our own for the named texts the reader takes as they are.
std::string own_named(std::size_t i) {
  switch (i) {
    case 1: return "Nobody knows who runs this place.";
    case 4: return "A church stands here.";
    case 7: return "A city building stands here.";
    case 10: return "A warehouse stands here.";
    case 13: return "a crime against the community";
    case 16: return "running an unlawful business";
    case 19: return "Chief";
    default: return base::cat("Text ", i);
  }
}

}  // namespace

std::vector<ExeCase> exe_named_cases() {
  std::vector<ExeCase> out;
  auto table = exe::named_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& n = table[i];
    std::string def(n.fallback);
    if (i % 3 == 0) {
      out.push_back(choose(n.va, def, def, def, true));
    } else if (i % 3 == 1) {
      std::string mine = own_named(i);
      out.push_back(choose(n.va, def, mine, mine, mine.size() < n.limit));
    } else {
      out.push_back(choose(n.va, def, refused(i), def, false));
    }
  }
  return out;
}

std::vector<ExeCase> exe_goal_cases() {
  std::vector<ExeCase> out;
  auto vas = exe::goal_vas();
  for (std::size_t i = 0; i < vas.size(); ++i) {
    std::string def = base::cat("Goal ", i);
    switch (i % 4) {
      case 0:
      case 1: out.push_back(choose(vas[i], def, base::cat("Plan ", i, " | "), base::cat("Plan ", i), true)); break;
      case 2: out.push_back(choose(vas[i], def, base::cat("Plan ", i), def, false)); break;
      default: out.push_back(choose(vas[i], def, " | ", "", true)); break;
    }
  }
  return out;
}

std::vector<ExeCase> exe_template_cases() {
  std::vector<ExeCase> out;
  auto table = exe::template_table();
  for (std::size_t n = 0; n < table.size(); ++n) {
    const auto& t = table[n];
    std::string def(t.fallback);
    if (n % 3 == 0) {
      out.push_back(choose(t.va, def, def, def, true));
    } else if (n % 3 == 1) {
      // The default's own words, as the played game's executable holds
      // them, so that every text reads as the game's.
      out.push_back(choose(t.va, def, def, def, def.size() < exe::TEMPLATE_LIMIT));
    } else if (def.find('%') == std::string::npos) {
      // A text without directives is also shown as it stands (a heading, a
      // label, a card's prompt): its own words.
      out.push_back(choose(t.va, def, def, def, true));
    } else {
      out.push_back(choose(t.va, def, def + "%s", def, false));  // other directives
    }
  }
  return out;
}

std::array<std::uint8_t, 64> exe_order_fight() {
  std::array<std::uint8_t, 64> a{};
  // One byte per order kind; the week start reads them as pick profiles 0, 1 and 2.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>((i * 7) % 3);
  return a;
}

void write_exe_texts(Install& in) {
  auto put = [&](const std::vector<ExeCase>& cases) {
    for (const ExeCase& c : cases)
      if (!in.exe.put_text(c.va, c.written)) in.error = base::cat("address ", base::hex(c.va), " not mapped");
  };
  put(exe_named_cases());
  put(exe_goal_cases());
  put(exe_template_cases());
  auto of = exe_order_fight();
  in.exe.put(exe::ORDER_FIGHT_VA, of);
  for (const auto& [va, text] : game_texts::texts())
    if (!in.exe.put_text(va, text)) in.error = base::cat("address ", base::hex(va), " not mapped");
}

}  // namespace synth

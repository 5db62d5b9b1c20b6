// Data-table parsers, help files, the executable's texts and the template
// language: byte 0 picks the reader, the rest is the file. Help inputs hold
// a u16 length, the index, then the data; executable inputs are the image,
// read through a file; template inputs are a template line, then argument
// lines. Every reader must fail cleanly or succeed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/help.hpp"
#include "formats/tables/cart.hpp"
#include "formats/tables/combat.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/crime.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/exe_news.hpp"
#include "formats/tables/hoods.hpp"
#include "formats/tables/text.hpp"
#include "support.hpp"

namespace {

namespace exe = formats::tables::exe;

// Texts taken from the executable keep the fallback's directives, so a
// template never asks for arguments its callers do not give.
void exe_texts(fuzz::Span image) {
  const auto path = fuzz::scratch() / "game.exe";
  fuzz::write_file(path, image);
  formats::GameDir dir{fuzz::scratch(), path};
  auto t = fuzz::hash(image) % 4 == 0 ? exe::ExeTexts::load(dir) : exe::ExeTexts::read(dir);
  fuzz::check(t.goal_names.size() == exe::GOAL_COUNT && t.templates.size() == exe::TEMPLATE_COUNT);
  auto table = exe::template_table();
  const std::vector<std::string> args{"a", "b", "c", "d"};
  for (std::size_t n = 0; n < table.size(); ++n) {
    fuzz::check(formats::tables::exe_news::directives(t.templates[n]) ==
                formats::tables::exe_news::directives(table[n].fallback));
    (void)t.fmt(static_cast<std::uint8_t>(n), args);
  }
  for (const auto& g : t.goal_names) fuzz::check(g.size() < exe::GOAL_LIMIT);
}

// Output is the template with each directive replaced: never longer than
// the template and every argument together.
void expand(fuzz::Input in) {
  std::string_view tmpl = in.line(4096);
  std::vector<std::string> args;
  std::size_t total = 0;
  while (!in.bytes.empty() && args.size() < 16) {
    args.emplace_back(in.line(1024));
    total += args.back().size();
  }
  auto d = formats::tables::exe_news::directives(tmpl);
  std::string out = formats::tables::exe_news::format_with(tmpl, args);
  fuzz::check(out.size() <= tmpl.size() + total);
  if (d.empty()) fuzz::check(out == tmpl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> b(data + 1, size - 1);
  namespace t = formats::tables;
  switch (data[0] % 22) {
    case 0: (void)t::constants::Constants::parse(b); break;
    case 1: {
      auto e = t::economics::Economics::parse(b);
      if (e)
        for (const auto& g : e->groups) (void)e->group(g.id);
      break;
    }
    case 2: (void)t::economics::LandValueTable::parse(b); break;
    case 3: (void)t::economics::MarketShare::parse(b); break;
    case 4: (void)t::economics::LandValueReductions::parse(b); break;
    case 5: (void)t::economics::IllegalBusiness::parse_all(b); break;
    case 6: (void)t::economics::IllegalProfit::parse(b); break;
    case 7: (void)t::text::LastWeekReport::parse(b); break;
    case 8: (void)t::combat::Cart::parse(b); break;
    case 9: (void)t::cart::parse(b); break;
    case 10: (void)t::crime::BusinessSuspicion::parse(b); break;
    case 11: (void)t::crime::CrimeType::parse_all(b); break;
    case 12: (void)t::combat::Actions::parse(b); break;
    case 13: (void)t::hoods::Hood::parse_all(b); break;
    case 14: (void)t::hoods::CharacterGeneration::parse(b); break;
    case 15: (void)t::combat::WeaponTable::parse(b); break;
    case 16: {
      auto h = t::text::HallOfFameEntry::parse_all(b);
      if (h)
        for (const auto& e : *h) (void)e.record(0);
      break;
    }
    case 17: (void)t::text::ReportMessages::parse(b); break;
    case 18: (void)t::text::MenuEntry::parse_all(b); break;
    case 19: {
      fuzz::Input in{b};
      fuzz::Span index = in.take(in.u16());
      fuzz::Span text = in.rest();
      auto idx = formats::help::parse_index(index);
      if (idx)
        for (std::size_t i = 0; i <= idx->size(); ++i) (void)formats::help::text(*idx, text, i);
      break;
    }
    case 20: exe_texts(b); break;
    default: expand(fuzz::Input{b}); break;
  }
  return 0;
}

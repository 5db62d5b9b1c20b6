// Data-table parsers, the help index and the executable's address mapping:
// the first byte picks the reader, the rest is the file. Every reader must
// fail cleanly or succeed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/help.hpp"
#include "formats/tables/cart.hpp"
#include "formats/tables/combat.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/crime.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/hoods.hpp"
#include "formats/tables/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::span<const std::uint8_t> b(data + 1, size - 1);
  namespace t = formats::tables;
  switch (data[0] % 21) {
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
      auto idx = formats::help::parse_index(b);
      if (idx)
        for (std::size_t i = 0; i <= idx->size(); ++i) (void)formats::help::text(*idx, b, i);
      break;
    }
    default:
      for (const auto& n : t::exe::named_table()) (void)t::exe::text_at(b, n.va, n.limit);
      (void)t::exe::bytes_at(b, t::exe::ORDER_FIGHT_VA, 64);
      (void)t::exe::text_at(b, 0x401000, 200);
      break;
  }
  return 0;
}

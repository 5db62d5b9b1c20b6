#pragma once
// The weekly update of one gang slot: the headquarters, the recruit, the
// wages, the bribes, the books and the records, in order.
#include <cstdint>
#include <vector>

#include "sim/gangs/books.hpp"
#include "sim/week/report.hpp"
#include "sim/world/gang_tiles.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// A gang's weekly books in the record's unsigned words.
struct Books {
  std::uint32_t legal_income = 0, illegal_income = 0, other_income = 0, wages = 0;
  std::uint32_t f_500 = 0, f_504 = 0, f_508 = 0, cash = 0;
  bool operator==(const Books&) const = default;
};
struct BookFigures {
  bool running = false;            // runs for mayor
  std::int32_t campaign_sum = 0;   // U
  bool bribes = false;             // the lawyers' bribes were charged
  std::uint32_t bribe_amount = 0;  // added to the wages
  std::uint32_t campaign_divisor = 0;
  bool human = false;
  std::uint8_t difficulty_class = 0;  // 0, 1 or 2
  std::uint8_t accountant_flag = 2;   // 2: no accountant
  std::uint16_t accountant_word = 0;  // keeps the cut (0 or 1) + 256 x intelligence
  bool operator==(const BookFigures&) const = default;
};
struct ClosedBooks {
  Books books;
  std::uint32_t tax = 0, cut = 0, tax_paid = 0, allowance = 0;
  bool drop_out = false;  // a running gang could not pay the campaign
  bool operator==(const ClosedBooks&) const = default;
};

// The books settled by the gang's rule (gangs::books::close_books).
ClosedBooks close_books(const Books& books, const BookFigures& figures);

// The figures read of the gang before its wages are paid: whether it runs,
// its campaign sum, whether a human plays it, its difficulty class and its
// accountant's. The bribes and the divisor are left for later.
BookFigures book_figures(const world::World& world, std::uint32_t slot);
// What is left of `cash` for the lawyer's bribes: a running gang's campaign
// cost is taken off when the cash covers it.
std::uint32_t bribe_money(std::uint32_t cash, const BookFigures& figures);

// What the week measured of the gang before its books were closed.
struct BookTally {
  std::uint32_t present = 0;  // blocks where the gang is present
  std::int32_t size = 0;
  std::vector<world::GangTiles::Tile> tiles;  // the property list
};
BookTally book_tally(const world::World& world, std::uint32_t slot);
// Writes the closed books into the gang: its words, the mayor race for a
// gang that drops out, the records against its net worth, the accountant's
// cut and the hidden tax's effect on its illegal businesses.
void store_books(world::World& world, std::uint32_t slot, const ClosedBooks& closed, const BookTally& tally,
                 Figures& figures);

// The note of a gang with nobody left for whom no new hood could be made.
inline constexpr char NOTE_NO_RECRUIT[] =
    "sim::gang_week_update; the new Hood of a gang with nobody left (0x6F1AC0 into +0x27C): no assets";
// Counted when the mayor campaign's cost is divided by 0.
inline constexpr const char* NOTE_CAMPAIGN_DIVISOR = gangs::books::NOTE_DIVISOR;

// The gang's week: Done, Partial with the note above, or Skipped for a gang
// whose life state is set.
Outcome gang_week_update(world::World& world, std::uint32_t slot, Figures& figures, bool g8, bool gw6);
// The reduced week of a gang out of the game.
Outcome gang_week_out_of_game(world::World& world, std::uint32_t slot, bool g8, bool gw6);
// Clears the area bits of the slot's lieutenants over blocks where the gang
// is not present; the number of bits cleared.
std::uint32_t trim_lieutenant_areas(world::World& world, std::uint32_t slot);

}  // namespace sim::week

// The 23 data tables of the synthetic installation, in mixed letter case,
// some plain, some only as scrambled twins, some both. Contents are chosen
// to exercise the readers (comments, line ends, narrowing, filler rows).
#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "synth/install.hpp"
#include "sim/people/people_run.hpp"

namespace synth {

namespace {

using base::cat;

std::string constants_text() {
  std::string s = "# Synthetic tuning numbers\r\n";
  for (std::size_t k = 0; k < 138; ++k) {
    if (k % 20 == 0) s += cat("# constants from ", k, "\r\n");
    s += cat(constant_value(k));
    if (k == 41) s += "#right after a number\n";
    else s += (k % 5 == 4) ? "\r\n" : (k % 2 ? "\t" : "  ");
  }
  s += "\n999 # one more number is never read\n";
  return s;
}

// What a new city's lots choose row i by: the room (field 3), the
// land-value band (fields 8 and 9) and the lot size (field 17). The
// ordinary businesses (rows 0 to 69) lie in bands of 140 values round the
// table, on single lots but for the three-lot rows 4, 5, 15, 19, 26, 48 and
// the eight-lot rows 20, 31, 67, 68; row 57, a landmark the gangs' first
// headquarters gather round, has any band and room for 200 lots; the other
// rows take eight lots in any band. Field 3 keeps its pattern elsewhere.
constexpr int LANDMARK_ROW = 57;
int lot_field(int i, int j, int pattern) {
  if (j == 3) return i == LANDMARK_ROW ? 64 * 200 : pattern;
  const bool ordinary = i < 70 && i != LANDMARK_ROW;
  const int low = ordinary ? i * 37 % 120 : 0;
  if (j == 8) return low;
  if (j == 9) return ordinary ? std::min(low + 140, 255) : 255;
  for (int r : {4, 5, 15, 19, 26, 48})
    if (i == r) return 3;
  for (int r : {20, 31, 67, 68})
    if (i == r) return 8;
  return i < 70 ? 1 : 8;
}

std::string business_row(const std::string& name, int i) {
  std::string s = name + "\n";
  for (int j = 2; j <= 37; ++j) {
    int v = j + 10 * i;
    if (j == 3 || j == 8 || j == 9 || j == 17) v = lot_field(i, j, v);
    // The protection rate: a business at protection level 2 pays it a week.
    if (j == 12) v = 10 + (i * 13) % 90;
    if (j == 2 && i == 0) v = 300;  // 8-bit field: 44
    s += cat(v, j % 12 == 1 ? "\n" : " ");
  }
  s += "\n";
  // The five texts the newspaper and the messages set in their sentences:
  // the place's name, then "bought ...", "died ...", "a bomb attack ...",
  // "a fire set ...".
  s += cat(name, "\nthe shop\nat the shop\non the shop\nat the shop\n");
  return s;
}

// The eight record classes of the economy: 70 ordinary businesses, 75
// more, then one record each (the type-6 building, the charity, the houses
// among them); one filler row after them.
std::string economics_text() {
  std::string s = "# total, then groups\n152\n8\n";
  const int counts[] = {70, 75, 1, 1, 1, 1, 1, 1};
  int row = 0;
  for (int g = 0; g < 8; ++g) {
    s += cat("# group ", g, "\n", counts[g], " ", g, "\n");
    for (int i = 0; i < counts[g]; ++i, ++row) s += business_row(cat("Shop ", g, ".", i), row);
  }
  return s;
}

std::string land_value_text(int columns) {
  std::string s = cat(columns, "\n");
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < columns; ++c) s += cat(r == 15 && c == 0 ? 40000 : r * 100 + c, " ");
    s += "\n";
  }
  return s;
}

std::string illegal_economics_text() {
  std::string s;
  for (int k = 0; k < 15; ++k) {
    s += cat("Illicit trade ", k, "\n");
    for (int j = 2; j <= 14; ++j) s += cat(j + k, " ");
    s += cat("\n", 1000 + k, "\n");
    for (int j = 16; j <= 22; ++j) s += cat(j * 2 + k, " ");
    s += "\n";
    s += cat("Illicit trade ", k, "\nthe back room\nin the back room\non the back room\nin the back room\n");
  }
  return s;
}

std::string last_week_text() {
  std::string s;
  for (int k = 0; k < 13; ++k) s += k == 4 ? "Caf\xE9 takings\r\n" : cat("Report line ", k, "  \r\n");
  return s;
}

std::string cart_text() {
  return "2\n"
         "9\n1\n10 20 30 40 50\n0\n2\n1 2 3 4 5\n6 7 8 9 10\n0\n"
         "4\n0\n1\n300 -1 3 4 5\n0\n1\n11 12 13 14 15\n";
}

std::string suspicion_text() {
  std::string s;
  for (int r = 0; r < 150; ++r) {
    for (int c = 0; c < 15; ++c) s += cat((r + c) % 4, c == 14 ? "\n" : " ");
  }
  return s;
}

// Every row has a base time (first number), default men (second), weeks
// on solving (sixth) and a planning rank (ninth); rows 36 to 43 (audits and
// the lawyers' jobs) take longer.
std::string crime_text() {
  std::string s = "# crime types\n";
  for (int r = 0; r < 61; ++r) {
    const int base_time = r >= 36 && r <= 43 ? 200 + 10 * r : 20 + r;
    s += cat(base_time, " ", 1 + r % 5, " ", 1 + r % 9, " ", r * 5, " ", r % 7, " ", 1 + r % 6, " ", -1, " ", 256 + r,
             " ", 1 + r % 3, "\n");
    s += cat("Crime ", r, " # not a comment\n");
    s += cat("Second text of ", r, "\n");
  }
  return s;
}

std::string actions_text() {
  std::string s;
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 51; ++c) s += cat(r == 12 && c == 50 ? 70000 : r * 100 + c, " ");
    s += "\n";
  }
  return s;
}

std::string hoods_text() {
  std::string s = "3\n";
  for (int r = 0; r < 3; ++r) {
    for (int t = 1; t <= 21; ++t) s += cat(r == 2 && t == 21 ? 256 : r * 21 + t, " ");
    s += "\n";
  }
  return s;
}

// Two weighted hood types, then the types 2 to 16 a new gang's further
// hoods are given by number, which a weighted roll never picks (weight 0).
// Each row: weight, intelligence base and spread, then base and spread of
// each of the ten skills. The rarer type 0 is the able one (intelligence 60
// to 159, skills from 30 up, some above 52, the strong mark); type 1 the
// common street hood (intelligence 35 to 94, skills 10 to 67); the types by
// number lie between them. Every intelligence is 30 or more and every skill
// below 100, as a gang's hiring and orders weigh them.
std::string character_generation_text() {
  std::string s = cat(CHARACTER_TYPES, "\n");
  for (int r = 0; r < static_cast<int>(CHARACTER_TYPES); ++r) {
    const int intelligence = r == 0 ? 60 : r == 1 ? 35 : 30 + 4 * r;
    const int spread = r == 0 ? 100 : r == 1 ? 60 : 50;
    s += cat(r == 0 ? 10 : r == 1 ? 30 : 0, " ", intelligence, " ", spread, "\n");
    for (int i = 0; i < 10; ++i) {
      const int base = r == 0 ? 30 + 3 * i : r == 1 ? 10 + 2 * i : 10 + (7 * i + 3 * r) % 25;
      const int skill_spread = r == 0 ? 40 : r == 1 ? 40 : 30 + 5 * (r % 3);
      s += cat(base, " ", skill_spread, " ");
    }
    s += "\n";
  }
  return s;
}

std::string hall_of_fame_text() {
  return "2\n"
         "Alphonsine\nBartholomew-Longname\nCl\xE9o\n1000 20 300 4000 5 6 7 1 2 3 1 5\n"
         "Dora\nEvers\nFitz\n-5 0 1 2 3 4 5 63 3 7 1 9\n";
}

std::string report_messages_text() {
  return "First message\nSecond message with # inside\r\n\tThird message\nFourth\nFifth\nSixth\n";
}

std::string menu_text(int count, const char* what) {
  std::string s = cat(count, "\n");
  for (int i = 0; i < count; ++i) {
    s += cat(what, " ", i, "\n");
    s += cat("[Gang war in\n# a comment inside the block\nthe docks~Hard ", i, "]\n");
    s += cat(what, i, ".tut\n");
  }
  return s;
}

// The tutorial list: each tutorial's title, what it teaches (its first
// text, lines split at '~') and its file.
std::string tutorial_text() {
  return "2\n"
         "Tutorial 1: The street\n"
         "[Welcome, boss. This is your part of town.~Click one of your men in the street to choose him,\n"
         "# the street's own controls come next\n"
         "then Go to and a place to send him there.~Press E to end the week when you are done.]\n"
         "Tutorial0.tut\n"
         "Tutorial 2: The organiser\n"
         "[Your lieutenants run the gang between weeks.~Choose a lieutenant, then Orders, and give him\n"
         "a job: protection, a raid or a recruit.~Street starts the week.]\n"
         "Tutorial1.tut\n";
}

}  // namespace

std::int32_t constant_value(std::size_t k) {
  // The values the weekly rules read: the civilians a city keeps (the
  // synthetic street cities' 400 of a 40 by 32 city, so that their weeks
  // make none), the judges and attorneys wanted, a new gang's start cars,
  // the fear and hostility ranges and bases of new hoods, the starting
  // attitudes of accountants, lawyers and hoods, the policemen's attitude
  // base and the patrol divisor; and the blocks a gang must hold to stand
  // for mayor: two blocks of a 40 by 32 city, its home block and one more
  // (the pattern below would ask for 4441, more than a city has).
  switch (k) {
    case 0: return 400;
    case 1: return 3;
    case 2: return 2;
    case 6: return 1;
    case 16: return 48;
    case 17: return 24;
    case 42: return 96;
    case 43: return 64;
    case 67: return 30;
    case 69: return 40;
    case 71: return 100;
    case 120: return 2;
    case 134: return 12;
    default: break;
  }
  auto v = static_cast<std::int32_t>(k);
  return k % 7 == 3 ? -(v * 11) : v * 37 + 1;
}

std::vector<TableFile> table_files() {
  return {
      {"Data\\Constants.txt", "Data/Constants", "", ".xtx", constants_text()},
      {"Data\\economics.txt", "Data/Economics", ".TXT", "", economics_text()},
      {"Data\\RunningCosts.txt", "Data/runningcosts", ".txt", ".xtx", land_value_text(3)},
      {"Data\\Income Groups.txt", "Data/Income Groups", "", ".XTX", land_value_text(4)},
      {"Data\\Empty Land Cost.txt", "Data/Empty Land Cost", ".txt", "", land_value_text(5)},
      {"Data\\Market Share.txt", "Data/MARKET SHARE", ".TXT", "", "4\n100 10\n200 20\n300 300\n-4 40\n"},
      {"Data\\Land Value Reductions.txt", "Data/Land Value Reductions", ".txt", "", "10 20 30 40 300\n"},
      {"Data\\illegal economics.txt", "Data/Illegal Economics", ".txt", "", illegal_economics_text()},
      {"Data\\illegal profit.txt", "Data/illegal profit", "", ".xtx", "3 2\n1 2\n3 4\n5 6\n"},
      {"Data\\LastWeekReport.txt", "Data/LastWeekReport", ".txt", "", last_week_text()},
      {"Data\\CART.txt", "Data/cart", ".txt", "", cart_text()},
      {"Data\\Business Suspicion.txt", "Data/Business Suspicion", ".txt", "", suspicion_text()},
      {"Data\\crime.txt", "Data/Crime", ".txt", "", crime_text()},
      {"graphics\\actions.txt", "Graphics/ACTIONS", "", ".XTX", actions_text()},
      {"data\\Hoods.txt", "Data/hoods", ".txt", "", hoods_text()},
      {"data\\Character Generation.txt", "Data/Character Generation", ".txt", "", character_generation_text()},
      {"Data\\Hit Table.txt", "Data/Hit Table", ".txt", ".xtx", "7\n4 1 2 3 4\n2 5 6\n0\n3 70 60 50\n3 80 40 20\n2 50 25\n1 90\n"},
      {"Data\\Damage Table.txt", "Data/damage table", ".txt", "",
       "7\n16 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n8 1 1 1 1 2 2 2 2\n8 1 1 2 2 3 3 4 4\n"
       "16 1 1 1 1 1 1 1 1 0 0 0 0 3 3 3 3\n0\n8 0 1 2 3 4 0 1 2\n4 1 2 3 4\n"},
      {"Data\\DefaultHST.txt", "Data/DefaultHST", ".txt", "", hall_of_fame_text()},
      {"Data\\ReportMessages.txt", "Data/reportmessages", ".txt", "", report_messages_text()},
      {"Data\\Scenario.txt", "Data/Scenario", ".txt", "", menu_text(2, "Scenario")},
      {"Data\\ScenarioMultiplayer.txt", "Data/ScenarioMultiplayer", ".txt", "", menu_text(1, "Versus")},
      {"Data\\Tutorial.txt", "Data/Tutorial", "", ".xtx", tutorial_text()},
  };
}

void write_tables(Install& in) {
  for (const TableFile& t : table_files()) {
    if (!t.plain_ext.empty()) in.write_text(t.on_disk + t.plain_ext, t.text);
    if (!t.twin_ext.empty()) in.write_text(t.on_disk + t.twin_ext, scramble(t.text));
  }
}

}  // namespace synth

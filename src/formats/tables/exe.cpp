/*
 * Takes the game's texts from its executable by fixed address, with built-in wording for those
 * that cannot be read. find_va turns an address into a file offset, text_at and bytes_at read
 * there, and ExeTexts::read lays the results over defaults(). The outcome is held per
 * install_epoch() value behind one mutex: load stores it, install() fills it on first use, and
 * InstallTextsGuard swaps it for a time. Tables, members and template numbers are matched by
 * position, so entries must keep their order.
 */
#include "formats/tables/exe.hpp"
#include "formats/tables/exe_guard.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/exe_file.hpp"
#include "formats/tables/exe_news.hpp"
#include "formats/tables/install_scope.hpp"

namespace formats::tables::exe {

namespace {

// Each row gives an address, a length limit and the fallback. Row i belongs to MEMBERS[i] below,
// so a row added or moved here needs the same change there. The limit counts the closing zero: 32
// allows 31 characters.
const Named NAMED[20] = {
    {0x7BC94C, 96, "Nobody is running this place yet."},  // nobody_running
    {0x7BC97C, 96, "The controller is unknown."},  // controller_unknown
    {0x7BBDCC, 96, "The business is empty."},  // business_empty
    {0x7BBDEC, 96, "The business is bankrupt."},  // business_bankrupt
    {0x7BBE30, 96, "This is a church."},  // church
    {0x7BBE4C, 96, "This is an orphanage."},  // orphanage
    {0x7BBC34, 96, "This place is outside the city."},  // outside_city
    {0x7BBC54, 96, "This is a municipal building."},  // municipal_building
    {0x7BBC88, 96, "This is an alley."},  // alley
    {0x7BBD34, 96, "The business is bankrupt."},  // special_bankrupt
    {0x7BBDA8, 96, "This is a warehouse."},  // warehouse
    {0x7BBE10, 96, "This is a soup kitchen."},  // soup_kitchen
    {0x7BBCC4, 96, "Shut this business down?"},  // shut_down_question
    {0x7A2804, 96, "an offence against the community"},  // charge_community
    {0x7A2884, 96, "an alleged tax offence"},  // charge_tax
    {0x7A2860, 96, "suspected graft"},  // charge_graft
    {0x7A28A4, 96, "unlawful business"},  // charge_unlawful_business
    {0x7A1268, 32, "Player"},  // leader_first_name
    {0x7A12A0, 32, "One"},  // leader_last_name
    {0x7A12D8, 32, "Boss"},  // leader_nickname
};

// Position i here fills goal_names[i]. These rows carry no wording of their own, because
// defaults() makes up a numbered name for each.
const std::uint32_t GOAL_VAS[57] = {
    0x7BA1AC, 0x7BA1B8, 0x7BA1C8, 0x7BA1D8, 0x7BA1E8, 0x7BA1F8, 0x7BA20C, 0x7BA220,
    0x7BA238, 0x7BA250, 0x7BA260, 0x7BA270, 0x7BA280, 0x7BA290, 0x7BA2A4, 0x7BA2B8,
    0x7BA2C4, 0x7BA2D8, 0x7BA2EC, 0x7BA2FC, 0x7BA30C, 0x7BA31C, 0x7BA330, 0x7BA344,
    0x7BA358, 0x7BA374, 0x7BA390, 0x7BA3A0, 0x7BA3B4, 0x7BA3C8, 0x7BA3D8, 0x7BA3E4,
    0x7BA3F4, 0x7BA3FC, 0x7BA408, 0x7BA418, 0x7BA424, 0x7BA430, 0x7BA43C, 0x7BA44C,
    0x7BA460, 0x7BA46C, 0x7BA478, 0x7BA484, 0x7BA490, 0x7BA4A4, 0x7BA4B4, 0x7BA4C4,
    0x7BA4D8, 0x7BA4F0, 0x7BA4FC, 0x7BA50C, 0x7BA51C, 0x7BA52C, 0x7BA544, 0x7BA558,
    0x7BA56C,
};

// The position is the template number that callers pass to fmt, so rows must not be moved or
// removed. Some literals are closed and reopened after the \x01 run because a hex escape swallows
// every hex digit that follows: with Collapsed joined on, the last escape would read \x01C. A
// changed fallback must keep its directives, since read() compares them with those of the
// executable's text.
const Template TEMPLATES[216] = {
    {0x7A2554, "Business"},  // 0
    {0x7A2564, "Police"},  // 1
    {0x7A2574, "Crime"},  // 2
    {0x7A257C, "Charity"},  // 3
    {0x7A258C, "Obituaries"},  // 4
    {0x7A2594, "Politics"},  // 5
    {0x7A25A4, "Officer of the law"},  // 6
    {0x7A25B0, "Federal agent"},  // 7
    {0x7A25BC, "Magistrate"},  // 8
    {0x7A25C4, "Defence lawyer"},  // 9
    {0x7A25D0, "Businessman"},  // 10
    {0x7A25E0, "Businesswoman"},  // 11
    {0x7A25F0, "Clergyman"},  // 12
    {0x7A25F8, "Journalist"},  // 13
    {0x7A2604, "Bookkeeper"},  // 14
    {0x7A2610, "Counsel"},  // 15
    {0x7A2618, "Hoodlum"},  // 16
    {0x7A2624, "Crime boss"},  // 17
    {0x7A2630, "City leader"},  // 18
    {0x7A2638, "Head of police"},  // 19
    {0x7A2648, "Head of federal agents"},  // 20
    {0x7A2658, "Paper editor"},  // 21
    {0x7A2660, "Tipster"},  // 22
    {0x7A266C, "Person"},  // 23
    {0x7A2670, "Lady"},  // 24
    {0x7A27C8, "%s <%s> %s"},  // 25
    {0x7A2824, "a bomb attack %s %s"},  // 26
    {0x7A2838, "the killing of %s"},  // 27
    {0x7A2848, "a fire set %s %s"},  // 28
    {0x7A29CC, "%s was killed %s %s"},  // 29
    {0x7A29DC, "%s was killed %s"},  // 30
    {0x7A29EC, "%s died in a blast %s, %s"},  // 31
    {0x7A2A08, "A bomb went off %s %s"},  // 32
    {0x7A2A1C, "%s died in a blaze %s, %s"},  // 33
    {0x7A2A34, "A blaze broke out %s"},  // 34
    {0x7A2A44, "Federal agents shut an illegal business %s"},  // 35
    {0x7A2A74, "Federal agents shut an illegal business  %s. Someone was taken in"},  // 36
    {0x7A2ACC, "Acting on a tip about %s, %s was arrested"},  // 37
    {0x7A2B00, "%s was arrested over %s"},  // 38
    {0x7A2B28, "CRIME BOSS ARRESTED!"},  // 39
    {0x7A2B40, "%s HELD ON QUESTIONABLE CHARGES!"},  // 40
    {0x7A2B74, " was cleared of "},  // 41
    {0x7A2BA0, "%s was cleared of %s"},  // 42
    {0x7A2BCC, "BOSS WALKS FREE!"},  // 43
    {0x7A2BE8, "%s RELEASED, PROSECUTION CALLED FALSE!"},  // 44
    {0x7A2C1C, " was convicted of "},  // 45
    {0x7A2C34, "%s was convicted of %s"},  // 46
    {0x7A2C4C, "BOSS CONVICTED!"},  // 47
    {0x7A2C60, "%s JAILED!"},  // 48
    {0x7A2C74, " saw the case dropped over "},  // 49
    {0x7A2C94, "%s saw the case dropped over %s"},  // 50
    {0x7A2CB4, "The case over %s was dropped"},  // 51
    {0x7A2CD0, "BOSS CASE FALLS APART!"},  // 52
    {0x7A2CE8, "%s GOES FREE!"},  // 53
    {0x7A2CF4, "Mayor names '%s' as the top target for action"},  // 54
    {0x7A2D3C, "MAYOR ATTACKS GANGS"},  // 55
    {0x7A2D50, "CITY HALL PLEDGES TO CLEAR OUT \"UNWANTED ELEMENTS\""},  // 56
    {0x7A2D80, "%s and %s are level"},  // 57
    {0x7A2D94, "%s is %i points up on %s in a poll"},  // 58
    {0x7A2DBC, "Mayor %s was re-elected"},  // 59
    {0x7A2DE0, "MAYOR KEEPS THE JOB!"},  // 60
    {0x7A2DF4, "%s STAYS ON FOR ANOTHER TERM!"},  // 61
    {0x7A2E18, "%s took office as the new mayor this week"},  // 62
    {0x7A2E74, "A NEW MAYOR TAKES OVER!"},  // 63
    {0x7A2E8C, "%s WINS THE VOTE!"},  // 64
    {0x7A2EB0, "%s took over as police chief this week"},  // 65
    {0x7A2F10, "%s took over as head of the federal agents this week"},  // 66
    {0x7A2F70, "%s appeals for money to improve life in the district of %s"},  // 67
    {0x7A2FBC, "%s gives $%i to good causes"},  // 68
    {0x7A2FF8, "%s, located %s, was bought by %s"},  // 69
    {0x7A303C, "%s finished a building this week %s %s"},  // 70
    {0x7A3068, "Deaths of the past week"},  // 71
    {0x7A30B0, "WARLORD KILLED!"},  // 72
    {0x7A30C4, "%s KILLED IN A BLAST ON %s"},  // 73
    {0x7A30E0, "%s KILLED IN A BLAZE ON %s"},  // 74
    {0x7A30F8, "%s KILLED IN A SHOOTOUT ON %s"},  // 75
    {0x7A3114, "%s DIED ON %s"},  // 76
    {0x7A3124, "%s, died in the blast %s %s"},  // 77
    {0x7A3148, "%s, died in the blaze %s %s"},  // 78
    {0x7A3168, "%s, died in the event %s %s"},  // 79
    {0x7A318C, "%s, died in the event %s"},  // 80
    {0x7A31AC, "%s joins the race for mayor"},  // 81
    {0x7A31F4, "BOSS JOINS MAYORAL RACE"},  // 82
    {0x7A3210, "%s SAYS HE WANTS TO SERVE"},  // 83
    {0x7A3238, "%s says the crime life is over"},  // 84
    {0x7A3260, "\"I AM GOING LEGIT!\""},  // 85
    {0x7A3278, "%s ANNOUNCES AT A PRESS EVENT"},  // 86
    {0x7A32A0, "%s leaves the mayoral race"},  // 87
    {0x7A32C4, "ONE FEWER CANDIDATE!"},  // 88
    {0x7A32DC, "%s SAYS THE TIME IS WRONG"},  // 89
    {0x7A3304, "%s is back in the race"},  // 90
    {0x7A3320, "NOT SO FAST!"},  // 91
    {0x7A3328, "%s GOES BACK TO WAR"},  // 92
    {0x7A3340, "A mayoral vote was called after the mayor died"},  // 93
    {0x7A3374, "VOTE CALLED AFTER MAYOR'S DEATH!"},  // 94
    {0x7A3394, "CITY IN TURMOIL AFTER THE MAYOR'S DEATH!"},  // 95
    {0x7A33B8, "The mayor's term is ending and a vote is due"},  // 96
    {0x7A33E0, "TIME TO VOTE!"},  // 97
    {0x7A33F4, "THE CAMPAIGN GETS UNDER WAY!"},  // 98
    {0x7A3410, "Federal agents removed police officers"},  // 99
    {0x7A3434, "POLICE FORCE ROCKED!"},  // 100
    {0x7A3448, "FEDERAL AGENTS REPORT \"CORRUPTION IN THE FORCE\"!"},  // 101
    {0x7A347C, "HITMAN HIRED!"},  // 102
    {0x7A3490, "%s SIGNS A TOP HITMAN"},  // 103
    {0x7A34B4, "BOSS GAINS GROUND!"},  // 104
    {0x7A34CC, "CITY HALL SAYS \"%s HOLDS %i%% OF THE CITY\""},  // 105
    {0x7A34FC, "MONEY ROLLS IN!"},  // 106
    {0x7A350C, "FEDERAL AGENTS SAY \"%s HAS HIDDEN %s\"!"},  // 107
    {0x7A3538, "SEVEN FIGURES!"},  // 108
    {0x7A354C, "FEDERAL AGENTS SAY \"%s HAS MADE %s\"!"},  // 109
    {0x7A357C, "EVEN MORE MONEY!"},  // 110
    {0x7A3590, "FEDERAL AGENTS SAY \"%s HAS MADE OVER %s\""},  // 111
    {0x7A35BC, "IS CRIME PAYING?"},  // 112
    {0x7A35D0, "FEDERAL AGENTS SAY %s \"MAKES OVER %s A WEEK\""},  // 113
    {0x7A3604, "A GANG ARMY GROWS!"},  // 114
    {0x7A361C, "%s HIRES %i HOODS TO HOLD POWER!"},  // 115
    {0x7A3648, "WARLORD FALLS!"},  // 116
    {0x7A365C, "%s TAKES OVER THE OLD EMPIRE!"},  // 117
    {0x7A3688, "BANKRUPT!"},  // 118
    {0x7A3690, "%s GOES BANKRUPT!"},  // 119
    {0x7A36A8, "A BLOODY WEEK!"},  // 120
    {0x7A36BC, "THE LATEST COUNT OF DEAD IN THE GANG WAR"},  // 121
    {0x7A36E4, "GANGS ARRIVE IN TOWN!"},  // 122
    {0x7A3700, "CITY SHAKEN BY SCANDAL AS THE DRY LAWS BEGIN"},  // 123
    {0x7A3738, "GANG WAR LOOMS!"},  // 124
    {0x7A3754, "OFFICIALS WARN OF TROUBLE AHEAD"},  // 125
    {0x7A3780, "CRIME SPREADS NATIONWIDE!"},  // 126
    {0x7A379C, "ORGANISED GANGS ACTIVE IN EVERY STATE!"},  // 127
    {0x7A37C8, "WOMEN RALLY FOR THE DRY LAWS!"},  // 128
    {0x7A37E4, "CAMPAIGNERS PRESS FOR STRICTER LAWS!"},  // 129
    {0x7A3818, "DRY STATES WARNED!"},  // 130
    {0x7A3834, "CAPITAL CAUTIONS ABOUT RISING CRIME"},  // 131
    {0x7A385C, "VIOLENCE SPREADS!"},  // 132
    {0x7A3878, "NO TOWN ESCAPES THE BOOTLEG TRADE"},  // 133
    {0x7A38B8, "SOBER WORKERS PRODUCE MORE"},  // 134
    {0x7A38D0, "FACTORY OWNERS WANT HARSHER ENFORCEMENT"},  // 135
    {0x7A38FC, "BAD LIQUOR KILLS!"},  // 136
    {0x7A390C, "TAX AGENTS WARN ABOUT BOOTLEG DRINK"},  // 137
    {0x7A3948, "CRIME RATE DOUBLES!"},  // 138
    {0x7A3968, "BOOTLEG TRADE BRINGS TWICE THE GANGSTERS TO EVERY TOWN!"},  // 139
    {0x7A39A4, "The Daily Post"},  // 140
    {0x7A39B8, "The Daily Times"},  // 141
    {0x7A39D0, "The Daily Herald"},  // 142
    {0x7A39E8, "The Daily Tribune"},  // 143
    {0x7B2974, "%s meets %s at the %s railway"},  // 144
    {0x7B29A0, "%s, from %s to %s, by the %s railway"},  // 145
    {0x7B29CC, "%s railway running through %s"},  // 146
    {0x7B29E8, "%s railway, from %s to %s"},  // 147
    {0x7B2A08, "%s at %s"},  // 148
    {0x7B2A14, "%s from %s to %s"},  // 149
    {0x7B2A2C, "%s meets %s"},  // 150
    {0x7B2A68, "%s and %s beside the %s river"},  // 151
    {0x7B2A84, "%s from %s to %s beside the %s river"},  // 152
    {0x7B2AAC, "%s river crossing at %s"},  // 153
    {0x7B2AC8, "%s river from %s to %s"},  // 154
    {0x7B2B68, "%s and %s corner beside the %s river"},  // 155
    {0x7B2C34, "%s river inside %s, %s, %s and %s"},  // 156
    {0x7B2F38, "%s railway bridge near %s"},  // 157
    {0x7B2F54, "%s railway bridge"},  // 158
    {0x7B2F6C, "%s bridge near %s"},  // 159
    {0x7B2F80, "%s bridge"},  // 160
    {0x7B2F90, "%s park inside %s, %s, %s and %s"},  // 161
    {0x7B2FD8, "middle of %s, %s, %s and %s"},  // 162
    {0x7B3028, "corner of %s and %s"},  // 163
    {0x7BC9A8, "You run this place.\n\n"},  // 164
    {0x7BC9CC, "%s runs this place.\n\n"},  // 165
    {0x7BCA8C, "\n%s pays you $%i a week.\n"},  // 166
    {0x7BCA5C, "\n%s pays you $%i a week, owing $%i.\n"},  // 167
    {0x7BCAAC, "\n%s pays %s $%i a week.\n"},  // 168
    {0x7BCBBC, "You pay %s "},  // 169
    {0x7BCBD4, " per week."},  // 170
    {0x7BBEAC, "Gain:\x01\x01\x01\x01\x01""%s\n"},  // 171
    {0x7BBEBC, "Gain:\x01\x01\x01\x01\x01""Nil\n"},  // 172
    {0x7BBED4, "Deficit:\x01\x01\x01\x01\x01""%s\n"},  // 173
    {0x7BBEE4, "Worth:\x01\x01\x01\x01\x01""%s\n"},  // 174
    {0x7BBEFC, "Guards:\x01\x01\x01\x01\x01""%s\n"},  // 175
    {0x7BBEF4, "Nil"},  // 176
    {0x7BBF10, "Light"},  // 177
    {0x7BBF28, "Average"},  // 178
    {0x7BBF44, "Strong"},  // 179
    {0x7BBF60, "Extreme"},  // 180
    {0x7BBF84, "State:\x01\x01\x01\x01\x01""Starting\n"},  // 181
    {0x7BBF9C, "State:\x01\x01\x01\x01\x01""Open\n"},  // 182
    {0x7BBFB4, "State:\x01\x01\x01\x01\x01""Shut\n"},  // 183
    {0x7BBFC8, "Demand:\x01\x01\x01\x01\x01""Collapsed\n"},  // 184
    {0x7BBFE0, "Demand:\x01\x01\x01\x01\x01""Weak\n"},  // 185
    {0x7BBFF4, "Demand:\x01\x01\x01\x01\x01""Steady\n"},  // 186
    {0x7BC008, "Demand:\x01\x01\x01\x01\x01""Strong\n"},  // 187
    {0x7BC01C, "Demand:\x01\x01\x01\x01\x01""Soaring\n"},  // 188
    {0x7BC51C, "Price:\x01\x01\x01\x01\x01""%s\n"},  // 189
    {0x7BC52C, "Wait:\x01\x01\x01\x01\x01""%i wks\n"},  // 190
    {0x7BC584, "Cash:\x01\x01\x01\x01\x01""%s\n"},  // 191
    {0x7BC71C, "Made:\x01\x01\x01\x01\x01""%i\n"},  // 192
    {0x7BC730, "Shipped:\x01\x01\x01\x01\x01""%i\n"},  // 193
    {0x7BC27C, "Nothing but a warehouse.\n"},  // 194
    {0x7BBD1C, "Nothing here yet."},  // 195
    {0x7BBD50, "The business looks "},  // 196
    {0x7BBD68, "weak."},  // 197
    {0x7BBD70, "fair."},  // 198
    {0x7BBD7C, "strong."},  // 199
    {0x7BBD84, "superb."},  // 200
    {0x7BBCA4, "Really sack "},  // 201
    {0x7BBCF4, "Really sell for "},  // 202
    {0x79B650, "Fights"},  // 203
    {0x79B670, "Gang and Law"},  // 204
    {0x79B6A0, "Refused Orders"},  // 205
    {0x79B6C0, "Queue"},  // 206
    {0x7A4058, "Pick a place"},  // 207
    {0x7A4078, "Pick a person"},  // 208
    {0x7A4014, "Pick an area"},  // 209
    {0x7B2960, "RIVER"},  // 210
    {0x7B296C, "RAILROAD"},  // 211
    {0x7B2938, "NORTHWEST"},  // 212
    {0x7B2940, "NORTHEAST"},  // 213
    {0x7B294C, "SOUTHWEST"},  // 214
    {0x7B2958, "SOUTHEAST"},  // 215
};

using Image = std::span<const std::uint8_t>;

// File offset of `va` (with `len` bytes after it when `whole`).
std::optional<std::uint64_t> find_va(Image b, std::uint32_t va, std::size_t len, bool whole) {
  // Walks the section table of a Windows executable. The header offset is the four bytes at 0x3C,
  // which end at byte 64, hence the smallest size accepted.
  if (b.size() < 64) return std::nullopt;
  std::uint64_t e = base::le32(b, 0x3C);
  // Held in 64 bits, so a huge header offset cannot wrap. The furthest field read below is the
  // image base, four bytes at e + 52.
  if (e + 8 > b.size() || e + 22 > b.size() || e + 56 > b.size()) return std::nullopt;
  std::uint32_t count = base::le16(b, e + 6);
  if (count == 0) return std::nullopt;
  std::uint32_t image_base = base::le32(b, e + 52);
  // The section headers follow the optional header, which starts at e + 24 and whose size is
  // stored at e + 20. Each section header takes 40 bytes.
  std::uint64_t h = e + 24 + base::le16(b, e + 20);
  for (std::uint32_t i = 0; i < count; ++i, h += 40) {
    // Only the first 24 bytes of a section header are used, so the last one need not be complete.
    if (h + 24 > b.size()) return std::nullopt;
    std::uint32_t start = image_base + base::le32(b, h + 12);
    std::uint32_t raw_size = base::le32(b, h + 16);
    std::uint32_t raw_off = base::le32(b, h + 20);
    // Sections that start above the address are passed over; this also keeps the subtraction below
    // from going negative.
    if (va < start) continue;
    std::uint64_t d = va - start;
    // A text's length is not known yet, so only its first byte must lie in the section's stored
    // data. A block of known length must fit as a whole.
    if (whole ? d + len > raw_size : d >= raw_size) continue;
    // With image base 0x400000 and a section at 0x1000 stored at file offset 0x400, address
    // 0x401010 is 0x10 into the section and gives 0x410. The offset comes from header values and
    // is not compared with the file size here, so callers check it.
    return static_cast<std::uint32_t>(raw_off + static_cast<std::uint32_t>(d));
  }
  return std::nullopt;
}

using Member = std::string ExeTexts::*;
// Lets the named texts be reached by number. Entry i must name the field for NAMED[i]: entry 2 is
// business_empty in both. A swapped pair would compile and put the wrong text in each field.
constexpr Member MEMBERS[NAMED_COUNT] = {
    &ExeTexts::nobody_running,     &ExeTexts::controller_unknown,
    &ExeTexts::business_empty,     &ExeTexts::business_bankrupt,
    &ExeTexts::church,             &ExeTexts::orphanage,
    &ExeTexts::outside_city,       &ExeTexts::municipal_building,
    &ExeTexts::alley,              &ExeTexts::special_bankrupt,
    &ExeTexts::warehouse,          &ExeTexts::soup_kitchen,
    &ExeTexts::shut_down_question, &ExeTexts::charge_community,
    &ExeTexts::charge_tax,         &ExeTexts::charge_graft,
    &ExeTexts::charge_unlawful_business, &ExeTexts::leader_first_name,
    &ExeTexts::leader_last_name,   &ExeTexts::leader_nickname,
};

// The texts of each registration of the installation (install_epoch).
struct Held {
  // Protects by_epoch. Each user locks it before calling texts(), which may insert.
  std::mutex m;
  // An empty optional means that nothing has been read for that epoch yet. Entries are not erased
  // here, and a map does not move them when others are added.
  std::map<std::uint64_t, std::optional<ExeTexts>> by_epoch;
  // Creates an empty entry the first time an epoch is seen. The epoch is asked for on each call,
  // so two calls can reach different entries if it changes between them.
  std::optional<ExeTexts>& texts() { return by_epoch[install_epoch()]; }
};
// A local static is built on first use, so the store is ready even for callers that run during
// static initialisation.
Held& held() {
  static Held h;
  return h;
}

}  // namespace

// These spans refer to static arrays and stay valid for the whole run.
std::span<const Named> named_table() { return NAMED; }
std::span<const std::uint32_t> goal_vas() { return GOAL_VAS; }
std::span<const Template> template_table() { return TEMPLATES; }

// Copies a zero-terminated text, or returns nothing if any part of it looks unlike text. The
// caller then keeps its fallback, so a different executable does not put stray bytes on screen.
std::optional<std::string> text_at(Image image, std::uint32_t va, std::size_t limit) {
  if (limit == 0) return std::nullopt;
  auto off = find_va(image, va, 0, false);
  if (!off) return std::nullopt;
  std::string out;
  // The zero must be found while out is still shorter than limit, so the longest text is limit - 1
  // characters. The second test stops at the end of the file.
  for (std::uint64_t p = *off; out.size() < limit && p < image.size(); ++p) {
    std::uint8_t c = image[p];
    if (c == 0) {
      // An empty text counts as not found, so a fallback is not replaced by nothing.
      if (out.empty()) return std::nullopt;
      return out;
    }
    // Besides printable ASCII, only byte 1 and the line feed pass; templates such as 171 use both.
    if (c != 1 && c != 10 && (c < 32 || c > 126)) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  // The limit or the file ended before a zero was seen; a cut text is not returned.
  return std::nullopt;
}

// Returns exactly len bytes or nothing, never a shorter block.
std::optional<std::vector<std::uint8_t>> bytes_at(Image image, std::uint32_t va, std::size_t len) {
  auto off = find_va(image, va, len, true);
  // The section header may claim more data than the file has, so the end is checked against the
  // real size. The last test catches a sum that wrapped.
  if (!off || *off + len > image.size() || *off + len < *off) return std::nullopt;
  return std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(*off),
                                   image.begin() + static_cast<std::ptrdiff_t>(*off + len));
}

// There is no range check in either overload; i must be below NAMED_COUNT.
const std::string& ExeTexts::named(std::size_t i) const { return this->*MEMBERS[i]; }
std::string& ExeTexts::named(std::size_t i) { return this->*MEMBERS[i]; }

// Builds a full set without touching any file. read() starts from it and load() compares against
// it, so it must give equal results on each call.
ExeTexts ExeTexts::defaults() {
  ExeTexts t;
  for (std::size_t i = 0; i < NAMED_COUNT; ++i) t.named(i) = std::string(NAMED[i].fallback);
  t.goal_names.reserve(GOAL_COUNT);
  // The numbers start at 0: Goal 0, Goal 1 and so on.
  for (std::size_t i = 0; i < GOAL_COUNT; ++i) t.goal_names.push_back(base::cat("Goal ", i));
  t.templates.reserve(TEMPLATE_COUNT);
  for (const Template& row : TEMPLATES) t.templates.emplace_back(row.fallback);
  return t;
}

// Each text is replaced on its own, so one that fails its check keeps its fallback while the
// others still come from the executable. No error is reported; without an executable the result
// equals defaults().
ExeTexts ExeTexts::read(const GameDir& dir) {
  auto image = formats::shared_executable(dir);
  ExeTexts t = defaults();
  if (!image) return t;
  // A view of the bytes that image gives access to, so image has to stay in scope until the last
  // lookup. The texts themselves are copied out.
  const Image b = **image;
  for (std::size_t i = 0; i < NAMED_COUNT; ++i)
    if (auto s = text_at(b, NAMED[i].va, NAMED[i].limit)) t.named(i) = std::move(*s);
  // Copied only if all 64 bytes are there; otherwise order_fight stays as defaults() left it, with
  // no partly filled state.
  if (auto of = bytes_at(b, ORDER_FIGHT_VA, 64)) std::copy(of->begin(), of->end(), t.order_fight.begin());
  for (std::size_t i = 0; i < GOAL_COUNT; ++i) {
    auto s = text_at(b, GOAL_VAS[i], GOAL_LIMIT);
    // The closing separator serves as a check that the address holds a goal name, and is then cut
    // off: "Raid | " becomes "Raid". Without it the numbered name stays.
    if (s && s->size() >= 3 && s->ends_with(" | ")) t.goal_names[i] = s->substr(0, s->size() - 3);
  }
  for (std::size_t n = 0; n < TEMPLATE_COUNT; ++n) {
    auto s = text_at(b, TEMPLATES[n].va, TEMPLATE_LIMIT);
    // The text is accepted only if directives() gives the same result for it and the fallback.
    // Callers choose their arguments by template number alone, so both wordings have to take the
    // same ones.
    if (s && exe_news::directives(*s) == exe_news::directives(TEMPLATES[n].fallback))
      t.templates[n] = std::move(*s);
  }
  return t;
}

// Reads a directory chosen by the caller and, if that gave anything new, makes it the registered
// installation. The return value is what was just read, which may differ from what install()
// holds.
ExeTexts ExeTexts::load(const GameDir& dir) {
  ExeTexts t = read(dir);
  // Equality with the defaults means that nothing differing from the fallbacks was found. Such a
  // directory is neither stored nor registered.
  if (t == defaults()) return t;
  {
    Held& h = held();
    std::lock_guard lock(h.m);
    // An entry already filled for this epoch is kept, so texts that others hold by reference do
    // not change under them.
    if (auto& held_texts = h.texts(); !held_texts) held_texts = t;
  }
  // Runs after the block above has released the lock.
  register_install(dir);
  return t;
}

// Reads the installation once per epoch and then returns the held copy. The reference stays valid
// as more epochs are added, but its contents change if a guard swaps the same entry.
const ExeTexts& ExeTexts::install() {
  Held& h = held();
  std::lock_guard lock(h.m);
  std::optional<ExeTexts>& t = h.texts();
  if (!t) {
    auto dir = install_dir();
    // This runs with the lock held, and std::mutex cannot be locked twice by one thread. Nothing
    // that read() calls may therefore come back to install(), load() or a guard. Defaults are held
    // too, so a missing directory is not looked up again within the epoch.
    t = dir ? read(*dir) : defaults();
  }
  return *t;
}

// Puts the given texts in place of the current epoch's entry and keeps the old entry. That may be
// empty, if nothing had been read yet.
InstallTextsGuard::InstallTextsGuard(ExeTexts texts) {
  Held& h = held();
  std::lock_guard lock(h.m);
  old_ = std::exchange(h.texts(), std::move(texts));
}

// Puts the old entry back under the epoch current at this moment, so the epoch should be the same
// as at construction. An empty one makes the next install() read afresh. Nested guards must end in
// reverse order.
InstallTextsGuard::~InstallTextsGuard() {
  Held& h = held();
  std::lock_guard lock(h.m);
  h.texts() = std::move(old_);
}

// Formats template n with args in order; number 30, for example, has two places to fill.
std::string ExeTexts::fmt(std::uint8_t n, std::span<const std::string> args) const {
  // n can be as high as 255, beyond the 216 rows of the table, so it is checked before it is used
  // as an index.
  if (n >= TEMPLATE_COUNT) base::fatal(base::cat("ExeTexts::fmt: no template ", static_cast<int>(n)));
  return exe_news::format_with(templates[n], args);
}

}  // namespace formats::tables::exe

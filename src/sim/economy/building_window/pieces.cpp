/*
 * Builds the building window's text as an ordered list of pieces, each a string with an ink.
 * build() picks one special line or one of two forms, for owned and other buildings, and a Maker
 * runs the form, with each step appending to the same list. The order of the calls is therefore
 * the order on screen. Steps test their own conditions and may add nothing, so the forms call them
 * freely. Helpers outside the Maker make the confirmation questions and flatten pieces to plain
 * text.
 */
#include "sim/economy/building_window/pieces.hpp"

#include <algorithm>
#include <limits>

#include "formats/save/city.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/money_text.hpp"

namespace sim::economy::building_window {

using formats::tables::exe::ExeTexts;

// The limits belong to the upper text: 3 gives 197, 4 gives 198, 8 gives 199, and 12 or more gives
// 200. Negative values also give 197.
std::string appears(const ExeTexts& t, std::int64_t looks) {
  const std::uint8_t n = looks < 4 ? 197 : looks < 8 ? 198 : looks < 12 ? 199 : 200;
  return t.fmt(n, {});
}

std::string confirm_sell(const ExeTexts& t, std::int32_t amount) { return t.fmt(202, {}) + core::money_text::money(amount); }

std::string confirm_shut_down(const ExeTexts& t) { return t.shut_down_question; }

// Special 0 is named text 6, special 1 is 7, and so on. An index past the named texts is recorded
// as a divergence and gives an empty string instead of reading beyond them.
std::string Special::text(const ExeTexts& t, std::uint8_t special) {
  constexpr std::size_t FIRST = 6;  // "outside the city"
  const std::size_t i = FIRST + special;
  if (i >= formats::tables::exe::NAMED_COUNT) {
    core::divergence::hit("building window: special text past the named texts");
    return {};
  }
  return t.named(i);
}

}  // namespace sim::economy::building_window

namespace sim::economy::building_window::text {

using core::money_text::money;

namespace {

constexpr std::uint8_t INK_GANG = 21, INK_WARN = 176;

// Appends the window's pieces; each maker follows one line of the window.
struct Maker {
  // Texts and fields are held by reference, so both must outlive the Maker; the pieces are its
  // own.
  const ExeTexts& t;
  const Fields& f;
  std::uint8_t player;
  GangNames names;
  Pieces out;

  void put(std::string text, std::uint8_t ink = 0) { out.push_back(Piece{std::move(text), ink}); }
  void news(std::uint8_t n, std::uint8_t ink = 0) { put(t.fmt(n, {}), ink); }
  void fmt(std::uint8_t n, std::initializer_list<std::string> args, std::uint8_t ink = 0) {
    const std::vector<std::string> a(args);
    put(t.fmt(n, a), ink);
  }
  // A slot past the list gives an empty name, which protection() uses to leave its line out.
  std::string gang_name(std::uint32_t g) const { return g < names.size() ? names[g] : std::string(); }

  // The name turns to the warning ink only when a gang runs the place and underpays. Without a
  // name, an owned building says nobody runs it, while another's controller is unknown.
  void header() {
    if (f.controller_name) put(*f.controller_name, f.gang_run && f.underpaid ? INK_WARN : INK_GANG);
    else put(f.owned ? t.nobody_running : t.controller_unknown);
  }
  // Returns true once it has put a closing line, and the caller must then stop. Empty takes
  // precedence over bankrupt.
  bool appears_stop() {
    if (f.empty) put(t.business_empty);
    else if (f.bankrupt) put(t.business_bankrupt);
    else return false;
    return true;
  }
  void control() {
    if (!f.controller_name || !f.gang_run) return;
    // Only the low five bits are the slot, so 34 is slot 2. The player's own slot is tested first
    // and so gets its line even above 3; other slots above 3 get none.
    const std::uint32_t g = f.controller_gang & 31u;
    if (g == player) news(164);
    else if (g <= 3) fmt(165, {gang_name(g)}, f.controller_ink);
  }
  // One sentence in three pieces, so that the amount alone can carry its own ink.
  void paying() {
    if (!f.paying || !f.controller_name || !f.gang_run) return;
    fmt(169, {f.other_name});
    put("$" + std::to_string(f.pay), f.underpaid ? INK_WARN : INK_GANG);
    news(170);
  }
  // Strips newlines from both ends and keeps those inside: "\n\nab\ncd\n" becomes "ab\ncd". Text
  // of newlines alone becomes empty, and that early return keeps npos out of the length sum.
  static std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of('\n');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of('\n') - first + 1);
  }
  void protection() {
    // The player's own protection is shown with any arrears, in the warning ink. Another gang's is
    // shown only if that gang does not itself run the place, its slot is at most 3 and it has a
    // name.
    if (f.protected_ != 1 || !f.controller_name) return;
    const auto pay = std::to_string(f.protection_pay);
    if (f.protector_gang == player) {
      if (f.protection_owing != 0)
        put(trimmed(t.fmt(167, std::vector<std::string>{f.other_name, pay, std::to_string(f.protection_owing)})),
            INK_WARN);
      else
        put(trimmed(t.fmt(166, std::vector<std::string>{f.other_name, pay})));
      return;
    }
    if (f.gang_run && f.protector_gang == (f.controller_gang & 31u)) return;
    if (f.protector_gang > 3 || gang_name(f.protector_gang).empty()) return;
    put(trimmed(t.fmt(168, std::vector<std::string>{f.other_name, gang_name(f.protector_gang), pay})),
        f.protector_ink);
  }
  void profit(std::int32_t v) {
    if (v > 0) {
      fmt(171, {money(v)});
    } else if (v == 0) {
      news(172);
    } else {
      // The magnitude, also of the most negative amount.
      const std::string m = v == std::numeric_limits<std::int32_t>::min() ? money(v).substr(1) : money(-v);
      fmt(173, {m}, INK_WARN);
    }
  }
  void value(std::int32_t v) { fmt(174, {money(v)}); }
  void security(std::uint32_t n) {
    // No guards is a word of its own; then 1 to 4, 5 to 8, 9 to 14, and 15 or more.
    const std::uint8_t word = n == 0 ? 176 : n < 5 ? 177 : n < 9 ? 178 : n < 15 ? 179 : 180;
    put(t.fmt(175, std::vector<std::string>{t.fmt(word, {})}) + "\n");
  }
  void status_market() {
    if (f.has_status != 1) return;
    // Starting up hides whether the business is open. Demand of 91 to 109 is the middle text, 186;
    // 70 to 90 gives 185, 110 to 129 gives 187, and values beyond either side take 184 or 188.
    news(f.starting ? 181 : f.open ? 182 : 183);
    const std::int32_t d = f.demand;
    news(d < 70 ? 184 : d < 91 ? 185 : d < 110 ? 186 : d < 130 ? 187 : 188);
  }
  void construction() {
    if (f.construction != 1) return;
    fmt(189, {money(f.construction_price)});
    fmt(190, {std::to_string(f.construction_weeks)});
  }
  // Kind 0 alone has a controller line and a profit; kinds 1 and 2 are just a label, and other
  // values add nothing.
  void charity() {
    if (f.charity_kind == 0) {
      control();
      profit(f.profit);
    } else if (f.charity_kind == 1) {
      put(t.church);
    } else if (f.charity_kind == 2) {
      put(t.orphanage);
    }
  }

  // Nothing at all is put for a building the player does not know. Pay and control come before the
  // empty or bankrupt stop, so they still show for a closed business, while the figures do not.
  void owner_form(bool legal, bool illegal) {
    if (!f.known) return;
    header();
    // Business 10 skips the pay lines here and shows cash in place of profit below.
    if (illegal && f.business_kind == 10) {
      control();
    } else {
      if (illegal || legal || f.kind == formats::save::city::tile_kind::STORE || f.kind == formats::save::city::tile_kind::FAMILY) paying();
      if (illegal || legal) control();
    }
    if (appears_stop()) return;
    if (legal) {
      profit(f.profit);
      value(f.worth);
      if (f.kind != formats::save::city::tile_kind::HOUSES) security(f.guards);
      status_market();
    }
    if (illegal) {
      if (f.business_kind == 10) fmt(191, {money(f.cash)});
      else profit(f.profit);
      value(f.worth);
      security(f.guards);
      if (f.has_status == 1) {
        status_market();
        if (f.business_kind == 2 || f.business_kind == 8) {
          // Rounds up: 250 made shows as 3. The sum is 64-bit so that adding 99 cannot overflow.
          fmt(192, {std::to_string((std::int64_t{f.made} + 99) / 100)});
          // Business 2 rounds down and business 8 rounds up, so 250 shipped shows as 2 or 3.
          const std::int32_t shipped = f.business_kind == 2 ? f.shipped / 100 : (f.shipped + 99) / 100;
          fmt(193, {std::to_string(shipped)});
        }
      }
    }
    // STORE puts its control line here, after the stop, so an empty or bankrupt one shows pay but
    // no control. Only STORE and FAMILY go on to the construction lines.
    if (f.kind == formats::save::city::tile_kind::STORE) {
      control();
      profit(f.profit);
    } else if (f.kind == formats::save::city::tile_kind::FAMILY) {
      charity();
    } else {
      return;
    }
    construction();
  }

  // A known building shows its figures, and this is the only form with the protection line. An
  // unknown one shows little more than its type or outward looks.
  void other_form(bool legal, bool illegal) {
    if (f.known) {
      header();
      if (appears_stop()) return;
      if (legal || illegal) {
        control();
        profit(f.profit);
        value(f.worth);
        security(f.guards);
        status_market();
        protection();
      } else if (f.kind == formats::save::city::tile_kind::FAMILY) {
        charity();
      } else if (f.kind == formats::save::city::tile_kind::STORE) {
        control();
        profit(f.profit);
        news(194);
      }
    } else if (legal) {
      header();
      // An unknown legal business shows its looks only if it is neither empty nor bankrupt and has
      // a status.
      if (f.empty) news(195);
      else if (f.bankrupt) put(t.special_bankrupt);
      else if (f.has_status) {
        news(196);
        put(appears(t, f.looks));
      }
    } else if (illegal || f.empty_unknown) {
      // An unknown illegal business gets the same text, 195, as an empty building, so the two read
      // alike.
      header();
      news(195);
    } else if (f.kind == formats::save::city::tile_kind::FAMILY) {
      header();
      if (f.empty) put(t.business_empty);
      else if (f.bankrupt) put(t.business_bankrupt);
      else if (f.charity_kind == 0) put(t.soup_kitchen);
      else if (f.charity_kind == 1) put(t.church);
      else if (f.charity_kind == 2) put(t.orphanage);
    } else if (f.kind == formats::save::city::tile_kind::STORE) {
      put(t.warehouse);
    }
  }
};

}  // namespace

// The special places are tested in order and the first match is the whole text. EMPTY_LOT counts
// as legal here and so takes the legal lines of either form.
Pieces build(const ExeTexts& t, const Fields& f, std::uint8_t player, GangNames names) {
  Maker m{t, f, player, names, {}};
  if (f.outside_city) m.put(t.outside_city);
  else if (f.municipal) m.put(t.municipal_building);
  else if (f.alley) m.put(t.alley);
  else {
    const bool legal = f.kind == formats::save::city::tile_kind::EMPTY_LOT || f.kind == formats::save::city::tile_kind::LEGAL || f.kind == formats::save::city::tile_kind::LEGAL_LISTED || f.kind == formats::save::city::tile_kind::HOUSES;
    const bool illegal = f.kind == formats::save::city::tile_kind::ILLEGAL || f.kind == formats::save::city::tile_kind::ILLEGAL_WIDE;
    if (f.owned) m.owner_form(legal, illegal);
    else m.other_form(legal, illegal);
  }
  return m.out;
}

Pieces build(const Fields& f, std::uint8_t player, GangNames names) {
  return build(ExeTexts::install(), f, player, names);
}

// The name appears twice, in the header's ink and again in the default ink before the question
// mark. Player 0 and the empty name list are placeholders that header() never reads.
Pieces confirm_sack(const ExeTexts& t, const Fields& f) {
  Maker m{t, f, 0, {}, {}};
  m.header();
  m.news(201);
  if (f.controller_name) m.put(*f.controller_name);
  m.put("?");
  return m.out;
}

// Joins at most the first n pieces with nothing between them; a larger n takes them all. Each \x01
// character becomes a space.
std::string plain(const Pieces& pieces, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n && i < pieces.size(); ++i) out += pieces[i].text;
  std::replace(out.begin(), out.end(), '\x01', ' ');
  return out;
}

}  // namespace sim::economy::building_window::text

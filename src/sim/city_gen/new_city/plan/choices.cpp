/*
 * Settles which layout values a plan ends up with: the drawn one, or an override from the plan's
 * layout edit if it passes the checks. The choosers look at the plan as built so far, so the order
 * of calls matters: the river is needed before the railway column is checked, the railway column
 * before the station, and the avenues before the centres. A refused override leaves the draw
 * standing and adds a note to the layout report. The same report collects the values used, and
 * spec() writes them out as one line of text.
 */
#include "sim/city_gen/new_city/plan/choices.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/large.hpp"

namespace sim::city_gen::new_city::plan {

namespace {

std::string num(std::int64_t v) { return std::to_string(v); }
std::string range(std::int64_t lo, std::int64_t hi) { return num(lo) + "..=" + num(hi); }

// Tests for presence and not for value, so an override of 0 counts as given.
bool any(const auto& list) {
  return std::any_of(list.begin(), list.end(), [](const auto& v) { return v.has_value(); });
}

// A column outside the river list, as with an empty list, counts as not diagonal.
bool diagonal(const CityPlan& p, std::int32_t col) {
  return col >= 0 && static_cast<std::size_t>(col) < p.river.size() && p.river[static_cast<std::size_t>(col)].turn == 1;
}

// The kind of block (x, y), or nothing off the plan.
std::optional<std::uint32_t> kind_at(const CityPlan& p, std::int32_t x, std::int32_t y) {
  if (!p.on_plan(x, y)) return std::nullopt;
  return p.block(x, y).kind;
}

// An avenue override inside [lo, hi]: nothing when accepted, else the reason.
std::optional<std::string> avenue_refusal(const CityPlan& p, bool vertical, std::int32_t v, std::int32_t lo,
                                          std::int32_t hi) {
  if (v < lo || v > hi) return "outside " + range(lo, hi);
  if (vertical) {
    if (diagonal(p, v)) return std::string("a diagonal river column");
    if (v == p.rail_col) return std::string("the railway column");
  } else if (p.has_railway && kind_at(p, p.rail_col, v) == kind::STATION) {
    return std::string("the station's row");
  }
  return std::nullopt;
}

// An empty result tells the caller to keep its draw, both when nothing was asked and when the
// override was refused; only the note tells the two apart.
std::optional<std::int32_t> choose_avenue(const std::optional<std::int32_t>& want, bool vertical, std::size_t i,
                                          std::int32_t lo, std::int32_t hi, const CityPlan& p,
                                          LayoutReport& report) {
  if (!want) return std::nullopt;
  if (auto why = avenue_refusal(p, vertical, *want, lo, hi)) {
    report.notes.push_back("tram avenue " + std::string(vertical ? "column" : "row") + " " + num(static_cast<std::int64_t>(i)) +
                           " = " + num(*want) + ": " + *why);
    return std::nullopt;
  }
  return want;
}

void record_common(const CityPlan& p, LayoutReport& r) {
  r.rail = p.has_railway;
  r.river = p.has_river;
  r.rail_col = p.rail_col;
  // Keeps the station's row alone, since its column is rail_col.
  r.station = p.station ? std::optional<std::int32_t>(p.station->y) : std::nullopt;
}

void join(std::string& out, const auto& list, std::string_view sep) {
  bool first = true;
  for (const auto& v : list) {
    if (!first) out += sep;
    first = false;
    out += num(v);
  }
}

// Writes x/y pairs, for example 3/4,7/2.
void join_pos(std::string& out, const std::vector<Pos>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",";
    out += num(list[i].x) + "/" + num(list[i].y);
  }
}

}  // namespace

bool LargeLayoutEdit::is_empty() const { return !any(avenue_cols) && !any(avenue_rows) && !any(secondary); }

// Switching the river or railway off is an edit too: the optional is tested, not the bool inside
// it.
bool LayoutEdit::is_empty() const {
  return !any(river_draws) && parks.empty() && !any(avenue_cols) && !any(avenue_rows) && !rail_col &&
         !station_row && !any(growth) && !centre && large.is_empty() && !river && !rail;
}

// An explicit flag wins even over given river draws. With neither, the empty result leaves the
// question to the draw.
std::optional<bool> LayoutEdit::wants_river() const {
  if (river) return river;
  if (any(river_draws)) return true;
  return std::nullopt;
}

std::string LayoutReport::spec() const {
  std::string river_part;
  if (!river) {
    river_part = "off";
  } else {
    for (std::size_t i = 0; i < river_draws.size(); ++i) {
      // Draws are written in pairs: 5, 1, 3, 0 becomes 5/1,3/0.
      if (i) river_part += (i % 2 == 1) ? "/" : ",";
      river_part += num(river_draws[i]);
    }
  }
  std::string rail_part;
  if (!rail)
    rail_part = "rail=off";
  else if (!station)
    rail_part = "rail=" + num(rail_col);
  else
    rail_part = "rail=" + num(rail_col) + ":station=" + num(*station);
  std::string out;
  // The limit must match the one in record_size: 40 x 32 still takes the short form, while 41
  // columns or 33 rows bring the size prefix and the large avenue lists.
  if (cols < 41 && rows < 33) {
    out = "cols=";
    join(out, avenue_cols, ",");
    out += ":rows=";
    join(out, avenue_rows, ",");
  } else {
    out = "size=" + (cols == 80 && rows == 64 ? std::string("huge") : num(cols) + "x" + num(rows)) + ":cols=";
    join(out, large_cols, ",");
    out += ":rows=";
    join(out, large_rows, ",");
  }
  out += ":" + rail_part + ":river=" + river_part;
  // The given flags are set by a refused override too, so these parts then show the drawn values
  // that stayed in use.
  if (centre_given) out += ":centre=" + num(centre.x) + "," + num(centre.y);
  if (growth_given) out += ":growth=" + num(growth[0]) + "/" + num(growth[1]) + "/" + num(growth[2]);
  if (!parks.empty()) {
    out += ":parks=";
    join_pos(out, parks);
  }
  if (secondary_given) {
    out += ":secondary=";
    join_pos(out, secondary);
  }
  return out;
}

// The do-while gives zero its one digit, 0x0. For 58 the low digit is a (58 & 15 = 10), then 3
// goes in front: 0x3a.
std::string kind_hex(std::uint32_t kind) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), DIGITS[kind & 15]);
    kind >>= 4;
  } while (kind != 0);
  return "0x" + digits;
}

void record_size(CityPlan& p) {
  LayoutReport& r = p.layout_report;
  const LayoutEdit& e = p.layout_edit;
  // Clamped first, because a negative size would turn into a huge unsigned number.
  r.cols = static_cast<std::uint32_t>(std::max(p.width, 0));
  r.rows = static_cast<std::uint32_t>(std::max(p.height, 0));
  const bool large = p.width > 40 || p.height > 32;
  if (large && (any(e.avenue_cols) || any(e.avenue_rows)))
    r.notes.push_back("four tram avenues chosen for a large city (it has 6 + 6: cols / rows of 6 values)");
  if (!large && !e.large.is_empty())
    r.notes.push_back("large-city avenues / secondary centres chosen for a city of the original size");
}

// For each of the two, an explicit flag comes first, then what the other overrides imply (a
// railway column or station row needs a railway, river draws need a river), and last the draw.
std::pair<bool, bool> chosen_kind(CityPlan& p, bool drawn_rail, bool drawn_river) {
  const LayoutEdit& e = p.layout_edit;
  LayoutReport& r = p.layout_report;
  bool rail = e.rail ? *e.rail : (e.rail_col || e.station_row) ? true : drawn_rail;
  bool river = e.river ? *e.river : any(e.river_draws) ? true : drawn_river;
  // With both switched off, both fall back to the draws, not just one. A city drawn with a railway
  // alone and edited to rail=off therefore gets its railway back.
  if (!rail && !river) {
    r.notes.push_back("no railway and no river: the original's generator never builds a city without both");
    rail = drawn_rail;
    river = drawn_river;
  }
  // Tested after the fallback, so the note is about the final value.
  if (!rail && (e.rail_col || e.station_row))
    r.notes.push_back("railway column / station row chosen for a city without railway");
  r.rail = rail;
  r.river = river;
  return {rail, river};
}

// The number of draws already reported is the position of this one, so the plan must call this
// exactly once for each river draw, in order, or the overrides land on the wrong draws.
std::int32_t river_draw(CityPlan& p, std::int32_t value, std::int32_t mask) {
  const LayoutEdit& e = p.layout_edit;
  LayoutReport& r = p.layout_report;
  const std::size_t k = r.river_draws.size();
  std::int32_t out = value;
  // The override is cut to the bits the draw could have: 6 with mask 3 becomes 2. This happens
  // without a note.
  if (k < e.river_draws.size() && e.river_draws[k]) out = *e.river_draws[k] & mask;
  r.river_draws.push_back(static_cast<std::uint8_t>(out));
  r.river_masks.push_back(static_cast<std::uint8_t>(mask));
  return out;
}

std::optional<std::int32_t> chosen_rail_col(CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  if (!e.rail_col) return std::nullopt;
  const std::int32_t v = *e.rail_col, half = p.width >> 1;
  // Two windows, one on each side of the middle. A width of 40 gives half = 20, so columns 4..9
  // and 30..35 are accepted.
  const bool inside = (v >= half - 16 && v <= half - 11) || (v >= half + 10 && v <= half + 15);
  std::optional<std::string> why;
  if (!inside)
    why = "outside " + range(half - 16, half - 11) + " and " + range(half + 10, half + 15);
  else if (diagonal(p, v))
    why = "a diagonal river column";
  if (why) {
    p.layout_report.notes.push_back("railway column " + num(v) + ": " + *why);
    return std::nullopt;
  }
  return v;
}

// Reads the plan's railway column, which must be set by now.
std::optional<std::int32_t> chosen_station(CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  if (!e.station_row) return std::nullopt;
  const std::int32_t v = *e.station_row;
  std::optional<std::string> why;
  // A height of 32 accepts rows 5..26. A block off the plan has no kind, which also differs from
  // EMPTY and is refused.
  if (v < 5 || v > p.height - 6)
    why = "outside " + range(5, p.height - 6);
  else if (kind_at(p, p.rail_col, v) != kind::EMPTY)
    why = "the river's block in the railway column";
  if (why) {
    p.layout_report.notes.push_back("station row " + num(v) + ": " + *why);
    return std::nullopt;
  }
  return v;
}

std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t i, CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  // Keeps the index inside the four overrides; later avenues have none here.
  if (i >= 4) return std::nullopt;
  const std::int32_t d = vertical ? p.width : p.height;
  static constexpr std::array<std::int32_t, 3> COL_LO{4, 11, 26}, ROW_LO{3, 10, 21};
  std::int32_t lo = 0, hi = 0;
  // The first three windows are fixed and the last one follows the far edge. Width 40 gives
  // columns 4..7, 11..14, 26..29 and 35..38; height 32 gives rows 3..5, 10..12, 21..23 and 26..28.
  if (vertical) {
    lo = i < 3 ? COL_LO[i] : d - 5;
    hi = lo + 3;
  } else {
    lo = i < 3 ? ROW_LO[i] : d - 6;
    hi = lo + 2;
  }
  return choose_avenue(vertical ? e.avenue_cols[i] : e.avenue_rows[i], vertical, i, lo, hi, p, p.layout_report);
}

// The override may lie up to two blocks from the midpoint of the two middle avenues, each way, on
// an empty block. Needs the avenue lists filled.
Pos chosen_centre(Pos drawn, CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  LayoutReport& r = p.layout_report;
  Pos out = drawn;
  if (e.centre) {
    r.centre_given = true;
    // With four avenues m is 2, so the columns at index 1 and 2 count: 12 and 27 give mx = 39 >> 1
    // = 19 and the window 17..21.
    const std::size_t m = p.avenue_cols.size() / 2, n = p.avenue_rows.size() / 2;
    const std::int32_t mx = (avenue_at(p.avenue_cols, m - 1) + avenue_at(p.avenue_cols, m)) >> 1;
    const std::int32_t my = (avenue_at(p.avenue_rows, n - 1) + avenue_at(p.avenue_rows, n)) >> 1;
    const Pos c = *e.centre;
    std::optional<std::string> why;
    if (std::abs(c.x - mx) > 2 || std::abs(c.y - my) > 2)
      why = "outside the draw window " + range(mx - 2, mx + 2) + ", " + range(my - 2, my + 2);
    else if (const auto k = kind_at(p, c.x, c.y); k != kind::EMPTY)
      why = "block taken (type " + kind_hex(k.value_or(0)) + ")";
    if (why)
      r.notes.push_back("centre " + num(c.x) + "," + num(c.y) + ": " + *why);
    else
      out = c;
  }
  r.centre = out;
  return out;
}

// The three values are judged one by one, so a refused one keeps its draw while the others are
// still replaced.
std::array<std::int32_t, 3> chosen_growth(CityPlan& p, std::array<std::int32_t, 3> drawn) {
  const LayoutEdit& e = p.layout_edit;
  LayoutReport& r = p.layout_report;
  static constexpr std::array<std::int32_t, 3> LIMIT{50, 40, 10};
  std::array<std::int32_t, 3> out = drawn;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!e.growth[i]) continue;
    const std::int32_t v = *e.growth[i];
    if (v >= 0 && v <= LIMIT[i])
      out[i] = v;
    else
      r.notes.push_back("growth value " + num(static_cast<std::int64_t>(i)) + " = " + num(v) + ": outside 0..=" +
                        num(LIMIT[i]));
  }
  r.growth = out;
  r.growth_given = any(e.growth);
  return out;
}

// Handed over unchecked: edit_parks tests the positions and reports back through park_refused and
// park_placed.
std::vector<Pos> chosen_parks(const CityPlan& p) { return p.layout_edit.parks; }

void park_refused(CityPlan& p, Pos at, std::string_view reason) {
  p.layout_report.notes.push_back("park " + num(at.x) + "," + num(at.y) + ": " + std::string(reason));
}

void park_placed(CityPlan& p, Pos at) { p.layout_report.parks.push_back(at); }

// record_common writes the rail and river flags again, this time from the plan itself instead of
// from chosen_kind's answer.
void record_standard(CityPlan& p) {
  LayoutReport& r = p.layout_report;
  r.avenue_cols = four(p.avenue_cols, p.avenue_cols.size());
  r.avenue_rows = four(p.avenue_rows, p.avenue_rows.size());
  record_common(p, r);
}

void record_large(CityPlan& p) {
  LayoutReport& r = p.layout_report;
  r.large_cols = p.avenue_cols;
  r.large_rows = p.avenue_rows;
  record_common(p, r);
}

namespace large {

std::optional<std::int32_t> chosen_avenue(bool vertical, std::size_t i, CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  if (i >= 6) return std::nullopt;
  // The window comes as a start and a count, so its last value is lo + count - 1: start 10 and
  // count 4 accept 10..13.
  const auto [lo, count] = avenue_window(vertical, static_cast<std::int32_t>(i), p.width, p.height);
  return choose_avenue(vertical ? e.large.avenue_cols[i] : e.large.avenue_rows[i], vertical, i, lo, lo + count - 1,
                       p, p.layout_report);
}

// Bit 0 of the quadrant picks the higher columns, bit 1 the higher rows. An accepted override
// gives a centre even where the draw found none.
std::optional<Pos> chosen_secondary(std::optional<Pos> drawn, std::uint32_t quadrant, std::size_t k,
                                    CityPlan& p) {
  const LayoutEdit& e = p.layout_edit;
  LayoutReport& r = p.layout_report;
  // Recorded on each call, with or without a centre, so this list can be longer than the list of
  // centres.
  r.secondary_quadrants.push_back(quadrant);
  std::optional<Pos> out = drawn;
  if (k < e.large.secondary.size() && e.large.secondary[k]) {
    r.secondary_given = true;
    const Pos v = *e.large.secondary[k];
    const auto& col = p.avenue_cols;
    const auto& row = p.avenue_rows;
    const std::size_t nc = col.size(), nr = row.size();
    // With fewer than three avenues, nc - 3 would wrap around and index far outside the list.
    if (nc < 3 || nr < 3) base::fatal("layout edit: secondary centre without avenues");
    // The box lies strictly between two neighbouring avenues. With six columns, the low side is
    // between index 1 and 2, the high side between 3 and 4.
    const std::int32_t x_lo = (quadrant & 1) ? col[nc - 3] + 1 : col[1] + 1;
    const std::int32_t x_hi = (quadrant & 1) ? col[nc - 2] - 1 : col[2] - 1;
    const std::int32_t y_lo = (quadrant & 2) ? row[nr - 3] + 1 : row[1] + 1;
    const std::int32_t y_hi = (quadrant & 2) ? row[nr - 2] - 1 : row[2] - 1;
    std::optional<std::string> why;
    if (v.x < x_lo || v.x > x_hi || v.y < y_lo || v.y > y_hi)
      why = "outside its avenue box " + range(x_lo, x_hi) + ", " + range(y_lo, y_hi);
    else if (!(v.x > 0 && v.x < p.width - 1 && v.y > 0 && v.y < p.height - 1))
      why = "on the map border";
    else if (const auto kd = kind_at(p, v.x, v.y); kd != kind::EMPTY)
      why = "block taken (type " + kind_hex(kd.value_or(0)) + ")";
    if (why)
      r.notes.push_back("secondary centre " + num(static_cast<std::int64_t>(k)) + " " + num(v.x) + "," + num(v.y) +
                        ": " + *why);
    else
      out = v;
  }
  if (out) r.secondary.push_back(*out);
  return out;
}

}  // namespace large

}  // namespace sim::city_gen::new_city::plan

// The designed organiser: the helpers that lay it out and its making.
#include "synth/org_design.hpp"

#include <map>
#include <stdexcept>

#include "synth/org_build.hpp"

namespace synth::org_design {

namespace {

// Each row's offsets (at most as many as its arrays hold: 12, 16, 12, 12,
// 8, 8, 8, 8, 2, 4, 4).
std::vector<std::array<std::int32_t, 2>> offsets(std::uint8_t row) {
  std::vector<std::array<std::int32_t, 2>> v;
  // Steps n members evenly from the group's own place, the first at {0, 0}: line(12, 30, 0) ends
  // at {330, 0}. A row number outside the enum leaves the list empty, and group() then refuses any
  // label.
  auto line = [&](std::size_t n, std::int32_t dx, std::int32_t dy) {
    for (std::size_t k = 0; k < n; ++k) v.push_back({dx * std::int32_t(k), dy * std::int32_t(k)});
  };
  switch (row) {
    case ROW_SKILLS: line(12, 30, 0); break;
    case ROW_MAP:
      // The maps page's own columns: four pixels in for the first three,
      // three for the others, 36 apart from 10 below the column's top.
      for (std::int32_t k = 0; k < 10; ++k) v.push_back({k < 3 ? 4 : 3, 10 + 36 * k});
      break;
    case ROW_STRIP: line(12, 41, 0); break;
    case ROW_CHOICE: line(12, 76, 0); break;
    case ROW_WIDE: line(8, 55, 0); break;
    case ROW_LTTABS: line(8, 0, 36); break;
    case ROW_MODES: line(8, 0, 34); break;
    case ROW_GANGS: line(8, 0, 26); break;
    case ROW_ONE: line(2, 0, 0); break;
    case ROW_PAIR: line(4, 84, 0); break;
    // The extra pixel gives x offsets 1, 85, 169 and 253, the places at which the frame page's
    // tab_strip() draws its insets; the two have to move together.
    case ROW_PAGE_TABS: line(4, 84, 0); for (auto& o : v) o[0] += 1; break;
  }
  return v;
}

}  // namespace

Look panel(std::uint16_t w, std::uint16_t h, Ramp ramp, std::uint8_t light, std::vector<Word> words) {
  Look l;
  l.kind = Look::Kind::Panel;
  l.w = w, l.h = h, l.ramp = ramp, l.light = light, l.words = std::move(words);
  return l;
}

Look clear(std::uint16_t w, std::uint16_t h, std::vector<Word> words) {
  // A light of 0 makes draw() fill the panel with index 0 and leave out the bevel, so the ramp
  // given here has no effect.
  Look l = panel(w, h, PAPER, 0, std::move(words));
  return l;
}

Look ring(std::uint16_t w, std::uint16_t h, Ramp ramp, std::uint8_t light, std::uint8_t thick) {
  Look l;
  l.kind = Look::Kind::Ring;
  l.w = w, l.h = h, l.ramp = ramp, l.light = light, l.state = thick;
  return l;
}

void Build::fix(std::size_t sheet, std::size_t index, Look l) {
  auto& s = d.sheets.at(sheet);
  if (index >= 256) throw std::logic_error("organiser design: a picture past 255");
  // Growing fills the gap with Blank looks, which mark the indices still free for a later fix().
  // add() goes by the sheet's size and never fills such gaps: after a lone fix at 123, the next
  // added picture gets 124.
  if (s.size() <= index) s.resize(index + 1);
  if (s[index].kind != Look::Kind::Blank) throw std::logic_error("organiser design: a picture given twice");
  s[index] = std::move(l);
}

std::uint8_t Build::add(std::size_t sheet, Look l) {
  auto& s = d.sheets.at(sheet);
  if (s.size() >= 256) throw std::logic_error("organiser design: a sheet holds 256 pictures");
  s.push_back(std::move(l));
  return static_cast<std::uint8_t>(s.size() - 1);
}

// Returns the plain picture's index; lit and greyed follow at first + 1 and first + 2, because the
// three are added in the order of their state numbers with nothing between. spr_index() relies on
// that run.
std::uint8_t Build::button_looks(std::size_t sheet, std::uint16_t w, std::uint16_t h, const std::string& label, Ramp ramp,
                                 std::uint8_t size) {
  std::uint8_t first = 0;
  for (std::uint8_t state = 0; state < 3; ++state) {
    Look l;
    l.kind = Look::Kind::Button;
    l.w = w, l.h = h, l.ramp = ramp, l.label = label, l.state = state, l.label_size = size;
    const std::uint8_t i = add(sheet, l);
    if (state == 0) first = i;
  }
  return first;
}

// The raw text is looked up before it is added, so buttons with the same word share a number.
// Texts a group numbers through tips() are not entered here, so a button with a group's word still
// gets its own.
std::uint16_t Build::tip(const std::string& text) {
  if (const auto it = tip_of.find(text); it != tip_of.end()) return it->second;
  const std::uint16_t n = tips({text});
  tip_of.emplace(text, n);
  return n;
}

namespace {

// What a button's tooltip says of it, by its label; a label not named here
// is its own tooltip.
std::string described(const std::string& label) {
  static const std::map<std::string, std::string> WORDS = {
      {"Sack", "Sack this man"},
      {"Kill", "Have this man killed"},
      {"Demote", "Make this lieutenant a hood again"},
      {"Skills", "What this man is good at"},
      {"Pay", "Set this man's wage"},
      {"Pool", "The pool: hoods in no squad"},
      {"Cars", "The gang's cars"},
      {"Guns", "The gang's weapons"},
      {"Lists", "Lists of people and places to pick from"},
      {"Reports", "What happened last week"},
      {"Orders", "Give this lieutenant an order"},
      {"Give order", "Give the order as it stands"},
      {"Close", "Close this card"},
      {"Map", "Show the map"},
      {"Hire", "Hire this man"},
      {"Hire all", "Hire everyone on the list"},
      {"As lieutenant", "Hire him as a lieutenant"},
      {"Into squad", "Hire him into this lieutenant's squad"},
      {"Into pool", "Hire him into the pool"},
      {"Wage", "Set the wage"},
      {"Accept", "Save the game here"},
      {"Cancel", "Leave it as it was"},
      {"OK", "Do it"},
      {"Next", "The next one"},
      {"Prev", "The one before"},
      {"Edit", "Change this order"},
  };
  if (const auto it = WORDS.find(label); it != WORDS.end()) return it->second;
  // "3" becomes "Lieutenant 3"; "9" or "12" would come back unchanged.
  if (label.size() == 1 && label[0] >= '1' && label[0] <= '8') return "Lieutenant " + label;
  return label;
}

}  // namespace

std::uint16_t Build::tips(const std::vector<std::string>& texts) {
  // Taken before the texts go in, so text k of this call gets first + k: eight labels on an empty
  // design get 164 to 171. Repeats are stored again, as a group needs an unbroken run.
  const auto first = static_cast<std::uint16_t>(FIRST_TIP + d.tips.size());
  for (const std::string& t : texts) d.tips.push_back(described(t));
  if (FIRST_TIP + d.tips.size() >= 0xF000) throw std::logic_error("organiser design: too many tooltips");
  return first;
}

// Makes the record with default values at first mention. The reference stays valid while more
// records are added, since a std::map does not move its elements.
Place& Build::at(std::uint32_t va) { return d.places[va]; }

void Build::xy(std::uint32_t va, std::int32_t x, std::int32_t y) {
  Place& p = at(va);
  p.x = x, p.y = y;
}

void Build::spr(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, Look l) {
  spr_index(va, x, y, sheet, add(sheet, std::move(l)));
}

void Build::spr_index(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, std::uint8_t index) {
  Place& p = at(va);
  p.x = x, p.y = y;
  p.file = static_cast<std::uint8_t>(sheet);
  p.sprite = index;
  // Takes the picture as the first of a plain, lit and greyed run; the record of a lone picture
  // gets the two following indices as well.
  p.sprites = {index, static_cast<std::uint8_t>(index + 1), static_cast<std::uint8_t>(index + 2)};
}

void Build::btn(std::uint32_t va, std::int32_t x, std::int32_t y, std::uint16_t w, std::uint16_t h,
                const std::string& label, Ramp ramp, std::size_t sheet, std::uint8_t size) {
  // An arrow's tooltip says which way it steps.
  const std::string said = label == "<" ? "Back" : label == ">" ? "On" : label;
  btn_index(va, x, y, sheet, button_looks(sheet, w, h, label, ramp, size), said);
}

void Build::btn_index(std::uint32_t va, std::int32_t x, std::int32_t y, std::size_t sheet, std::uint8_t first,
                      const std::string& tip_text) {
  spr_index(va, x, y, sheet, first);
  if (!tip_text.empty()) at(va).tip = tip(tip_text);
}

Place& Build::text(std::uint32_t va, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  Place& p = at(va);
  p.x = x, p.y = y, p.w = w, p.h = h;
  return p;
}

// Adds one background and two runs of looks to the sheet. With eight labels and the background at
// n, the lit looks take n + 1 to n + 8 and the greyed ones n + 9 to n + 16, in label order, so a
// member's picture is first1 or first2 plus its position.
void Build::group(std::uint32_t va, std::int32_t x, std::int32_t y, Row row, std::size_t sheet, std::uint16_t w,
                  std::uint16_t h, const std::vector<std::string>& labels, Ramp ramp, std::uint8_t size) {
  const auto off = offsets(row);
  if (labels.size() > off.size()) throw std::logic_error("organiser design: a group longer than its row");
  std::int32_t right = 0, bottom = 0;
  Look bg = clear(1, 1);
  bg.label_size = size;
  for (std::size_t k = 0; k < labels.size(); ++k) {
    bg.insets.push_back({off[k][0], off[k][1], w, h, labels[k], ramp});
    // The background ends at the far edge of the furthest member: eight tabs of 40 x 34, 36 apart
    // in a column, give 40 x 286.
    right = std::max(right, off[k][0] + w);
    bottom = std::max(bottom, off[k][1] + h);
  }
  bg.w = static_cast<std::uint16_t>(right), bg.h = static_cast<std::uint16_t>(bottom);
  Place& p = at(va);
  p.x = x, p.y = y, p.list = row, p.file = static_cast<std::uint8_t>(sheet);
  p.bg = add(sheet, bg);
  for (std::uint8_t state : {std::uint8_t{1}, std::uint8_t{2}})
    for (std::size_t k = 0; k < labels.size(); ++k) {
      Look l;
      l.kind = Look::Kind::Button;
      l.w = w, l.h = h, l.ramp = ramp, l.label = labels[k], l.state = state, l.label_size = size;
      const std::uint8_t i = add(sheet, l);
      if (k == 0) (state == 1 ? p.first1 : p.first2) = i;
    }
  p.count = p.count640 = static_cast<std::uint8_t>(labels.size());
  p.sprite = p.bg;
  p.tip = tips(labels);
}

std::uint8_t Build::busy_meter(std::size_t sheet) {
  std::uint8_t first = 0;
  // Frame f is filled f twelfths, so the picture for a value of 0 to 12 is the returned index plus
  // that value.
  for (std::uint8_t f = 0; f < 13; ++f) {
    Look l;
    l.kind = Look::Kind::Meter, l.w = 100, l.h = 8, l.ramp = RED, l.state = f;
    const std::uint8_t i = add(sheet, l);
    if (f == 0) first = i;
  }
  return first;
}

std::uint8_t Build::digits(std::size_t sheet, Ramp ramp, std::uint8_t light, std::uint8_t size, const char* last) {
  std::uint8_t first = 0;
  for (int c = 0; c < 11; ++c) {
    Look l;
    l.kind = Look::Kind::Glyph;
    // Digit n lies at the returned index plus n, the last sign at plus 10. No size is set, as
    // draw() measures the glyph.
    l.label = c < 10 ? std::string(1, static_cast<char>('0' + c)) : last;
    l.ramp = ramp, l.light = light, l.label_size = size;
    const std::uint8_t i = add(sheet, l);
    if (c == 0) first = i;
  }
  return first;
}

// Starts from a full copy, so sprites, inks and tips are the same in both layouts. For a text box
// at y 60 the twin stores (240 + 16) / 5 = 51, which is drawn at (255 - 12) / 4 = 60.
Place twin_of(const Place& p, bool text) {
  Place t = p;
  // Four fifths, rounded down for negative values too, where plain division would round towards
  // zero: 62 gives 49, and -3 gives -3, not -2.
  auto f = [](std::int32_t v) { return v >= 0 ? v * 4 / 5 : -((-v * 4 + 4) / 5); };
  t.x = f(p.x);
  // A text box's twin is drawn at (5y - 12) / 4: the nearest line above.
  t.y = text ? (4 * p.y + 16) / 5 : f(p.y);
  t.w = p.w_is_count ? p.w : f(p.w);
  t.h = f(p.h);
  t.count = p.count640;
  return t;
}

const Design& design() {
  // Built by the first call and shared by later ones. If a page throws, nothing is kept and the
  // next call starts again.
  static const Design made = [] {
    Build b;
    // The pictures at fixed places first: the pages' records add theirs
    // after them.
    frame_page(b);
    other_pages(b);
    lieutenants_page(b);
    orders_pages(b);
    people_pages(b);
    money_pages(b);
    // These are the offsets group() placed its insets by, so the rows and the group backgrounds
    // agree.
    for (std::uint8_t r = 0; r < 11; ++r) b.d.rows[r] = offsets(r);
    return b.d;
  }();
  return made;
}

}  // namespace synth::org_design

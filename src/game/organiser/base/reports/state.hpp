#pragma once
// The organiser's reports pages' own state, kept while the organiser is open.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::organiser::reports {

// The reports panel: one value that the lieutenants page's panel, the
// accountant panel and the lawyer page's tabs share.
struct RepUi {
  // 0 reports, 1 orders, 2 neither.
  std::uint8_t mode = 0;
  // The open report tab and the selected orders category.
  bool tab_open = false;
  std::uint8_t tab = 0;
  bool cat_open = false;
  std::uint8_t cat = 0;
  // The open tab's report entries (indices into the week's report), the
  // selected one among them and the byte the tab state keeps after them.
  std::optional<std::vector<std::uint32_t>> list;
  std::uint32_t selection = 0;
  std::uint8_t extra = 0;
  // The panel's own: the first entry shown and whether the entry's job card
  // covers the left side.
  std::uint32_t scroll = 0;
  bool card = false;
  // The gang slot whose news the gangs tab shows in place of the player's.
  std::optional<std::uint8_t> gang;

  bool card_open() const { return card; }
  bool orders_shown() const { return mode == 1; }
  bool category_shown(std::uint8_t c) const { return cat_open && cat == c; }
  bool operator==(const RepUi&) const = default;
};

// What a page change keeps of the panel: the open tab, the selection, the
// scroll and the tab's entries.
struct View {
  bool tab_open = false;
  std::uint8_t tab = 0;
  std::optional<std::vector<std::uint32_t>> list;
  std::uint32_t selection = 0, scroll = 0;
  bool operator==(const View&) const = default;
};
inline View view_of(const RepUi& u) { return {u.tab_open, u.tab, u.list, u.selection, u.scroll}; }

// One report entry already shown to the player: its index in the week's
// report and its kind, so that a rebuilt report does not show it again.
struct Told {
  std::uint32_t entry = 0;
  std::uint32_t kind = 0;
  bool operator==(const Told&) const = default;
};

struct State {
  RepUi ui;
  // The lawyer page's remembered copy, taken when the page is left.
  std::optional<RepUi> law_memo;
  // The accountant page's, and the lieutenant pages' view kept while
  // another page is shown; the latter as it was before the button that
  // changed the page.
  std::optional<RepUi> acc_memo;
  std::optional<View> lt_memo;
  View seen;
  // Per lieutenant: the entries already shown and the position reached.
  std::map<std::uint32_t, std::pair<std::vector<Told>, std::size_t>> told;

  // The entry open for editing: its buffer and which entry and field.
  std::optional<std::string> edit;
  std::int32_t edit_entry = -1, edit_field = -1;

  // The maps page was entered by enlarging a page's map panel; the map's
  // zoom box is being drawn.
  bool enlarged = false, zoom = false;
  // A drag on a map panel (its area or an overlay) is running.
  bool map_drag = false;
  // What the rooftop panel's area drag marks: 0 the selected lieutenant's
  // area, 1 the law card's, 2 the job card's.
  std::uint8_t roof_area = 0;
  // A retried order's smaller area that would fit: its tiles and the
  // report entry it was retried from.
  std::vector<std::pair<std::int32_t, std::int32_t>> retry_area;
  std::optional<std::size_t> retry_entry;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::reports

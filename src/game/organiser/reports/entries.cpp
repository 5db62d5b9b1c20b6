/*
 * Sorts the world's report entries into tabs and turns one entry into the data a card or a
 * repeated order needs. tab_of picks an entry's tab and concerns says which gang may see it;
 * tab_counts and tab_list apply the same two tests, so a tab's count equals the length of its
 * list. An entry is passed around as its index in the report, so the functions taking an index
 * check it against the current length. Nothing is cached here, and retry_done alone changes the
 * world.
 */
#include "game/organiser/base/reports/entries.hpp"

#include <algorithm>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/organiser/base/card_kinds.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/shell/names.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::reports {

namespace report = formats::save::report;

namespace {

// The order an entry reports, when it holds one.
report::ReportObject* order_of(report::Entry& e) {
  if (auto* r = std::get_if<report::WithObject>(&e.data)) return &r->object;
  // MaybeObject can be empty, so callers must expect null even from a payload type made to hold an
  // order. The pointer refers into the entry itself, which lets retry_done write through it.
  if (auto* r = std::get_if<report::MaybeObject>(&e.data)) return r->object ? &*r->object : nullptr;
  if (auto* r = std::get_if<report::ObjectPlace>(&e.data)) return &r->object;
  return nullptr;
}

// Reads the value carried by entries of kinds 0 and 7; a code not named here lands in RESULTS
// rather than being dropped.
Tab tab_of_code(std::uint32_t code) {
  switch (code) {
    case 4: return DEATHS;
    case 7: return PRISONERS;
    case 0:
    case 5:
    case 11: return RETRIES;
    default: return RESULTS;
  }
}

}  // namespace

Tab tab_of(const report::Entry& e) {
  switch (e.kind) {
    // These two kinds are filed by their payload's code, so entries of one kind can sit on
    // different tabs: code 4 goes to DEATHS, code 5 to RETRIES.
    case 0:
    case 7:
      if (const auto* r = std::get_if<report::WithObject>(&e.data)) return tab_of_code(r->value);
      return RESULTS;
    case 1:
    case 6: return DEATHS;
    case 9: return PRISONERS;
    case 3:
    case 4:
    case 8:
    case 12:
    case 13:
    case 14: return PLACES;
    default: return GANGS;
  }
}

bool concerns(const sim::world::World& w, const report::Entry& e, std::uint8_t gang) {
  switch (e.kind) {
    // Kinds 0 and 7 split by viewer: the player's gang sees the first, other gangs the second.
    // Kinds 13 and 15 to 18 name one gang in their byte, and a payload of another type hides the
    // entry. The rest show for every gang.
    case 0: return gang == w.player_gang;
    case 7: return gang != w.player_gang;
    case 13:
      if (const auto* r = std::get_if<report::PlaceByte>(&e.data)) return r->byte == gang;
      return false;
    case 15:
    case 16:
    case 17:
    case 18:
      if (const auto* r = std::get_if<report::Byte>(&e.data)) return r->byte == gang;
      return false;
    default: return true;
  }
}

std::array<std::uint32_t, TABS> tab_counts(const sim::world::World& w, std::uint8_t gang) {
  std::array<std::uint32_t, TABS> out{};
  for (const report::Entry& e : w.game.report.entries)
    if (concerns(w, e, gang)) ++out[tab_of(e)];
  return out;
}

std::array<std::uint8_t, TABS> tab_states(const std::array<std::uint32_t, TABS>& counts, std::optional<std::uint8_t> open,
                                          bool first, bool second) {
  std::array<std::uint8_t, TABS> out{};
  for (std::size_t i = 0; i < TABS; ++i) {
    // Emptiness is tested first, so an empty tab is greyed even when open. With `first` set, tab 5
    // ignores `open`: it is lit when `second` is false, possibly beside another lit tab. An empty
    // `open` equals no index.
    if (counts[i] == 0)
      out[i] = 2;
    else if (i == 5 && first)
      out[i] = second ? 0 : 1;
    else
      out[i] = open == i ? 1 : 0;
  }
  return out;
}

std::vector<Id> lt_slots(const sim::world::World& w, Id gang) {
  std::vector<Id> out;
  const auto* g = w.objects.get(gang);
  if (!g) return out;
  for (const char* name : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
    for (Id id : g->child_list(name)) out.push_back(id);
  // List A is read first, so ids from list B are the first to be dropped: with 5 in A and 6 in B,
  // the last 3 of B go.
  if (out.size() > 8) out.resize(8);
  return out;
}

std::optional<Id> entry_view(const sim::world::World& w, std::size_t entry) {
  if (entry >= w.game.report.entries.size()) return std::nullopt;
  const std::array<std::uint32_t, 3> at{static_cast<std::uint32_t>(entry), 0, 0};
  for (const auto& l : w.game_links.links()) {
    // The link is matched by field and position, so entry 7 needs `at` equal to {7, 0, 0}. The
    // first match decides: if its object no longer exists the answer is empty, with no further
    // search.
    if (l.field != sim::world::link_names::REPORT_OBJECT || l.at != at) continue;
    const std::optional<Id> to = l.target.to();
    if (to && w.objects.get(*to)) return to;
    return std::nullopt;
  }
  return std::nullopt;
}

std::array<std::string, 4> job_card_rows(const sim::world::World& w, std::optional<Id> target,
                                         const report::ReportObject& view, bool money) {
  std::array<std::string, 4> rows;
  if (!target)
    rows[0] = "(none)";
  else if (std::optional<std::string> name = shell::names::person(w, *target))
    rows[0] = *name;
  else
    rows[0] = base::cat("#", *target);
  rows[1] = class_name(card_kind_of(view.order_type));
  rows[2] = base::cat("at ", view.rec_a.a, ",", view.rec_a.b);
  // A zero value leaves the fourth row empty, and the card skips empty rows.
  if (money && view.value != 0) rows[3] = base::cat("$", static_cast<std::uint32_t>(view.value));
  return rows;
}

std::string class_name(std::uint8_t order_class) {
  namespace ui = formats::tables::ui_text;
  switch (order_class) {
    case 25: return "Bribe";
    case 26: return std::string(ui::exe(formats::exe_addr::PROTECT));
    case 27: return std::string(ui::exe(formats::exe_addr::GO_STRAIGHT));
    case 28: return std::string(ui::exe(formats::exe_addr::CAMPAIGN));
    case 29: return std::string(ui::exe(formats::exe_addr::HOLD_A_MEETING));
    case 30: return std::string(ui::exe(formats::exe_addr::DONATE));
    default: break;
  }
  // Classes 25 to 30 are answered above; zero and anything past the table's end must stop here to
  // keep the index in range. A label of plain "Order" counts as no name as well.
  if (order_class == 0 || order_class >= TYPE_OF_CLASS.size()) return "NOTHING";
  std::string word = orders::label(TYPE_OF_CLASS[order_class]);
  return word == "Order" ? "NOTHING" : word;
}

bool retry_done(sim::world::World& w, std::size_t entry) {
  auto& entries = w.game.report.entries;
  if (entry >= entries.size() || static_cast<std::int32_t>(entries[entry].kind) < 0) return false;
  report::ReportObject* o = order_of(entries[entry]);
  if (!o) return false;
  // Clears bit 0x40 and keeps the others, so 0x43 becomes 0x03. That bit is what makes the card
  // offer Retry outside the RETRIES tab.
  o->flags_lo = static_cast<std::uint8_t>(o->flags_lo & ~0x40u);
  return true;
}

std::string prisoner_sample(std::uint8_t group, std::uint8_t which, bool female) {
  std::string name;
  // Group 0 needs `which` from 1 to 3: 2 for a woman gives Samples/Female/NoPlease2.wav. Group 1
  // ignores `which`, and anything else yields an empty string.
  if (group == 0 && which >= 1 && which <= 3)
    name = base::cat("NoPlease", static_cast<int>(which));
  else if (group == 1)
    name = "GotMe";
  else
    return {};
  return base::cat("Samples/", female ? "Female" : "Male", "/", name, ".wav");
}

std::vector<std::uint32_t> tab_list(const sim::world::World& w, std::uint8_t gang, std::uint8_t tab) {
  std::vector<std::uint32_t> out;
  const auto& entries = w.game.report.entries;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (tab_of(entries[i]) == tab && concerns(w, entries[i], gang)) out.push_back(static_cast<std::uint32_t>(i));
  return out;
}

// The cast lets order_of serve const entries too; it only reads the variant, and the result is
// handed back as const.
const report::ReportObject* order_in(const report::Entry& e) { return order_of(const_cast<report::Entry&>(e)); }

std::optional<sim::orders::order_issue::PlanLine> entry_line(const sim::world::World& w, std::size_t entry) {
  if (entry >= w.game.report.entries.size()) return std::nullopt;
  const report::ReportObject* o = order_in(w.game.report.entries[entry]);
  if (!o) return std::nullopt;
  sim::orders::order_issue::PlanLine l;
  l.target = entry_view(w, entry);
  // Going through unsigned keeps the low 32 bits, so 0xFFFFFFFF becomes -1. The flag bytes below
  // join low byte first: 0x40 and 0x01 give 0x0140.
  l.money = static_cast<std::int32_t>(static_cast<std::uint32_t>(o->value));
  l.flags = static_cast<std::uint16_t>(o->flags_lo | o->flags_hi << 8);
  l.x = static_cast<std::int16_t>(o->rec_a.a);
  l.y = static_cast<std::int16_t>(o->rec_a.b);
  l.kind = o->order_type;
  l.men = o->men;
  l.hire_kind = o->b_10;
  return l;
}

std::size_t item_count(const report::Entry& e) {
  // A count above zero proves the entry holds a WithObject, which the card relies on when it
  // fetches the items directly.
  if (const auto* r = std::get_if<report::WithObject>(&e.data)) return r->items.size();
  return 0;
}

std::string entry_text(const report::Entry& e) {
  std::string word;
  switch (e.kind) {
    case 1: word = "A killing"; break;
    case 2: word = "An incident"; break;
    case 3: word = "Takings"; break;
    case 4: word = "An order's place"; break;
    case 6: word = "A death"; break;
    case 8: word = "A place changed hands"; break;
    case 9: word = "An arrest"; break;
    case 12: word = "A business"; break;
    case 13: word = "A place bought"; break;
    case 14: word = "A place"; break;
    case 15:
    case 16:
    case 17:
    case 18: word = "Gang news"; break;
    // Catches the kinds with no word of their own, 0 and 7 among them; the card asks for this text
    // when an entry holds no order.
    default: word = "City news"; break;
  }
  return word;
}

}  // namespace game::organiser::reports

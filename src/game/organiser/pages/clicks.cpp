/*
 * Applies a click on a page button to the organiser's state. page_click first checks the payload
 * against the range of its kind, then switches on the kind: simple choices are stored directly,
 * while panels, page closing and sound go to helpers. On the options page the clicks build on each
 * other: a panel is opened, a slot is chosen in it, and Accept acts on both. Loading, overwriting,
 * quitting and restarting do not happen here but open a question box first.
 */
#include "game/organiser/pages/clicks.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/confirm.hpp"
#include "game/organiser/base/maps/clicks.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/organiser/pages/sound.hpp"
#include "game/session/session.hpp"
#include "sim/core/divergence.hpp"

namespace game::organiser::pages {

namespace {

using K = PgBtn::Kind;
using Ask = confirm::Ask;

// The largest payload each kind takes; none for kinds without a range.
std::optional<std::int64_t> top(K k) {
  // Kinds left to the default are not checked, which Article relies on because its payload is a
  // signed step and may be negative.
  switch (k) {
    case K::Section: return 6;
    case K::GraphCat: return 6;
    case K::GraphBar:
    case K::GraphAll:
    case K::Knob:
    case K::Mute:
    case K::CdAmbient: return 1;
    case K::MapOverlay:
    case K::MapTool: return 255;
    case K::OptPanel: return static_cast<std::int64_t>(OptPanel::Info);
    // Payloads count slots from 0, so 0 to 11 stand for the save slots 1 to 12.
    case K::Slot: return 11;
    case K::CdMode: return 2;
    case K::CdTrack: return 3;
    default: return std::nullopt;
  }
}

Ask slot_ask(Ask::Kind k, std::size_t slot) {
  Ask a = Ask::of(k);
  a.slot = static_cast<std::uint8_t>(slot);
  return a;
}

void opt_panel(Organiser& o, session::Session& s, OptPanel p) {
  Options& opt = o.pages.options;
  // The note goes before the panel changes, so neither switching away from Info nor pressing it
  // again leaves the box behind.
  std::erase_if(o.boxes, [](const confirm::OrgBox& b) { return b.kind.kind == Ask::Kind::OptionsNote; });
  // Pressing the button of the open panel closes it.
  opt.panel = opt.panel == p ? OptPanel::None : p;
  if (opt.test_sfx) {
    opt.test_sfx = false;
    opt.sound_cmds.push_back({SoundCmd::Kind::TestSound, {}, 0});
  }
  opt.knob_drag.reset();
  if (opt.panel == OptPanel::Volume) {
    // Knob offsets are worked out afresh from the stored volumes, using the travel for the current
    // scaling, so the panel opens showing the volumes in force.
    const std::int32_t t = travel(o.scaled);
    const shell::prefs::Prefs prefs = shell::prefs::get();
    opt.knob_pos = {knob_offset(prefs.sfx_volume, t), knob_offset(prefs.cd_volume, t)};
  }
  // A slot choice or a half-typed name must not carry over between panels, or Accept could act on
  // a slot picked for the other purpose.
  opt.chosen_slot.reset();
  opt.edit.reset();
  opt.save_name.reset();
  o.pages.slot_list.reset();
  if (opt.panel == OptPanel::Info) {
    // The objectives text reads graph_state, so the series has to be filled before the text is
    // built.
    graph_for(o.pages, s);
    o.open_box_at(Ask::of(Ask::Kind::OptionsNote), confirm::objectives_text(s, o.pages.graph_state, o.scaled), 350, 350, 0,
                  std::nullopt, confirm::Placement{});
  }
}

void close_page(Organiser& o, session::Session& s) {
  o.reports.zoom = false;
  o.pages.roof_large = false;
  // Returns to the page recorded in map_return_page and restores the side of it that the map was
  // opened from; an unlisted value ends at the lieutenants.
  switch (o.map_return_page) {
    case Page::Accountant:
      o.page = Page::Accountant;
      money::acc_entry(o, s, true, 2);
      break;
    case Page::Gangs:
      o.page = Page::Gangs;
      o.people.gangs_map = o.people.gangs_plan = true;
      break;
    case Page::Lawyer:
      o.page = Page::Lawyer;
      money::law_entry(o, s, true, 2);
      break;
    default:
      o.page = Page::Lieutenants;
      o.people.side_panel = 2;
      o.tail_pending = true;
      break;
  }
}

}  // namespace

OrgOutcome page_click(Organiser& o, session::Session& s, PgBtn b) {
  // Rejecting out-of-range payloads here is what lets the cases below cast to small integers and
  // to OptPanel without checks of their own.
  if (const auto t = top(b.kind); t && (b.value < 0 || b.value > *t)) {
    sim::core::divergence::hit(PAYLOAD_NOTE);
    return OrgOutcome::stay();
  }
  State& p = o.pages;
  Options& opt = p.options;
  // The clamp to 0 matters only for kinds without a range; Article reads the signed b.value
  // instead.
  const auto v = static_cast<std::size_t>(std::max<std::int64_t>(b.value, 0));
  switch (b.kind) {
    case K::Section:
      if (!p.news) p.news.emplace();
      // Payload 6 leaves the section view, and 0 to 5 choose a section and start again at its
      // first column.
      if (v == 6) {
        p.news->section_view = false;
      } else {
        p.news->section_view = true;
        p.news->section = v;
        p.news->column = 0;
      }
      break;
    case K::Article:
      if (p.news) {
        News& n = *p.news;
        const std::size_t cols = n.section_view && n.section < n.columns.size() ? n.columns[n.section].size() : 0;
        // The column stays within the section: with 3 columns the last index is 2, so a step of +1
        // from 2 stays at 2. Without a shown section or columns it becomes 0.
        const std::int64_t m = cols == 0 ? 0 : static_cast<std::int64_t>(cols) - 1;
        n.column = static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(n.column) + b.value, 0, m));
      }
      break;
    case K::GraphCat: p.graph_cat = static_cast<std::uint8_t>(v); break;
    case K::GraphBar: p.graph_bars = v != 0; break;
    case K::GraphAll: p.graph_all = v != 0; break;
    case K::MapOverlay: maps::overlay_press(o, s, static_cast<std::uint8_t>(v), true); break;
    case K::MapTool:
      if (v == 1)
        maps::plan_pick_toggle(o, true);
      else if (v == 2)
        maps::plan_centre_hq(o, s);
      else
        o.reports.zoom = false;
      break;
    case K::MapClick: break;
    case K::ClosePage: close_page(o, s); break;
    case K::OptPanel: opt_panel(o, s, static_cast<OptPanel>(v)); break;
    case K::Slot: {
      const std::vector<std::filesystem::path> files = slot_files(o.saves.folders(), v + 1);
      if (opt.panel == OptPanel::Load && files.empty()) break;
      // Payloads 10 and 11 are slots 11 and 12, which belong to the automatic saves and cannot be
      // picked for saving by hand.
      if (opt.panel == OptPanel::Save && v >= 10) break;
      opt.chosen_slot = v;
      if (opt.panel == OptPanel::Save) {
        const std::optional<std::string> stem = files.empty() ? std::nullopt : stem_text(files.front());
        opt.edit = SaveEdit::open(stem);
        // An empty slot leaves save_name unset, and Accept then does nothing until a name has been
        // entered.
        opt.save_name = stem;
      }
      break;
    }
    case K::Accept: {
      if (!opt.chosen_slot) break;
      const std::size_t slot = *opt.chosen_slot;
      if (opt.panel == OptPanel::Load) {
        o.open_box(slot_ask(Ask::Kind::LoadSlot, slot), confirm::end_game_text(), 300, 300, 4);
      } else if (opt.panel == OptPanel::Save && opt.save_name) {
        // The slot is looked up again at this moment, since the answer decides between saving at
        // once and asking about an overwrite.
        const std::vector<std::filesystem::path> files = slot_files(o.saves.folders(), slot + 1);
        if (files.empty()) {
          // The save is only queued here; the slot in the action still counts from 0.
          p.options_action = OptionsAction{OptionsAction::Kind::Save, slot};
          p.options_action_shown = false;
        } else {
          o.open_box(slot_ask(Ask::Kind::SaveSlot, slot),
                     "Do you really want to overwrite '" + stem_text(files.front()).value_or("") +
                         "' with this game?",
                     300, 300, 4);
        }
      }
      break;
    }
    case K::Reject:
      opt.panel = OptPanel::None;
      opt.chosen_slot.reset();
      opt.edit.reset();
      opt.save_name.reset();
      break;
    case K::QuitGame:
      opt.quit_asked = true;
      o.open_box(Ask::of(Ask::Kind::Quit), confirm::quit_text(), 258, 206, 4);
      break;
    case K::NewCity:
      opt.new_city_asked = true;
      o.open_box(Ask::of(Ask::Kind::NewCity), confirm::new_city_text(), 258, 206, 4);
      break;
    case K::Restart:
      opt.restart_asked = true;
      o.open_box(Ask::of(Ask::Kind::Restart), confirm::restart_text(), 258, 206, 4);
      break;
    case K::Knob:
    case K::Mute:
    case K::TestSfx:
    case K::CdMode:
    case K::CdAmbient:
    case K::CdTrack: sound_click(o.pages, b); break;
  }
  return OrgOutcome::stay();
}

}  // namespace game::organiser::pages

/*
 * Advances the organiser by one update: the end of the turn first, then any work the options page
 * has queued, then settling the pages for drawing. The turn runs on the end_turn number. With
 * save_on_end it goes from 4 through 5 to 6, where the caller is asked to autosave and must answer
 * through autosave_done; success gives 7, which leaves the organiser. Without save_on_end, 4 opens
 * the begin-week box and moves to 3. Steps 3 and 8 have no case here, so they wait until other
 * code changes them.
 */
#include "game/organiser/base/update.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/confirm.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/launch.hpp"
#include "game/organiser/pages/options.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser {

namespace {

using confirm::Ask;
using K = Ask::Kind;
using Work = pages::OptionsAction::Kind;

std::string week_title(const session::Session& s) {
  // The world counts weeks from 0, so week 4 with a goal of 20 reads "Week 5 of 20".
  const std::uint32_t week = s.world.week + 1;
  if (s.world.objective_kind == 3) return base::cat("Week ", week, " of ", s.world.game.settings.power_goal);
  return base::cat("Week ", week);
}

}  // namespace

void Organiser::show_saving() {
  // Slot 2 is emptied first so that one saving box stands there, and autosave_done closes it by
  // the same slot.
  close_slot(2);
  open_box(Ask::in_slot(2), confirm::SAVING(), 100, 100, 9003);
}

void Organiser::autosave_done(bool ok) {
  // Only an answer to the request made in step 6 counts; a repeated one finds another step and
  // does nothing.
  if (end_turn != 6) return;
  close_slot(2);
  if (ok) {
    end_turn = 7;
    return;
  }
  open_box(Ask::of(K::AutosaveError), confirm::autosave_error_text(), 300, 300, 0);
  end_turn = 8;
}

namespace {

// The tutorial list's entry of the file a tutorial was started from.
const formats::tables::text::MenuEntry* tutorial_entry(const sim::world::World& w) {
  if (!w.tutorial || !w.tutorial_file) return nullptr;
  // Compares bare file names in lower case and takes either slash, so "Data\Tut1.TXT" and
  // "tut1.txt" match. The extension stays part of the name.
  const auto stem = [](std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  const std::string want = stem(*w.tutorial_file);
  for (const auto& e : w.tables.tutorials)
    if (stem(e.tail) == want) return &e;
  return nullptr;
}

}  // namespace

void Organiser::diplomacy_box(session::Session& s) {
  if (auto text = confirm::diplomacy_text(s.world, scaled))
    open_box(Ask::of(K::Diplomacy), std::move(*text), 300, 300, 0,
             std::string(formats::tables::ui_text::exe(formats::exe_addr::DIPLOMACY_REPORT)));
  // A tutorial's first week opens with what the tutorial list says it teaches.
  if (s.world.week == 0)
    if (const auto* e = tutorial_entry(s.world); e && !e->text.empty())
      open_box(Ask::of(K::Info), e->text, 300, 300, 0, e->head);
}

namespace {

// The end of the turn and the options page's pending work.
OrgOutcome turn_and_options(Organiser& o, session::Session& s) {
  people::team_sync(o, s);
  switch (o.end_turn) {
    case 4:
      if (o.save_on_end) {
        o.show_saving();
        o.end_turn = 5;
      } else {
        o.open_box(Ask::of(K::BeginWeek), confirm::BEGIN(), 200, 200, 4, week_title(s));
        o.end_turn = 3;
      }
      break;
    // Step 5 spends one update doing nothing else, giving the saving box opened in step 4 time to
    // be drawn before the save is asked for.
    case 5:
      o.end_turn = 6;
      break;
    case 6:
      // The step stays at 6, so this is returned at each update until autosave_done moves it on.
      return OrgOutcome::of(OrgOutcome::Kind::Autosave);
    case 7:
      o.end_turn = 0;
      return OrgOutcome::of(o.save_on_end ? OrgOutcome::Kind::Leave : OrgOutcome::Kind::Close);
    default:
      break;
  }
  if (o.page != Page::Options) return OrgOutcome::stay();
  pages::Options& opt = o.pages.options;
  // With no box left in slot 0 no question can be pending, so the asked marks are dropped.
  if (std::none_of(o.boxes.begin(), o.boxes.end(), [](const confirm::OrgBox& b) { return b.slot == 0; }))
    opt.restart_asked = opt.new_city_asked = opt.quit_asked = false;
  if (!o.pages.options_action) return OrgOutcome::stay();
  // Work waits one update after it is first seen, so a frame can be drawn with it pending before
  // the slow part starts.
  if (!o.pages.options_action_shown) {
    o.pages.options_action_shown = true;
    return OrgOutcome::stay();
  }
  // Copied and cleared before it runs, so the work is done once whichever way the switch is left.
  const pages::OptionsAction work = *o.pages.options_action;
  o.pages.options_action.reset();
  const std::optional<formats::GameDir> dir = org_art::game_dir();
  // The new session must be in `s` before new_world runs, since that call is given `s` to work
  // from.
  auto rebuilt = [&](session::Session next) {
    pages::take_over(s, std::move(next));
    pages::new_world(o, s);
  };
  switch (work.kind) {
    case Work::Save: {
      // The typed name is used up here; without one the save is named after the week.
      std::string name = opt.save_name ? std::move(*opt.save_name) : week_title(s);
      opt.save_name.reset();
      opt.panel = pages::OptPanel::Save;
      opt.chosen_slot.reset();
      opt.edit.reset();
      auto saved = pages::save_slot(s, work.slot, pages::trim_save_name(name), o.saves.folders(), *o.saves.fs);
      if (saved) {
        o.status = base::cat("Saved ", saved->string());
      } else {
        std::fprintf(stderr, "save: %s\n", saved.error().c_str());
        o.status.clear();
        o.open_box(Ask::of(K::Info), confirm::save_error_text(), 300, 300, 9000);
      }
      break;
    }
    case Work::Load: {
      if (!dir) break;
      // Files are looked up by slot plus one, so slot 0 asks for number 1. Having none is turned
      // into an ordinary load error.
      const std::vector<std::filesystem::path> files = pages::slot_files(o.saves.folders(), work.slot + 1);
      std::expected<session::Session, std::string> loaded =
          files.empty() ? std::unexpected(std::string("no file in the slot")) : pages::load_slot(*dir, s, files.front());
      opt.panel = pages::OptPanel::Load;
      opt.chosen_slot.reset();
      if (loaded) {
        rebuilt(std::move(*loaded));
        o.status.clear();
        o.open_box(Ask::of(K::Info), confirm::loaded_text(), 300, 300, 0);
      } else {
        std::fprintf(stderr, "load: %s\n", loaded.error().c_str());
        std::error_code ec;
        const bool exists = !files.empty() && std::filesystem::exists(files.front(), ec);
        // A failed load replaces the session with the fallback, which is told whether the file
        // existed. If the fallback fails too, the current session stays and the status line says
        // why; the box opens in both cases.
        auto fallback = pages::load_fallback(*dir, s, exists);
        if (!fallback)
          o.status = base::cat("Load failed: ", fallback.error());
        else
          rebuilt(std::move(*fallback));
        o.open_box(Ask::of(K::Info), confirm::corrupt_text(), 300, 300, 9000);
      }
      break;
    }
    case Work::Restart:
    case Work::NewCity: {
      const bool city = work.kind == Work::NewCity;
      // With a leader set, the new city is left to the caller and nothing is rebuilt here; the
      // outcome carries 6 in a tutorial and 1 otherwise.
      if (city && s.leader)
        return OrgOutcome{OrgOutcome::Kind::NewCity, static_cast<std::uint8_t>(s.world.tutorial ? 6 : 1), 0, {}};
      if (dir) {
        auto next = city ? session::Session::new_city_in_place(s, *dir, s.world.rng.state) : pages::restart(*dir, s);
        if (!next) {
          o.status = base::cat(city ? "New city failed: " : "Restart failed: ", next.error());
        } else {
          rebuilt(std::move(*next));
          // `opt` refers to the organiser's own options state, so this resets the page itself,
          // after new_world has run.
          opt = pages::Options{};
          o.page = Page::News;
          o.status.clear();
        }
      }
      // Slot 1 is closed whether the rebuild worked or failed.
      o.close_slot(1);
      break;
    }
  }
  return OrgOutcome::stay();
}

}  // namespace

OrgOutcome Organiser::update(session::Session& s) {
  // An Autosave outcome still settles the pages, because the organiser remains on the screen while
  // saving.
  OrgOutcome out = turn_and_options(*this, s);
  // What the frame's pages record before they are drawn, while the
  // organiser stays on the screen.
  if (out.kind != OrgOutcome::Kind::Close && out.kind != OrgOutcome::Kind::Leave &&
      out.kind != OrgOutcome::Kind::NewCity)
    settle(s);
  return out;
}

}  // namespace game::organiser

/*
 * Carries the organiser's answers into the state held in Ui and the session. Both organiser_key
 * and org_frame pass what the organiser returns to org_result, which acts on its kind. A close
 * with processing pending starts a week run, which org_frame then steps, one update a call, even
 * while the organiser is closed. A world replaced inside the organiser reaches new_world in the
 * same call.
 */
#include "game/loop/org_result.hpp"

#include <cstdio>

#include "game/loop/routing.hpp"
#include "game/loop/wins/popups.hpp"
#include "sim/week/access.hpp"

namespace game::loop {

bool organiser_key(session::Session& s, Ui& ui, std::uint32_t key, bool ctrl, bool repeat, bool covered) {
  if (!ui.organiser->is_open()) return false;
  if (ui.organiser->edit_focus()) {
    ui.organiser->key(s, OrgWindow::KeyTo::biz, key);
    ui.organiser->key(s, OrgWindow::KeyTo::clip, key);
    return true;
  }
  if (repeat) return ui.organiser->is_hot_key(key, ctrl);
  if (auto r = ui.organiser->hot_key(s, key, ctrl, covered)) {
    org_result(s, ui, *r);
    return true;
  }
  return ui.organiser->is_hot_key(key, ctrl);
}

void org_result(session::Session& s, Ui& ui, const OrgResult& r) {
  switch (r.kind) {
    case 1:
      ui.organiser->close();
      ui.layer_switch = 0;
      // A run already under way keeps its progress; only a new one gets a fresh WeekProc.
      if (s.processing_pending && !ui.week_run) {
        ui.week_run = true;
        ui.week_proc = session::weekproc::WeekProc{};
      }
      return;
    case 2:
    case 3: {
      const std::uint8_t a = r.kind == 2 ? 0 : 1, b = r.kind == 2 ? 0 : r.arg;
      if (ui.png_run) {
        s.phase = session::Over{a, b};
        ui.organiser->close();
      } else {
        ui.game_end_request = r.kind == 2 ? GameEnd{2, 0, 0} : GameEnd{0, 1, r.arg};
      }
      return;
    }
    case 4: {
      // Nothing changes unless park succeeds; in_street is then copied before it is cleared, so
      // the pick remembers the view it left.
      if (!ui.organiser->park()) return;
      Picking p;
      p.in_street = ui.in_street;
      ui.in_street = false;
      p.roof = ui.view.roof.take();
      ui.picking = std::move(p);
      ui.picked = {r.a, r.b};
      ui.plan_press = PlanPress{};
      ui.windows.close_all(s, Win::Building);
      return;
    }
    case 5:
      ui.help_mode = !ui.help_mode;
      return;
    case 6: {
      bool ok = true;
      if (ui.autosave) {
        if (auto saved = ui.organiser->autosave(s); !saved) {
          std::fprintf(stderr, "autosave: %s\n", saved.error().c_str());
          ok = false;
        }
      }
      // With autosave off, ok stays true and the organiser is told of success.
      if (ui.organiser->is_open()) ui.organiser->autosave_done(ok);
      return;
    }
    default:
      return;
  }
}

bool org_frame(session::Session& s, Ui& ui) {
  bool rebuild = false;
  if (ui.week_run && !ui.quit_box) {
    const session::weekproc::Update u = ui.week_proc.update(s);
    rebuild = u.ran;
    if (u.done) {
      ui.week_run = false;
      if (s.world.gang_count() > 0) {
        const auto& g = sim::week::gang_data_mut(s.world, s.player());
        // A negative x skips the centring; x 5 with sx 10 gives 5 * 96 + 10 = 490.
        if (g.pos_2d0.x >= 0)
          centre_view(s, ui, g.pos_2d0.x * 96 + g.pos_2d0.sx, g.pos_2d0.y * 96 + g.pos_2d0.sy, false);
      }
    }
  }
  if (!ui.organiser->is_open()) return rebuild;
  org_result(s, ui, ui.organiser->update(s));
  // The result just applied may have closed the organiser, hence the second test.
  if (ui.organiser->is_open() && ui.organiser->take_new_world()) {
    new_world(s, ui);
    rebuild = true;
  }
  return rebuild;
}

void new_world(session::Session& s, Ui& ui) {
  if (ui.view.street.present()) ui.view.street.orders_clear(s);
  ui.plan_press = PlanPress{};
  ui.picking.reset();
  ui.plan_area = PlanArea{};
  ui.follow = false;
  ui.windows.close_all(s, Win::Popup);
  ui.windows.close_all(s, Win::Tagged);
  ui.windows.close_all(s, Win::LtList);
  ui.view.roof.take();
  ui.view.street.balloons_clear();
  PlanView& p = ui.plan_view;
  // The view's centre is passed, not its edge: off_x 100 with w 640 gives 420.
  p.off_x = plan_scroll_for(p.off_x + p.w / 2, p.w, 32 * s.world.city_width());
  p.off_y = plan_scroll_for(p.off_y + p.h / 2, p.h, 32 * s.world.city_height());
}

}  // namespace game::loop

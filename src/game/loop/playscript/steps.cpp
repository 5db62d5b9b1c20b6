#include "game/loop/playscript/steps.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "base/text.hpp"
#include "game/audio/ambient/rules.hpp"
#include "game/loop/org_result.hpp"
#include "game/loop/render.hpp"
#include "game/loop/routing.hpp"
#include "formats/save/report.hpp"
#include "game/loop/scripted.hpp"
#include "game/loop/playscript/reload.hpp"
#include "game/organiser/base/card_kinds.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/reports/panel.hpp"
#include "game/loop/playscript/stall.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/prefs.hpp"
#include "game/ui/uiscale.hpp"
#include "game/views/plan/overlays.hpp"
#include "platform/display/settings.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "platform/win32/display.hpp"
#include "sim/world/person_links.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/markers.hpp"

namespace game::loop::playscript {

namespace {

std::unexpected<std::string> fail(const Step& st, std::string_view what) {
  return std::unexpected(base::cat("script ", st.line, ": ", what));
}

// One scripted-input step: the command line's routine given the option.
struct Input {
  Context& c;
  std::vector<std::string> args;
  scripted::Run run;
  Input(Context& ctx, std::vector<std::string> options)
      : c(ctx),
        args(std::move(options)),
        run{args, ctx.s, ctx.art, ctx.ui, ctx.frame.width, ctx.frame.height, ctx.k, ctx.print, &ctx.frame,
            ctx.markers, ctx.dir} {}
};

// The organiser's pending update (and the week's processing it runs) and the
// street view's glide, each settled within its bound.
std::expected<void, std::string> settle(Context& c, const Step& st) {
  auto org = wait_for(st, organiser_bound(), [&] { return !((c.ui.organiser->is_open() && c.ui.organiser->busy()) || c.ui.week_run); },
                      [&] { org_frame(c.s, c.ui); });
  if (!org) return std::unexpected(org.error());
  if (c.ui.view.street.present() && c.ui.view.street.info().gliding) {
    bool done = false;
    auto glide = wait_for(st, glide_bound(), [&] { return done; }, [&] { done = c.ui.view.street.glide_step(); });
    if (!glide) return std::unexpected(glide.error());
  }
  return {};
}

std::expected<void, std::string> clicks(Context& c, const Step& st) {
  for (const scripted::Click& k : st.clicks) {
    Input in(c, {});
    scripted::compose(in.run);
    scripted::press(c.s, c.ui, c.art, c.markers, k);
    if (auto s = settle(c, st); !s) return s;
  }
  return {};
}

// The week's ticks: a tick that ends the week closes its box and runs the
// processing, as the headless runs do.
bool tick(session::Session& s) {
  if (!s.tick_with({})) return false;
  s.close_week_box();
  headless::run_processing(s);
  return true;
}

// The processing a "turn" held back, run before the next ticks.
void release(Context& c) {
  if (std::exchange(c.processing_held, false)) headless::run_processing(c.s);
}

// "week" plays through the week's processing as the headless runs do;
// "turn" stops after the weekly turn with the week box answered and the
// processing pending, where a player reads the week's reports.
std::expected<void, std::string> week(Context& c, const Step& st) {
  session::Session& s = c.s;
  const std::string_view word = op_name(st.op);
  if (!s.playing()) return fail(st, base::cat(word, ": the game is over"));
  release(c);
  s.close_week_box();
  const std::uint32_t from = s.world.week;
  const bool hold = st.op == Op::Turn;
  bool ended = false;
  auto ticks = wait_for(st, week_bound(s.tick.clock), [&] { return ended || !s.playing(); }, [&] {
    if (!hold) {
      ended = tick(s);
    } else if (s.tick_with({})) {
      ended = true;
      s.close_week_box();
    }
  });
  if (!ticks) return std::unexpected(ticks.error());
  c.processing_held = hold && s.playing() && s.processing_pending;
  c.print(base::cat(word, " ", from, " ended after ", *ticks, " ticks", s.playing() ? "" : "; the game is over"));
  return {};
}

// The player's lawyers and accountants, one line each: "staff lawyer #ID:"
// then their current order, the jobs given this turn and the queued ones,
// each as its type and target ("#ID", "-" for none), or "no jobs".
void print_staff(Context& c) {
  using sim::world::object::ObjId;
  const sim::world::World& w = c.s.world;
  const auto named = [&](std::optional<ObjId> t) {
    const auto* a = t && *t < w.objects.size() ? w.obj(*t).data.actor() : nullptr;
    return a ? base::cat("#", a->game_id) : std::string("-");
  };
  std::vector<std::string> items;
  const std::uint32_t slot = organiser::compose::player_slot(w);
  if (slot < w.gang_slots.size() && w.objects.get(w.gang_slots[slot].gang))
    for (const auto& [list, role] : {std::pair{sim::world::link_names::LAWYER, "lawyer"}, std::pair{sim::world::link_names::ACCOUNTANT, "accountant"}})
      for (ObjId id : w.obj(w.gang_slots[slot].gang).child_list(list)) {
        std::string line = base::cat(role, " ", named(id), ":");
        if (const auto p = sim::world::Person::load(w, id); p && p->head) {
          const auto l = sim::world::person_links::route_target_link(w.obj(id));
          line += base::cat(" current ", int{p->head->order_type}, " ", named(l ? l->to() : std::nullopt));
        }
        if (w.obj(id).cls == sim::world::object::Class::Lawyer)
          for (const auto& j : sim::orders::order_issue::lawyer_jobs(w, id))
            line += base::cat(" given ", int{j.type}, " ", named(j.target));
        for (const auto& [type, target] : sim::plans::staff_jobs::accountant_queue(w, id))
          line += base::cat(" queued ", int{type}, " ", named(target));
        if (line.ends_with(':')) line += " no jobs";
        items.push_back(std::move(line));
      }
  c.print(base::cat("staff: ", items.size()));
  for (const std::string& l : items) c.print(base::cat("staff ", l));
}

// The player's gang and each of its lieutenants with their holdings
// ("weapons W0,...,W5 vehicles S,T,C"), a lieutenant's own hoods and
// squads ("squad #ID[#ID,...]"); game ids.
void print_roster(Context& c) {
  namespace res = sim::gangs::resources;
  using sim::world::object::ObjId;
  const sim::world::World& w = c.s.world;
  const auto id = [&](ObjId o) {
    const auto* a = o < w.objects.size() ? w.obj(o).data.actor() : nullptr;
    return base::cat("#", a ? a->game_id : 0);
  };
  const auto holdings = [&](ObjId o, bool gang) {
    std::string t = "weapons ";
    for (std::uint32_t k = 0; k < 6; ++k) t += base::cat(k ? "," : "", gang ? res::stock(w, o, k) : res::held(w, o, k));
    t += " vehicles ";
    for (std::uint32_t k = 0; k < 3; ++k) t += base::cat(k ? "," : "", res::count_vehicles(w, o, k));
    return t;
  };
  std::vector<std::string> items;
  const std::uint32_t slot = organiser::compose::player_slot(w);
  if (slot < w.gang_slots.size() && w.objects.get(w.gang_slots[slot].gang)) {
    const ObjId g = w.gang_slots[slot].gang;
    items.push_back(base::cat("gang ", id(g), " cash ", sim::gangs::gang_merger::cash(w, slot), " ", holdings(g, true)));
    for (const char* list : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
      for (ObjId lt : w.obj(g).child_list(list)) {
        if (lt >= w.objects.size()) continue;
        std::string line = base::cat("lieutenant ", id(lt), " ", holdings(lt, false), " hoods");
        for (const char* hoods : {sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B})
          for (ObjId h : w.obj(lt).child_list(hoods)) line += " " + id(h);
        for (ObjId sq : w.obj(lt).child_list(sim::world::link_names::TYPE1C)) {
          std::string men;
          if (sq < w.objects.size())
            for (ObjId h : w.obj(sq).child_list(sim::world::link_names::HOODS)) men += (men.empty() ? "" : ",") + id(h);
          line += base::cat(" squad ", id(sq), "[", men, "]");
        }
        items.push_back(std::move(line));
      }
  }
  c.print(base::cat("roster: ", items.size()));
  for (const std::string& l : items) c.print(base::cat("roster ", l));
}

// The week's report entries: "report I: TAB, kind K", an order's report
// code and class, or what the entry reports; "(other gangs)" for an entry
// that does not concern the player's gang.
void print_reports(Context& c) {
  namespace rep = organiser::reports;
  const sim::world::World& w = c.s.world;
  const auto& entries = w.game.report.entries;
  const auto player = static_cast<std::uint8_t>(organiser::compose::player_slot(w));
  c.print(base::cat("reports: ", entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const formats::save::report::Entry& e = entries[i];
    std::string what;
    if (const auto* o = rep::order_in(e)) {
      what = base::cat("job ", o->order_type, " ", rep::class_name(organiser::card_kind_of(o->order_type)));
      if (const auto* r = std::get_if<formats::save::report::WithObject>(&e.data))
        what = base::cat("code ", static_cast<std::int32_t>(r->value), ", ", what);
    } else {
      what = rep::entry_text(e);
    }
    c.print(base::cat("report ", i, ": ", rep::TAB_NAMES[rep::tab_of(e)], ", kind ", e.kind, ", ", what,
                      rep::concerns(w, e, player) ? "" : " (other gangs)"));
  }
}

// An object by its game id, "-" for none.
std::string game_named(const sim::world::World& w, std::optional<sim::world::object::ObjId> o) {
  const auto id = o && *o < w.objects.size() ? w.obj(*o).data.game_id() : std::nullopt;
  return id ? base::cat("#", *id) : std::string("-");
}

// Every gang slot with its gang: "gang S #ID cash C income legal L illegal
// I other O people P properties Q" (the week's books; ", out" once it has
// left the game), then the merger offer waiting for the player's answer and
// whether its box is up.
void print_gangs(Context& c) {
  namespace gm = sim::gangs::gang_merger;
  Input in(c, {});
  scripted::compose(in.run);
  const sim::world::World& w = c.s.world;
  std::vector<std::string> items;
  for (std::uint32_t slot = 0; slot < w.gang_count(); ++slot) {
    const sim::world::object::ObjId g = w.gang_slots[slot].gang;
    const auto* o = w.objects.get(g);
    if (!o || o->cls != sim::world::object::Class::Gang) continue;
    const auto [people, props] = gm::preview(w, slot);
    std::string books;
    if (const auto* r = o->data.get<sim::world::object::Class::Gang>())
      books = base::cat(" income legal ", static_cast<std::int32_t>(r->legal_income), " illegal ",
                        static_cast<std::int32_t>(r->illegal_income), " other ",
                        static_cast<std::int32_t>(r->other_income));
    items.push_back(base::cat("gang ", slot, " ", game_named(w, g), " cash ", gm::cash(w, slot), books, " people ",
                              people, " properties ", props, w.week_state.alive[slot] ? "" : ", out"));
  }
  c.print(base::cat("gangs: ", items.size()));
  for (const std::string& l : items) c.print(l);
  const auto& offer = w.week_state.pending_offer;
  const std::string offered =
      offer ? base::cat("gang ", int{offer->victim}, " to gang ", int{offer->buyer}, " for ", offer->price) : "none";
  c.print(base::cat("merger offer: ", offered, c.ui.windows.count(Win::Merger) > 0 ? ", box open" : ", no box"));
}

// Each of the player's lieutenants with the blocks of his area:
// "area #ID: X,Y ..." ("none" for an empty area), the one the lieutenant
// overlay paints for marked "(selected)".
void print_areas(Context& c) {
  namespace vp = views::plan;
  const sim::world::World& w = c.s.world;
  const std::optional<std::uint32_t> selected = vp::selected_lieutenant(w, c.s.plan_switches);
  const auto ids = vp::lieutenants(w, organiser::compose::player_slot(w));
  c.print(base::cat("areas: ", ids.size()));
  for (const std::uint32_t lt : ids) {
    std::string cells;
    for (std::int32_t y = 0; y < w.city_height(); ++y)
      for (std::int32_t x = 0; x < w.city_width(); ++x)
        if (vp::area_cell(w, lt, x, y)) cells += base::cat(" ", x, ",", y);
    c.print(base::cat("area ", game_named(w, lt), selected == lt ? " (selected)" : "", ":",
                      cells.empty() ? std::string(" none") : cells));
  }
}

// A tile's controller and owner by game id and its building's flags.
void print_tile(Context& c, scripted::Point at) {
  namespace tc = sim::map::tile_controller;
  const sim::world::World& w = c.s.world;
  const auto [x, y] = at;
  const std::string head = base::cat("tile ", x, ",", y, ": ");
  if (!w.on_map(x, y)) {
    c.print(head + "off the map");
    return;
  }
  const auto block = std::uint32_t(sim::world::block_index(x, y, w.city_width())), place = std::uint32_t(sim::world::tile_in_block(x, y));
  const auto flags = sim::economy::buildings::flags_at(w, std::int16_t(x), std::int16_t(y));
  c.print(base::cat(head, "controller ", game_named(w, tc::controller_of(w, block, place)), ", owner ",
                    game_named(w, tc::owner_of(w, block, place)), ", building flags ",
                    flags ? "0x" + base::hex(*flags, 4) : std::string("none")));
}

// The city's judges, officials and mayor (live ones, in store order) with
// the gang slots whose bribe mark each carries: "official #ID CLASS bribed
// by S,..." or "bribed by none".
void print_officials(Context& c) {
  using sim::world::object::Class;
  const sim::world::World& w = c.s.world;
  std::vector<std::string> items;
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    const auto* o = w.objects.get(id);
    if (!o || w.is_dead(id) || (o->cls != Class::Judge && o->cls != Class::Attorney && o->cls != Class::Mayor)) continue;
    const auto* a = o->data.actor();
    const std::uint8_t marks = a && a->bits_24.v.size() > 7 ? a->bits_24.v[7] : 0;
    std::string by;
    for (std::uint32_t g = 0; g < 4; ++g)
      if (marks >> g & 1) by += base::cat(by.empty() ? "" : ",", g);
    items.push_back(base::cat("official ", game_named(w, id), " ", sim::world::object::class_name(o->cls),
                              " bribed by ", by.empty() ? std::string("none") : by));
  }
  c.print(base::cat("officials: ", items.size()));
  for (const std::string& l : items) c.print(l);
}

// The organiser's size, original to 1.25 to fill and round, and the part
// of the frame the enlarged organiser shows.
void f9(Context& c) {
  namespace ed = shell::edition;
  const std::uint32_t now = ed::ORGANISER_SIZE.load();
  ed::ORGANISER_SIZE.store(now == 1 ? 2 : now == 2 ? 3 : 1);
  Input in(c, {});
  scripted::compose(in.run);
  std::optional<platform::display::Rect> org;
  if (c.ui.organiser->is_open())
    if (auto p = c.ui.organiser->place()) org = platform::display::Rect{p->first, p->second, 800, 600};
  const std::uint8_t code = ed::organiser_size_now();
  const auto view = ed::organiser_view(true, c.frame.pixels, c.frame.width, c.frame.height, org, code);
  constexpr std::string_view NAMES[] = {"original", "1.25", "fill"};
  c.print(base::cat("f9: organiser size ", NAMES[code], ", view ",
                    view ? base::cat(view->x, ",", view->y, " ", view->w, " x ", view->h) : std::string("whole frame")));
}

// The next sampling choice of the presentation, as Shift+F11 steps it; a
// script leaves the stored settings alone.
void shiftf11(Context& c) {
  platform::display::Settings d = platform::win32::display_settings();
  d.next_sampling();
  platform::win32::set_display_settings(d);
  c.print(base::cat("shiftf11: sampling ", platform::display::sampling::debug(d.effective())));
}

std::expected<void, std::string> png(Context& c, const Step& st) {
  const std::optional<std::filesystem::path> path = inside(c.folder, st.arg);
  if (!path) return fail(st, "png: the file is outside the script's folder");
  std::error_code ec;
  if (path->has_parent_path()) std::filesystem::create_directories(path->parent_path(), ec);
  Input in(c, {});
  scripted::compose(in.run);
  const std::vector<std::string> none;
  auto written = headless::snapshot_png(*path, none, c.frame.pixels, c.frame.width, c.frame.height, std::nullopt,
                                        c.print);
  if (!written) return fail(st, base::cat("png: ", written.error()));
  c.print(base::cat("png ", st.arg, ": ", c.frame.width, " x ", c.frame.height));
  return {};
}

// The read-outs: a count line ("buttons: 3"), then one line an item.
void print(Context& c, const Step& st) {
  const std::string_view what = print_name(st.what);
  const auto lines = [&](const std::vector<std::string>& items, std::string_view each) {
    c.print(base::cat(what, ": ", items.size()));
    for (const std::string& l : items) c.print(each.empty() ? l : base::cat(each, " ", l));
  };
  switch (st.what) {
    case Print::Buttons:
    case Print::Tips:
    case Print::Boxes: {
      // What the organiser registers is what its last frame drew.
      Input in(c, {});
      scripted::compose(in.run);
      using R = OrgWindow::ReadOut;
      const R r = st.what == Print::Buttons ? R::Buttons : st.what == Print::Tips ? R::Tips : R::Boxes;
      lines(c.ui.organiser->read_out(r), st.what == Print::Buttons ? "button" : st.what == Print::Tips ? "" : "box");
      break;
    }
    case Print::Info: lines(views::plan::lines(c.s.world, c.ui.plan_press, c.markers), "info"); break;
    case Print::Look: {
      const PlanPress& f = c.ui.plan_press;
      if (f.kind != 1 || f.a < 0 || std::size_t(f.a) >= c.s.world.objects.size()) {
        c.print("look: no object selected on the plan");
        break;
      }
      const auto l = audio::ambient::person_look(c.s.world, sim::world::object::ObjId(f.a));
      c.print(base::cat("look #", f.a, ": gender ", int(l.gender), ", kind ", int(l.kind), ", bits ", int(l.bits),
                        ", anim ", int(l.anim), ", fields ", int(l.frame), " ", int(l.action), " ", int(l.look)));
      break;
    }
    case Print::Markers: {
      std::vector<std::string> items;
      for (const plan::Marker& m : views::plan::markers(c.s.world))
        items.push_back(base::cat("#", m.id, m.vehicle ? " vehicle" : " person", " at ", m.x, ",", m.y,
                                  m.gang ? base::cat(", gang ", *m.gang) : std::string()));
      lines(items, "marker");
      break;
    }
    case Print::Prefs: {
      const shell::prefs::Prefs p = shell::prefs::get();
      for (const auto& [name, value] : p.values()) c.print(base::cat("pref ", name, " = ", value));
      for (const auto& [name, value] : p.strings()) c.print(base::cat("pref ", name, " = \"", value, "\""));
      break;
    }
    case Print::Biz: {
      Input in(c, {});
      scripted::compose(in.run);
      const auto rows = c.ui.organiser->biz_rows();
      if (!rows) {
        c.print("biz: no business panel");
        break;
      }
      c.print(base::cat("biz: ", rows->second.size(), ", tab ", rows->first));
      for (const std::string& l : rows->second) c.print(base::cat("row ", l));
      break;
    }
    case Print::Reports: print_reports(c); break;
    case Print::Staff: print_staff(c); break;
    case Print::Roster: print_roster(c); break;
    case Print::Gangs: print_gangs(c); break;
    case Print::Areas: print_areas(c); break;
    case Print::Tile: print_tile(c, st.at); break;
    case Print::Officials: print_officials(c); break;
    case Print::Log:
      for (const std::string& l : headless::log_report(c.s.world)) c.print(l);
      break;
    case Print::Order: {
      // What the organiser's last frame shows.
      Input in(c, {});
      scripted::compose(in.run);
      for (const std::string& l : c.ui.organiser->card_lines(c.s)) c.print(l);
      break;
    }
    case Print::Running: {
      const std::optional<std::string> box = c.ui.organiser->running_box(c.s);
      c.print(box ? base::cat("running: ", *box) : std::string("running: no order box"));
      break;
    }
  }
}

// A target cell of the open job card picked as a player picks it: the map
// view scrolled onto the cell, a frame drawn, the button pressed at the
// cell's point and released at its release point, then settled. Without a
// card or cells nothing is pressed.
std::expected<void, std::string> pick(Context& c, const Step& st) {
  Input in(c, {});
  scripted::compose(in.run);
  const std::optional<std::size_t> index = st.op == Op::PickNear ? std::nullopt : std::optional<std::size_t>(st.n);
  const auto p = c.ui.organiser->pick(c.s, index);
  if (!p) {
    c.print(base::cat(op_name(st.op), ": no job card target cell to pick"));
    return {};
  }
  scripted::compose(in.run);
  const auto [x1, y1] = ui::uiscale::to_physical(p->x1, p->y1);
  const auto [x2, y2] = ui::uiscale::to_physical(p->x2, p->y2);
  c.print(base::cat(op_name(st.op), ": cell ", p->cell, ", press ", x1, ",", y1, ", release ", x2, ",", y2));
  scripted::press(c.s, c.ui, c.art, c.markers, scripted::Click{{x1, y1}, {x2, y2}, false});
  return settle(c, st);
}

// The round trip; the game goes on with the rebuilt world, the views as
// after a load.
std::expected<void, std::string> reload(Context& c, const Step& st) {
  if (!c.dir) return fail(st, "reload: no installed game to load the assets from");
  const std::filesystem::path name = c.s.path.empty() ? std::filesystem::path("reload") : c.s.path;
  auto done = playscript::reload(c.s, rebuild_from(*c.dir, name));
  if (!done) return fail(st, done.error());
  new_world(c.s, c.ui);
  c.markers = views::plan::markers(c.s.world);
  // The weeks played so far, as the run's last line counts them.
  c.print(base::cat("reloaded week ", headless::week_counter(c.s).value_or(0), ": the saves hold the same records"));
  return {};
}

std::expected<void, std::string> save(Context& c, const Step& st) {
  const std::filesystem::path folder = session::user_data_path("Saved Games");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (auto w = session::save_out::write(c.s, folder / st.arg); !w) return fail(st, base::cat("save: ", w.error()));
  c.print(base::cat("saved ", st.arg));
  return {};
}

// The step's option and value handed to the command line's routines;
// the steps that press or type then settle.
std::expected<void, std::string> input(Context& c, const Step& st) {
  using namespace scripted;
  const std::string& a = st.arg;
  std::vector<std::string> options;
  bool settles = true;
  switch (st.op) {
    case Op::Drag: options = {"--drag", a}; break;
    case Op::Keys: options = {"--keys", a}; break;
    case Op::Type: options = {"--type", a}; break;
    case Op::Hover: options = {"--hover", a}, settles = false; break;
    case Op::Popup: options = {"--popup", a}, settles = false; break;
    case Op::Building: options = {"--building", a}, settles = false; break;
    case Op::Organiser: options = {"--organiser", a}; break;
    case Op::InStreet: options = {"--in-street"}, settles = false; break;
    case Op::StreetAt: options = {"--street-at", a}, settles = false; break;
    case Op::InRooftop: options = {"--in-rooftop"}, settles = false; break;
    case Op::RoofAt: options = {"--in-rooftop", "--roof-at", a}, settles = false; break;
    case Op::SelectLieutenant: options = {"--select-lieutenant", a}; break;
    case Op::TargetHood: options = {"--target-hood", a}, settles = false; break;
    case Op::ModKeys: options = {"--mod-keys", a}; break;
    default: return fail(st, base::cat(op_name(st.op), " is not available in play scripts yet"));
  }
  options.insert(options.begin(), "tolvane");
  Input in(c, std::move(options));
  Run& r = in.run;
  switch (st.op) {
    case Op::Drag: drag_step(r); break;
    case Op::Keys: organiser_keys_step(r), view_keys_step(r); break;
    case Op::Type: organiser_type_step(r), legend_type_step(r); break;
    case Op::Hover: hover_step(r); break;
    case Op::Popup: popup_step(r); break;
    case Op::Building:
      if (auto b = building_step(r); !b) return fail(st, base::cat("building: ", b.error()));
      break;
    case Op::Organiser: organiser_step(r); break;
    case Op::InStreet:
    case Op::StreetAt: street_step(r); break;
    case Op::InRooftop:
    case Op::RoofAt: rooftop_step(r); break;
    case Op::SelectLieutenant: street_step(r), lieutenant_step(r); break;
    case Op::TargetHood: target_step(r); break;
    case Op::ModKeys: frame_step(r); break;
    default: break;
  }
  if (settles) return settle(c, st);
  return {};
}

}  // namespace

std::expected<void, std::string> run_steps(Context& c, const Script& script) {
  // The lines the last step printed, for "expect".
  std::vector<std::string> last, now;
  const headless::Print outer = c.print;
  c.print = [&](std::string_view line) {
    now.emplace_back(line);
    if (outer) outer(line);
  };
  struct Restore {
    Context& c;
    headless::Print p;
    ~Restore() { c.print = std::move(p); }
  } restore{c, outer};
  for (const Step& st : script.steps) {
    now.clear();
    std::expected<void, std::string> done;
    switch (st.op) {
      case Op::Click: done = clicks(c, st); break;
      case Op::Ticks:
        release(c);
        for (std::uint32_t i = 0; i < st.n; ++i) (void)tick(c.s);
        c.print(base::cat("ticks ", st.n, ": week ", c.s.world.week));
        break;
      case Op::Week:
      case Op::Turn: done = week(c, st); break;
      case Op::F9: f9(c); break;
      case Op::ShiftF11: shiftf11(c); break;
      case Op::Print: print(c, st); break;
      case Op::Wait:
        // The views' clock: balloons, labels, double clicks and the title.
        frame_hooks(c.frame, c.art, c.s, c.ui, c.markers).advance(st.n);
        c.print(base::cat("wait ", st.n, " ms"));
        break;
      case Op::Reload: done = reload(c, st); break;
      case Op::Zoom: {
        const std::uint32_t z = shell::edition::set_street_zoom(st.n);
        c.print(base::cat("street zoom ", shell::edition::street_zoom_name(z)));
        break;
      }
      case Op::Png: done = png(c, st); break;
      case Op::PickNear:
      case Op::PickPoints: done = pick(c, st); break;
      case Op::Save: done = save(c, st); break;
      case Op::Expect: {
        bool found = false;
        for (const std::string& l : last) found = found || l.find(st.arg) != std::string::npos;
        if (!found) done = fail(st, base::cat("expect: \"", st.arg, "\" not in the last step's ", last.size(), " lines"));
        break;
      }
      default: done = input(c, st); break;
    }
    if (!done) return done;
    if (st.op != Op::Expect) last = now;
  }
  return {};
}

}  // namespace game::loop::playscript

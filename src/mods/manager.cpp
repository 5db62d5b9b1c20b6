/*
 * Runs the built-in mods and stands between them and the game. Each registry entry gets a Slot
 * that joins its profile state to the mod object, made when it is first switched on. Events go to
 * the active slots in order, and what they ask is queued until the glue takes it, carries it out
 * and reports refusals and answers back. An exception while a mod starts, is configured, handles
 * an event or draws marks its slot failed for the rest of the manager's life, and the other mods
 * carry on.
 */
#include "mods/manager.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>

#include "base/text.hpp"
#include "game/gfx/frame.hpp"
#include "mods/crash_log.hpp"
#include "mods/glue/requests.hpp"
#include "mods/glue/snapshot.hpp"
#include "mods/panels/bottomhud.hpp"
#include "mods/panels/economy.hpp"
#include "mods/panels/eventlog.hpp"
#include "mods/panels/minimap.hpp"
#include "mods/panels/savebackup.hpp"
#include "mods/panels/streetzoom.hpp"
#include "mods/panels/unitinfo.hpp"

namespace mods::manager {

namespace glue = game::shell::mods_glue;
using glue::Asked;

namespace {

// The order counts: input is offered from the top and the first taker ends it, while drawing runs
// the same way, so later panels lie over earlier ones. The flag is the state used when the profile
// does not say otherwise.
constexpr Entry REGISTRY[] = {
    {"bottomhud", "Bottom HUD bar", true, &panels::bottomhud::make},
    {"streetzoom", "Street zoom with the wheel", true, &panels::streetzoom::make},
    {"savebackup", "Backups of overwritten saves", true, &panels::savebackup::make},
    {"minimap", "Minimap", false, &panels::minimap::make},
    {"unitinfo", "Unit information", false, &panels::unitinfo::make},
    {"economy", "Economy", false, &panels::economy::make},
    {"eventlog", "Event log", false, &panels::eventlog::make},
};

// Used in the debug output and as the action named in the crash log when the handler throws.
std::string_view input_name(Input::Kind k) {
  switch (k) {
    case Input::Kind::key: return "key";
    case Input::Kind::click: return "click";
    case Input::Kind::right: return "right click";
    case Input::Kind::release: return "release";
    case Input::Kind::middle: return "middle button";
    case Input::Kind::move: return "move";
    case Input::Kind::wheel: return "wheel";
  }
  return "input";
}

// Also names the action in the crash log when a request is refused.
std::string request_name(const Request& r) {
  struct V {
    std::string operator()(const glue::BackupRequest& b) const { return base::cat("backup ", b.generations); }
    std::string operator()(const glue::CentreView& c) const { return base::cat("centre view ", c.x, ",", c.y); }
    std::string operator()(const glue::StreetZoom& z) const { return base::cat("street zoom ", z.zoom); }
    std::string operator()(const glue::FocusPerson& f) const { return base::cat("focus ", f.id); }
    std::string operator()(const glue::ControlPress& c) const {
      return base::cat("control ", c.control, " of ", c.id);
    }
    std::string operator()(const glue::ColumnPress& c) const { return base::cat("column button ", c.button); }
    std::string operator()(const glue::Popup& p) const { return base::cat("popup \"", p.text, "\""); }
  };
  return std::visit(V{}, r);
}

}  // namespace

std::span<const Entry> registry() { return REGISTRY; }

Options from_env() {
  Options o;
  o.folder = profiles::folder();
  o.profile = profiles::name();
  const char* d = std::getenv("TOL_VANE_MODS_DEBUG");
  // Unset, empty and "0" leave debug output off; anything else turns it on.
  o.debug = d && *d && std::string_view(d) != "0";
  o.crash_log = crash_log::path();
  return o;
}

// One mod's whole record. The mod is null and the settings are empty until make has run; switching
// off clears state.on but keeps both.
struct Manager::Slot {
  Entry entry;
  profiles::State state;
  std::unique_ptr<Mod> mod;
  std::vector<Setting> settings;
  bool failed = false;
};

Manager::Manager(Options o, std::span<const Entry> entries) : opt_(std::move(o)) {
  std::vector<profiles::Known> known;
  for (const Entry& e : entries) known.push_back({std::string(e.id), e.on, std::nullopt});
  profiles::Read r;
  // Without a usable path the entries' own defaults apply. Either way the states are matched to
  // the entries by index below, so there must be one for each entry, in the same order.
  if (const auto path = profile_path()) r = profiles::read(*path, known);
  else r.states = profiles::defaults(known);
  problems_ = std::move(r.problems);
  for (std::size_t i = 0; i < entries.size(); ++i)
    slots_.push_back(Slot{entries[i], std::move(r.states[i]), {}, {}, false});
  for (Slot& s : slots_)
    if (s.state.on) make(s);
  // Printed last, since make adds the problems it finds in the settings.
  if (opt_.debug)
    for (const std::string& p : problems_) err() << "mods: profile: " << base::printable(p) << "\n";
}

// Defined here because destroying slots_ needs the full Slot type.
Manager::~Manager() = default;

std::ostream& Manager::err() const { return opt_.err ? *opt_.err : std::cerr; }

Manager::Slot* Manager::find(std::string_view id) {
  for (Slot& s : slots_)
    if (s.entry.id == id) return &s;
  return nullptr;
}
const Manager::Slot* Manager::find(std::string_view id) const { return const_cast<Manager*>(this)->find(id); }

// All three are needed: a mod that was switched off or has failed may still have its object.
bool Manager::active(const Slot& s) const { return s.state.on && !s.failed && s.mod; }

// Only the first failure is recorded; later ones return at once. The object is not destroyed here,
// so a pointer from mod() stays valid, and the failed flag alone bars further use.
void Manager::fail(Slot& s, std::string_view doing, std::string_view message) {
  if (s.failed) return;
  s.failed = true;
  if (opt_.debug)
    err() << "mods: " << s.entry.id << " switched off (" << doing << "): " << base::printable(message) << "\n";
  if (!opt_.crash_log.empty()) {
    // A failed write to the log is mentioned in debug output only and does not reach the game.
    if (auto w = crash_log::append(opt_.crash_log, s.entry.id, doing, message); !w && opt_.debug)
      err() << "mods: crash log: " << w.error() << "\n";
  }
}

void Manager::make(Slot& s) {
  // A mod is made once: switching it on again finds the old object, and one that failed is not
  // tried again.
  if (s.mod || s.failed || !s.entry.make) return;
  try {
    s.mod = s.entry.make();
    if (!s.mod) throw std::runtime_error("made nothing");
    s.settings = s.mod->settings();
    // The profile's values checked against the settings the mod reads.
    Settings checked;
    // A missing value takes the fallback silently, while one the setting does not accept takes it
    // and adds a problem.
    for (const Setting& set : s.settings) {
      const auto v = s.state.settings.find(set.name);
      if (v == s.state.settings.end()) {
        checked[set.name] = set.fallback;
      } else if (set.accepts(v->second)) {
        checked[set.name] = v->second;
      } else {
        checked[set.name] = set.fallback;
        problems_.push_back(base::cat(s.entry.id, ".", set.name, ": \"", v->second, "\" is out of range, ",
                                      set.fallback, " kept"));
      }
    }
    for (const auto& [k, v] : s.state.settings)
      if (!checked.contains(k)) problems_.push_back(base::cat(s.entry.id, ": unknown setting \"", k, "\""));
    // Names the mod does not know are dropped with the old map, so a later save no longer writes
    // them.
    s.state.settings = std::move(checked);
    s.mod->configure(s.state.settings);
  } catch (const std::exception& e) {
    // A mod that threw halfway through its start is not kept, so mod() gives null for it.
    s.mod.reset();
    fail(s, "start", e.what());
  } catch (...) {
    s.mod.reset();
    fail(s, "start", "unknown failure");
  }
}

bool Manager::is_active(std::string_view mod) const {
  const Slot* s = find(mod);
  return s && active(*s);
}

// While the manager screen is shown it claims the wheel too, as input then swallows everything.
bool Manager::wants_wheel() const {
  if (screen_.shown()) return true;
  for (const Slot& s : slots_)
    if (active(s) && s.mod->wants_wheel()) return true;
  return false;
}

bool Manager::any_active() const {
  for (const Slot& s : slots_)
    if (active(s)) return true;
  return screen_.shown();
}

std::optional<std::string> Manager::setting(std::string_view mod, std::string_view name) const {
  const Slot* s = find(mod);
  // A mod that is off or failed gives nothing, though its values are still held in the state.
  if (!s || !active(*s)) return std::nullopt;
  const auto v = s->state.settings.find(name);
  return v == s->state.settings.end() ? std::nullopt : std::optional<std::string>(v->second);
}

bool Manager::send(Slot& s, const Event& e, const Snapshot& snap, std::string_view doing, std::vector<Asked>& out) {
  if (!active(s)) return false;
  // Requests are gathered apart and passed on only after the handler returns, so a mod that throws
  // halfway has none of its requests carried out.
  Requests asked;
  bool took = false;
  try {
    took = s.mod->event(e, snap, asked);
  } catch (const std::exception& x) {
    fail(s, doing, x.what());
    return false;
  } catch (...) {
    fail(s, doing, "unknown failure");
    return false;
  }
  if (opt_.debug) {
    const auto* in = std::get_if<Input>(&e);
    // Pointer moves are reported only when a mod takes them.
    if (!in || in->kind != Input::Kind::move || took)
      err() << "mods: " << s.entry.id << (took ? " took the " : " got the ") << doing << "\n";
  }
  for (Request& r : asked) {
    if (opt_.debug) err() << "mods: " << s.entry.id << " asks " << request_name(r) << "\n";
    out.push_back(Asked{std::string(s.entry.id), std::move(r)});
  }
  return took;
}

// The lines point into the slots, so they are built afresh for each use and must not outlive a
// change to them.
std::vector<screen::Line> Manager::lines() const {
  std::vector<screen::Line> out;
  // Failure is shown ahead of the on or off state.
  for (const Slot& s : slots_)
    out.push_back({&s.state, s.entry.title, s.failed ? "failed" : s.state.on ? "" : "off", s.settings});
  return out;
}

// Acts on what the manager screen made of a key or click; d is the direction in which a setting
// steps. Closing the screen is what saves the profile.
void Manager::on_screen(screen::Result r, std::int32_t d) {
  const std::vector<screen::Line> l = lines();
  const std::optional<screen::Row> row = screen_.row(l);
  if (r == screen::Result::closed) {
    if (auto w = save_profile(); !w && opt_.debug) err() << "mods: profile: " << base::printable(w.error()) << "\n";
    return;
  }
  if (!row) return;
  Slot& s = slots_[row->mod];
  if (r == screen::Result::toggle) set_on(s.entry.id, !s.state.on);
  // A toggle also ends here. Settings can be stepped only on a mod that was made and has not
  // failed, since before that its list is empty.
  if (r != screen::Result::setting || !row->setting || !s.mod || s.failed) return;
  const Setting& set = s.settings[*row->setting];
  // The new value is stored before the mod is configured, so it stays in the state even if the mod
  // then fails.
  s.state.settings[set.name] = screen::Screen::step(set, s.state.settings[set.name], d);
  try {
    s.mod->configure(s.state.settings);
  } catch (const std::exception& x) {
    fail(s, "settings", x.what());
  } catch (...) {
    fail(s, "settings", "unknown failure");
  }
}

bool Manager::input(const Input& in, const Snapshot& snap) {
  // The open screen takes all input, including kinds it does not act on, so neither mods nor game
  // react behind it.
  if (screen_.shown()) {
    // Key 0x25 steps a setting back; the other keys and a click step it forward.
    if (in.kind == Input::Kind::key) on_screen(screen_.key(in.key, lines()), in.key == 0x25 ? -1 : 1);
    else if (in.kind == Input::Kind::click) on_screen(screen_.click(in.x, in.y, frame_w_, frame_h_, lines()), 1);
    return true;
  }
  if (in.kind == Input::Kind::key && in.key == screen::KEY && !in.control) {
    // A held key is still taken, but its repeats do not open the screen again.
    if (!in.repeat) screen_.open();
    if (opt_.debug) err() << "mods: the manager screen opens\n";
    return true;
  }
  // Mods after the taker do not see the input. Those before it that declined may still have queued
  // requests.
  for (Slot& s : slots_)
    if (send(s, in, snap, input_name(in.kind), pending_)) return true;
  return false;
}

void Manager::draw(game::gfx::Frame& frame, const game::gfx::Art& art, const Snapshot& snap, bool over_street) {
  // Kept for input, which needs the frame's size to place clicks on the manager screen.
  frame_w_ = frame.width;
  frame_h_ = frame.height;
  for (Slot& s : slots_) {
    if (!active(s)) continue;
    try {
      const game::gfx::Rect at = s.mod->place(frame.width, frame.height);
      if (at.w <= 0 || at.h <= 0) continue;
      // If the mod throws, this context is destroyed before the handler runs, so the next panel
      // starts with the frame's former clip.
      DrawContext dc(frame, &art, at);
      s.mod->draw(dc, snap, over_street);
    } catch (const std::exception& x) {
      fail(s, "drawing", x.what());
    } catch (...) {
      fail(s, "drawing", "unknown failure");
    }
  }
  // Drawn last, over the panels.
  screen_.draw(frame, &art, lines());
}

glue::Snapshot Manager::snapshot(const game::session::Session& session, const game::loop::Ui& ui,
                                const game::gfx::Frame& frame) const {
  return ::mods::glue::snapshot(session, ui, frame.width, frame.height);
}

void Manager::carry_out(game::session::Session& session, game::loop::Ui& ui, const game::gfx::Art& art,
                        std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y) {
  ::mods::glue::carry_out(*this, session, ui, art, frame_w, frame_h, x, y);
}

// Gives the rectangles of active mods that float, leaving out empty ones.
std::vector<game::shell::mods_glue::Place> Manager::floating_places(std::int32_t w, std::int32_t h) const {
  std::vector<game::shell::mods_glue::Place> out;
  for (const Slot& s : slots_) {
    if (!active(s) || !s.mod->floats()) continue;
    const game::gfx::Rect at = s.mod->place(w, h);
    if (at.w > 0 && at.h > 0) out.push_back({at.x, at.y, at.w, at.h});
  }
  return out;
}

std::vector<Asked> Manager::before_save() {
  std::vector<Asked> out;
  // Gathered in a list of its own, so the caller gets these requests at once and the queued ones
  // stay put. Taking the event does not stop it: every active mod hears it.
  for (Slot& s : slots_) send(s, BeforeSave{}, empty_, "before-save event", out);
  return out;
}

std::vector<Asked> Manager::take_requests() { return std::exchange(pending_, {}); }

// A refusal switches the asking mod off. A zoom of 15 asked by streetzoom is logged as
// "streetzoom: request street zoom 15: the zoom is outside 1 to 12".
void Manager::refused(const Asked& a, std::string_view why) {
  if (Slot* s = find(a.mod)) fail(*s, base::cat("request ", request_name(a.request)), why);
}

void Manager::answer(const Asked& a, std::string_view text) {
  Slot* s = find(a.mod);
  if (!s) return;
  std::vector<Asked> more;
  // What the mod asks in reply waits in the queue for the next take_requests.
  send(*s, Answer{a.request, std::string(text)}, empty_, "answer", more);
  for (Asked& m : more) pending_.push_back(std::move(m));
}

void Manager::street_zoom(std::int32_t zoom, std::string_view name) {
  // The glue reports the zoom on each call, and only a change is passed on to the mods.
  if (zoom_given_ == zoom) return;
  zoom_given_ = zoom;
  for (Slot& s : slots_) send(s, StreetZoomIs{zoom, std::string(name)}, empty_, "street zoom event", pending_);
}

std::optional<std::uint32_t> Manager::stored_street_zoom() const {
  const Slot* s = find("streetzoom");
  if (!s || !active(*s)) return std::nullopt;
  // The entries come from the caller, so this id may belong to another type of mod; the cast then
  // gives null and no zoom.
  const auto* p = dynamic_cast<const panels::streetzoom::Panel*>(s->mod.get());
  return p ? p->stored() : std::nullopt;
}

std::pair<std::int32_t, std::int32_t> Manager::portrait_origin(std::int32_t w, std::int32_t h) const {
  return panels::bottomhud::portrait_origin(w, h);
}

std::vector<profiles::State> Manager::states() const {
  std::vector<profiles::State> out;
  for (const Slot& s : slots_) out.push_back(s.state);
  return out;
}

bool Manager::failed(std::string_view mod) const {
  const Slot* s = find(mod);
  return s && s->failed;
}

// Switching off keeps the object and its settings. Switching on makes the mod if needed, but does
// not revive one that failed.
void Manager::set_on(std::string_view mod, bool on) {
  Slot* s = find(mod);
  if (!s) return;
  s->state.on = on;
  if (on) make(*s);
}

// Gives the object even when the mod is switched off; the slot keeps ownership.
Mod* Manager::mod(std::string_view id) {
  Slot* s = find(id);
  return s ? s->mod.get() : nullptr;
}

std::optional<std::filesystem::path> Manager::profile_path() const {
  // With no folder or an unfit profile name, the constructor falls back to defaults and
  // save_profile returns an error.
  if (!opt_.folder || !profiles::plain_name(opt_.profile)) return std::nullopt;
  return profiles::file(*opt_.folder, opt_.profile);
}

std::expected<void, std::string> Manager::save_profile() const {
  const auto path = profile_path();
  if (!path) return std::unexpected(std::string("no mods folder"));
  const std::vector<profiles::State> st = states();
  return profiles::write(*path, st);
}

}  // namespace mods::manager

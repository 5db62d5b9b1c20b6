/*
 * Keeps one optional Glue and one Hud pointer per thread and answers the mod hooks as a game
 * without mods does: no input is taken, nothing is drawn and no request comes back. The one answer
 * that can vary is hud_active, which asks the Hud that a HudSwap has put in place for its
 * lifetime.
 */
#include "game/shell/mods_glue.hpp"

namespace game::shell::mods_glue {

namespace {
std::optional<Glue>& slot() {
  thread_local std::optional<Glue> g;
  return g;
}
}  // namespace

void init() {
  // A repeated call keeps the existing Glue, so pointers already given out by glue() stay good.
  if (!slot()) slot() = Glue{};
}

const Glue* glue() { return slot() ? &*slot() : nullptr; }

namespace {
const Hud*& hud_slot() {
  thread_local const Hud* h = nullptr;
  return h;
}
}  // namespace

const Hud* hud() { return hud_slot(); }
// Swaps on a thread must end in reverse order, since each puts back the pointer it found: if an
// outer one ended first, the inner one would later bring back the outer's Hud.
HudSwap::HudSwap(const Hud* h) : old_(std::exchange(hud_slot(), h)) {}
HudSwap::~HudSwap() { hud_slot() = old_; }

// Without a mod manager no mod is active.
bool wants_wheel() { return false; }
bool hud_active() { return hud() && hud()->active(); }
std::vector<Request> before_save() { return {}; }
std::optional<std::uint32_t> stored_street_zoom() { return std::nullopt; }
std::optional<bool> street_zoom_smooth() { return std::nullopt; }

bool key(std::uint32_t, bool, bool) { return false; }
bool pointer_click(std::int32_t, std::int32_t) { return false; }
bool pointer_right(std::int32_t, std::int32_t) { return false; }
bool pointer_release(std::int32_t, std::int32_t) { return false; }
bool middle_button(std::int32_t, std::int32_t, bool) { return false; }
bool pointer_move(std::int32_t, std::int32_t, bool) { return false; }
bool wheel(std::int32_t, std::int32_t, std::int32_t) { return false; }

void draw(gfx::Frame&, const gfx::Art&, const session::Session&, const loop::Ui&, std::int32_t, std::int32_t) {}
void draw_over_street(gfx::Frame&, const gfx::Art&, const session::Session&, const loop::Ui&,
                      std::optional<std::pair<std::int32_t, std::int32_t>>) {}

}  // namespace game::shell::mods_glue

namespace game::shell {

// Without a mod manager no mod asks for anything.
void dispatch_mod_requests(session::Session&, loop::Ui&, const gfx::Art&, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t) {}

}  // namespace game::shell

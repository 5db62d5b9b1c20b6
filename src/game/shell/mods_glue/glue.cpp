/*
 * Passes the game's calls on to the Layer held by a Glue, with a neutral answer when the Glue is
 * null or has no layer. Drawing stores a fresh snapshot in Glue::last, and the input functions
 * hand that stored snapshot to the layer, so a click is judged against the picture drawn last. The
 * questions about the bottom panel go to Glue::hud first and to the layer only when no Hud is set.
 */
#include "game/shell/mods_glue/glue.hpp"

#include <optional>

namespace game::shell::mods_glue {

namespace {
Layer* layer_of(const Glue* g) { return g ? g->layer : nullptr; }

// Until the first draw, g->last is a default Snapshot, whose view is none.
bool offer(Glue* g, const Input& in) {
  if (!g || !g->layer) return false;
  return g->layer->input(in, g->last);
}

Input at(Input::Kind kind, std::int32_t x, std::int32_t y) {
  Input in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  return in;
}

void draw_layer(Glue* g, gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
                bool over_street) {
  // Checked before the snapshot is built, to spare its cost; g->last then keeps its older value.
  if (!g || !g->layer || !g->layer->any_active()) return;
  // Stored before drawing, so that later input is offered with the same values the panels were
  // drawn from.
  g->last = g->layer->snapshot(session, ui, frame);
  g->layer->draw(frame, art, g->last, over_street);
}
}  // namespace

void push(Requests& out, Request r) { out.push_back(std::move(r)); }

void dispatch_mod_requests(Glue* g, session::Session& session, loop::Ui& ui, const gfx::Art& art,
                           std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y) {
  if (Layer* l = layer_of(g)) l->carry_out(session, ui, art, frame_w, frame_h, x, y);
}

bool wants_wheel(const Glue* g) {
  const Layer* l = layer_of(g);
  return l && l->wants_wheel();
}

bool hud_active(const Glue* g) {
  // A Hud that is set decides alone: when it answers false, the layer's "bottomhud" is not asked.
  if (g && g->hud) return g->hud->active();
  const Layer* l = layer_of(g);
  return l && l->is_active("bottomhud");
}

// The origin is returned whether or not the panel is active; hud_active answers that.
std::pair<std::int32_t, std::int32_t> hud_portrait_origin(const Glue* g, std::int32_t frame_w, std::int32_t frame_h) {
  if (g && g->hud) return g->hud->portrait_origin(frame_w, frame_h);
  const Layer* l = layer_of(g);
  return l ? l->portrait_origin(frame_w, frame_h) : std::pair<std::int32_t, std::int32_t>{0, 0};
}

std::vector<Request> before_save(const Glue* g) {
  Layer* l = layer_of(g);
  // While "savebackup" is not active, the before-save event is not sent to the layer at all.
  if (!l || !l->is_active("savebackup")) return {};
  std::vector<Request> out;
  // A refused request does not stop the ones after it. The request is moved out only once
  // accepted, because refused() still needs it whole. Generations of 1 and 10 pass, 0 and 11 are
  // refused.
  for (Asked& a : l->before_save()) {
    const auto* b = std::get_if<BackupRequest>(&a.request);
    if (!b) l->refused(a, "only a backup is asked before a save");
    else if (b->generations < 1 || b->generations > 10) l->refused(a, "the generations are outside 1 to 10");
    else out.push_back(std::move(a.request));
  }
  return out;
}

std::optional<std::uint32_t> stored_street_zoom(const Glue* g) {
  const Layer* l = layer_of(g);
  return l ? l->stored_street_zoom() : std::nullopt;
}

std::optional<bool> street_zoom_smooth(const Glue* g) {
  const Layer* l = layer_of(g);
  if (!l || !l->is_active("streetzoom")) return std::nullopt;
  const std::optional<std::string> v = l->setting("streetzoom", "smooth_scale");
  // Only the exact text "sharp" gives false; a missing setting or another value counts as smooth.
  return !(v && *v == "sharp");
}
// An absent value does not equal false, so an inactive panel is not sharp.
bool street_zoom_sharp(const Glue* g) { return street_zoom_smooth(g) == false; }

std::vector<Place> floating_places(const Glue* g, std::int32_t frame_w, std::int32_t frame_h) {
  const Layer* l = layer_of(g);
  return l ? l->floating_places(frame_w, frame_h) : std::vector<Place>{};
}

bool key(Glue* g, std::uint32_t k, bool control, bool repeat) {
  Input in;
  in.kind = Input::Kind::key;
  in.key = k;
  in.control = control;
  in.repeat = repeat;
  return offer(g, in);
}
bool pointer_click(Glue* g, std::int32_t x, std::int32_t y) { return offer(g, at(Input::Kind::click, x, y)); }
bool pointer_right(Glue* g, std::int32_t x, std::int32_t y) { return offer(g, at(Input::Kind::right, x, y)); }
bool pointer_release(Glue* g, std::int32_t x, std::int32_t y) { return offer(g, at(Input::Kind::release, x, y)); }
bool middle_button(Glue* g, std::int32_t x, std::int32_t y, bool pressed) {
  Input in = at(Input::Kind::middle, x, y);
  in.flag = pressed;
  return offer(g, in);
}
bool pointer_move(Glue* g, std::int32_t x, std::int32_t y, bool left_held) {
  Input in = at(Input::Kind::move, x, y);
  in.flag = left_held;
  return offer(g, in);
}
bool wheel(Glue* g, std::int32_t x, std::int32_t y, std::int32_t delta) {
  Input in = at(Input::Kind::wheel, x, y);
  in.delta = delta;
  return offer(g, in);
}

void draw(Glue* g, gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
          std::int32_t, std::int32_t) {
  draw_layer(g, frame, art, session, ui, false);
}
void draw_over_street(Glue* g, gfx::Frame& frame, const gfx::Art& art, const session::Session& session,
                      const loop::Ui& ui, std::optional<std::pair<std::int32_t, std::int32_t>>) {
  draw_layer(g, frame, art, session, ui, true);
}

}  // namespace game::shell::mods_glue

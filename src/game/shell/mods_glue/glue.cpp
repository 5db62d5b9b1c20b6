#include "game/shell/mods_glue/glue.hpp"

#include <optional>

namespace game::shell::mods_glue {

namespace {
std::optional<Glue>& slot() {
  thread_local std::optional<Glue> g;
  return g;
}
const Hud*& hud_slot() {
  thread_local const Hud* h = nullptr;
  return h;
}

// The layer's bottom HUD as the interface asks about it.
class LayerHud final : public Hud {
 public:
  bool active() const override {
    const Layer* l = layer();
    return l && l->is_active("bottomhud");
  }
  std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) const override {
    const Layer* l = layer();
    return l ? l->portrait_origin(w, h) : std::pair<std::int32_t, std::int32_t>{0, 0};
  }
};

bool offer(const Input& in) {
  Glue* g = glue_mut();
  if (!g || !g->layer) return false;
  return g->layer->input(in, g->last);
}
}  // namespace

void push(Requests& out, Request r) { out.push_back(std::move(r)); }

void dispatch_mod_requests(session::Session& session, loop::Ui& ui, const gfx::Art& art, std::int32_t frame_w,
                           std::int32_t frame_h, std::int32_t x, std::int32_t y) {
  if (Layer* l = layer()) l->carry_out(session, ui, art, frame_w, frame_h, x, y);
}

void init() {
  if (!slot()) slot() = Glue{};
}

const Glue* glue() { return slot() ? &*slot() : nullptr; }
Glue* glue_mut() { return slot() ? &*slot() : nullptr; }

LayerSwap::LayerSwap(Layer* l) {
  init();
  old_ = std::exchange(slot()->layer, l);
}
LayerSwap::~LayerSwap() {
  if (slot()) slot()->layer = old_;
}
Layer* layer() { return slot() ? slot()->layer : nullptr; }

const Hud* hud() {
  if (hud_slot()) return hud_slot();
  thread_local const LayerHud layer_hud;
  return layer() ? &layer_hud : nullptr;
}
HudSwap::HudSwap(const Hud* h) : old_(std::exchange(hud_slot(), h)) {}
HudSwap::~HudSwap() { hud_slot() = old_; }

bool wants_wheel() {
  const Layer* l = layer();
  return l && l->wants_wheel();
}
bool hud_active() { return hud() && hud()->active(); }

std::vector<Request> before_save() {
  Layer* l = layer();
  if (!l || !l->is_active("savebackup")) return {};
  std::vector<Request> out;
  for (Asked& a : l->before_save()) {
    const auto* b = std::get_if<BackupRequest>(&a.request);
    if (!b) l->refused(a, "only a backup is asked before a save");
    else if (b->generations < 1 || b->generations > 10) l->refused(a, "the generations are outside 1 to 10");
    else out.push_back(std::move(a.request));
  }
  return out;
}

std::optional<std::uint32_t> stored_street_zoom() {
  const Layer* l = layer();
  return l ? l->stored_street_zoom() : std::nullopt;
}

std::optional<bool> street_zoom_smooth() {
  const Layer* l = layer();
  if (!l || !l->is_active("streetzoom")) return std::nullopt;
  const std::optional<std::string> v = l->setting("streetzoom", "smooth_scale");
  return !(v && *v == "sharp");
}

bool key(std::uint32_t k, bool control, bool repeat) {
  Input in;
  in.kind = Input::Kind::key;
  in.key = k;
  in.control = control;
  in.repeat = repeat;
  return offer(in);
}

namespace {
Input at(Input::Kind kind, std::int32_t x, std::int32_t y) {
  Input in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  return in;
}
}  // namespace

std::vector<Place> floating_places(std::int32_t frame_w, std::int32_t frame_h) {
  const Glue* g = glue();
  if (!g || !g->layer) return {};
  return g->layer->floating_places(frame_w, frame_h);
}

bool pointer_click(std::int32_t x, std::int32_t y) { return offer(at(Input::Kind::click, x, y)); }
bool pointer_right(std::int32_t x, std::int32_t y) { return offer(at(Input::Kind::right, x, y)); }
bool pointer_release(std::int32_t x, std::int32_t y) { return offer(at(Input::Kind::release, x, y)); }
bool middle_button(std::int32_t x, std::int32_t y, bool pressed) {
  Input in = at(Input::Kind::middle, x, y);
  in.flag = pressed;
  return offer(in);
}
bool pointer_move(std::int32_t x, std::int32_t y, bool left_held) {
  Input in = at(Input::Kind::move, x, y);
  in.flag = left_held;
  return offer(in);
}
bool wheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  Input in = at(Input::Kind::wheel, x, y);
  in.delta = delta;
  return offer(in);
}

namespace {
void draw_layer(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
                bool over_street);
}

void draw(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui, std::int32_t,
          std::int32_t) {
  draw_layer(frame, art, session, ui, false);
}
void draw_over_street(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
                      std::optional<std::pair<std::int32_t, std::int32_t>>) {
  draw_layer(frame, art, session, ui, true);
}

namespace {
void draw_layer(gfx::Frame& frame, const gfx::Art& art, const session::Session& session, const loop::Ui& ui,
                bool over_street) {
  Glue* g = glue_mut();
  if (!g || !g->layer || !g->layer->any_active()) return;
  g->last = g->layer->snapshot(session, ui, frame);
  g->layer->draw(frame, art, g->last, over_street);
}
}  // namespace

}  // namespace game::shell::mods_glue

/*
 * Adapts the tagged people list to the window stack: events are passed to the list with the art
 * last stored, and its answers become the stack's own types. Drawing updates the rows from the
 * world first.
 */
#include "game/loop/wins/tagged.hpp"

#include <memory>

#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"

namespace game::loop::wins {

namespace tg = windows::tagged;

std::optional<popups::Place> TaggedWin::place() const { return popups::Place{list_.x, list_.y, list_.w, list_.h}; }

// The four drag bounds are zero. place() has a value in every case here, so it can be dereferenced
// unchecked.
std::optional<WinGeom> TaggedWin::geom() const { return WinGeom{0, 0, 0, 0, *place()}; }

void TaggedWin::set_geom(const WinGeom& g, bool) { list_.x = g.rect.x, list_.y = g.rect.y; }

std::int32_t TaggedWin::zone(std::int32_t u, std::int32_t v) const { return std::int32_t(list_.zone(*art_, u, v)); }

void TaggedWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  art_ = &art;
  list_.update(art, s.world);
  list_.draw(f, art);
}

WinPress TaggedWin::press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  art_ = &art;
  const std::uint64_t r = list_.click(art, s.world, u, v);
  // The list packs its answer into 64 bits: the code in the low byte, the person in the upper 32.
  // With 7 in the upper half and PERSON in the low byte, object becomes 7.
  const auto code = std::uint8_t(r & 0xFF);
  WinPress p{.taken = code != tg::MISSED, .close = code == tg::CLOSE, .answer = code};
  if (code == tg::PERSON) p.object = std::uint32_t(r >> 32);
  return p;
}

WinPress TaggedWin::release(session::Session&, std::int32_t u, std::int32_t v) {
  list_.release(*art_, u, v);
  return {};
}

void TaggedWin::hover(std::int32_t u, std::int32_t v) { list_.hover(*art_, u, v); }

void TaggedWin::held(std::int32_t u, std::int32_t v) { list_.drag(*art_, u, v); }

std::optional<Tip> TaggedWin::tooltip(std::int32_t u, std::int32_t v) const {
  if (auto t = list_.tooltip(*art_, u, v)) return Tip{t->number, std::nullopt, t->x, t->y};
  return std::nullopt;
}

void open_tagged(WindowStack& st, session::Session& s, const gfx::Art& art) {
  // The list's arrows come from the game folder once it is known.
  if (const formats::GameDir* dir = org_art::DIR.built()) tg::init(*dir);
  // When the list does not open, nothing is pushed.
  if (auto list = tg::Tagged::open(art, s.world)) st.push(std::make_unique<TaggedWin>(std::move(*list), art));
}

}  // namespace game::loop::wins

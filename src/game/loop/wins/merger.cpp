/*
 * Runs the merger question as a modal window. `sync_merger` opens, updates or closes it to match
 * the world, while a release on a button or a key passes the answer on.
 */
#include "game/loop/wins/merger.hpp"

#include <optional>

#include "game/session/session.hpp"
#include "sim/gangs/gang_merger.hpp"

namespace game::loop::wins {

namespace mu = windows::merger_ui;

std::optional<popups::Place> MergerWin::place() const {
  return popups::Place{box_.box.x, box_.box.y, box_.box.w, box_.box.h};
}

// The dereference holds because `place` here gives a value unconditionally.
std::int32_t MergerWin::zone(std::int32_t u, std::int32_t v) const { return place()->contains(u, v) ? 9 : 0; }

void MergerWin::draw(gfx::Frame& f, const gfx::Art& art, session::Session&) {
  art_ = &art;
  // The box sets the art's text ink for its lines and restores it.
  box_.draw(f, art);
}

WinPress MergerWin::press(session::Session&, const gfx::Art& art, std::int32_t u, std::int32_t v) {
  art_ = &art;
  box_.press(art, u, v);
  // Taken even outside the box, so the press goes no further.
  return WinPress{.taken = true};
}

WinPress MergerWin::release(session::Session& s, std::int32_t u, std::int32_t v) {
  if (!art_) return WinPress{.taken = true};
  const std::int32_t a = box_.release(*art_, u, v);
  if (a != mu::ACCEPT && a != mu::REFUSE) return WinPress{.taken = true};
  // `answer` works on a copy, so `box_` stays whole until the window is closed.
  std::optional<mu::MergerBox> open = box_;
  mu::answer(s.world, open, a);
  return WinPress{.taken = true, .close = true, .answer = a};
}

bool MergerWin::key(session::Session& s, std::uint32_t code) {
  // Cannot ask for closing itself; the window stays until a later `sync_merger` finds no box to
  // show.
  if (code == 0x0D || code == 0x1B) sim::gangs::gang_merger::resolve(s.world, code == 0x0D);
  return true;
}

void sync_merger(WindowStack& st, session::Session& s, const gfx::Art& art, std::int32_t fw, std::int32_t fh) {
  auto* open = dynamic_cast<MergerWin*>(st.top(Win::Merger));
  if (open) open->bind(art);
  std::optional<mu::MergerBox> box;
  // Moved out for the sync, so it must be put back below if the window stays.
  if (open) box = std::move(open->box());
  mu::sync(box, art, s.world, fw, fh);
  if (!box) {
    st.close_all(s, Win::Merger);
  } else if (open) {
    open->box() = std::move(*box);
  } else {
    static_cast<MergerWin&>(st.push(std::make_unique<MergerWin>(std::move(*box)))).bind(art);
  }
}

}  // namespace game::loop::wins

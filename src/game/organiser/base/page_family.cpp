/*
 * Gives page families their fallback behaviour: page turns do nothing, keys and tooltips are
 * declined, and clicks run through the page's button table.
 */
#include "game/organiser/base/page_family.hpp"

#include "game/organiser/base/organiser.hpp"

namespace game::organiser {

void PageFamily::open(Organiser&, session::Session&, Page, Page) {}

void PageFamily::close(Organiser&, session::Session&, Page, Page) {}

std::optional<OrgOutcome> PageFamily::click(Organiser& o, session::Session& s, Page p, const Btn& b, std::int32_t x,
                                            std::int32_t y) {
  // The first row of the button's kind wins; a later duplicate would never run.
  for (const ButtonRow& r : page_type(p).buttons)
    if (r.kind == b.kind) return r.act(o, s, b, x, y);
  return std::nullopt;
}

std::optional<OrgOutcome> PageFamily::key(Organiser&, session::Session&, Page, const hotkeys::HotKey&) {
  return std::nullopt;
}

std::optional<OrgTip> PageFamily::tooltip(const Organiser&, Page, std::int32_t, std::int32_t) const {
  // Declines the point; an OrgTip without `text` would still count as an answer.
  return std::nullopt;
}

}  // namespace game::organiser

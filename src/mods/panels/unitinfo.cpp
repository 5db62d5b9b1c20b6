/*
 * Shows the followed person as a short column of text rows. rows() builds the text from the
 * snapshot, box_of() works out the height, and draw_box() paints the rows downwards. The row
 * counts in rows() and box_of() must agree, or the box does not fit its text.
 */
#include "mods/panels/unitinfo.hpp"

#include <string>

namespace mods::panels::unitinfo {

namespace {

class UnitInfo final : public look::Panel {
 public:
  std::string_view id() const override { return "unitinfo"; }
  std::string_view title() const override { return "Unit information: the followed person"; }
  // The qualified name is needed, since plain place would find this member and call itself.
  game::gfx::Rect place(std::int32_t w, std::int32_t h) const override { return unitinfo::place(w, h); }

 protected:
  game::gfx::Rect box_of(const Snapshot& s, std::int32_t w, std::int32_t) const override {
    // Mirrors rows(): 14 abilities give 2 + 10 = 12 rows, 3 give 5, and no focus gives 1.
    const auto n = static_cast<std::int32_t>(s.focus ? 2 + std::min<std::size_t>(s.focus->abilities.size(), ROWS - 2) : 1);
    return {0, 0, w, look::rows_height(n)};
  }

  void draw_box(DrawContext& c, const Snapshot& s, const game::gfx::Rect& b) const override {
    std::int32_t y = b.y + look::PAD, i = 0;
    for (const look::Row& r : rows(s)) {
      const std::uint32_t ink = i == 0 ? look::TITLE : i == 1 ? look::DIM : look::INK;
      look::row(c, b.x, y, b.w, r.label, r.value, ink);
      y += look::ROW;
      ++i;
    }
  }
};

}  // namespace

game::gfx::Rect place(std::int32_t, std::int32_t) {
  return {look::MARGIN, look::TOP, WIDTH, look::rows_height(ROWS)};
}

std::vector<look::Row> rows(const Snapshot& s) {
  if (!s.focus) return {{"Nobody followed", ""}};
  const glue::Person& p = *s.focus;
  std::vector<look::Row> out = {{p.name, ""}, {p.status, ""}};
  for (const glue::Figure& f : p.abilities) {
    if (out.size() == ROWS) break;
    out.push_back({f.name, std::to_string(f.value)});
  }
  return out;
}

std::unique_ptr<Mod> make() { return std::make_unique<UnitInfo>(); }

}  // namespace mods::panels::unitinfo

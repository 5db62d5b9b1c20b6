/*
 * Turns a world with scenario-shaped records into one with saved-game-shaped records, in place.
 * to_saved_layout sets the layout flags and version, copies the table texts into the business and
 * report records, then walks the objects and fills the saved-only fields that have no value yet.
 * Texts go through save_string, which makes one byte of each UTF-8 character, and the business
 * texts also through str8, which cuts them to a one-byte length.
 */
#include "sim/world/saved_layout.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "sim/world/world.hpp"

namespace sim::world::saved_layout {

namespace eco = formats::save::economy;
namespace ob = formats::save::objects;
using world::object::Class;

namespace {

constexpr std::size_t REPORT_TEXTS = 13;

ob::chunks::Str8 str8(std::vector<std::uint8_t> bytes) {
  if (bytes.size() > 255) bytes.resize(255);  // the stored length is one byte
  return ob::chunks::Str8{std::move(bytes)};
}

// The name and phrases of a table row, or empty ones when there is none.
template <class Saved, class Row>
void texts(Saved& b, const Row* row) {
  b.name = str8(row ? save_string(row->name) : std::vector<std::uint8_t>{});
  eco::Phrases ph;
  if (row) {
    const std::string* t[] = {&row->text1, &row->text2, &row->text3, &row->text4, &row->text5};
    for (std::size_t i = 0; i < ph.v.size(); ++i) ph.v[i] = str8(save_phrase(*t[i]));
  }
  b.phrases = ph;
}

}  // namespace

std::vector<std::uint8_t> save_string(std::string_view text) {
  std::vector<std::uint8_t> out;
  for (std::size_t at = 0; at < text.size();) {
    auto step = base::utf8::next(text, at);
    // U+00E9 becomes the byte E9, while U+20AC keeps only its low byte AC.
    out.push_back(static_cast<std::uint8_t>(step.cp & 0xFF));
    at += step.len;
  }
  return out;
}

std::vector<std::uint8_t> save_phrase(std::string_view text) {
  auto out = save_string(text);
  out.push_back(0);
  return out;
}

void to_saved_layout(world::World& w) {
  // A second call ends here, so texts already in the records are not overwritten from the tables
  // again.
  if (w.saved_layout) return;
  w.saved_layout = true;
  w.record_shift = 1;
  auto& g = w.game;
  g.save_layout = true;
  g.version.text = std::string(SAVED_VERSION);
  g.version.raw.assign(SAVED_VERSION.begin(), SAVED_VERSION.end());
  g.version.raw.push_back(0);

  const auto& rows = w.tables.economics.businesses;
  for (std::size_t i = 0; i < g.economy.businesses.size(); ++i)
    texts(g.economy.businesses[i], i < rows.size() ? &rows[i] : nullptr);
  const auto& illegal = w.tables.illegal_businesses;
  for (std::size_t i = 0; i < g.economy.illegal.v.size(); ++i)
    texts(g.economy.illegal.v[i], i < illegal.size() ? &illegal[i] : nullptr);

  // The report stores exactly thirteen texts: missing table lines are empty.
  ob::Fixed<ob::Blob, REPORT_TEXTS> report;
  const auto& lines = w.tables.last_week_report.lines;
  for (std::size_t i = 0; i < REPORT_TEXTS; ++i)
    report.v[i].v = i < lines.size() ? report_string(lines[i]) : std::vector<std::uint8_t>{};
  g.report.texts = report;

  // Every slot for change: the goal cache is flushed, a new epoch taken and
  // every object marked changed.
  for (auto& o : w.objects.all_mut()) {
    // Only actors still at the scenario length grow. The zero goes in at index 10, so the old byte
    // 10 becomes byte 11, which is where female looks once record_shift is 1.
    if (auto* a = o.data.actor(); a && a->bits_24.v.size() == ob::person::ActorBits::SCENARIO_LEN)
      a->bits_24.v.insert(a->bits_24.v.begin() + 10, 0);
    if (auto* gang = o.data.get<Class::Gang>()) {
      if (!gang->wage_mode.v) gang->wage_mode.v = 2;
      if (!gang->hidden_tax.v) gang->hidden_tax.v = 0;
    } else if (auto* t24 = o.data.get<Class::Informer>()) {
      if (!t24->f_9a.v) t24->f_9a.v = 0;
    } else if (o.data.get<Class::PoliceHead>()) {
      auto& kids = o.children;
      // The list is added empty, and only when no child list carries that field yet.
      if (std::none_of(kids.begin(), kids.end(), [](const auto& c) { return c.field == world::link_names::TYPE12_4; }))
        kids.push_back(world::object::ChildList{world::link_names::TYPE12_4, {}});
    }
  }
  if (!w.chunk_values.chunk9_tail.v) w.chunk_values.chunk9_tail.v = 0;
}

}  // namespace sim::world::saved_layout

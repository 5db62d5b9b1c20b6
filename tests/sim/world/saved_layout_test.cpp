// A world read in the scenario layout brought into the saved layout, once.
#include "sim/world/saved_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"
#include "synth/save.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using sim::world::saved_layout::save_phrase;
using sim::world::saved_layout::save_string;
using sim::world::saved_layout::to_saved_layout;
using sim::world::World;
using sim::world::object::Class;
namespace tab = formats::tables;
using Bytes = std::vector<std::uint8_t>;

// Deliberately short tables: one business, one illegal business and two report lines, so that the
// test meets both records with a text and records past the table's end. Only text1, text5 and
// text2 are set, which shows that textN lands in phrase N - 1.
tab::Tables tables() {
  tab::Tables t;
  tab::economics::Business b;
  b.name = "Caf\xC3\xA9";  // U+00E9
  b.text1 = "one";
  b.text5 = "\xE2\x82\xAC";  // U+20AC keeps its low byte
  t.economics.businesses = {b};
  tab::economics::IllegalBusiness il;
  il.name = "Still";
  il.text2 = "two";
  t.illegal_businesses = {il};
  t.last_week_report.lines = {"Week", "Cash"};
  return t;
}

// A scenario file's world: its people's bits are read 12 bytes long.
World scenario_world(tab::Tables t) {
  // The false asks for the scenario layout. The checks below are EXPECTs because a fatal ASSERT
  // cannot be used in a function that returns a value.
  auto file = synth::save_bytes({4, 8, 6, false, 3});
  EXPECT_TRUE(file) << file.error().display();
  auto s = formats::save::parse(*file);
  EXPECT_TRUE(s) << s.error().display();
  auto w = sim::lifecycle::from_save(std::move(*s), std::move(t));
  EXPECT_TRUE(w) << w.error().display();
  return std::move(*w);
}

// Each UTF-8 character becomes one byte, the low eight bits of its code point: U+20AC gives 0xAC.
// A phrase also gets a closing zero, even when it is empty.
TEST(SavedLayout, TextsAreLowBytes) {
  EXPECT_EQ(save_string("Caf\xC3\xA9"), (Bytes{'C', 'a', 'f', 0xE9}));
  EXPECT_EQ(save_string("\xE2\x82\xAC"), (Bytes{0xAC}));
  EXPECT_EQ(save_phrase("ab"), (Bytes{'a', 'b', 0}));
  EXPECT_EQ(save_phrase(""), (Bytes{0}));
}

TEST(SavedLayout, ScenarioWorldGainsTheSavedFields) {
  World w = scenario_world(tables());
  ASSERT_FALSE(w.saved_layout);
  // One gang keeps a wage mode of its own; a person's bits are 12 bytes.
  std::size_t person = 0, gang = 0;
  // Index 0 doubles as "not found", so a match at index 0 is passed over and the two asserts below
  // reject a search without a result.
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto& d = w.objects[i].data;
    if (!person && d.actor() && d.actor()->bits_24.v.size() == 12) person = i;
    if (!gang && d.get<Class::Gang>()) gang = i;
  }
  ASSERT_NE(person, 0u);
  ASSERT_NE(gang, 0u);
  auto& bits = w.objects.at_mut(person).data.actor()->bits_24.v;
  // Distinct values 1 to 12 make visible where the conversion puts the thirteenth byte.
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i + 1);
  w.objects.at_mut(gang).data.get<Class::Gang>()->wage_mode.v = 0;
  // Taken after the edits above, so that the change of epoch checked below can come only from the
  // conversion.
  const auto epoch = w.objects.epoch();

  to_saved_layout(w);
  EXPECT_TRUE(w.saved_layout);
  EXPECT_TRUE(w.game.save_layout);
  EXPECT_EQ(w.game.version.text, "V1.0b2r291098-01(E)");
  // The 19 characters of the text and a closing zero.
  EXPECT_EQ(w.game.version.raw.size(), 20u);
  EXPECT_EQ(w.game.version.raw.back(), 0);
  EXPECT_NE(w.objects.epoch(), epoch);
  EXPECT_TRUE(w.objects.all_touched());

  const auto& eco = w.game.economy;
  // Business 1 is the first one past the one-record table, so it has to exist for the checks on
  // empty texts.
  ASSERT_GE(eco.businesses.size(), 2u);
  EXPECT_EQ(eco.businesses[0].name.v->bytes, (Bytes{'C', 'a', 'f', 0xE9}));
  ASSERT_TRUE(eco.businesses[0].phrases.v);
  EXPECT_EQ((*eco.businesses[0].phrases.v)[0].bytes, (Bytes{'o', 'n', 'e', 0}));
  EXPECT_EQ((*eco.businesses[0].phrases.v)[1].bytes, (Bytes{0}));
  EXPECT_EQ((*eco.businesses[0].phrases.v)[4].bytes, (Bytes{0xAC, 0}));
  // Records past the table get empty texts, present.
  ASSERT_TRUE(eco.businesses[1].name.v && eco.businesses[1].phrases.v);
  EXPECT_TRUE(eco.businesses[1].name.v->bytes.empty());
  EXPECT_TRUE((*eco.businesses[1].phrases.v)[2].bytes.empty());
  EXPECT_EQ(eco.illegal.v[0].name.v->bytes, (Bytes{'S', 't', 'i', 'l', 'l'}));
  EXPECT_EQ((*eco.illegal.v[0].phrases.v)[1].bytes, (Bytes{'t', 'w', 'o', 0}));
  EXPECT_TRUE(eco.illegal.v[14].name.v->bytes.empty());
  ASSERT_TRUE(w.game.report.texts.v);
  ASSERT_EQ(w.game.report.texts.v->size(), 13u);
  EXPECT_EQ((*w.game.report.texts.v)[1].v, (Bytes{'C', 'a', 's', 'h'}));
  EXPECT_TRUE((*w.game.report.texts.v)[12].v.empty());

  // The new zero goes in at index 10: the first ten bytes stay, and 11 and 12 move up by one
  // place.
  EXPECT_EQ(w.objects[person].data.actor()->bits_24.v, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12}));
  for (const auto& o : w.objects) {
    if (const auto* a = o.data.actor()) { EXPECT_EQ(a->bits_24.v.size(), 13u); }
    if (const auto* g = o.data.get<Class::Gang>()) {
      // The address picks out the gang set to 0 above: the conversion must leave its mode alone,
      // while the other gangs read 2.
      EXPECT_EQ(g->wage_mode.v, &o == &w.objects[gang] ? 0 : 2);
      EXPECT_EQ(g->hidden_tax.v, 0u);
    }
    if (const auto* t = o.data.get<Class::Informer>()) { EXPECT_EQ(t->f_9a.v, 0); }
    if (o.data.get<Class::PoliceHead>()) {
      EXPECT_EQ(std::count_if(o.children.begin(), o.children.end(), [](const auto& c) { return c.field == "type12.4"; }),
                1);
    }
  }
  EXPECT_EQ(w.chunk_values.chunk9_tail.v, 0u);

  // Once only: a second call with other tables changes nothing.
  World before = w;
  // With empty tables a second conversion would wipe the names and phrases, so equality shows that
  // the call did nothing.
  w.tables = tab::Tables{};
  to_saved_layout(w);
  EXPECT_EQ(w.game, before.game);
  EXPECT_TRUE(w.objects == before.objects);
}

// The save of a running game converts a scenario world first; the file is
// in the saved layout and reads back in it.
TEST(SavedLayout, ConvertedWorldSavesAndReadsBack) {
  World w = scenario_world(tables());
  auto s = sim::lifecycle::save_out::game_save(w, synth::make_save({4, 8, 6, false, 3})->raw);
  // Nothing here calls to_saved_layout: game_save converts the world it is given in place, so the
  // later comparisons with w see converted values.
  EXPECT_TRUE(w.saved_layout);
  auto file = formats::save::write::save_file(s, std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto back = formats::save::parse(*file);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_TRUE(back->game.save_layout);
  ASSERT_TRUE(back->objects.chunk10.t21);
  EXPECT_EQ(back->objects.chunk10.t21->type12.v.size(), 5u);
  EXPECT_EQ(back->game.economy, w.game.economy);
  EXPECT_EQ(back->game.report.texts.v, w.game.report.texts.v);
}

}  // namespace

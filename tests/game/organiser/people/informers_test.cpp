/*
 * Checks the trade with informers on the gangs page, from the ticks through the spoken answer and
 * the price to the payment. `people.informer` is an index into the available informers and
 * `people.ticks` marks the groups asked about; `snitch` turns both into an offer, and the accept
 * button carries it out. Tick index 4 stands for the free hoods, so the gangs from the fifth on
 * sit one index higher than their gang number. Anyone changing the ticks, amounts or names must
 * keep that shift in step.
 */
#include "game/organiser/people/informers.hpp"

#include <gtest/gtest.h>

#include "game/org_rec/tips.hpp"
#include "game/organiser/people/gangs.hpp"
#include "painted_fx.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::ObjId;
using K = Btn::Kind;

// The player's gang, rivals with hoods of known intelligence, and informers.
struct Informed : painted_fx::Gang {
  // Kept in the order of the world's list, so a pick of 1 in `people.informer` means
  // `informers[1]`.
  std::vector<ObjId> informers;
  // `gangs` counts the player's own gang too, so the loop starts at 1 and `gangs` of 3 adds two
  // rivals. The base gets 0, which leaves the player without lieutenants.
  explicit Informed(std::size_t gangs, std::size_t n = 1) : Gang(0) {
    sim::world::World& w = s.world;
    for (std::size_t i = 1; i < gangs; ++i) {
      const ObjId g = plan_fx::add_gang(w, static_cast<std::uint8_t>(i));
      for (int k = 0; k < 9; ++k) {  // enough for an informer to know some
        const ObjId h = add(Class::Hood, g, "hoods_a");
        // The nine hoods of a rival get 20, 25 and so on up to 60, a spread of values and not one
        // shared by all.
        w.obj_mut(h).data.part<formats::save::objects::person::HoodBase>()->intelligence =
            static_cast<std::uint8_t>(20 + 5 * k);
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      informers.push_back(w.add_object(Class::Informer, world_fx::obj(Class::Informer, 900 + static_cast<std::uint32_t>(i)).data));
      w.obj_mut(informers.back()).data.get<Class::Informer>()->f_90 = 3 << 16;
    }
    w.lists.rows[1] = informers;
  }
  // The drawn buttons of one kind, in drawing order. `btns` builds the expected list in the same
  // text form, so a comparison checks order as well as presence.
  std::vector<std::string> of_kind(K k) const {
    std::vector<std::string> out;
    for (const auto& h : o.buttons)
      if (h.btn.kind == k) out.push_back(debug_form(h.btn));
    return out;
  }
};

std::vector<std::string> btns(K k, std::initializer_list<std::int64_t> values) {
  std::vector<std::string> out;
  for (const std::int64_t v : values) out.push_back(debug_form(Btn::of(k, v)));
  return out;
}

TEST(Informers, AnswerNamesTheTickedGroupsInGangOrder) {
  const std::vector<std::string> names = {"Abel", "Brook", "Cole", "Dane", "Eads", "Ford"};
  // These texts replace the whole phrase for the free hoods at counts of one and zero, including
  // any full stop, which is why those answers end without one.
  const FreeTexts free{"ONE", "NONE"};
  struct Case {
    std::vector<std::uint8_t> ticked;
    // Indexed like the ticks. Index 6 is therefore the gang numbered 5, Ford, while index 4 gives
    // the available hoods. A negative count reads as nothing, as the case with -1 for Dane shows.
    std::array<std::int32_t, 9> knows;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{}, {}, "Sid Vey asks which gangs you want information on."},
      {{1, 2}, {0, 1, 0}, "I know 1 of Brook's hoods and nothing of Cole's hoods."},
      {{0, 1, 2}, {3, 2, 1}, "I know 3 of Abel's hoods, 2 of Brook's hoods and 1 of Cole's hoods."},
      // The free hoods come last, after the later gangs.
      {{4, 6, 1}, {0, 2, 0, 0, 5, 0, 4}, "I know 2 of Brook's hoods, 4 of Ford's hoods and 5 available hoods."},
      {{3, 4}, {0, 0, 0, -1, 1}, "I know nothing of Dane's hoods and ONE"},
      {{4}, {}, "I know NONE"},
      // A gang beyond the names has an empty name.
      {{8}, {0, 0, 0, 0, 0, 0, 0, 0, 2}, "I know 2 of 's hoods."},
  };
  for (const Case& c : cases) {
    std::array<bool, 9> ticks{};
    // The ticks are plain flags, so the order in which a case lists them cannot reach the answer:
    // {4, 6, 1} still comes out as Brook, Ford, then the free hoods.
    for (const std::uint8_t v : c.ticked) ticks[v] = true;
    EXPECT_EQ(snitch_answer("Sid", "Vey", ticks, c.knows, names, free), c.want);
  }
}

TEST(Informers, OfferPricesTheTickedGroups) {
  Informed t(3, 2);
  const sim::world::World& w = t.s.world;
  // Without a pick there is no offer. A pick equal to the number of informers is also refused,
  // since valid picks run from 0 to one less.
  EXPECT_FALSE(snitch(t.o.people, w, 0));
  t.o.people.informer = 2;  // beyond the two available
  EXPECT_FALSE(snitch(t.o.people, w, 0));
  t.o.people.informer = 1;
  t.o.people.ticks[1] = t.o.people.ticks[2] = t.o.people.ticks[4] = true;
  const auto offer = snitch(t.o.people, w, 0);
  ASSERT_TRUE(offer);
  namespace inf = sim::law::informer;
  EXPECT_EQ(offer->informer, t.informers[1]);
  EXPECT_EQ(offer->people, t.informers);
  EXPECT_EQ(offer->amounts, inf::knowledge(w, t.informers[1], 0));
  // The price is the sum over the ticked groups. The free hoods are tick 4 in the amounts but
  // group 8 in the price function, so passing the tick index on unchanged would price the wrong
  // group.
  const std::int32_t want = inf::price(w, t.informers[1], 1, 0, offer->amounts[1]) +
                            inf::price(w, t.informers[1], 2, 0, offer->amounts[2]) +
                            inf::price(w, t.informers[1], 8, 0, offer->amounts[4]);
  EXPECT_EQ(offer->price, want);
  // Guards the equality above, which would also hold if each part came out as zero.
  EXPECT_GT(offer->price, 0);
  EXPECT_TRUE(offer->text.starts_with("I know ")) << offer->text;
}

TEST(Informers, AcceptPaysOnlyWhatTheGangHolds) {
  // Tries the boundary from both sides. Cash equal to the price is enough and leaves 0; one dollar
  // less is refused, with the cash, the informer and the list of available informers left as they
  // were.
  for (const std::int32_t short_by : {0, 1}) {
    SCOPED_TRACE(short_by);
    Informed t(2);
    t.o.page = Page::Gangs;
    t.o.people.informer = 0;
    t.o.people.ticks[1] = true;
    // The offer is taken before the button is fired, because a sale clears the pick and uses up
    // the informer, after which the price could no longer be asked for.
    const auto offer = snitch(t.o.people, t.s.world, 0);
    ASSERT_TRUE(offer && offer->price > 0);
    sim::week::gang_data_mut(t.s.world, 0).cash = static_cast<std::uint32_t>(offer->price - short_by);
    t.o.fire_btn(t.s, Btn::of(K::SnitchAccept), 0, 0);
    const std::uint32_t cash = sim::week::gang_data(t.s.world, 0).cash;
    if (short_by == 0) {
      EXPECT_EQ(cash, 0u);
      EXPECT_TRUE(sim::law::informer::available(t.s.world).empty());
      EXPECT_FALSE(t.o.people.informer);
      EXPECT_TRUE(t.o.status.starts_with(base::cat("Paid $", offer->price, " to "))) << t.o.status;
    } else {
      EXPECT_EQ(cash, static_cast<std::uint32_t>(offer->price - 1));
      EXPECT_EQ(sim::law::informer::available(t.s.world).size(), 1u);
      EXPECT_EQ(t.o.status, "Not enough cash.");
    }
  }
}

TEST(Informers, PanelTicksAndChoosingButtons) {
  struct Case {
    const char* name;
    std::size_t gangs, informers;
    std::optional<std::uint8_t> pick;
    bool gu14;
    std::vector<std::string> ticks, choose;
  };
  // The tick for the free hoods, 4, is drawn after the gangs, hence 5 before 4. Four gangs get a
  // tick even when only two play, and GU14 removes the own gang's. The choosing buttons leave out
  // the informer already picked.
  const std::vector<Case> cases = {
      {"none chosen", 2, 2, std::nullopt, false, {}, btns(K::Informer, {0, 1})},
      {"chosen among three", 2, 3, 1, false, btns(K::Tick, {0, 1, 2, 3, 4}), btns(K::Informer, {0, 2})},
      {"own gang locked", 2, 1, 0, true, btns(K::Tick, {1, 2, 3, 4}), {}},
      {"a pick past the list is dropped", 2, 1, 2, false, {}, btns(K::Informer, {0})},
      {"five gangs in columns", 5, 1, 0, false, btns(K::Tick, {0, 1, 2, 3, 5, 4}), {}},
      {"eight gangs, own locked", 8, 1, 0, true, btns(K::Tick, {1, 2, 3, 5, 6, 7, 8, 4}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Informed t(c.gangs, c.informers);
    t.with_art();
    t.o.people.gangs_tab = 1;
    t.o.people.informer = c.pick;
    t.o.faults.set("GU14", c.gu14);
    gfx::TipAreas tips;
    // The draw collects its tip texts here. The pointer is taken back after the draw because
    // `tips` is destroyed before the fixture is.
    t.f.tips = &tips;
    ASSERT_TRUE(gangs_rec(t.o, t.f, t.art, t.s));
    t.f.tips = nullptr;
    const std::vector<std::string>& texts = tips.texts;
    EXPECT_EQ(t.of_kind(K::Tick), c.ticks);
    EXPECT_EQ(t.of_kind(K::Informer), c.choose);
    const bool chosen = !c.ticks.empty();
    // The draw itself resets a pick that is past the end of the list, so the state is checked as
    // well as the buttons.
    EXPECT_EQ(t.o.people.informer.has_value(), chosen);
    // The informer's panel takes the gang panel's place.
    EXPECT_EQ(t.of_kind(K::Offer).empty(), chosen);
    if (chosen) {
      EXPECT_EQ(t.drawn(), std::vector<ObjId>{t.informers[*c.pick]});
      // No tab looks chosen: every tab of a gang in the game is pushed.
      EXPECT_EQ(t.of_kind(K::GangTab).size(), c.gangs + 1);
      std::size_t informed = 0;
      for (const std::string& s : texts) informed += s.starts_with("Information on ") ? 1 : 0;
      // Only gangs beyond the fourth announce themselves through such a tip: five gangs give one,
      // eight give four.
      EXPECT_EQ(informed, c.gangs > 4 ? c.gangs - 4 : 0);
    }
  }
}

}  // namespace
}  // namespace game::organiser::people

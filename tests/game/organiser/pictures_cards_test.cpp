// The job card's panels and the clipboard's other modes through the real
// program's picture mode on the synthetic cities, each reached by a play
// script of clicks (one a screen size, tests/data/organiser/orders), against
// the committed pictures pixel for pixel. TOLVANE_REMAKE_GOLDEN=1 writes
// them anew.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// Each script clicks its way to the picture and checks with "expect" that
// the buttons it is about are there; its last frame is the picture. The
// city is the manifest's, or `spec` written under its name.
void check_shots(const char* city, std::initializer_list<const char*> shots,
                 std::initializer_list<const char*> sizes = {"800", "640"},
                 const std::optional<synth::CitySpec>& spec = std::nullopt) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  test_support::SavedCity c(city, test_support::CityExt::Records);
  if (spec) test_support::write_city(c.save, *spec, test_support::CityExt::Records);
  const fs::path folder = test_support::golden::area("organiser/orders");
  for (const char* shot : shots)
    for (const char* res : sizes) test_support::check_scripted(c, folder, std::string(shot) + "_" + res, res);
}

// A donation card with its person picked on the clipboard shows the cost
// panel (the quote and the gang's cash) and can be given.
TEST(CardPictures, DonationCardWithItsCostPanel) { check_shots("street-40x32.sav", {"cost_card"}); }

// The audit card's clipboard on the gang's own people: no mode buttons and
// no sub-lists.
TEST(CardPictures, ClipboardOfTheAuditCard) { check_shots("staff-40x32.sav", {"clip_audit"}); }

// The accountant's clipboard tab on the people the gang has bribed (mode
// 3): the staff city with two bribed officers.
TEST(CardPictures, ClipboardOfTheBribed) {
  synth::CitySpec spec = synth::manifest_of("staff-40x32.sav")->spec;
  spec.bribed_police = true;
  check_shots("staff-40x32.sav", {"clip_bribed"}, {"800", "640"}, spec);
}

// The set-up card's front chooser on a lot with two fronts of the gang's
// own, beside the cost panel.
TEST(CardPictures, SetUpCardWithItsFrontPanel) {
  synth::CitySpec spec = synth::manifest_of("street-40x32.sav")->spec;
  spec.own_lots = true;
  check_shots("street-40x32.sav", {"biz_front"}, {"800", "640"}, spec);
}

// On the large city a go-to card's tile beyond block column 40 is picked
// and the card can be given.
TEST(CardPictures, GoToCardBeyondBlockColumn40) { check_shots("full-80x64.sav", {"card_80x64"}, {"800"}); }

}  // namespace

// Help and tooltip files: an index of (offset, length) pairs and the texts,
// in the words the game's windows, buttons and pages would show.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth/install.hpp"
#include "synth/org_design.hpp"

namespace synth {

namespace {
void write_pair(Install& in, const std::string& stem, const std::vector<std::string>& texts) {
  std::vector<std::uint8_t> idx, dat;
  auto u16 = [&](std::size_t v) {
    idx.push_back(static_cast<std::uint8_t>(v));
    idx.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  u16(texts.size() - 1);
  for (const std::string& t : texts) {
    u16(dat.size());
    u16(t.size());
    dat.insert(dat.end(), t.begin(), t.end());
  }
  in.write(stem + ".idx", idx);
  in.write(stem + ".dat", dat);
}

// The toolbar's buttons in the order the views number them from 100: the
// two switches, the three views, the headquarters, the tagged list, the
// popups, then the overlays (the street has its own two there).
const std::vector<std::string> TOOLBAR = {
    "Pause~or go on", "Help: click what~you want explained", "City plan", "Rooftop view", "Street view",
    "Centre on your~headquarters", "Tagged people", "Close all person~windows"};
const std::vector<std::string> OVERLAYS = {
    "Territory", "Lieutenants' areas", "Controlled buildings", "Land values", "Security", "Hostility",
    "Building types: shops,~caf\xE9s and bars", "Crime", "Events", "All overlays off"};

std::vector<std::string> view_tips() {
  std::vector<std::string> t(161);
  t[0] = "Open the organiser";
  // The plan's buttons from 1, the rooftop's from 20, the street's from 39.
  for (std::size_t i = 0; i < TOOLBAR.size(); ++i) t[1 + i] = t[20 + i] = t[39 + i] = TOOLBAR[i];
  t[4] = "Rooftop view: click~the plan where it opens";
  t[5] = "Street view: click~the plan where it opens";
  t[24] = "Street view: click~the roof where it opens";
  t[42] = "Rooftop view of~this place";
  for (std::size_t i = 0; i < OVERLAYS.size(); ++i) t[9 + i] = t[28 + i] = OVERLAYS[i];
  t[47] = "Mark armed people";
  t[48] = "Follow the chosen~gangster";
  // The orders column, F1 to F4 and End.
  const char* column[] = {"Kill: pick a target (F1)", "Assault: pick a target (F2)", "Tail: pick a target (F3)",
                          "Go to: pick a place (F4)", "Flee (End)"};
  for (std::size_t i = 0; i < 5; ++i) t[50 + i] = column[i];
  // A person window's strip.
  const char* popup[] = {"Follow him", "Street or rooftop~picture", "Come back", "Hold your ground", "Run"};
  for (std::size_t i = 0; i < 5; ++i) t[63 + i] = popup[i];
  // The message log's buttons.
  const char* log[] = {"First message", "Previous message", "Next message", "Last message", "Go to the place",
                       "Delete this message"};
  for (std::size_t i = 0; i < 6; ++i) t[71 + i] = log[i];
  // A building window's strip.
  const char* building[] = {"Open or close~the business", "Works on or off", "Shut it down", "Sell the building"};
  for (std::size_t i = 0; i < 4; ++i) t[77 + i] = building[i];
  // The legend's modes.
  t[81] = "Owned", t[82] = "Controlled", t[83] = "Owned, not~controlled";
  // The message log buttons at the toolbar's end, and the log window's
  // alert switches.
  for (std::size_t i = 0; i < 4; ++i) t[84 + i] = "Messages of~lieutenant " + std::to_string(i + 1);
  t[88] = "Messages: all~or new only";
  const char* alerts[] = {"Alert on attacks", "Alert on arrests", "Alert on deaths", "Alert on deals"};
  for (std::size_t i = 0; i < 4; ++i) t[89 + i] = alerts[i];
  // The organiser's page names and its Street button, which its plain
  // layout writes on its tabs, and its steppers.
  t[100] = "Lieutenants", t[101] = "Accountant", t[102] = "Lawyer", t[152] = "Recruit";
  t[109] = "Hit the streets";
  t[143] = "More", t[144] = "Less";
  return t;
}

// The help pages the views, windows and the organiser ask for by number;
// a page no control names says how help works.
std::vector<std::string> help_pages() {
  const std::string how =
      "Help: click any button, window or part of the street and its page shows here. Click the help button "
      "again, or press /, to play on.";
  std::map<std::size_t, std::string> p = {
      {0, "Help: click any button, window or part of the street and its page shows here. In the organiser, "
          "your gang's book, the tabs along the top turn its pages (F1 to F8). Click the help button again, or "
          "press /, to play on."},
      {1, "Pause: stops the street week. Click again, or press P, to go on."},
      {2, how},
      {3, "City plan: the whole city from above, block by block, with its overlays."},
      {4, "Rooftop view: the roofs of the city around the place you look at."},
      {6, "Headquarters: brings your gang's headquarters into view (H)."},
      {7, "Tagged people: a list of your lieutenants, accountant and lawyer; click a name to find him."},
      {8, "Closes every person window."},
      {47, "Armed people: marks everyone in the street who carries a weapon."},
      {48, "Follow: keeps the chosen gangster in the middle of the street view."},
      {50, "Kill: your chosen gangsters go for the person you click next."},
      {51, "Assault: your chosen gangsters beat up the person you click next."},
      {52, "Tail: your chosen gangsters follow the person you click next."},
      {53, "Go to: your chosen gangsters walk or drive to the place you click next."},
      {54, "Flee: your chosen gangsters run for it."},
      {55, "Cancel: your chosen gangsters drop what they were told and go back to their orders."},
      {84, "Messages: the reports of your first lieutenant, newest last. Ctrl with F5 centres on the newest."},
      {85, "Messages of your second lieutenant."},
      {86, "Messages of your third lieutenant."},
      {87, "Messages of your fourth lieutenant."},
      {88, "Shows all messages, or only those you have not read yet."},
      {502, "The street: click a person or a building to see who or what it is. Click your gangster to choose "
            "him and give him orders; Ctrl adds more."},
      {507, "A building: its name, its owner, what it does and what it takes each week."},
      {511, "Open or close the business for the week."},
      {512, "Switch the works on or off."},
      {513, "Shut the place down: it earns nothing, but nobody can take it."},
      {514, "Sell the building for the price shown."},
      {515, "The building's people: who runs it and what they are paid."},
      {523, "The command strip: what you can do with a building of yours."},
  };
  std::vector<std::string> out(p.rbegin()->first + 1, how);
  for (const auto& [n, text] : p) out[n] = text;
  return out;
}
}  // namespace

std::vector<std::string> tooltip_texts() {
  std::vector<std::string> t = view_tips();
  // The gang names by colour, entries 161 to 163.
  t.insert(t.end(), {"Red Gang", "Green Gang", "Blue Gang"});
  // Then the organiser's buttons and groups, numbered as their records say.
  if (t.size() != org_design::FIRST_TIP) throw std::logic_error("tooltips: the organiser's first number moved");
  const auto& org = org_design::design().tips;
  t.insert(t.end(), org.begin(), org.end());
  return t;
}

void write_help(Install& in) {
  write_pair(in, "Help/Tooltips", tooltip_texts());
  write_pair(in, "Help/Help", help_pages());
}

}  // namespace synth

/*
 * Lets the game loop drive an organiser record through the OrgWindow interface. One optional holds
 * the record in use and a second holds it during a pick on the city: park moves it across, and
 * unpark moves it back and passes the target on unless the pick was cancelled. Calls that need the
 * record give a fallback answer or do nothing while none is in use. Outcomes of the record are
 * turned into plain results for the loop. Session and art pointers are borrowed, so what they
 * point to must outlive their use here.
 */
#pragma once
// The real organiser window: the record while it is open, put aside while a
// target is picked on the city.
#include <optional>
#include <string>

#include "game/loop/org_window.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::loop::wins {

class OrganiserWin final : public OrgWindow {
 public:
  bool is_open() const override;
  void open(session::Session& s, bool small_faces) override;
  void open_diplomacy(session::Session& s, bool small_faces) override;
  void close() override;
  // False when there was no record to put aside; a record parked earlier then stays as it was.
  bool park() override;
  void unpark(session::Session& s, const PickAnswer& answer) override;
  std::string pick_prompt() const override;
  bool modal_miss(std::int32_t u, std::int32_t v) const override;
  std::int32_t hit(std::int32_t u, std::int32_t v) const override;
  bool wins_press(const gfx::Art& art, session::Session& s, std::int32_t u, std::int32_t v) override;
  OrgResult click(session::Session& s, std::int32_t u, std::int32_t v, bool dbl) override;
  OrgResult release(session::Session& s, std::int32_t u, std::int32_t v) override;
  bool right_press(std::int32_t u, std::int32_t v) override;
  bool takes_mouse(std::int32_t u, std::int32_t v) const override;
  std::optional<std::int32_t> help(std::int32_t u, std::int32_t v) const override;
  void held(session::Session& s, std::int32_t u, std::int32_t v) override;
  void hover(std::int32_t u, std::int32_t v) override;
  void held_keys(std::int32_t u, std::int32_t v) override;
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;
  std::int32_t cursor(std::int32_t u, std::int32_t v) const override;
  bool sub_open() const override;
  bool edit_focus() const override;
  bool keys_covered(std::int32_t u, std::int32_t v) const override;
  bool is_hot_key(std::uint32_t key, bool ctrl) const override;
  std::optional<OrgResult> hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) override;
  void key(session::Session& s, KeyTo to, std::uint32_t code) override;
  bool key_char(session::Session& s, KeyTo to, std::uint32_t c) override;
  void space() override;
  std::optional<OrgResult> enter(session::Session& s) override;
  bool escape(session::Session& s) override;
  OrgResult update(session::Session& s) override;
  OrgSounds take_sounds() override;
  bool take_new_world() override;
  bool busy() const override;
  std::expected<void, std::string> autosave(session::Session& s) override;
  void autosave_done(bool ok) override;
  // Drawing casts the const away and changes the art for a while, so the object passed must not
  // itself be declared const.
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  void settle(session::Session& s) override;
  std::optional<std::int32_t> page() const override;
  void set_page(std::int32_t page) override;
  void fire_tab(session::Session& s, std::int32_t page) override;
  std::optional<std::pair<std::int32_t, std::int32_t>> place() const override;
  std::vector<std::string> read_out(ReadOut what) const override;
  std::optional<Pick> pick(session::Session& s, std::optional<std::size_t> index) override;
  std::optional<std::pair<std::int32_t, std::vector<std::string>>> biz_rows() const override;
  std::optional<std::string> running_box(const session::Session& s) const override;
  std::vector<std::string> card_lines(const session::Session& s) const override;

 private:
  // The record while it is open.
  std::optional<organiser::Organiser> org_;
  // The record put aside while a target is picked on the city, and the
  // prompt shown meanwhile.
  std::optional<organiser::Organiser> parked_;
  // Changed by the next pick alone: neither close nor unpark clears it, so it may hold the text of
  // a pick long finished.
  std::string pick_prompt_;
  // The art and the session of the last call that named them, for the
  // questions that name none.
  const gfx::Art* art_ = nullptr;
  // Set at opening and by later calls that store their session, kept through park and nulled by
  // close. Methods that read it test it for null first.
  const session::Session* session_ = nullptr;
  const gfx::Art& art() const;
};

}  // namespace game::loop::wins

#pragma once
// The message log window: the player's log by category. Its switches and
// remembered place stay with the loop's record while it is closed; a press
// on a switch stores them in the world.
#include <cstdint>
#include <memory>
#include <optional>

#include "game/loop/window_stack.hpp"
#include "game/windows/message_log.hpp"

namespace sim::world {
struct World;
}

namespace game::loop::wins {

// The log's settings for the running game, read from a world's flags the
// first time it is named and again when another world is.
struct LogRecord {
  windows::msglog::LogSettings set;
  const sim::world::World* world = nullptr;
  void bind(const sim::world::World& w);
};

class LogWindow final : public Window {
 public:
  LogWindow(windows::msglog::LogWin win, std::shared_ptr<LogRecord> rec, const gfx::Art& art)
      : win_(std::move(win)), rec_(std::move(rec)), art_(&art) {}
  Win kind() const override { return Win::Log; }
  std::optional<popups::Place> place() const override { return win_.geom.place(); }
  std::optional<WinGeom> geom() const override { return ui::windrag::win_geom(win_.geom); }
  // The drag's end is remembered for the next opening.
  void set_geom(const WinGeom& g, bool released) override;
  std::int32_t zone(std::int32_t u, std::int32_t v) const override;
  void draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) override;
  // A switch pressed is stored in the world at once.
  WinPress press(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v) override;
  // answer 1 with the fine map point when the go-to button was released.
  WinPress release(session::Session& s, std::int32_t u, std::int32_t v) override;
  // Notes the part under the point as it answers.
  std::optional<Tip> tooltip(std::int32_t u, std::int32_t v) const override;

  void show(session::Session& s, const gfx::Art& art, std::uint32_t category);
  void update(session::Session& s, const gfx::Art& art);
  const windows::msglog::LogWin& log() const { return win_; }

 private:
  // The hovered part it notes is no state the routing sees.
  mutable windows::msglog::LogWin win_;
  std::shared_ptr<LogRecord> rec_;
  // The art of its last call that named it, for those that name none.
  const gfx::Art* art_;
};

// Opens the log on category 0 to 3 at the remembered place, or switches the
// open one to it; a category out of range only reads the settings.
void open_log(WindowStack& st, const std::shared_ptr<LogRecord>& rec, session::Session& s, const gfx::Art& art,
              std::int32_t category, std::int32_t sw, std::int32_t sh);
// Every frame: the settings follow the world, the open log its messages.
void update_log(WindowStack& st, LogRecord& rec, session::Session& s, const gfx::Art& art);
LogWindow* log_window(WindowStack& st);

}  // namespace game::loop::wins

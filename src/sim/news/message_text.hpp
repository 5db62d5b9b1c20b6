#pragma once
// A stored log message as the three labelled lines the message log window
// and the mods show: sender, place and message.
#include <cstdint>
#include <optional>
#include <string>

#include "sim/news/message_log.hpp"

namespace sim::news {
struct Ctx;
struct LocInput;
}  // namespace sim::news

namespace sim::news::message_log {

// "From: ...\nLocation: ...\nMessage: ...".
std::string text(const LogMessage& m, const Ctx& ctx);
// The place of a tile as the player's gang knows it.
std::string place(const Ctx& ctx, std::int16_t x, std::int16_t y);
// The location phrase with block types 62 to 67 read as 0.
std::optional<std::string> log_location(const LocInput& in, std::int64_t x, std::int64_t y);
// A gang person's nickname between a back-quote and an apostrophe in double
// quotes; others lose both marks.
std::string quoted_name(const Ctx& ctx, world::object::ObjId person);
// The quoted name on a line of its own, tagged with its gang's ink.
std::string seen_name(const Ctx& ctx, world::object::ObjId person);
std::string order_name(const Ctx& ctx, std::uint8_t crime_type);
std::uint8_t gang_ink(const world::World& w, std::uint8_t colour);

}  // namespace sim::news::message_log

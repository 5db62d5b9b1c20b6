#pragma once
// A gang person's answer to an arrest: the pure decisions (the answer value
// and the detective's stop), the size of a force and the clearing of a
// gang leader's queued routes.
#include <cstdint>
#include <optional>
#include <span>

#include "sim/core/rng.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::answer {

// The target's answer to an arrest by the arrester: true when he (or his
// squad) is arrested; false when he fights, breaks off or nothing happens.
// A promoted hood is another object afterwards.
bool answer(world::object::ObjId arrester, world::World& world, people::PeopleRun& run, world::object::ObjId target);

// Starts the person's head goal by his record type: gang leaders and hoods,
// law officers and everybody else through their own engines.
void start_head_goal(world::Person& person, world::World& world, people::PeopleRun& run);

// An accountant, lawyer or gang boss is arrested at once: false when he
// is not a person or is arrested already.
bool hoodbase_arrest(world::object::ObjId arrester, world::World& world, people::PeopleRun& run,
                     world::object::ObjId target);
// The arrested leader and his hoods walk to the arrester's marker and
// watch him.
void follow_arrester(world::Person& person, world::object::ObjId arrester, world::World& world,
                     people::PeopleRun& run, std::span<const world::object::ObjId> hoods);
// A lone hood becomes a squad leader under the lieutenant (mode 1) or a
// lieutenant of his gang (mode 0); the new object, or none.
std::optional<world::object::ObjId> promote(world::World& world, people::PeopleRun& run, world::object::ObjId hood,
                                            std::uint8_t mode, std::optional<world::object::ObjId> lieutenant);
// The person's weapon goes back out of his lieutenant's (else his gang's)
// stock and he is unarmed.
void drop_weapon_stock(world::World& world, world::object::ObjId person);

inline constexpr const char* NOTE_CAR_NO_LT =
    "Gangster_answer_arrest: car +0x154 without a lieutenant +0xC0 (the original crashes)";
inline constexpr const char* NOTE_NO_MARKER =
    "arrest follow: the arrester has no marker +0x68 (the original calls slot +8 of a null marker)";
inline constexpr const char* NOTE_MEMBER_NO_ORDER =
    "arrest follow: a squad member without an order (the original writes type 0 to a null order)";
inline constexpr const char* NOTE_HOOD_CHAIN = "arrest answer: hoods' squad leader links form a chain";
inline constexpr const char* NOTE_PROMOTION =
    "promotion on arrest: the hood's game-list places (0x4F3B70 List_remove) taken by object removal";

// Clears a squad leader's or lieutenant's queued routes ("routes_140") and,
// for every kind, the links of those routes.
void clear_queue_140(world::World& world, world::object::ObjId id);

// The size of a force: a police or FBI boss's squad, a gang leader's hoods;
// none for anybody else.
std::optional<std::uint32_t> their_count(const world::World& world, world::object::ObjId who);

}  // namespace sim::law::patrol::answer

namespace sim::law::patrol::arrest {

// Answers below this fight back; up to GIVES_UP - 1 they break off and lie
// low; from GIVES_UP they give up.
inline constexpr std::int32_t FIGHTS_BELOW = 20, GIVES_UP = 129;
inline constexpr std::int32_t UNARMED_ANSWER = 161, SAFE_TILE_BONUS = 100000;

struct AnswerInput {
  std::int32_t force = 0;
  std::int32_t defenders = 0;
  std::uint8_t bias = 0;
  std::uint8_t no_draw = 0;
  std::uint8_t safe_tile = 0;
  std::uint8_t armed = 0;
};
// One draw unless `no_draw`.
std::int32_t answer_value(core::rng::GameRng& rng, const AnswerInput& in);

struct StopInput {
  std::int32_t distance = 0;  // fine units
  std::int32_t status = 0;    // the target's status word
  std::int16_t wanted = 0;
  std::uint8_t type = 0;
  std::uint8_t first = 0, second = 0;  // the officer's attitude bytes toward the target's gang
  std::uint8_t has_order = 0;
  std::uint8_t order_kind = 0;
  std::uint8_t has_leader = 0;
  std::uint8_t officer_bit = 0;
};
// 0 no stop, 1 speak only, 2 arrest.
std::uint8_t stops(const StopInput& in);

}  // namespace sim::law::patrol::arrest

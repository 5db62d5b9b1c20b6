#pragma once
// Person records of saved games: routes, the person layers, hoods, staff,
// lieutenants, officials and the gang's goal tree.
#include "formats/save/objects/person_kinds.hpp"   // IWYU pragma: export
#include "formats/save/objects/person_people.hpp"  // IWYU pragma: export
#include "formats/save/objects/person_route.hpp"   // IWYU pragma: export
#include "formats/save/objects/person_staff.hpp"   // IWYU pragma: export
#include "formats/save/objects/person_tagged.hpp"  // IWYU pragma: export
#include "formats/save/objects/person_tree.hpp"    // IWYU pragma: export

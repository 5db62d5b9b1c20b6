#pragma once
// formats::save::city::CartAttack lives with the city record.
#include "formats/save/city.hpp"

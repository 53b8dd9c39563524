#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// A number with the Romanian noun that agrees with it: "1 întrebare", "19 întrebări",
// "20 de întrebări", "101 întrebări".
std::string countWords(std::int64_t n, const char* singular, const char* plural);

} // namespace velmora

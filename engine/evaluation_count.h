// Adds to the running total that HorizonEvaluations reports.
#pragma once

#include <cstdint>

namespace tileblock {

void CountEvaluations(std::uint64_t count);

}  // namespace tileblock

// Offers written out field by field, so that two boards can be compared
// exactly and a difference shown.
#pragma once

#include <string>
#include <vector>

#include "missions/mission_state.h"

namespace bench {

// One line per offer with every field; floats in their exact hexadecimal form.
std::vector<std::string> describeOffers(const std::vector<TradeMission>& trade,
                                        const std::vector<PveMission>& pve);

}  // namespace bench

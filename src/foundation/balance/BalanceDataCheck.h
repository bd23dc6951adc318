#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/balance/BalanceData.h"

// Checks that a balance document is complete and that the battle can play it. Each returns the
// problems found, one line each with the path of the member at fault; none means the check holds.
namespace BalanceDataCheck {

// Every member of the text is a field of the model, and every field is present: a misspelt
// member would otherwise be ignored and silently leave its rule at 0. Includes parse errors.
std::vector<std::string> Strict(std::string_view text);

// The rules can run on the document: card types unique and non-zero; every card type, skill and
// spawner that the document refers to exists; nothing the battle divides by, takes a modulo of or
// turns into a tick count is zero; no rule is given a value that the battle rejects at run time.
std::vector<std::string> Consistency(const BalanceData& data);

}  // namespace BalanceDataCheck

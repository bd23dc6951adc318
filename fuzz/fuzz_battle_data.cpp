// The battle's data files: the field layout and the units' timing table, each refused with its
// error naming the fault when it cannot serve.
//
// Input: a selector byte (even: the layout, odd: the timing table), then the file's text.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "battle/simulation/BattleDataError.h"
#include "battle/simulation/BattleLayout.h"
#include "battle/simulation/UnitTimingTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool layout = (input.Take<std::uint8_t>() & 1) == 0;
  try {
    if (layout) {
      (void)BattleLayout::Parse(input.Rest(), "layout.json");
    } else {
      (void)UnitTimingTable::Parse(input.Rest(), "unitTimings.json");
    }
  } catch (const BattleDataError&) {
  }
  return 0;
}

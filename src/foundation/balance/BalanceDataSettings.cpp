/*
 * Joins the balance document's file name onto two app folders without checking that either file
 * exists.
 */
#include "foundation/balance/BalanceDataSettings.h"

#include "platform/core/AppPaths.h"

std::filesystem::path BalanceDataSettings::DataPath() { return eng::AppPaths::DataFolder() / "balanceData.json"; }

std::filesystem::path BalanceDataSettings::BuiltInPath() {
  return eng::AppPaths::BuiltInDataRoot() / "balance" / "balanceData.json";
}

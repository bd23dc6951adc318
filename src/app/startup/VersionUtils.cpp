/*
 * Builds the version texts by nesting: AppType goes into GetAppVersion, and that into GetVersion,
 * which adds the balance version, or 0 without a BalanceDataManager.
 */
#include "app/startup/VersionUtils.h"

#include "foundation/balance/BalanceDataManager.h"
#include "platform/core/AppInfo.h"
#include "platform/core/NetFormat.h"

std::string VersionUtils::AppType() { return "release"; }

std::string VersionUtils::GetAppVersion() { return std::string(eng::AppVersion) + "(" + AppType() + ")"; }

std::string VersionUtils::GetVersion() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  return eng::NetFormat::Format("ver.{0}_{1}", GetAppVersion(), balance ? balance->Version() : 0);
}

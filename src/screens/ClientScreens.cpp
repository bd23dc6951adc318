/*
 * Runs the Install step of the battle screen and of each menu screen group, and joins the result
 * screens to the battle screen, in a single call.
 */
#include "screens/ClientScreens.h"

#include "battle/presentation/BattleScreen.h"
#include "screens/cards/CardScreens.h"
#include "screens/lootbox/LootBoxScreens.h"
#include "screens/mail/MailScreens.h"
#include "screens/missions/MissionScreens.h"
#include "screens/modes/GameModeScreens.h"
#include "screens/profile/ProfileScreens.h"
#include "screens/rank/RankScreens.h"
#include "screens/results/ResultLinks.h"
#include "screens/results/ResultScreens.h"
#include "screens/season/SeasonScreens.h"
#include "screens/settings/SettingScreens.h"
#include "screens/shop/ShopScreens.h"
#include "screens/social/SocialScreens.h"

void ClientScreens::Install() {
  BattleScreen::Install();
  GameModeScreens::Install();
  ResultScreens::Install();
  // The function's address is stored, not a logger, so nothing is asked of the battle screen
  // during installation.
  ResultLinks::battleLogger = &BattleScreen::CurrentLogger;
  MailScreens::Install();
  MissionScreens::Install();
  CardScreens::Install();
  LootBoxScreens::Install();
  ShopScreens::Install();
  SocialScreens::Install();
  ProfileScreens::Install();
  RankScreens::Install();
  SeasonScreens::Install();
  SettingScreens::Install();
}

#include "battle/presentation/BattleScreen.h"

#include <stdexcept>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/AppBattlePrompts.h"
#include "battle/presentation/BattleRuntime.h"
#include "battle/presentation/BattleScenePools.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/GameClientBattleLink.h"
#include "battle/presentation/UIBattleTestTool.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/BattleLogger.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/core/AppInfo.h"

void BattleScreen::Install() { AppScenes::AddPart(AppBootstrap::MainScene, "battle", &BattleScreen::Build); }

void BattleScreen::Build() {
  ViewManager* views = ViewManager::Instance();
  if (!views) throw std::logic_error("the main scene has no views");
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (!balance || !balance->BalanceData()) throw std::logic_error("no balance data for battles");
  const Session* session = Session::Instance();
  if (!session) throw std::logic_error("no session for battles");

  BattleScreen& screen = views->GetGameObject().AddComponent<BattleScreen>();
  screen._link = std::make_shared<GameClientBattleLink>();
  // The session is a data asset of the engine, which outlives the scene: the context reads it live.
  const std::shared_ptr<const SessionInfo> liveSession(std::shared_ptr<const SessionInfo>(), session);
  screen._context = std::make_shared<BattleContext>(BattleContext::Setup{
      balance->BalanceData(), liveSession, screen._link, std::make_shared<BattleScenePools>(), &EventBus::Instance()});
  BattleContext::SetCurrent(screen._context.get());
  screen._runtime = std::make_unique<BattleRuntime>(*screen._context, BattleRuntime::Options{true, eng::AppVersion});

  BattleView& view = BattleView::Create(views->GetTransform());
  BattleLogger* logger = &screen._runtime->Logger();
  view.SetServices({screen._context, screen._link, BattleData::LoadBuiltIn(), std::make_shared<CharacterUnitViews>(),
                    std::make_shared<AppBattlePrompts>(),
                    [logger, token = screen.Lifetime()](const std::string& reason) {
                      if (token.IsAlive()) logger->OnBattleFailed(reason);
                    }});
  if (UIWidgetManager* widgets = UIWidgetManager::Instance()) UIBattleTestTool::Create(widgets->GetTransform());
}

void BattleScreen::OnDestroy() {
  _runtime.reset();
  if (BattleContext::HasCurrent() && &BattleContext::Current() == _context.get()) BattleContext::SetCurrent(nullptr);
}

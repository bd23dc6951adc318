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
#include "battle/presentation/CharacterRigs.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/GameClientBattleLink.h"
#include "battle/presentation/UIBattleTestTool.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hpbars/BattleTextCanvas.h"
#include "battle/presentation/hpbars/BattleTextPool.h"
#include "battle/presentation/hpbars/HpBarCanvas.h"
#include "battle/presentation/hud/BattleHud.h"
#include "battle/presentation/hud/EnergyBar.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/BattleLogger.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/anim/RigLibrary.h"
#include "platform/core/AppInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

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

  // Characters strike on the ticks the rules hit, with the art this balance document gives.
  const std::shared_ptr<const BattleData> battleData = BattleData::LoadBuiltIn();
  CharacterRigs::Install(eng::RigLibrary::Instance(), balance->BalanceData(), battleData);

  BattleView& view = BattleView::Create(views->GetTransform());
  BattleLogger* logger = &screen._runtime->Logger();
  view.SetServices({screen._context, screen._link, battleData, std::make_shared<CharacterUnitViews>(),
                    std::make_shared<AppBattlePrompts>(),
                    [logger, token = screen.Lifetime()](const std::string& reason) {
                      if (token.IsAlive()) logger->OnBattleFailed(reason);
                    }});
  // The units' HP bars and the texts that float above them.
  eng::GameObject::Create("HpBarCanvas").AddComponent<HpBarCanvas>().SetContext(screen._context.get());
  eng::GameObject::Create("BattleTextCanvas").AddComponent<BattleTextCanvas>().SetContext(screen._context.get());
  eng::GameObject::Create("BattleTextPool").AddComponent<BattleTextPool>();

  if (UIWidgetManager* widgets = UIWidgetManager::Instance()) {
    UIBattleTestTool::Create(widgets->GetTransform());
    UIBattleControls::Create(widgets->GetTransform(), screen._context.get());
    EnergyBar::Create(widgets->GetTransform(), screen._context.get());
    BattleHud::Create(widgets->GetTransform(), screen._context.get());
  }
}

const BattleLogger* BattleScreen::CurrentLogger() {
  const BattleScreen* screen = eng::Object::FindObjectOfType<BattleScreen>();
  return screen && screen->_runtime ? &screen->_runtime->Logger() : nullptr;
}

void BattleScreen::OnDestroy() {
  _runtime.reset();
  if (BattleContext::HasCurrent() && &BattleContext::Current() == _context.get()) BattleContext::SetCurrent(nullptr);
}

#include "battle/presentation/BattleScreen.h"

#include <stdexcept>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/AppBattlePrompts.h"
#include "battle/presentation/BattleGround.h"
#include "battle/presentation/BattleRuntime.h"
#include "battle/presentation/BattleScenePools.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/CharacterPool.h"
#include "battle/presentation/CharacterRigs.h"
#include "battle/presentation/CharacterUnitViews.h"
#include "battle/presentation/EffectShaderAnimations.h"
#include "battle/presentation/GameClientBattleLink.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/presentation/UIBattleTestTool.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hpbars/BattleTextCanvas.h"
#include "battle/presentation/hpbars/BattleTextPool.h"
#include "battle/presentation/hpbars/HpBarCanvas.h"
#include "battle/presentation/hud/BattleHud.h"
#include "battle/presentation/hud/EnergyBar.h"
#include "battle/presentation/hud/UIBattleEventNotification.h"
#include "battle/presentation/hud/UIBattleWaveNotification.h"
#include "battle/presentation/hud/UIBattleWidget.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/BattleLogger.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/presentation/ViewSettings.h"
#include "net/Session.h"
#include "platform/anim/RigLibrary.h"
#include "platform/core/AppInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace {

template <class T>
T& Required(T* part, const char* what) {
  if (!part) throw std::logic_error(std::string("the battle screen needs ") + what);
  return *part;
}

template <class T>
void Expect(std::vector<std::string>& missing, const char* name, std::size_t count = 1) {
  if (eng::Object::FindObjectsOfType<T>(true).size() < count) missing.emplace_back(name);
}

}  // namespace

void BattleScreen::Install() { AppScenes::AddPart(AppBootstrap::MainScene, "battle", &BattleScreen::Build); }

BattleScreen::Scenery BattleScreen::BuildScenery(const BattleLayout& layout, float laneOffset,
                                                 std::shared_ptr<const ViewSettings> viewSettings) {
  eng::GameObject& pools = eng::GameObject::Create("BattlePools");
  TemplatePool& templates = pools.AddComponent<TemplatePool>();
  CharacterPool& characters = pools.AddComponent<CharacterPool>();
  BattleGround& ground = BattleGround::Create(layout, laneOffset, std::move(viewSettings));
  return {templates, characters, ground};
}

void BattleScreen::Build() {
  // What the battle cannot run without, resolved once.
  ViewManager& views = Required(ViewManager::Instance(), "the views (ViewManager)");
  // The scene is still being built, so nothing in it is active yet: its singletons are looked for
  // among inactive objects too.
  UIWidgetManager& widgets =
      Required(eng::Object::FindObjectOfType<UIWidgetManager>(true), "the HUD (UIWidgetManager)");
  const BalanceDataManager& balance = Required(BalanceDataManager::Instance(), "the balance data");
  if (!balance.BalanceData()) throw std::logic_error("the battle screen needs the balance data");
  const Session& session = Required(Session::Instance(), "the session");
  const std::shared_ptr<const BattleData> battleData = BattleData::LoadBuiltIn();
  const auto viewSettings = eng::Resources::Load<ViewSettings>(PresentationTables::ResourceName("ViewSettings"));

  // The battle itself: its context, the server link and the runtime that ticks it in the frames.
  BattleScreen& screen = views.GetGameObject().AddComponent<BattleScreen>();
  screen._link = std::make_shared<GameClientBattleLink>();
  // The session is a data asset of the engine, which outlives the scene: the context reads it live.
  const std::shared_ptr<const SessionInfo> liveSession(std::shared_ptr<const SessionInfo>(), &session);
  screen._context = std::make_shared<BattleContext>(BattleContext::Setup{
      balance.BalanceData(), liveSession, screen._link, std::make_shared<BattleScenePools>(), &EventBus::Instance()});
  BattleContext::SetCurrent(screen._context.get());
  screen._runtime = std::make_unique<BattleRuntime>(*screen._context, BattleRuntime::Options{true, eng::AppVersion});
  BattleContext* context = screen._context.get();

  // In the world: the pools the units and effects come from, the ground, and the characters' art,
  // which strikes on the ticks the rules hit.
  BuildScenery(battleData->layout, balance.LaneOffset(), viewSettings);
  CharacterRigs::Install(eng::RigLibrary::Instance(), balance.BalanceData(), battleData);
  // The effects whose shader parameters animate, in place of their plain templates.
  EffectShaderAnimations::Install();

  // The screen, which owns the battle world while shown.
  BattleView& view = BattleView::Create(views.GetTransform());
  BattleLogger* logger = &screen._runtime->Logger();
  view.SetServices({screen._context, screen._link, battleData, std::make_shared<CharacterUnitViews>(),
                    std::make_shared<AppBattlePrompts>(),
                    [logger, token = screen.Lifetime()](const std::string& reason) {
                      if (token.IsAlive()) logger->OnBattleFailed(reason);
                    }});

  // Over the units: their HP bars and the texts that float above them.
  eng::GameObject::Create("HpBarCanvas").AddComponent<HpBarCanvas>().SetContext(context);
  eng::GameObject::Create("BattleTextCanvas").AddComponent<BattleTextCanvas>().SetContext(context);
  eng::GameObject::Create("BattleTextPool").AddComponent<BattleTextPool>();

  // The HUD: the hand with its next card, the energy bar, the clock, nexus and player panels, the
  // notices, and the test tool; the widget manager shows and hides them by view.
  eng::Transform& hud = widgets.GetTransform();
  UIBattleTestTool::Create(hud);
  UIBattleControls::Create(hud, context);
  EnergyBar::Create(hud, context);
  BattleHud::Create(hud, context);

  if (const std::vector<std::string> missing = Check(); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    throw std::logic_error("the battle screen lacks " + names);
  }
}

std::vector<std::string> BattleScreen::Check() {
  std::vector<std::string> missing;
  Expect<BattleScreen>(missing, "BattleScreen");
  Expect<TemplatePool>(missing, "TemplatePool");
  Expect<CharacterPool>(missing, "CharacterPool");
  Expect<BattleGround>(missing, "BattleGround");
  Expect<BattleView>(missing, "BattleView");
  Expect<HpBarCanvas>(missing, "HpBarCanvas");
  Expect<BattleTextCanvas>(missing, "BattleTextCanvas");
  Expect<BattleTextPool>(missing, "BattleTextPool");
  Expect<UIBattleControls>(missing, "UIBattleControls");
  Expect<EnergyBar>(missing, "EnergyBar");
  Expect<UIBattleWidget>(missing, "BattleHud (its Dual and Coop sets)", 2);
  Expect<UIBattleEventNotification>(missing, "UIBattleEventNotification");
  Expect<UIBattleWaveNotification>(missing, "UIBattleWaveNotification");
  Expect<UIBattleTestTool>(missing, "UIBattleTestTool");
  // Without the nexus's art every unit would be a bare object: the rigs are served as resources.
  if (!CharacterPool::LoadTemplate(CharacterUnitViews::NexusKey)) missing.emplace_back("the character rigs (Nexus)");
  if (!BattleView::showEmoteSelect) missing.emplace_back("the emote button's link (BattleView::showEmoteSelect)");
  return missing;
}

const BattleLogger* BattleScreen::CurrentLogger() {
  const BattleScreen* screen = eng::Object::FindObjectOfType<BattleScreen>();
  return screen && screen->_runtime ? &screen->_runtime->Logger() : nullptr;
}

void BattleScreen::OnDestroy() {
  _runtime.reset();
  if (BattleContext::HasCurrent() && &BattleContext::Current() == _context.get()) BattleContext::SetCurrent(nullptr);
}

/*
 * Builds the battle screen's widgets in code and ties one battle world to the time the screen is
 * shown. Showing registers the bus listeners and end rules, then creates and initializes the
 * world; hiding or destroying undoes both. While shown, server pushes change the battle's state,
 * feed step data to the world or raise card replacements. When the end rules report the end, the
 * view plays a slow motion, sends the report and shows the waiting notice until the result is
 * created. A fresh login during a battle resynchronizes the world, or fetches the result if the
 * battle is already done.
 */
#include "battle/presentation/BattleView.h"

#include <exception>
#include <string>
#include <utility>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "battle/presentation/AppBattlePrompts.h"
#include "battle/presentation/BattleGround.h"
#include "battle/presentation/BattleZones.h"
#include "battle/presentation/hud/TopRowInset.h"
#include "battle/presentation/replacement/UIBattleCardReplaceButton.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleEndRules.h"
#include "battle/simulation/BattleWorld.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/TweenUtils.h"
#include "net/ProtoBufConverter.h"
#include "platform/anim/Tweens.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBuilder.h"
#include "protocol.pb.h"

namespace {

constexpr const char* GiveUpQuestionKey = "CONTEXT_GIVE_UP_BATTLE";
constexpr float SlowTimeScale = 0.1f;
constexpr float SlowDownSeconds = 0.5f;
constexpr float SlowHoldSeconds = 2.0f;

// Passed to LeaveBattle as a plain function, so it captures nothing and works even if the view is
// gone when the answer comes.
void ChangeToMain() {
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main, false);
}

// Starts hidden and takes no raycasts, so a notice on screen does not swallow presses meant for
// what lies under it.
eng::GameObject& Indicator(eng::Transform& parent, const std::string& name, const std::string& text, eng::Vector2 at) {
  eng::Image& back = eng::UIBuilder::CreateImage(name, parent, at, {720.0f, 110.0f}, Palette::Dim);
  back.SetRaycastTarget(false);
  eng::UIBuilder::CreateText("Label", back.GetTransform(), {}, {700.0f, 100.0f}, text, 40.0f);
  back.GetGameObject().SetActive(false);
  return back.GetGameObject();
}

// The swap button, with its cooldown and no-swap-left covers, in the bottom right corner.
void CardReplaceButton(eng::Transform& parent, const std::string& label) {
  constexpr eng::Vector2 size = BattleZones::SideButton;
  // The empty handler is only there to satisfy the helper; the real one is attached at the end,
  // once the component it calls has its covers.
  eng::Button& press = UIPopupLook::TextButton(parent, "CardReplaceButton", {}, size, label, Palette::Secondary, [] {});
  ScreenZones::Pin(*press.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::BottomRight,
                   {-BattleZones::Gap, BattleZones::Gap}, size);
  eng::Transform& t = press.GetTransform();
  UIBattleCardReplaceButton& replace = press.GetGameObject().AddComponent<UIBattleCardReplaceButton>();
  // Opaque, so the countdown never mixes with the label beneath; the cover names the button itself.
  eng::Image& cooldown = eng::UIBuilder::CreateImage("Cooldown", t, {}, size, Palette::Panel);
  // Neither cover takes raycasts, so a press still reaches the button and OnClick decides what it
  // does.
  cooldown.SetRaycastTarget(false);
  eng::Text& name = eng::UIBuilder::CreateText("Label", cooldown.GetTransform(), {0.0f, 30.0f}, {150.0f, 40.0f}, label,
                                               Palette::CaptionFont, Palette::Caption);
  name.SetAlignment(eng::TextAnchor::MiddleCenter);
  name.SetRaycastTarget(false);
  replace.cooldownText = eng::UIBuilder::CreateText("Seconds", cooldown.GetTransform(), {0.0f, -16.0f}, {150.0f, 64.0f}, "", 44.0f);
  replace.cooldownText->SetAlignment(eng::TextAnchor::MiddleCenter);
  replace.cooldownText->SetRaycastTarget(false);
  cooldown.GetGameObject().SetActive(false);
  replace.cooldownStateObj = cooldown.GetGameObject();
  eng::Image& spent = eng::UIBuilder::CreateImage("NotAvailable", t, {}, size, Palette::Done);
  spent.SetRaycastTarget(false);
  spent.GetGameObject().SetActive(false);
  replace.notAvailableStateObj = spent.GetGameObject();
  // The listener holds a handle and tests it before use, so a press after the component's
  // destruction does nothing.
  const eng::Handle<UIBattleCardReplaceButton> self(replace);
  // The press goes through the availability check.
  press.onClick.RemoveAllListeners();
  press.onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

}  // namespace

// The object is made inactive before the component and its children are added, so the half-built
// view is not live. Services come later through SetServices, which is why the handlers below test
// for a missing server or context.
BattleView& BattleView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("BattleView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  BattleView& view = object.AddComponent<BattleView>();
  const eng::Handle<BattleView> self(view);
  const Localization& texts = Localization::Current();

  view.waitingOpponentStateObj = Indicator(rect.GetTransform(), "WaitingOpponent", texts.Get("CONTEXT_BATTLE_WAITING_OPPONENT"), {0.0f, 200.0f});
  view.waitingBattleResultStateObj = Indicator(rect.GetTransform(), "WaitingBattleResult", texts.Get("CONTEXT_BATTLE_WAITING_RESULT"), {0.0f, 60.0f});

  // Under the exit button, clear of the left nexus.
  constexpr eng::Vector2 debugSize{540.0f, 220.0f};
  eng::Image& debug = eng::UIBuilder::CreateImage("Debug", rect.GetTransform(), {}, debugSize, Palette::Shade);
  // Offsets from the top left go down as negative y: the exit button's top, its height and one gap
  // put this panel just below it.
  ScreenZones::Pin(debug.Rect(), ScreenZones::TopLeft,
                   {BattleZones::BesidePanel, -(BattleZones::ExitTop + BattleZones::ExitButton.y + BattleZones::Gap)}, debugSize);
  debug.GetGameObject().AddComponent<TopRowInset>().kind = TopRowInset::Kind::LeftPiece;
  debug.SetRaycastTarget(false);
  view.debugText = eng::UIBuilder::CreateText("DebugText", debug.GetTransform(), {}, debugSize - eng::Vector2(20.0f, 10.0f), "", 26.0f);
  debug.GetGameObject().SetActive(false);
  view.debugObj = debug.GetGameObject();

  // Under the own nexus gauge, beside the player's panel: the nexus below that panel stays in sight.
  eng::Button& exit = UIPopupLook::TextButton(rect.GetTransform(), "ExitButton", {}, BattleZones::ExitButton,
                                              texts.Get("CONTEXT_BATTLE_EXIT"), Palette::GiveUp, [self] {
                                                if (self) self->OnClickExit();
                                              });
  ScreenZones::Pin(*exit.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::TopLeft,
                   {BattleZones::BesidePanel, -BattleZones::ExitTop}, BattleZones::ExitButton);
  exit.GetGameObject().AddComponent<TopRowInset>().kind = TopRowInset::Kind::LeftPiece;
  // The corner's buttons: emote above swap, beside the hand's right end.
  eng::Button& emote = UIPopupLook::TextButton(rect.GetTransform(), "EmoteButton", {}, BattleZones::SideButton,
                                               texts.Get("CONTEXT_BATTLE_EMOTE"), Palette::Confirm, [self] {
                                                 if (self) self->OnClickEmote();
                                               });
  // One gap, the swap button's height and another gap up from the corner, so the two buttons stack
  // without touching.
  ScreenZones::Pin(*emote.GetGameObject().GetComponent<eng::RectTransform>(), ScreenZones::BottomRight,
                   {-BattleZones::Gap, BattleZones::Gap + BattleZones::SideButton.y + BattleZones::Gap}, BattleZones::SideButton);
  CardReplaceButton(rect.GetTransform(), texts.Get("CONTEXT_BATTLE_REPLACE_CARD"));
  return view;
}

// ---- showing and hiding ----

void BattleView::OnShow() {
  // Shown again without being hidden (a forced change to this view): the old battle goes first, so
  // that no listener or world runs twice.
  UnregisterEvents();
  // Must run before StartWorld, which overwrites _world without shutting down the one it held.
  ShutdownWorld();

  RegisterEvents();
  BattleContext* context = Context();
  // Without a context the type is None, for which the ground shows its non-dual picture, so there
  // is a backdrop even behind the error prompt.
  if (BattleGround* ground = BattleGround::Instance()) {
    ground->Show(context ? context->GetBattle().Type() : BattleType::None);
  }
  if (eng::GameObject* indicator = waitingOpponentStateObj.Get()) indicator->SetActive(false);
  if (eng::GameObject* indicator = waitingBattleResultStateObj.Get()) indicator->SetActive(false);
  if (eng::GameObject* debug = debugObj.Get()) debug->SetActive(eng::IsDevelopmentBuild());

  // Any standard exception from the start, including the two thrown here, ends in the same way:
  // the partly started world is shut down and a prompt leads back to the main view.
  try {
    if (!context) throw std::logic_error("no battle context");
    StartWorld(*context);
  } catch (const std::exception& error) {
    ShutdownWorld();
    AppBattlePrompts::ConfirmThenMain(Localization::Current().GetFormat(FatalErrorKey, std::string(error.what())));
  }
}

void BattleView::StartWorld(BattleContext& context) {
  // Stored in the member before Initialize runs, so if that throws, the catch in OnShow still
  // finds the world and shuts it down.
  _world = BattleWorld::Create(context, {_services.data, _services.views, _services.prompts, std::nullopt});
  // Subscribed before Initialize, so a failure raised during it also reaches the handler.
  if (_services.onWorldFailed) _worldFailed = _world->failed.Subscribe(_services.onWorldFailed);
  _world->Initialize();
  Battle& battle = context.GetBattle();
  // Dual and Coop battles only ask the server here and become Playing when its start push arrives
  // in OnBattleStarted. Practice and Test battles have no such push to wait for and start at once.
  switch (battle.Type()) {
    case BattleType::Dual:
    case BattleType::Coop:
      if (!_services.server) throw std::logic_error("the battle screen has no server");
      _services.server->StartBattle();
      break;
    case BattleType::Practice:
    case BattleType::Test:
      battle.SetState(BattleState::Playing);
      break;
    default:
      break;
  }
  if (eng::IsDevelopmentBuild()) _debugRoutine = StartCoroutine(DrawDebug());
}

// Listeners go before the world, so no push can reach a world that is being shut down.
void BattleView::OnHide() {
  if (BattleGround* ground = BattleGround::Instance()) ground->Hide();
  UnregisterEvents();
  ShutdownWorld();
  StopSlowMotion();
  // Killing the slow motion also drops its closing callback, which would have restored the speed.
  // Without this line, leaving midway would keep the whole app at the reduced scale.
  eng::Time::SetTimeScale(1.0f);
}

void BattleView::OnDestroy() {
  UnregisterEvents();
  ShutdownWorld();
  StopSlowMotion();
}

// Can be called repeatedly: with no world it only stops the debug routine and drops the failure
// subscription.
void BattleView::ShutdownWorld() {
  StopCoroutine(_debugRoutine);
  _debugRoutine = {};
  _worldFailed.Reset();
  if (!_world) return;
  // The member is emptied before Shutdown, so code that runs during it sees no world and a nested
  // call returns early. The local pointer keeps the world alive until Shutdown has finished.
  const std::shared_ptr<BattleWorld> world = std::move(_world);
  _world.reset();
  world->Shutdown();
}

// Zero means no sequence was started. The id is kept after a sequence ends by itself, so Kill may
// be given one that has already finished.
void BattleView::StopSlowMotion() {
  if (_slowMotionId != 0) eng::Tweens::Kill(_slowMotionId);
  _slowMotionId = 0;
}

// The context given through the services wins over the registered current one; null when there is
// neither. Callers look it up each time instead of keeping it.
BattleContext* BattleView::Context() const {
  if (_services.context) return _services.context.get();
  return BattleContext::HasCurrent() ? &BattleContext::Current() : nullptr;
}

// The callbacks capture the bare this pointer, so they must be cleared before the view dies;
// OnHide and OnDestroy both do that.
void BattleView::RegisterEvents() {
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.loginSucceed.Subscribe([this](const Protocol::LoginRes& res) { OnLoginSucceed(res); }));
  _listeners.Add(bus.battleStarted.Subscribe([this] { OnBattleStarted(); }));
  _listeners.Add(bus.stepSynced.Subscribe([this](const Core::BattleStepData& data) { OnBattleSynchronized(data); }));
  _listeners.Add(bus.battleResultCreateSucceed.Subscribe(
      [this](const Protocol::BattleResultCreateSuccessNotify& push) { OnBattleResultCreateSucceed(push); }));
  _listeners.Add(bus.battleResultCreateFailed.Subscribe(
      [this](const Protocol::BattleResultCreateFailNotify& push) { OnBattleResultCreateFailed(push); }));
  _listeners.Add(bus.battleCardReplayNotified.Subscribe(
      [this](const Protocol::BattleCardReplaceNotify& push) { OnBattleCardReplaceNotified(push); }));
  // Time over, a fallen nexus, the end itself and the wave score: the rules headless battles share.
  if (BattleContext* context = Context()) {
    // Without a context there are no end rules, and Update then keeps the waiting notice hidden.
    _endRules = std::make_unique<BattleEndRules>(*context, [this](const BattleEndReport& report) { OnEndBattle(report); });
  }
}

// Dropping the end rules here also stops OnEndBattle from being called, since they hold its
// callback.
void BattleView::UnregisterEvents() {
  _listeners.Clear();
  _endRules.reset();
}

// ---- every frame ----

void BattleView::Update() {
  eng::GameObject* indicator = waitingOpponentStateObj.Get();
  if (!indicator) return;
  // Polled each frame from the end rules, while SetActive is called only when the answer changes.
  const bool waiting = _endRules && _endRules->ShowsWaitingIndicator();
  if (indicator->ActiveSelf() != waiting) indicator->SetActive(waiting);
}

eng::Routine BattleView::DrawDebug() {
  // The world is tested again after every frame's wait, so the routine ends by itself once the
  // world is gone.
  while (_world) {
    if (eng::Text* text = debugText.Get()) {
      const Battle& battle = _world->Context().GetBattle();
      text->SetText("Wave:" + std::to_string(battle.Wave()) + "\nRandState:" + std::to_string(battle.RandomState()) +
                    "\nTick: Cur:" + std::to_string(battle.Tick()) + " Sync:" + std::to_string(_world->SyncTick()) +
                    " Step:" + std::to_string(_world->Step()) + "\nCurrent:" + std::to_string(_world->CurrentStepDataCount()) +
                    " Next:" + std::to_string(_world->NextStepDataCount()));
    }
    co_await eng::NextFrame();
  }
}

void BattleView::OnApplicationPause(bool paused) {
  if (ViewManager::CurrentViewType() != ViewType::Battle || !_services.server) return;
  _services.server->PauseBattle(paused);
}

// ---- the server's pushes ----

void BattleView::OnBattleStarted() {
  BattleContext* context = Context();
  if (!context) return;
  Battle& battle = context->GetBattle();
  // A repeated or late start push must neither restart the clock of a running battle nor revive an
  // ended one.
  if (battle.State() == BattleState::Playing || battle.State() == BattleState::Done) return;
  battle.SetState(BattleState::Playing);
}

void BattleView::OnBattleSynchronized(const Core::BattleStepData& data) {
  // Single battles take no steps from the server, and steps arriving without a world are dropped.
  if (!_world || _world->Context().GetBattle().IsSingle()) return;
  _world->AddStepData(data);
}

// The result and replacement pushes carry a battle id, and one for another battle must not touch
// this screen. A true answer also proves that a context exists, so callers use Context() right
// after it without a test.
bool BattleView::IsThisBattle(const std::string& battleId) const {
  const BattleContext* context = Context();
  return context && battleId == context->GetBattle().BattleId();
}

void BattleView::OnBattleResultCreateSucceed(const Protocol::BattleResultCreateSuccessNotify& push) {
  if (!IsThisBattle(push.battleid())) return;
  // The result now exists on the server, so the notice set by OnEndBattle gives way to the request
  // for it.
  if (eng::GameObject* indicator = waitingBattleResultStateObj.Get()) indicator->SetActive(false);
  if (_services.server) _services.server->GetBattleResult(Context()->GetBattle().BattleId());
}

void BattleView::OnBattleResultCreateFailed(const Protocol::BattleResultCreateFailNotify& push) {
  if (!IsThisBattle(push.battleid())) return;
  AppBattlePrompts::ConfirmThenMain(Localization::Current().GetFormat(ResultCreateFailKey, push.reason()));
}

void BattleView::OnBattleCardReplaceNotified(const Protocol::BattleCardReplaceNotify& push) {
  if (!IsThisBattle(push.battleid())) return;
  const Battle& battle = Context()->GetBattle();
  // An unknown user shows up either as an exception or as a negative number; both end without
  // raising the event.
  int playerNo = -1;
  try {
    playerNo = battle.GetPlayerNo(push.userid());
  } catch (const std::exception&) {
    return;  // someone outside this battle
  }
  // The controlled player's own replacement is applied when its request is answered.
  if (playerNo < 0 || playerNo == battle.ControlPlayerNo()) return;
  EventBus::Instance().cardReplaced.Raise({playerNo, push.outcard(), push.incard()});
}

// ---- the end ----

void BattleView::OnEndBattle(const BattleEndReport& report) {
  // The rules have set the battle Done, which stops the ticks.
  if (eng::Time::TimeScale() >= 1.0f) {
    StopSlowMotion();
    _slowMotionId = TweenUtils::GenerateId();
    // From scale 1 the speed falls to 0.1 in 0.5 seconds, stays there for 2 and jumps back to 1,
    // so it lasts 2.5 real seconds. It must run on unscaled time: at scale 0.1 the 2-second hold
    // alone would otherwise take 20.
    eng::Tweens::NewSequence()
        .Append(eng::Tweens::To([] { return eng::Time::TimeScale(); }, [](float scale) { eng::Time::SetTimeScale(scale); },
                                SlowTimeScale, SlowDownSeconds))
        .AppendInterval(SlowHoldSeconds)
        .AppendCallback([] { eng::Time::SetTimeScale(1.0f); })
        .SetUnscaledTime()
        .SetId(_slowMotionId);
  }
  if (!_services.server) return;
  const eng::Handle<BattleView> self(*this);
  // The answer may come after the view has been destroyed, hence the handle. The notice appears
  // only once the server has accepted the report, not when it is sent.
  _services.server->EndBattle(report, [self] {
    if (!self) return;
    if (eng::GameObject* indicator = self->waitingBattleResultStateObj.Get()) indicator->SetActive(true);
  });
}

// ---- reconnection ----

void BattleView::OnLoginSucceed(const Protocol::LoginRes& res) {
  // A login while the battle is on screen is treated as a reconnection; on other views it is
  // ignored here.
  if (ViewManager::CurrentViewType() != ViewType::Battle) return;
  // No battle token means there is no battle to rejoin, so the player is told and sent to the main
  // view.
  if (res.battletoken().empty()) {
    AppBattlePrompts::ConfirmThenMain(Localization::Current().Get(JoinFailKey));
    return;
  }
  BattleContext* context = Context();
  if (!context) return;
  const Battle& battle = context->GetBattle();
  // The battle ended on this side already, so there is nothing to catch up on and only its result
  // is requested.
  if (battle.State() == BattleState::Done) {
    if (_services.server) _services.server->GetBattleResult(battle.BattleId());
    return;
  }
  if (!_world) return;
  // Synchronization is restarted before the login's steps are added, and those then take the same
  // path as steps pushed during play.
  _world->RetrySynchronize();
  for (const Protocol::BattleStapData& step : res.steps()) _world->AddStepData(ProtoBufConverter::Convert(step));
}

// ---- buttons ----

void BattleView::OnClickExit() {
  // Outside development builds the press has no effect.
  if (!eng::IsDevelopmentBuild()) return;
  // The popup's callback owns a share of the server, so it can still send the request if the view
  // goes away while the question is open.
  std::shared_ptr<BattleServer> server = _services.server;
  UIMessagePopup::YesNo(Localization::Current().Get(GiveUpQuestionKey), [server](UIMessagePopup::Result result) {
    if (result != UIMessagePopup::Result::Yes || !server) return;
    server->LeaveBattle(&ChangeToMain);
  });
}

void BattleView::OnClickEmote() {
  // The link is set from outside the view and may be empty, in which case the press does nothing.
  if (showEmoteSelect) showEmoteSelect();
}

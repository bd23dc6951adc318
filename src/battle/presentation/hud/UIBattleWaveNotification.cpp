/*
 * Announces a wave by filling the labels, showing the widget and hiding it through a timed
 * sequence. That sequence is the only timer, so it is killed before a new announcement, on a
 * change of view and at cleanup. While it updates, the widget also keeps itself last among its
 * siblings.
 */
#include "battle/presentation/hud/UIBattleWaveNotification.h"

#include <string>

#include "app/resources/UISkeletonCardImage.h"
#include "battle/presentation/ListenerGuard.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

void UIBattleWaveNotification::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // Keeps a repeated initialization from handling each wave twice.
  _subscriptions.Clear();
  _subscriptions.Add(bus.viewChanged.Subscribe([this](const ViewChangeEventData& change) {
    GuardListener("UIBattleWaveNotification.OnViewChanged", [&] { OnViewChanged(change); });
  }));
  _subscriptions.Add(bus.waveStarted.Subscribe([this](const WaveStartEventData& data) {
    GuardListener("UIBattleWaveNotification.OnWaveStarted", [&] { OnWaveStarted(data.wave, data.boss); });
  }));
}

void UIBattleWaveNotification::OnCleanup() {
  _subscriptions.Clear();
  _sequence.Kill();
}

void UIBattleWaveNotification::OnViewChanged(const ViewChangeEventData& /*change*/) {
  // Killed so that its delayed hide cannot fall into a later showing.
  _sequence.Kill();
  Hide();
}

void UIBattleWaveNotification::OnWaveStarted(int wave, int boss) {
  // Only -1 means no boss; an id of 0 would count as one. Without a boss the old picture and name
  // stay set under the inactive root.
  if (eng::GameObject* root = bossRoot.Get()) root->SetActive(boss != -1);
  if (boss != -1) {
    if (UISkeletonCardImage* image = bossImage.Get()) image->Load(boss);
    if (eng::Text* name = bossNameText.Get()) name->SetText(LocalizationUtils::MakeCardName(boss));
  }
  if (eng::Text* text = waveText.Get()) text->SetText("WAVE " + std::to_string(wave));

  // A wave announced while the last one still shows starts its second afresh.
  _sequence.Kill();
  Show();
  // The handle lets the delayed callback notice that the widget has been destroyed.
  const eng::Handle<UIBattleWaveNotification> self(*this);
  _sequence = eng::Tweens::NewSequence().AppendInterval(ShowSeconds).AppendCallback([self] {
    if (self) self->Hide();
  });
}

void UIBattleWaveNotification::Update() {
  // Above its siblings, whatever was added to the HUD after it.
  eng::Transform& transform = GetTransform();
  if (eng::Transform* parent = transform.Parent()) {
    // The last of five children has index 4, and 4 + 1 equals the count, so nothing moves. The
    // check spares a reordering on each update.
    if (transform.GetSiblingIndex() + 1 != parent->ChildCount()) transform.SetAsLastSibling();
  }
}

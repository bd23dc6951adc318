/*
 * Shows the card picked last and follows its updates, switching from the placeholder to the
 * content on the first selection. It stays subscribed from waking until destruction, so events
 * still reach it while the panel is inactive. Both events store a copy of the card and run the
 * same redraw.
 */
#include "screens/cards/UICardDescription.h"

#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/core/NetFormat.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "screens/cards/UICardListItem.h"

void UICardDescription::Awake() {
  if (selected) _listeners.Add(selected->Subscribe<&UICardDescription::OnSelected>(this));
  _listeners.Add(EventBus::Instance().cardUpdated.Subscribe<&UICardDescription::OnCardUpdated>(this));
  SetContextsShown(false);
}

void UICardDescription::OnDestroy() { _listeners.Clear(); }

void UICardDescription::SetContextsShown(bool shown) {
  for (const auto& context : contexts) {
    if (eng::GameObject* object = context.Get()) object->SetActive(shown);
  }
  if (eng::GameObject* placeholder = loading.Get()) placeholder->SetActive(!shown);
}

void UICardDescription::OnSelected(UICardListItem& item) {
  SetContextsShown(true);
  _card = item.Source();
  Redraw();
}

void UICardDescription::OnCardUpdated(const Core::Card& card) {
  // Matched by type rather than id, so a card shown without an id is still recognised when an
  // update brings one.
  if (card.type != _card.type) return;
  _card = card;
  Redraw();
}

void UICardDescription::Redraw() {
  const std::string name = LocalizationUtils::MakeCardName(_card.type);
  if (eng::Text* label = nameText.Get()) {
    // A card without an id is not owned, so its name is shown without a level.
    label->SetText(_card._id.empty() ? name : eng::NetFormat::Format("Lv.{0} {1}", _card.level, name));
  }
  if (eng::Text* label = roleText.Get()) label->SetText(LocalizationUtils::MakeCardRole(_card.type));
  if (eng::Text* label = descText.Get()) label->SetText(LocalizationUtils::MakeCardDesc(_card.type));
  if (UISkeletonCardImage* image = cardImage.Get()) {
    image->Load(_card.type);
    // The callback may run after the picture is gone, so it keeps a handle and checks it again.
    const eng::Handle<UISkeletonCardImage> picture(image);
    image->OnLoad([picture] {
      if (UISkeletonCardImage* shown = picture.Get()) shown->PlayOneShot(eng::Random::General().Range(0, 2) == 0 ? "attack1" : "skill1");
    });
  }
}

void UICardDescription::OnClickInfo() {
  UICardDetailDescription* detail = detailDescription.Get();
  if (detail == nullptr) return;
  eng::GameObject& object = detail->GetGameObject();
  object.SetActive(!object.ActiveSelf());
  // Runs on closing as well as on opening.
  detail->Bind(_card);
}

/*
 * Draws one card tile from a stored copy of a card, combining balance data, the session's highest
 * tier and the colour palette. Bind replaces the card and clears any leftover shake, while an
 * update with the same id replaces it and adds a short punch; both go through Refresh. Pointer
 * events are offered to the drag area first, and drags fall back to the enclosing scroll view.
 */
#include "screens/cards/UICardInfo.h"

#include <string>
#include <vector>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "foundation/utils/TweenUtils.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/anim/UIParticleEffect.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* target = object.Get()) target->SetActive(shown);
}

template <class T>
void SetShown(const eng::Handle<T>& component, bool shown) {
  if (T* target = component.Get()) target->GetGameObject().SetActive(shown);
}

void SetText(const eng::Handle<eng::Text>& label, std::string text) {
  if (eng::Text* target = label.Get()) target->SetText(std::move(text));
}

std::vector<std::shared_ptr<eng::Sprite>> AttrIcons(int cardType) {
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  const HeroAttrIconTable* table = HeroAttrIconTable::Instance();
  if (table == nullptr) return sprites;
  // A type without an entry gives an empty list, and an icon that does not load is left out, so
  // the result may be shorter than the table's entry.
  for (const ImageRef& icon : table->GetIcons(cardType).value_or(std::vector<ImageRef>{})) {
    if (auto sprite = icon.Load<eng::Sprite>()) sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace

eng::RectTransform* UICardInfo::Rect() {
  // The flag is separate from the handle so that a tile without a rectangle is not searched again
  // on every pointer event.
  if (!_rectLooked) {
    _rect = GetComponent<eng::RectTransform>();
    _rectLooked = true;
  }
  return _rect.Get();
}

void UICardInfo::Awake() { _scrollRect = GetComponentInParent<eng::ScrollRect>(); }

// Updates are heard only while the tile is enabled; a card changed in the meantime shows after the
// next Bind or update.
void UICardInfo::OnEnable() {
  _cardUpdated = EventBus::Instance().cardUpdated.Subscribe<&UICardInfo::OnCardUpdated>(this);
}

void UICardInfo::OnDisable() { _cardUpdated.Reset(); }

void UICardInfo::Bind(const Core::Card& card) {
  _source = card;
  // The shake loops without end, so it has to be killed before the rotation is set back, or it
  // would go on turning the tile.
  if (_shakeTween != 0) {
    eng::Tweens::Kill(_shakeTween);
    _shakeTween = 0;
  }
  eng::Transform& transform = GetTransform();
  transform.SetLocalRotation(eng::Quaternion::identity);
  transform.SetLocalScale(eng::Vector3::one);
  Refresh();
}

void UICardInfo::OnCardUpdated(const Core::Card& card) {
  // A card without an id is no owned card: it updates no tile, a not-owned one least of all.
  if (card._id.empty() || card._id != _source._id) return;
  _source = card;
  Refresh();
  eng::Tweens::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.1f, 5, 1.0f);
}

void UICardInfo::ShowPicture() {
  // A tile can be bound to another card while a picture is still loading; the older request is
  // cancelled so that it does not compete with the new one.
  if (_cardImageRequest) _cardImageRequest->Cancel();
  _cardImageRequest = nullptr;
  eng::Image* image = cardImage.Get();
  if (image == nullptr) return;
  // Hidden before loading so that the previous card's picture does not stay on the tile.
  image->GetGameObject().SetActive(false);
  // A scene without a loader shows no pictures rather than failing the whole tile.
  if (ResourceLoader::Instance() == nullptr) return;
  _cardImageRequest = ResourceLoader::LoadCardImage(_source.type, *image, CardTransformType::Large);
}

void UICardInfo::Refresh() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const CardData data = balance != nullptr ? balance->GetCard(_source.type) : CardData::Null;
  const bool owned = !_source._id.empty();

  SetShown(expObj, owned);
  SetShown(levelObj, owned);
  ShowPicture();
  SetText(nameText, LocalizationUtils::MakeCardName(_source.type));
  SetText(costText, std::to_string(data.cost));
  // Switched off up front, because only an owned card with level-up data sets it again below.
  SetShown(levelUpAvailableObj, false);

  const Session* session = Session::Instance();
  // Without a session the highest tier counts as 0. With a highest tier of 2, a card unlocking at
  // tier 3 is locked, while one unlocking at tier 2 is merely not owned. An owned card is never
  // locked.
  const bool locked = !owned && (session != nullptr ? session->HighestTier() : 0) < data.unlockTier;
  SetShown(lockObj, locked);
  SetShown(unownedObj, !owned && !locked);
  SetShown(unlockTierText, locked);
  SetText(unlockTierText, LocalizationUtils::MakeLeagueTierName(data.unlockTier));

  const CardColorPalette::Data palette = colorPalette ? colorPalette->Find(data.tier) : CardColorPalette::Data{};
  eng::Image* gauge = expGauge.Get();
  if (!owned) {
    SetText(levelText, "");
    SetText(expText, "");
    if (gauge != nullptr) gauge->SetFillAmount(0.0f);
  } else {
    SetText(levelText, std::to_string(_source.level));
    const CardLevelUpData up =
        balance != nullptr ? balance->GetCardLevelUpData(_source.type, _source.level) : CardLevelUpData::Null;
    // No level-up data for this level means there is no target to count towards: the text stays
    // empty and the gauge is shown full.
    if (up != CardLevelUpData::Null) {
      SetText(expText, std::to_string(_source.exp) + "/" + std::to_string(up.exp));
      // With 15 of 20 experience the gauge stands at 0.75 in the normal colour; at 20 of 20 it is
      // full, takes the upgradeable colour and the level-up mark appears.
      const bool upgradeable = _source.exp >= up.exp;
      if (gauge != nullptr) {
        // A table step needing no experience is already full.
        gauge->SetFillAmount(up.exp > 0 ? static_cast<float>(_source.exp) / static_cast<float>(up.exp) : 1.0f);
        gauge->SetColor(ToColor(upgradeable ? palette.upgradeableExp : palette.normalExp));
      }
      SetShown(levelUpAvailableObj, upgradeable);
    } else {
      SetText(expText, "");
      if (gauge != nullptr) gauge->SetFillAmount(1.0f);
    }
  }

  if (eng::Gradient* background = bgImage.Get()) background->SetColors(ToColor(palette.bgTop), ToColor(palette.bgBottom));
  if (UIIconList* icons = attrIconList.Get()) icons->Bind(AttrIcons(_source.type));
}

void UICardInfo::Shake() {
  // Stops the earlier shake first, since its id is about to be overwritten and Bind could no
  // longer kill it.
  if (_shakeTween != 0) eng::Tweens::Kill(_shakeTween);
  _shakeTween = TweenUtils::GenerateId();
  // The id ties the endless tween to this tile, which is how Bind finds it later.
  eng::Tweens::PunchRotation(GetTransform(), {5.0f, 5.0f, 5.0f}, 1.0f, 10, 1.0f).SetLoops(-1).SetId(_shakeTween);
  for (eng::UIParticleEffect* effect : GetComponentsInChildren<eng::UIParticleEffect>()) {
    effect->GetGameObject().SetActive(false);
  }
}

void UICardInfo::OnPointerClick(eng::PointerEventData& data) {
  eng::RectTransform* rect = Rect();
  // Without a drag area a tap does nothing; unlike drags, it is not passed to the scroll view.
  if (IDragArea* area = DragArea(); area != nullptr && rect != nullptr) area->OnPointerClick(*rect, data);
}

void UICardInfo::OnBeginDrag(eng::PointerEventData& data) {
  eng::RectTransform* rect = Rect();
  // The area is used only while it is alive and the tile has a rectangle to pass; otherwise the
  // scroll view gets the drag.
  if (IDragArea* area = DragArea(); area != nullptr && rect != nullptr) {
    area->OnBeginDrag(*rect, data);
  } else if (eng::ScrollRect* scroll = _scrollRect.Get()) {
    scroll->OnBeginDrag(data);
  }
}

void UICardInfo::OnDrag(eng::PointerEventData& data) {
  eng::RectTransform* rect = Rect();
  if (IDragArea* area = DragArea(); area != nullptr && rect != nullptr) {
    area->OnDrag(*rect, data);
  } else if (eng::ScrollRect* scroll = _scrollRect.Get()) {
    scroll->OnDrag(data);
  }
}

void UICardInfo::OnEndDrag(eng::PointerEventData& data) {
  eng::RectTransform* rect = Rect();
  // The target is chosen anew for each event, so an area that dies in mid-drag hands the remaining
  // events to the scroll view.
  if (IDragArea* area = DragArea(); area != nullptr && rect != nullptr) {
    area->OnEndDrag(*rect, data);
  } else if (eng::ScrollRect* scroll = _scrollRect.Get()) {
    scroll->OnEndDrag(data);
  }
}

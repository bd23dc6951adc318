/*
 * Extends a card tile with what it needs inside a list, and builds the default tile that lists
 * instantiate. Binding shows the card, remembers the list and subscribes to its two events; on
 * either one the tile asks the list whether it is selected, so the list alone owns that state. A
 * tap plays a bounce and leaves the decision to the list. Tiles are recycled, so binding also
 * undoes what the previous card left behind: marker, badge and pooled effects.
 */
#include "screens/cards/UICardListItem.h"

#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIFxPool.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/CardTileLook.h"
#include "screens/cards/UICardList.h"

void UICardListItem::Bind(const Core::Card& card, UICardList& parent) {
  UICardInfo::Bind(card);
  _parent = parent;
  GetTransform().SetLocalRotation(eng::Quaternion::identity);
  ListenTo(_selectEvent, _selectSubscription, parent.SelectEvent());
  ListenTo(_deselectEvent, _deselectSubscription, parent.DeselectEvent());
  // A rebound tile starts unselected. The list's Clear drops its selection without an event, so
  // nothing else would have hidden the marker.
  if (eng::GameObject* marker = selectedStateObj.Get()) marker->SetActive(false);
  const bool notNull = card != Core::Card::Null;
  if (eng::GameObject* shown = notNullObj.Get()) shown->SetActive(notNull);
  if (eng::GameObject* empty = nullObj.Get()) empty->SetActive(!notNull);
  if (eng::GameObject* badge = addExpObj.Get()) badge->SetActive(false);
  ReturnFx();
}

UICardList* UICardListItem::Parent() const { return _parent.Get(); }

void UICardListItem::ListenTo(std::shared_ptr<UICardListEvent>& held, EventSubscription& subscription,
                              const std::shared_ptr<UICardListEvent>& next) {
  // The old subscription ends before held is replaced, since that may release the last reference
  // to the event it belongs to.
  subscription.Reset();
  held = next;
  // Both events may be one asset: a lambda per subscription keeps them apart.
  if (held) subscription = held->Subscribe([this](UICardListItem&) { RefreshSelectedState(); });
}

// Ignores which item the event was about and asks the list instead, so a tile losing its selection
// updates as well as the one gaining it.
void UICardListItem::RefreshSelectedState() {
  eng::GameObject* marker = selectedStateObj.Get();
  if (marker == nullptr) return;
  const UICardList* parent = _parent.Get();
  marker->SetActive(parent != nullptr && parent->IsSelected(*this));
}

void UICardListItem::ShowAddExp(int exp) {
  if (eng::GameObject* badge = addExpObj.Get()) badge->SetActive(true);
  if (eng::Text* text = addExpText.Get()) text->SetText("+" + std::to_string(exp));
}

void UICardListItem::AttachFx(const TemplateRef& fx) {
  if (fx.IsNone()) return;
  eng::GameObject* instance = UIFxPool::Current().Spawn(fx, eng::Vector3::one);
  if (instance == nullptr) return;
  _fxList.emplace_back(instance);
  eng::Transform* target = fxAttachTarget.Get();
  instance->GetTransform().SetParent(target != nullptr ? target : &GetTransform(), false);
}

// Effects go back to the pool instead of being destroyed; those already gone have empty handles
// and are skipped.
void UICardListItem::ReturnFx() {
  UIFxPool& pool = UIFxPool::Current();
  for (const auto& fx : _fxList) {
    if (eng::GameObject* instance = fx.Get()) pool.Return(*instance);
  }
  _fxList.clear();
}

void UICardListItem::OnPointerClick(eng::PointerEventData& data) {
  if (data.dragging) return;
  // A second tap within the 0.2 s bounce replaces it. The new one also ends at scale 1, so the
  // tile does not stay enlarged.
  if (_tapTween != 0) eng::Tweens::Kill(_tapTween);
  eng::Transform& transform = GetTransform();
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _tapTween = sequence.Id();
  const eng::Handle<UICardListItem> self(this);
  const int id = _tapTween;
  sequence.Append(eng::Tweens::Scale(transform, 1.1f, 0.1f))
      .Append(eng::Tweens::Scale(transform, 1.0f, 0.1f))
      .AppendCallback([self, id] {
        // Clears the id only if it is still this sequence's, so an older bounce cannot erase the
        // id of a newer one. The handle covers a tile destroyed meanwhile.
        if (UICardListItem* item = self.Get(); item != nullptr && item->_tapTween == id) item->_tapTween = 0;
      })
      .SetTarget(GetGameObject());
  if (UICardList* parent = _parent.Get()) parent->Select(this, true);
}

// The subscriptions hold lambdas with a raw this, so they must end with the tile.
void UICardListItem::OnDestroy() {
  ReturnFx();
  _selectSubscription.Reset();
  _deselectSubscription.Reset();
}

// ---- the built-in tile ----

namespace {

// Decoration only: with raycasts off, taps go to the tile's root image.
eng::Image& Flat(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size,
                 eng::Color color) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, position, size, color);
  image.SetRaycastTarget(false);
  return image;
}

void BuildTile(eng::GameObject& root) {
  const eng::Vector2 size = CardTileLook::Size;
  auto& rect = root.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta(size);
  // The tile's own graphic takes the taps; the gradient over it carries the tier colours.
  root.AddComponent<eng::Image>().SetSprite(UIPopupLook::PanelSprite());
  auto& item = root.AddComponent<UICardListItem>();
  eng::Transform& self = root.GetTransform();
  item.bgImage = root.AddComponent<eng::Gradient>();
  item.colorPalette =
      eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));

  eng::GameObject& card = eng::UIBuilder::CreateRect("NotNull", self, {}, size).GetGameObject();
  item.notNullObj = card;
  CardTileLook::Face(card.GetTransform(), item);

  eng::Image& empty = Flat("Null", self, {}, size, Palette::EmptySlot);
  empty.SetSprite(UIPopupLook::PanelSprite());
  item.nullObj = empty.GetGameObject();

  eng::GameObject& marker = eng::UIBuilder::CreateRect("Selected", self, {}, size).GetGameObject();
  constexpr float Rim = 6.0f;
  // For a 200 x 260 tile the top bar is centred at y 127 and the side bars at x -100 and 100. The
  // top and bottom bars are 206 wide, reaching the outer edges of the sides at 103, so the corners
  // close.
  Flat("Top", marker.GetTransform(), {0.0f, (size.y - Rim) * 0.5f}, {size.x + Rim, Rim}, Palette::SelectedRim);
  Flat("Bottom", marker.GetTransform(), {0.0f, -(size.y - Rim) * 0.5f}, {size.x + Rim, Rim}, Palette::SelectedRim);
  Flat("Left", marker.GetTransform(), {-size.x * 0.5f, 0.0f}, {Rim, size.y}, Palette::SelectedRim);
  Flat("Right", marker.GetTransform(), {size.x * 0.5f, 0.0f}, {Rim, size.y}, Palette::SelectedRim);
  item.selectedStateObj = marker;

  // Inside the tile, between the gem and the level: a list's mask never cuts it off.
  eng::Image& badge = Flat("AddExp", self, {0.0f, size.y * 0.5f - 32.0f}, {96.0f, 40.0f}, Palette::ExpBadge);
  badge.SetSprite(UIPopupLook::PanelSprite());
  item.addExpObj = badge.GetGameObject();
  eng::Text& gained = UIPopupLook::Label(badge.GetTransform(), "AddExpText", {}, {96.0f, 40.0f}, 26.0f, eng::Color::white);
  gained.SetRaycastTarget(false);
  gained.SetOutlineWidth(2.0f);
  item.addExpText = gained;

  item.fxAttachTarget = eng::UIBuilder::CreateRect("Fx", self, {}, size).GetTransform();

  // A fresh tile shows no card until it is bound.
  item.selectedStateObj->SetActive(false);
  item.addExpObj->SetActive(false);
  item.nullObj->SetActive(false);
}

}  // namespace

void UICardListItem::RegisterTemplate() { eng::Template::Register(std::string(TemplateName), &BuildTile); }

std::shared_ptr<const eng::Template> UICardListItem::DefaultTemplate() {
  // Loading comes first so an existing registration is kept; only when nothing is found is the
  // built-in tile registered and loaded again.
  std::shared_ptr<const eng::Template> found = eng::Resources::Load<eng::Template>(TemplateName);
  if (!found) {
    RegisterTemplate();
    found = eng::Resources::Load<eng::Template>(TemplateName);
  }
  return found;
}

#include "screens/cards/UICardListItem.h"

#include <string>

#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIFxPool.h"
#include "app/widgets/UIIconListItem.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/UICardList.h"

void UICardListItem::Bind(const Core::Card& card, UICardList& parent) {
  UICardInfo::Bind(card);
  _parent = parent;
  GetTransform().SetLocalRotation(eng::Quaternion::identity);
  ListenTo(_selectEvent, _selectSubscription, parent.SelectEvent());
  ListenTo(_deselectEvent, _deselectSubscription, parent.DeselectEvent());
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
  subscription.Reset();
  held = next;
  // Both events may be one asset: a lambda per subscription keeps them apart.
  if (held) subscription = held->Subscribe([this](UICardListItem&) { RefreshSelectedState(); });
}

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

void UICardListItem::ReturnFx() {
  UIFxPool& pool = UIFxPool::Current();
  for (const auto& fx : _fxList) {
    if (eng::GameObject* instance = fx.Get()) pool.Return(*instance);
  }
  _fxList.clear();
}

void UICardListItem::OnPointerClick(eng::PointerEventData& data) {
  if (data.dragging) return;
  if (_tapTween != 0) eng::Tweens::Kill(_tapTween);
  eng::Transform& transform = GetTransform();
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _tapTween = sequence.Id();
  const eng::Handle<UICardListItem> self(this);
  const int id = _tapTween;
  sequence.Append(eng::Tweens::Scale(transform, 1.1f, 0.1f))
      .Append(eng::Tweens::Scale(transform, 1.0f, 0.1f))
      .AppendCallback([self, id] {
        if (UICardListItem* item = self.Get(); item != nullptr && item->_tapTween == id) item->_tapTween = 0;
      })
      .SetTarget(GetGameObject());
  if (UICardList* parent = _parent.Get()) parent->Select(this, true);
}

void UICardListItem::OnDestroy() {
  ReturnFx();
  _selectSubscription.Reset();
  _deselectSubscription.Reset();
}

// ---- the built-in tile ----

namespace {

const eng::Color CostColor(0.16f, 0.42f, 0.85f, 1.0f);
const eng::Color ShadeColor(0.0f, 0.0f, 0.0f, 0.55f);
const eng::Color MarkerColor(1.0f, 0.84f, 0.2f, 1.0f);

eng::GameObject& Group(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size) {
  return eng::UIBuilder::CreateRect(name, parent, position, size).GetGameObject();
}

eng::Image& Flat(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size,
                 eng::Color color) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, position, size, color);
  image.SetRaycastTarget(false);
  return image;
}

eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                 float fontSize) {
  eng::Text& text = UIPopupLook::Label(parent, name, position, size, fontSize, eng::Color::white);
  text.SetRaycastTarget(false);
  text.SetOutlineWidth(2.0f);
  return text;
}

std::shared_ptr<const eng::Template> IconTemplate() {
  static const auto icon = std::make_shared<eng::Template>("UI/UICardAttrIcon", [](eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>().SetSizeDelta({34.0f, 34.0f});
    auto& image = root.AddComponent<eng::Image>();
    image.SetRaycastTarget(false);
    root.AddComponent<UIIconListItem>().icon = image;
  });
  return icon;
}

void BuildTile(eng::GameObject& root) {
  auto& rect = root.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta({200.0f, 260.0f});
  // The tile's own graphic takes the taps; the gradient over it carries the tier colours.
  root.AddComponent<eng::Image>().SetSprite(UIPopupLook::PanelSprite());
  auto& item = root.AddComponent<UICardListItem>();
  eng::Transform& self = root.GetTransform();
  item.bgImage = root.AddComponent<eng::Gradient>();
  item.colorPalette =
      eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));

  eng::GameObject& card = Group("NotNull", self, {}, {200.0f, 260.0f});
  eng::Transform& body = card.GetTransform();
  item.notNullObj = card;

  eng::GameObject& picture = Group("Picture", body, {0.0f, 22.0f}, {184.0f, 178.0f});
  picture.AddComponent<eng::RectMask>();
  item.cardImage = Flat("CardImage", picture.GetTransform(), {}, {184.0f, 178.0f}, eng::Color::white);

  eng::Image& cost = Flat("Cost", body, {-74.0f, 104.0f}, {46.0f, 46.0f}, CostColor);
  cost.SetSprite(UIPopupLook::PanelSprite());
  item.costText = Label(cost.GetTransform(), "CostText", {}, {46.0f, 46.0f}, 28.0f);

  eng::GameObject& level = Group("Level", body, {66.0f, 104.0f}, {64.0f, 40.0f});
  item.levelObj = level;
  item.levelText = Label(level.GetTransform(), "LevelText", {}, {64.0f, 40.0f}, 26.0f);

  eng::GameObject& attrs = Group("AttrIcons", body, {-70.0f, 52.0f}, {40.0f, 110.0f});
  auto& column = attrs.AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(4.0f);
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  auto& icons = attrs.AddComponent<UIIconList>();
  icons.itemTemplate = IconTemplate();
  icons.selection = UIList::Selection::None;
  item.attrIconList = icons;

  item.nameText = Label(body, "NameText", {0.0f, -82.0f}, {196.0f, 36.0f}, 24.0f);

  eng::GameObject& exp = Group("Exp", body, {0.0f, -112.0f}, {184.0f, 24.0f});
  item.expObj = exp;
  Flat("ExpBack", exp.GetTransform(), {}, {184.0f, 24.0f}, ShadeColor);
  eng::Image& gauge = Flat("ExpGauge", exp.GetTransform(), {}, {184.0f, 24.0f}, eng::Color::white);
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
  item.expGauge = gauge;
  item.expText = Label(exp.GetTransform(), "ExpText", {}, {184.0f, 24.0f}, 20.0f);

  eng::Image& levelUp = Flat("LevelUpAvailable", body, {76.0f, 56.0f}, {40.0f, 40.0f}, eng::Color(0.3f, 0.8f, 0.35f, 1.0f));
  levelUp.SetSprite(UIPopupLook::PanelSprite());
  Label(levelUp.GetTransform(), "Arrow", {}, {40.0f, 40.0f}, 26.0f).SetText("^");
  item.levelUpAvailableObj = levelUp.GetGameObject();

  item.unownedObj = Flat("Unowned", body, {}, {200.0f, 260.0f}, ShadeColor).GetGameObject();
  eng::Image& lock = Flat("Lock", body, {}, {200.0f, 260.0f}, eng::Color(0.0f, 0.0f, 0.0f, 0.75f));
  eng::Image& shackle = Flat("Shackle", lock.GetTransform(), {0.0f, 30.0f}, {56.0f, 48.0f}, eng::Color(0.8f, 0.8f, 0.8f, 1.0f));
  shackle.SetSprite(UIPopupLook::PanelSprite());
  item.lockObj = lock.GetGameObject();
  item.unlockTierText = Label(body, "UnlockTierText", {0.0f, -30.0f}, {196.0f, 40.0f}, 26.0f);

  eng::Image& empty = Flat("Null", self, {}, {200.0f, 260.0f}, eng::Color(1.0f, 1.0f, 1.0f, 0.12f));
  empty.SetSprite(UIPopupLook::PanelSprite());
  item.nullObj = empty.GetGameObject();

  eng::GameObject& marker = Group("Selected", self, {}, {200.0f, 260.0f});
  Flat("Top", marker.GetTransform(), {0.0f, 127.0f}, {206.0f, 6.0f}, MarkerColor);
  Flat("Bottom", marker.GetTransform(), {0.0f, -127.0f}, {206.0f, 6.0f}, MarkerColor);
  Flat("Left", marker.GetTransform(), {-100.0f, 0.0f}, {6.0f, 260.0f}, MarkerColor);
  Flat("Right", marker.GetTransform(), {100.0f, 0.0f}, {6.0f, 260.0f}, MarkerColor);
  item.selectedStateObj = marker;

  eng::Image& badge = Flat("AddExp", self, {0.0f, 150.0f}, {120.0f, 40.0f}, eng::Color(0.2f, 0.6f, 0.95f, 1.0f));
  badge.SetSprite(UIPopupLook::PanelSprite());
  item.addExpObj = badge.GetGameObject();
  item.addExpText = Label(badge.GetTransform(), "AddExpText", {}, {120.0f, 40.0f}, 26.0f);

  item.fxAttachTarget = eng::UIBuilder::CreateRect("Fx", self, {}, {200.0f, 260.0f}).GetTransform();

  // A fresh tile shows no card until it is bound.
  item.selectedStateObj->SetActive(false);
  item.addExpObj->SetActive(false);
  item.nullObj->SetActive(false);
}

}  // namespace

void UICardListItem::RegisterTemplate() { eng::Template::Register(std::string(TemplateName), &BuildTile); }

std::shared_ptr<const eng::Template> UICardListItem::DefaultTemplate() {
  std::shared_ptr<const eng::Template> found = eng::Resources::Load<eng::Template>(TemplateName);
  if (!found) {
    RegisterTemplate();
    found = eng::Resources::Load<eng::Template>(TemplateName);
  }
  return found;
}

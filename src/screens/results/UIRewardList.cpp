/*
 * Turns a list of granted resources into a centred row of items and builds the item template that
 * row uses. Create sets up the row and takes its template from ItemTemplate, which registers
 * BuildItem on demand. BuildItem stacks one part per resource category in the same place, and
 * binding an item later shows the part that matches its reward. Bind can be called again at any
 * time after Create, as it replaces the former items.
 */
#include "screens/results/UIRewardList.h"

#include <string>

#include "app/ui/UIPopupLook.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"

// Rewards are not merged: two gold entries give two items. An empty vector leaves the row empty.
void UIRewardList::Bind(const std::vector<Core::GameResource>& rewards) {
  Clear();
  for (const Core::GameResource& reward : rewards) CreateItem().Bind(reward);
}

namespace {

// Shared by the item, its category parts and the effect target, so that they all cover the same
// area.
constexpr eng::Vector2 ItemSize{170.0f, 210.0f};

eng::Text& Amount(eng::Transform& parent) {
  eng::Text& text = UIPopupLook::Label(parent, "Amount", {0.0f, -70.0f}, {160.0f, 44.0f}, 34.0f, eng::Color::white);
  text.SetOutlineWidth(2.0f);
  text.SetRaycastTarget(false);
  return text;
}

// Builds the part for one category and returns the handles that the item's Refresh works with.
// Without withAmount the amountText handle stays empty, and Refresh then skips the number.
UIRewardListItem::Context Context(eng::Transform& parent, GameResourceCategory type, const std::string& name,
                                  bool withAmount) {
  UIRewardListItem::Context context;
  context.type = type;
  eng::GameObject& root = eng::UIBuilder::CreateRect(name, parent, {}, ItemSize).GetGameObject();
  context.root = root;
  // A card picture goes into a 150 x 150 mask that clips what reaches beyond it. The mask is
  // already raised by 18, so its image sits at 0, while other images carry the 18 themselves; both
  // end up at the same height. The lambda states its return type because a deduced one would drop
  // the reference.
  eng::Transform& holder = type == GameResourceCategory::Card
                               ? [&root]() -> eng::Transform& {
                                   eng::RectTransform& mask =
                                       eng::UIBuilder::CreateRect("Picture", root.GetTransform(), {0.0f, 18.0f}, {150.0f, 150.0f});
                                   mask.GetGameObject().AddComponent<eng::RectMask>();
                                   return mask.GetTransform();
                                 }()
                               : root.GetTransform();
  eng::Image& image = eng::UIBuilder::CreateImage("Image", holder, {0.0f, type == GameResourceCategory::Card ? 0.0f : 18.0f},
                                                  {120.0f, 120.0f});
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  // Gold, coin and crystal keep this sprite, since Refresh loads pictures just for cards and
  // emotes. With no table or no sprite the image stays without one.
  if (const GameResourceIconTable* icons = GameResourceIconTable::Instance()) {
    if (auto sprite = icons->Find(type).large.Load<eng::Sprite>()) image.SetSprite(std::move(sprite));
  }
  context.image = image;
  if (withAmount) context.amountText = Amount(root.GetTransform());
  return context;
}

void BuildItem(eng::GameObject& root) {
  root.AddComponent<eng::RectTransform>().SetSizeDelta(ItemSize);
  eng::Image& panel = root.AddComponent<eng::Image>();
  panel.SetSprite(UIPopupLook::PanelSprite());
  auto& item = root.AddComponent<UIRewardListItem>();
  item.bgImage = root.AddComponent<eng::Gradient>();
  item.cardColorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  eng::Transform& self = root.GetTransform();
  // A new category needs its own part here, otherwise Refresh finds no match and hides them all.
  item.contexts.push_back(Context(self, GameResourceCategory::Gold, "Gold", true));
  item.contexts.push_back(Context(self, GameResourceCategory::Coin, "Coin", true));
  item.contexts.push_back(Context(self, GameResourceCategory::Crystal, "Crystal", true));
  item.contexts.push_back(Context(self, GameResourceCategory::Card, "Card", true));
  item.contexts.push_back(Context(self, GameResourceCategory::Emote, "Emote", false));
  item.fxAttachTarget = eng::UIBuilder::CreateRect("Fx", self, {}, ItemSize).GetTransform();
}

}  // namespace

void UIRewardList::RegisterItemTemplate() { eng::Template::Register(std::string(ItemTemplateName), &BuildItem); }

std::shared_ptr<const eng::Template> UIRewardList::ItemTemplate() {
  std::shared_ptr<const eng::Template> found = eng::Resources::Load<eng::Template>(ItemTemplateName);
  // A template already stored under the name is used as it is; the built-in one is registered only
  // when the first lookup fails, then looked up again.
  if (!found) {
    RegisterItemTemplate();
    found = eng::Resources::Load<eng::Template>(ItemTemplateName);
  }
  return found;
}

UIRewardList& UIRewardList::Create(eng::Transform& parent, eng::Vector2 position, eng::Vector2 size) {
  eng::GameObject& object = eng::UIBuilder::CreateRect("RewardList", parent, position, size).GetGameObject();
  auto& row = object.AddComponent<eng::HorizontalLayoutGroup>();
  // At 170 wide, six items take 6 * 170 + 5 * 20 = 1120, the full width UIRewardPopup gives its
  // row.
  row.SetSpacing(20.0f);
  row.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  auto& list = object.AddComponent<UIRewardList>();
  list.selection = UIList::Selection::None;
  list.itemTemplate = ItemTemplate();
  return list;
}

/*
 * Builds the popup that shows an upgraded card's old and new stats, and plays its opening. Show
 * creates the popup through the popup manager and then fills it; the registered template supplies
 * the layout and the handles that filling writes to. The card must already carry its new level,
 * because the old values are worked out from one level below. The id of the running tween sequence
 * is kept so that a later fill can stop it.
 */
#include "screens/cards/UIHeroLevelUpPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxLook.h"
#include "screens/results/ResultLook.h"

UIHeroLevelUpPopup& UIHeroLevelUpPopup::Show(const Core::Card& card) {
  UIHeroLevelUpPopup& popup = UIPopupManager::Require().Create<UIHeroLevelUpPopup>();
  popup.Initialize(card);
  return popup;
}

namespace {

// An unset label is skipped, so a layout may leave out any of these texts.
void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
  if (eng::Text* label = text.Get()) label->SetText(value);
}

}  // namespace

void UIHeroLevelUpPopup::Initialize(const Core::Card& card) {
  _card = card;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Missing balance data or a missing palette falls back to null data and default colours instead
  // of stopping the popup.
  const CardData data = balance != nullptr ? balance->GetCard(card.type) : CardData::Null;
  const CardColorPalette::Data palette = colorPalette ? colorPalette->Find(data.tier) : CardColorPalette::Data{};
  const int level = card.level;

  if (UISkeletonCardImage* image = cardImage.Get()) image->Load(card.type);
  if (eng::Text* label = tierText.Get()) {
    label->SetText(eng::NetFormat::Format("T{0}", data.tier));
    label->SetColor(LootBoxLook::ToColor(palette.tierText));
  }
  SetText(levelText, std::to_string(level));
  SetText(nameText, LocalizationUtils::MakeCardName(card.type));
  // For a card now at level 5 this row reads 4 and 5, and attack and HP are looked up at levels 4
  // and 5 likewise.
  SetText(beforeLevelText, std::to_string(level - 1));
  SetText(afterLevelText, std::to_string(level));
  SetText(beforeAttackText, std::to_string(data.hero.GetAttack(level - 1)));
  SetText(afterAttackText, std::to_string(data.hero.GetAttack(level)));
  SetText(beforeHpText, std::to_string(data.hero.GetHp(level - 1)));
  SetText(afterHpText, std::to_string(data.hero.GetHp(level)));

  // A fill during a running opening would otherwise leave two sequences scaling the same
  // transform.
  if (_sequenceId != 0) eng::Tweens::Kill(_sequenceId);
  eng::Transform& self = GetTransform();
  self.SetLocalScale(eng::Vector3::zero);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _sequenceId = sequence.Id();
  const eng::Handle<UIHeroLevelUpPopup> popup(this);
  const eng::Handle<UISkeletonCardImage> picture = cardImage;
  // The popup is grown at 0.1 s and its punch done at 0.2 s; after a 0.2 s pause the attack
  // animation starts at 0.4 s. The three labels then punch one after another for 0.2 s each,
  // ending at 1.0 s; a missing label shortens this by 0.2 s.
  sequence.Append(eng::Tweens::Scale(self, 1.0f, 0.1f))
      .Append(eng::Tweens::PunchScale(self, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 1.0f))
      .AppendInterval(0.2f)
      .AppendCallback([picture] {
        if (UISkeletonCardImage* image = picture.Get()) image->PlayOneShot("attack1");
      });
  for (const eng::Handle<eng::Text>& after : {afterLevelText, afterAttackText, afterHpText}) {
    if (eng::Text* label = after.Get()) sequence.Append(eng::Tweens::PunchScale(label->GetTransform(), {1.0f, 1.0f, 1.0f}, 0.2f, 1, 1.0f));
  }
  const int id = _sequenceId;
  sequence
      .AppendCallback([popup, id] {
        // Reset only while the stored id is still this sequence's, so the end of an earlier one
        // cannot clear a later id.
        if (UIHeroLevelUpPopup* shown = popup.Get(); shown != nullptr && shown->_sequenceId == id) shown->_sequenceId = 0;
      })
      .SetTarget(GetGameObject());
  ResultLook::PlayPopupSound(Sound);
}

namespace {

const eng::Color ChipColor(0.1f, 0.12f, 0.18f, 1.0f);

}  // namespace

// Captions are looked up inside the builder, so they use the localization current when it runs,
// not when the template is registered.
void UIHeroLevelUpPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {900.0f, 860.0f});
    auto& popup = root.AddComponent<UIHeroLevelUpPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    popup.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
    const Localization& texts = Localization::Current();

    ResultLook::Label(body, "Title", {0.0f, 370.0f}, {800.0f, 80.0f}, 52.0f, texts.Get("CONTEXT_LEVEL_UP"))
        .SetColor(UIPopupLook::TitleColor);
    // The card's tier chip beside its name, under the title.
    eng::Image& chip = UIPopupLook::Panel(body, "TierChip", {-330.0f, 280.0f}, {110.0f, 64.0f}, ChipColor);
    chip.SetRaycastTarget(false);
    popup.tierText = ResultLook::Label(chip.GetTransform(), "Tier", {}, {110.0f, 64.0f}, 40.0f);
    eng::Text& name = ResultLook::Label(body, "Name", {70.0f, 280.0f}, {660.0f, 70.0f}, 48.0f);
    name.SetAlignment(eng::TextAnchor::MiddleLeft);
    popup.nameText = name;
    eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", body, {-200.0f, 10.0f}, {400.0f, 400.0f});
    popup.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
    // The new level on a badge at the picture's foot.
    eng::Image& badge = UIPopupLook::Panel(body, "LevelBadge", {-200.0f, -215.0f}, {200.0f, 64.0f}, ChipColor);
    badge.SetRaycastTarget(false);
    ResultLook::Label(badge.GetTransform(), "Caption", {-45.0f, 0.0f}, {90.0f, 64.0f}, 36.0f, "Lv.");
    popup.levelText = ResultLook::Label(badge.GetTransform(), "Level", {45.0f, 0.0f}, {90.0f, 64.0f}, 40.0f);

    // One row per stat: caption, the value before, an arrow, the value after.
    auto row = [&body, &texts](const std::string& name, const char* caption, float y, eng::Handle<eng::GameObject>& rowRoot,
                               eng::Handle<eng::Text>& before, eng::Handle<eng::Text>& after) {
      eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, body, {220.0f, y}, {420.0f, 70.0f});
      rowRoot = rect.GetGameObject();
      ResultLook::Label(rect.GetTransform(), "Caption", {-140.0f, 0.0f}, {140.0f, 60.0f}, 32.0f, texts.Get(caption));
      before = ResultLook::Label(rect.GetTransform(), "Before", {10.0f, 0.0f}, {120.0f, 60.0f}, 36.0f);
      // The arrow's box fills the gap exactly: the before value ends at x 70 (10 + 60) and the
      // after value starts at 110 (170 - 60).
      ResultLook::Label(rect.GetTransform(), "Arrow", {90.0f, 0.0f}, {40.0f, 60.0f}, 36.0f, ">");
      after = ResultLook::Label(rect.GetTransform(), "After", {170.0f, 0.0f}, {120.0f, 60.0f}, 36.0f);
      after->SetColor(Palette::Able);
    };
    row("LevelRow", "CONTEXT_LEVEL", 130.0f, popup.levelRoot, popup.beforeLevelText, popup.afterLevelText);
    row("AttackRow", "CONTEXT_ATTACK", 20.0f, popup.attackRoot, popup.beforeAttackText, popup.afterAttackText);
    row("HpRow", "CONTEXT_HP", -90.0f, popup.hpRoot, popup.beforeHpText, popup.afterHpText);

    // The button's callback keeps a handle instead of a pointer, so a press after the popup is
    // gone does nothing.
    const eng::Handle<UIHeroLevelUpPopup> self(popup);
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -360.0f}, {360.0f, 80.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Close();
                            });
  });
}

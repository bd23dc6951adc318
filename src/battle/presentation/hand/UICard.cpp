/*
 * Draws one card of the hand and keeps its affordability display in step with the player's energy.
 * The two-argument Refresh copies the card, looks up its balance data and keeps pointers to the
 * battle and to the player's energy, which Update then reads on each run. It has to come before
 * the one-argument Refresh and Replace, and Link before Slide; both orders are enforced by a
 * throw. RenewFrameFx spawns the frame effect hidden and leaves it to Update to show it.
 */
#include "battle/presentation/hand/UICard.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/resources/UISkeletonCardImage.h"
#include "app/widgets/UIIconList.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/simulation/Battle.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/presentation/HeroAttrIconTable.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Sprite.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

const eng::Vector3 kOne{1.0f, 1.0f, 1.0f};
const eng::Color kUnaffordableTint{0.5f, 0.5f, 0.5f, 1.0f};

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  if (eng::GameObject* live = object.Get()) live->SetActive(active);
}

// A missing table or a type without an entry gives an empty list, so the caller still binds it and
// the icons of an earlier card do not stay.
std::vector<std::shared_ptr<eng::Sprite>> AttributeIcons(int type) {
  std::vector<std::shared_ptr<eng::Sprite>> sprites;
  const HeroAttrIconTable* table = HeroAttrIconTable::Instance();
  if (table == nullptr) return sprites;
  for (const ImageRef& icon : table->GetIcons(type).value_or(std::vector<ImageRef>{})) {
    sprites.push_back(icon.Load<eng::Sprite>());
  }
  return sprites;
}

}  // namespace

// Keeps raw pointers into the battle, so the battle has to outlive the card's use of it. The card
// itself is copied.
void UICard::Refresh(const BattleCard& card, Battle& battle) {
  _card = card;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  _cardData = balance != nullptr ? balance->GetCard(card.type) : CardData::Null;
  GetGameObject().SetName("card: " + std::to_string(card.id));

  _battle = &battle;
  try {
    _energy = &battle.Energy(card.playerNo);
  } catch (const std::out_of_range&) {
    _energy = nullptr;  // a player the battle lacks has no energy to cover anything
  }

  if (UISkeletonCardImage* art = cardImage.Get()) art->Load(card.type);

  if (eng::Gradient* bg = bgImage.Get(); bg != nullptr && colorPalette) {
    const CardColorPalette::Data colors = colorPalette->Find(_cardData.tier);
    bg->SetColors(ToColor(colors.bgTop), ToColor(colors.bgBottom));
  }

  // Both flags can be false, as the category is compared with each kind separately; such a card
  // shows neither level nor spell parts.
  const bool hero = _cardData.category == CardCategory::Hero;
  const bool spell = _cardData.category == CardCategory::Spell;
  if (eng::Text* cost = costText.Get()) cost->SetText(std::to_string(_cardData.cost));
  SetActive(levelRootObj, hero);
  if (eng::Text* level = levelText.Get()) level->SetText(hero ? std::to_string(card.level) : std::string());
  // Only a spell that costs nothing hides its cost; a hero with cost 0 still shows it.
  SetActive(costRootObj, !(spell && _cardData.cost <= 0));
  SetActive(spellStateObj, spell);

  if (UIIconList* icons = attrIconList.Get()) icons->Bind(AttributeIcons(card.type));

  RenewFrameFx();

  // Marker i lights from stack i upwards: stack 0 lights the first marker alone, stack 2 the first
  // three.
  for (std::size_t i = 0; i < spellStacks.size(); ++i) SetActive(spellStacks[i], card.stack >= static_cast<int>(i));

  // An unstacked spell keeps the hero frame; the spell frame starts at stack 1.
  if (eng::Image* frame = frameImage.Get()) frame->SetSprite(spell && card.stack > 0 ? spellFrameSprite : heroFrameSprite);
}

void UICard::Refresh(const BattleCard& card) {
  if (_battle == nullptr) throw std::logic_error("card " + std::to_string(Id()) + " redrawn before it was shown");
  Refresh(card, *_battle);
}

// Swaps the frame effect for the one that fits the current card: by tier for a hero, by stack for
// the rest. It reads _card and _cardData, so Refresh sets both first.
void UICard::RenewFrameFx() {
  TemplateRef frame;
  if (const FxTable* table = FxTable::Instance()) {
    frame = _cardData.category == CardCategory::Hero ? table->GetHeroCardFrame(_cardData.tier)
                                                     : table->GetSpellCardFrame(_card.stack);
  }
  // The old effect goes back before any of the early returns below, so a card without a new frame
  // does not keep the previous one.
  if (eng::GameObject* previous = _frameFx.Get()) TemplatePool::Return(previous);
  _frameFx.Reset();

  TemplatePool* pool = TemplatePool::Instance();
  if (pool == nullptr || !frame) return;
  eng::GameObject* fx = pool->Spawn(frame.Name(), kOne);
  if (fx == nullptr) return;
  // Hidden until the energy display finds the card affordable.
  fx->SetActive(false);
  eng::Transform& transform = fx->GetTransform();
  transform.SetParent(&GetTransform(), false);
  transform.SetLocalScale(kOne);
  transform.SetLocalPosition({});
  transform.SetSiblingIndex(2);
  _frameFx = fx;
}

// Sets both directions of the link. An earlier slot is not told and keeps pointing at the card
// until it is unlinked, cleared or linked to another one.
void UICard::Link(UICardSlot& slot) {
  slot.Link(*this);
  _slot = &slot;
  // A pooled card comes back to the hand with its guide, which shows itself only while the
  // tutorial is open.
  SetActive(tutorialGuide, slot.SlotType() != CardSlotType::Next);
}

// The slot's position is read once, at the call, so a slot that moves later is not followed. With
// a delay of 0.2 s the card arrives at 0.7 s, and the optional punch runs from 0.8 s to 1.3 s.
void UICard::Slide(float delay, eng::Vector3 from, bool punchScale) {
  UICardSlot* slot = _slot.Get();
  if (slot == nullptr) throw std::logic_error("card " + std::to_string(Id()) + " slides without a slot");
  eng::Transform& transform = GetTransform();
  const eng::Transform& target = slot->Rect().GetTransform();
  // A card still on its way from an earlier move starts over from here.
  eng::Tweens::Kill(GetGameObject());
  transform.SetPosition(from);
  transform.SetLocalScale(target.LocalScale());

  eng::Sequence sequence = eng::Tweens::NewSequence();
  sequence.AppendInterval(delay);
  sequence.Append(eng::Tweens::Move(transform, target.Position(), SlideDuration));
  if (punchScale) {
    sequence.AppendInterval(0.1f);
    sequence.Append(eng::Tweens::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.5f, 1, 1.0f));
  }
  // This target is what lets the Kill at the top of Slide and the one in OnDisable find the whole
  // sequence, its delay included.
  sequence.SetTarget(GetGameObject());
}

void UICard::Replace(const BattleCard& card) {
  Refresh(card);

  const FxTable* table = FxTable::Instance();
  TemplatePool* pool = TemplatePool::Instance();
  if (table == nullptr || pool == nullptr) return;
  const CommonFxData* effect = nullptr;
  // A tier outside 1 to 4 is redrawn without an effect.
  switch (_cardData.tier) {
    case 1: effect = &table->replaceCardT1; break;
    case 2: effect = &table->replaceCardT2; break;
    case 3: effect = &table->replaceCardT3; break;
    case 4: effect = &table->replaceCardT4; break;
    default: return;
  }
  eng::GameObject* fx = pool->Spawn(effect->templ.Name(), kOne);
  if (fx == nullptr) return;
  eng::Transform& transform = fx->GetTransform();
  transform.SetParent(&GetTransform(), false);
  transform.SetLocalPosition(effect->offset);
  transform.SetLocalScale(kOne);

  // The callback runs seconds later, when the effect may already be gone, so it holds a handle and
  // checks it instead of keeping a raw pointer.
  const eng::Handle<eng::GameObject> wrapper(fx);
  eng::Sequence back = eng::Tweens::NewSequence();
  back.AppendInterval(ReplaceFxDuration);
  back.AppendCallback([wrapper] {
    if (wrapper) TemplatePool::Return(wrapper.Get());
  });
  // The timer belongs to the effect and not to the card, so killing the card's own moves does not
  // stop the effect from going back to its pool.
  back.SetTarget(*fx);
}

void UICard::OnPointerClick(eng::PointerEventData& data) {
  const UICardSlot* slot = _slot.Get();
  if (slot == nullptr || slot->SlotType() != CardSlotType::Current) return;
  EventBus::Instance().cardClicked.Raise({this, &data});
  // Rapid taps must not stack punches: each one springs back to where the last one began.
  eng::Transform& transform = GetTransform();
  eng::Tweens::Kill(transform, true);
  eng::Tweens::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.1f, 0, 1.0f);
}

// The share of the cost that the energy covers, from 0 to 1. Cost 4 with energy 3 gives 0.75, and
// energy 6 is capped at 1. A free card is full even without an energy source, while a missing
// source counts as 0 for a card that costs something.
float UICard::TargetFill() const {
  const int cost = _cardData.cost;
  if (cost <= 0) return 1.0f;
  const int energy = _energy != nullptr ? _energy->Value() : 0;
  if (energy <= 0) return 0.0f;
  return std::min(static_cast<float>(energy) / static_cast<float>(cost), 1.0f);
}

void UICard::Update() {
  eng::Image* gauge = gaugeImage.Get();
  const UICardSlot* slot = _slot.Get();
  // A card in the next slot, or in none, is not compared with the energy: its gauge is emptied,
  // and tint, animation and frame effect stay as they were.
  if (slot == nullptr || slot->SlotType() == CardSlotType::Next) {
    if (gauge != nullptr) gauge->SetFillAmount(0.0f);
    return;
  }
  UISkeletonCardImage* art = cardImage.Get();
  eng::GameObject* fx = _frameFx.Get();
  const float target = TargetFill();
  // Decided by the exact share, not by the smoothed gauge, so the card lights up as soon as the
  // energy suffices even if the gauge is still catching up.
  const bool affordable = target >= 1.0f;
  if (gauge != nullptr) {
    gauge->GetGameObject().SetActive(!affordable);
    if (!affordable) {
      gauge->SetFillAmount(
          eng::Mathf::SmoothDamp(gauge->FillAmount(), target, _gaugeVel, GaugeSmoothTime, eng::Time::DeltaTime()));
    }
  }
  if (art != nullptr) {
    art->SetColor(affordable ? eng::Color::white : kUnaffordableTint);
    art->SetAnimationSpeed(affordable ? 1.0f : 0.0f);
  }
  if (fx != nullptr) fx->SetActive(affordable);
}

// Slides are registered on the game object and tap punches on the transform, so both have to be
// killed.
void UICard::OnDisable() {
  eng::Tweens::Kill(GetGameObject());
  eng::Tweens::Kill(GetTransform());
}

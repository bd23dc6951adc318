/*
 * Shows one season reward as a tile and sends the claim for it when tapped. Bind stores which
 * reward the tile stands for, and Refresh works out its covers, art, amount and colours from the
 * session's record. OnClick reads the record anew, since it may have changed after the last draw.
 * The tile does not mark itself received after a claim; it takes another Bind or Refresh to show
 * that. Build makes the widgets once per tile and stores them in the handles that Refresh uses.
 */
#include "screens/season/UISeasonRewardListItem.h"

#include "app/ui/ScreenZones.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/core/RecordExtensions.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModeRequests.h"
#include "screens/season/SeasonLook.h"

namespace {

Core::SeasonRecord RecordOf(int season) {
  const Session* session = Session::Instance();
  // Without a session a default record stands in, so Refresh and OnClick need no case of their own
  // for it.
  return session != nullptr ? session->FindSeasonRecord(season) : Core::SeasonRecord{};
}

void SetActive(const eng::Handle<eng::GameObject>& object, bool on) {
  if (eng::GameObject* target = object.Get()) target->SetActive(on);
}

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UISeasonRewardListItem::Bind(int season, SeasonRewardCategory category, const SeasonRewardData& data) {
  // All three fields must be in place before Refresh, which finds the record, the reward and the
  // covers through them.
  _season = season;
  _category = category;
  _rewardData = data;
  Refresh();
}

const Core::GameResource& UISeasonRewardListItem::Reward() const {
  // The reference points into _rewardData, so the next Bind changes what it refers to.
  return _category == SeasonRewardCategory::Premium ? _rewardData.premiumReward : _rewardData.freeReward;
}

void UISeasonRewardListItem::Refresh() {
  const Core::SeasonRecord record = RecordOf(_season);
  const bool received = SeasonRecordExtensions::IsReceivedReward(record, _category, _rewardData.level);
  const bool reached = record.trophy >= _rewardData.reqTrophy;
  // Without the pass a premium reward stays locked however many trophies there are. For a reward
  // at 200 and a record of 250, the tile is locked without the pass and shows the claim bar with
  // it, until the reward is received.
  if (_category == SeasonRewardCategory::Premium && !record.upgraded) {
    SetActive(lockedStateObj, true);
    SetActive(unlockedStateObj, false);
  } else {
    SetActive(lockedStateObj, !reached);
    SetActive(unlockedStateObj, !received && reached);
  }
  // Set apart from the other two: a received reward that is reached has neither the lock nor the
  // bar, just this cover.
  SetActive(receivedStateObj, received);

  // A recycled item must not show the picture of the reward it held before.
  if (_imageRequest) _imageRequest->Cancel();
  // Card and emote rewards store a new request below; other rewards load none and leave this
  // empty.
  _imageRequest = nullptr;
  const bool canLoad = ResourceLoader::Instance() != nullptr;
  const Core::GameResource& reward = Reward();
  eng::Image* card = cardImage.Get();
  eng::Image* image = rewardImage.Get();
  eng::Text* amount = rewardAmount.Get();
  // The frame has no handle of its own and is found as the card image's parent. Switching it off
  // hides the card picture with it.
  eng::GameObject* cardFrame = card != nullptr && card->GetTransform().Parent() != nullptr
                                   ? &card->GetTransform().Parent()->GetGameObject()
                                   : nullptr;
  if (reward.category == GameResourceCategory::Card) {
    if (cardFrame != nullptr) cardFrame->SetActive(true);
    if (image != nullptr) image->GetGameObject().SetActive(false);
    if (amount != nullptr) amount->SetText(eng::NetFormat::Format(reward.cardExp, "N0"));
    if (card != nullptr && canLoad) {
      // The load can finish after the tile is gone, so the callback holds a handle and tests it.
      // Fitting waits for the callback because the picture's size is not known before.
      const eng::Handle<eng::Image> shown(*card);
      _imageRequest = ResourceLoader::LoadCardImage(reward.cardType, *card, CardTransformType::Small, [shown] {
        if (eng::Image* loaded = shown.Get()) UIPopupLook::FitInParent(*loaded);
      });
    }
  } else {
    if (cardFrame != nullptr) cardFrame->SetActive(false);
    if (image != nullptr) {
      image->GetGameObject().SetActive(true);
      image->GetTransform().SetLocalScale(eng::Vector3::one);
    }
    if (reward.category == GameResourceCategory::Emote) {
      if (image != nullptr && canLoad) {
        const eng::Handle<eng::Image> target(image);
        _imageRequest = ResourceLoader::LoadEmote(reward.emote, [target](std::shared_ptr<eng::Sprite> sprite) {
          if (eng::Image* shown = target.Get(); shown != nullptr && sprite) shown->SetSprite(std::move(sprite));
        });
      }
    } else {
      // These pictures come straight from the table, with no request to cancel later.
      if (const GameResourceIconTable* icons = GameResourceIconTable::Instance(); icons != nullptr && image != nullptr) {
        if (auto sprite = icons->Find(reward.category).large.Load<eng::Sprite>()) image->SetSprite(std::move(sprite));
      }
      // Amounts below 1 leave the text blank instead of showing a zero.
      if (amount != nullptr) amount->SetText(reward.point < 1 ? std::string() : eng::NetFormat::Format(reward.point, "N0"));
    }
  }

  if (colorPalette) {
    const RewardCategory wanted =
        _category == SeasonRewardCategory::Premium ? RewardCategory::Premium : RewardCategory::Free;
    const RewardColorPalette::Data colours = colorPalette->Find(wanted);
    // Uses the entry only if it is of the wanted type; otherwise the background keeps the colours
    // it has.
    if (colours.type == wanted) {
      if (eng::Gradient* background = bgImage.Get()) background->SetColors(ToColor(colours.bg1), ToColor(colours.bg2));
    }
  }
}

void UISeasonRewardListItem::OnClick() {
  const Core::SeasonRecord record = RecordOf(_season);
  // Trophies are tested before the receipt, so an unreached level gets its own message. Both tests
  // answer on the spot and send nothing.
  if (record.trophy < _rewardData.reqTrophy) {
    UIAlerter::Show(Protocol::TrophyNotEnough);
    return;
  }
  if (SeasonRecordExtensions::IsReceivedReward(record, _category, _rewardData.level)) {
    UIAlerter::Show("ALERTER_ALREADY_RECEIVED_REWARD");
    return;
  }
  // The pass is the server's to check: a premium claim without it comes back refused.
  ModeRequests::Sent(GameClient::Instance().GetSeasonRewardReq(_season, _category == SeasonRewardCategory::Premium,
                                                              _rewardData.level));
}

namespace {

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, SeasonLook::RewardSize);
  auto& item = root.AddComponent<UISeasonRewardListItem>();
  // If this load gives nothing, Refresh skips the colours and the tile keeps the gradient set
  // below.
  item.colorPalette = eng::Resources::Load<RewardColorPalette>(PresentationTables::ResourceName("RewardColorPalette"));

  // The item's background takes the taps.
  eng::Image& back = eng::UIBuilder::CreateImage("Background", root.GetTransform(), {}, {}, eng::Color::white);
  back.Rect().Stretch();
  auto& gradient = back.GetGameObject().AddComponent<eng::Gradient>();
  gradient.SetColors(Palette::TileTop, Palette::TileBottom);
  item.bgImage = gradient;

  // The reward's art from the top, its amount along the bottom.
  constexpr float Art = 84.0f;
  constexpr float AmountHeight = 36.0f;
  eng::Image& reward = eng::UIBuilder::CreateImage("RewardImage", root.GetTransform(), {}, {}, eng::Color::white);
  ScreenZones::Pin(reward.Rect(), ScreenZones::Top, {0.0f, -8.0f}, {Art, Art});
  // The art, the amount and the covers all let touches through, or they would take the taps meant
  // for the background.
  reward.SetRaycastTarget(false);
  reward.SetPreserveAspect(true);
  item.rewardImage = reward;
  eng::RectTransform& cardFrame = eng::UIBuilder::CreateRect("CardFrame", root.GetTransform());
  // Shares its centre with the reward image: 4 + 92 / 2 and 8 + 84 / 2 both lie 50 below the top,
  // so card and other art sit at the same spot.
  ScreenZones::Pin(cardFrame, ScreenZones::Top, {0.0f, -4.0f}, {Art + 8.0f, Art + 8.0f});
  // Centred, not stretched: the picture comes at its own pixels and the frame shrinks it to fit.
  eng::Image& card = eng::UIBuilder::CreateImage("CardImage", cardFrame.GetTransform(), {}, {Art, Art}, eng::Color::white);
  card.SetRaycastTarget(false);
  item.cardImage = card;
  eng::Text& amount = eng::UIBuilder::CreateText("RewardAmount", root.GetTransform(), {}, {}, "", Palette::CaptionFont);
  // Spans the tile's width less 8, which leaves 4 at either side. It is raised by 8, the height
  // given to the Unlocked bar, so the two do not overlap.
  amount.Rect().Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {-8.0f, AmountHeight});
  amount.SetAlignment(eng::TextAnchor::MiddleCenter);
  amount.SetRaycastTarget(false);
  item.rewardAmount = amount;

  // The covers are made after the art and the amount, and later siblings draw on top. They start
  // hidden, and Refresh decides which to show.
  const auto state = [&root](const std::string& name, eng::Color color) -> eng::GameObject& {
    eng::Image& cover = eng::UIBuilder::CreateImage(name, root.GetTransform(), {}, SeasonLook::RewardSize, color);
    cover.Rect().Stretch();
    cover.SetRaycastTarget(false);
    cover.GetGameObject().SetActive(false);
    return cover.GetGameObject();
  };
  item.lockedStateObj = state("Locked", SeasonLook::LockedColor);
  item.receivedStateObj = state("Received", SeasonLook::ReceivedColor);
  // A bright bar under a reward that can be claimed now.
  eng::Image& unlocked = eng::UIBuilder::CreateImage("Unlocked", root.GetTransform(), {}, {}, SeasonLook::UnlockedColor);
  ScreenZones::SpanBottom(unlocked.Rect(), 8.0f);
  unlocked.SetRaycastTarget(false);
  unlocked.GetGameObject().SetActive(false);
  item.unlockedStateObj = unlocked.GetGameObject();
}

}  // namespace

std::shared_ptr<const eng::Template> UISeasonRewardListItem::Template() {
  // Made on the first call and kept for the rest of the run, so the free and the premium row build
  // their tiles from the same template.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}

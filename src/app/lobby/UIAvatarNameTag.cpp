/*
 * Fills an avatar's name tag with its name, rank text and rank icon, and keeps them current.
 * Initialize binds the avatar, subscribes and draws once; after that, name and rank events lead
 * back to Refresh. The name is the tag's own copy, replaced by name pushes, while the rank is read
 * from the avatar at each refresh.
 */
#include "app/lobby/UIAvatarNameTag.h"

#include "app/lobby/Avatar.h"
#include "app/ui/Palette.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/RankIconTable.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

void UIAvatarNameTag::OnDestroy() { _events.Clear(); }

void UIAvatarNameTag::Initialize(Avatar& body) {
  SetOwner(body);
  _name = body.UserName();
  // Listening from here, not from Awake: a tag made while the lobby is hidden wakes only when it
  // shows, and the changes in between would be lost.
  EventBus& bus = EventBus::Instance();
  // Cleared first, so that initializing again doesn't leave two subscriptions for one event.
  _events.Clear();
  _events.Add(bus.avatarNameChanged.Subscribe<&UIAvatarNameTag::OnAvatarNameChanged>(this));
  _events.Add(bus.myRankChanged.Subscribe([this] { OnMyRankChanged(); }));
  Refresh();
  // Places the tag at once instead of waiting for the next LateUpdate.
  Follow();
}

void UIAvatarNameTag::OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change) {
  const Avatar* owner = Owner();
  // The event is heard by each tag, so a change for another user is ignored here.
  if (!owner || owner->Id() != change.id()) return;
  _name = change.name();
  Refresh();
}

void UIAvatarNameTag::OnMyRankChanged() {
  const Avatar* owner = Owner();
  if (owner && owner->IsMine()) Refresh();
}

void UIAvatarNameTag::Refresh() {
  const Avatar* owner = Owner();
  // Without an owner the rank is 0, which shows the same text as being outside the ranking.
  const int rank = owner ? owner->Rank() : 0;
  const bool mine = owner && owner->IsMine();
  if (eng::Text* name = nameText.Get()) {
    name->SetText(_name);
    name->SetColor(mine ? Palette::OwnName : eng::Color::white);
  }
  if (eng::Text* text = rankText.Get()) {
    text->GetGameObject().SetActive(true);
    const Localization& texts = Localization::Current();
    if (rank <= 0) {
      text->SetText(texts.Get(OutsideRankKey));
    } else {
      try {
        text->SetText(texts.GetFormat(RankTextKey, rank));
      } catch (const eng::FormatError&) {
        text->SetText(std::to_string(rank));  // a broken text table still shows the number
      }
    }
  }
  if (eng::Image* icon = rankIcon.Get()) {
    const RankIconTable* table = RankIconTable::Instance();
    std::shared_ptr<eng::Sprite> sprite = table ? table->GetIcon(rank).Load<eng::Sprite>() : nullptr;
    icon->SetSprite(sprite);
    // Hidden when there is no table or no sprite for the rank, since an image without a sprite
    // would draw as a plain box.
    icon->GetGameObject().SetActive(sprite != nullptr);
  }
}

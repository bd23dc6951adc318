#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "screens/social/UIFriendRowItem.h"

// The look of the friend and invitation rows: avatar, name, last login and points on the left,
// the row's buttons on the right.
class FriendRowLook {
 public:
  struct Action {
    std::string name;
    std::string labelKey;
    eng::Color color;
    std::function<void()> onClick;
  };

  // The row's root, its texts and avatar (set on item), then one button per action, left to right.
  template <class Record>
  static void Build(eng::GameObject& root, UIFriendRowItem<Record>& item, const std::vector<Action>& actions) {
    Parts parts = BuildParts(root, actions);
    item.avatarImage = parts.avatar;
    item.nameText = parts.name;
    item.lastLoginTimeText = parts.lastLogin;
    item.lpText = parts.lp;
  }

  // A button handler that runs the item's action while the item lives.
  template <class Item>
  static std::function<void()> Call(const eng::Handle<Item>& item, void (Item::*action)()) {
    return [item, action] {
      if (Item* target = item.Get()) (target->*action)();
    };
  }

  // The row's root, before its item is added.
  static void Root(eng::GameObject& root);
  // A player's picture in a square frame at the row's left edge, `inset` in, `size` across: the
  // frame keeps a picture of any size inside, and it shows only once its picture has come.
  // Returns the picture's image.
  static eng::Image& Avatar(eng::Transform& row, float inset, float size);

 private:
  struct Parts {
    eng::Image* avatar;
    eng::Text* name;
    eng::Text* lastLogin;
    eng::Text* lp;
  };
  static Parts BuildParts(eng::GameObject& root, const std::vector<Action>& actions);
};

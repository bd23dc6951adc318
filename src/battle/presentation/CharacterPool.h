#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/presentation/CharacterAvatarBodies.h"
#include "foundation/events/GameEvent.h"
#include "foundation/singletons/Singleton.h"
#include "platform/anim/RigData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"

class Character;

// Loads the rig template of each card once and reuses its rig instances: a unit's character is a
// fresh wrapper around a pooled rig, and returning it puts the rig back, inactive, under the pool's
// object. Every view change destroys the idle rigs; the first one also loads every hero's template.
class CharacterPool : public Singleton<CharacterPool> {
 public:
  static constexpr std::string_view PooledCharacterTag = "PooledCharacter";
  static constexpr float RigScale = 0.12f;

  struct Pool {
    std::shared_ptr<eng::Template> templ;
    // The skeleton data the template's rigs play; known once one was made.
    std::shared_ptr<const eng::RigData> data;
    std::vector<eng::Handle<eng::GameObject>> instances;
  };

  // The character of a card type (card 1's art for types below 1), in a new wrapper named
  // "Character_{type}", at 0.12 of the rig's size, times the card's hero scale unless
  // useOriginalScale. None for a type the balance data lacks or whose template does not load.
  Character* Get(int type, bool useOriginalScale);
  // A character of the art `key`, in a wrapper named `name`, its rig at `rigScale`; none when the
  // art's template does not load. The nexus and tools take their art this way.
  Character* GetByKey(std::string_view key, std::string name, float rigScale);

  // Puts the wrapper's rig back into its pool and destroys the wrapper (its battle entity ends at
  // once). False, and nothing changes, for a wrapper without a rig or with a rig of no known pool.
  bool Return(eng::GameObject& wrapper);

  // The pool of a card key, loading its template on first use; none while the template does not
  // load (a later call tries again).
  Pool* GetOrCreatePool(std::string_view key);
  // The rig template of a card key, "Character/Rig (key)"; none when it is not there.
  static std::shared_ptr<eng::Template> LoadTemplate(std::string_view key);
  // Destroys every idle rig; the templates stay.
  void Clear();

  const std::map<std::string, Pool, std::less<>>& Pools() const { return _pools; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnViewChanged();

  std::map<std::string, Pool, std::less<>> _pools;
  EventSubscription _viewChanged;
  // The lobby's avatars come from this pool while it is enabled.
  std::unique_ptr<CharacterAvatarBodies> _avatarBodies;
};

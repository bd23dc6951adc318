#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

// One player of a rank list: rank, avatar, name, record and points; the player's own row is
// marked. Its info button opens that player's profile.
class UIRankListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIRankListItem";

  struct Source {
    Protocol::RankType type = Protocol::Dual;
    std::string userId;
    std::string name;
    int avatar = 0;
    int rank = 0;
    int tier = 0;
    int lp = 0;
    int win = 0;
    int lose = 0;
    int wave = 0;
    int playTime = 0;  // seconds
  };

  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> statText;
  eng::Handle<eng::Text> lpText;
  eng::Handle<eng::Image> avatarImage;
  eng::Handle<eng::GameObject> selfRecordStateObj;

  void Bind(const Source& source);
  const Source& GetSource() const { return _source; }
  void Refresh() override;
  void OnClickInfo();

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnSelected(UIListItem& /*selected*/) override {}

 private:
  Source _source;
  ResourceLoader::RequestPtr _avatarImageRequest;
};

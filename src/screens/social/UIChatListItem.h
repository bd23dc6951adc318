#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "foundation/presentation/ChatColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

// One chat line: the sender's avatar, name, rank and how long ago, the message on a background
// of one's own or another's colour, and a report button on other players' lines.
class UIChatListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIChatListItem";

  eng::Handle<eng::Image> avatarImage;
  eng::Handle<eng::Image> bgImage;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> msgText;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> timeText;
  std::shared_ptr<const ChatColorPalette> colorPalette;
  eng::Handle<eng::Image> rankIcon;
  // The icon of rank r is entry r - 1; ranks past the end show none.
  std::vector<std::shared_ptr<eng::Sprite>> rankIconSprites;
  eng::Handle<eng::GameObject> reportButton;

  void Bind(const Protocol::ChatLog& log);
  const Protocol::ChatLog& Source() const { return _source; }

  // A line is drawn once, when bound.
  void Refresh() override {}

  // Reports the sender, with the reported line.
  void OnClickReport();

  // The overlay's pop-and-fade of this line; a new bind stops it, so a recycled line is never
  // taken away by the sequence of its earlier message.
  void SetSequence(int id);
  // Its last step: forgets the id without stopping what runs it.
  void SequenceEnded() { _sequenceId = 0; }
  int Sequence() const { return _sequenceId; }

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnDestroy() override;

 private:
  void StopSequence();

  Protocol::ChatLog _source;
  ResourceLoader::RequestPtr _avatarRequest;
  int _sequenceId = 0;
};

#pragma once

#include <memory>

#include "app/widgets/UIListItem.h"
#include "foundation/core/Mail.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Text.h"

// One row of the mailbox: title, sender and the time left. A tap opens the mail.
class UIMailListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIMailListItem";

  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Text> senderText;
  eng::Handle<eng::Text> expireTimeText;

  void Bind(const Core::Mail& mail);
  const Core::Mail& Source() const { return _source; }

  // The texts are set once per bind; they do not count down.
  void Refresh() override;

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnClick() override;
  void OnSelected(UIListItem& /*selected*/) override {}

 private:
  Core::Mail _source;
};

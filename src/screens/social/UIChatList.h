#pragma once

#include "app/lobby/ChatLog.h"
#include "app/widgets/UIListT.h"
#include "platform/engine/Routine.h"
#include "protocol.pb.h"
#include "screens/social/UIChatListItem.h"

// The lobby's chat, while enabled: as a history that starts from the last maxItem lines and grows
// with every new one, or as an overlay (useFade) in which each new line pops in and fades out
// after about five seconds.
class UIChatList : public UIListT<UIChatListItem> {
 public:
  static constexpr float PunchSeconds = 0.1f;
  static constexpr float ShownSeconds = 4.0f;
  static constexpr float FadeSeconds = 1.0f;

  // The log followed; the app's one log when unset.
  ChatLog* chatLog = nullptr;
  int maxItem = 10;
  bool useFade = false;

  UIChatListItem& AddLog(const Protocol::ChatNotify& notify);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ChatLog* Log();
  eng::Routine LoadHistory();
  void PlayOverlay(UIChatListItem& item);
  void RebuildLayout();

  ChatLog* _listened = nullptr;
};

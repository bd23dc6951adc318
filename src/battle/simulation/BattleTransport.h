#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/BattleStepData.h"
#include "foundation/events/ForwardTypes.h"

// The battle's requests to the game server. The connection layer implements it; every callback
// runs on the main thread, never inside a tick.
class BattleTransport {
 public:
  // The server's answers to these requests carry no fields.
  using SuccessCallback = std::function<void()>;
  // The result code of a failed request; true means handled, false hands the error on to the
  // connection's common handling.
  using ErrorCallback = std::function<bool(Protocol::ResponseCode code)>;

  virtual ~BattleTransport() = default;

  // The local step data, as the non-blocking request SynchronizeBattle.
  virtual void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess,
                                 ErrorCallback onError) = 0;
  // The one-second keep-alive, non-blocking; its answer is ignored.
  virtual void ReportAlive() = 0;
  // Asks to go on alone after the peer went silent; a blocking request.
  virtual void SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback onError) = 0;
  // The battle log after a desynchronisation, one JSON text per record; the answer is ignored.
  virtual void ReportCorruptBattle(std::vector<std::string> logs) = 0;

 protected:
  BattleTransport() = default;
  BattleTransport(const BattleTransport&) = default;
  BattleTransport& operator=(const BattleTransport&) = default;
};

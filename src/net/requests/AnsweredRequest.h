#pragma once

#include "net/GameRequestBase.h"
#include "protocol/EventType.h"

namespace GameRequest {

enum class RequestMode { Blocking, NonBlocking };

// A request whose answer is for its caller alone: the class's own success step changes nothing and
// takes the answer as handled, so whatever the caller chained does the work. Error codes go the
// common way.
template <class RequestT, class ResponseT, EventType TypeV, RequestMode ModeV = RequestMode::Blocking>
class AnsweredRequest : public GameRequestBase<RequestT, ResponseT> {
 public:
  EventType Type() const override { return TypeV; }
  bool IsNonBlock() const override { return ModeV == RequestMode::NonBlocking; }

 protected:
  explicit AnsweredRequest(const RequestT& request) : GameRequestBase<RequestT, ResponseT>(request) {}

  bool HandleSuccess(const ResponseT&) override { return true; }
};

}  // namespace GameRequest

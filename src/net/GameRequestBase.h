#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "net/IGameRequest.h"
#include "platform/engine/Lifetime.h"
#include "protocol/MessageCodec.h"

// The base of every request class: RequestT is the request message, ResponseT its response.
//
// A caller chains its own callbacks on the request it got from a builder, each with the lifetime
// token of its owner (a screen's Lifetime(), say): a callback whose owner is gone is skipped as if
// it was never set, so an answer that arrives after its screen closed never reaches the screen.
//
// On Ok the class's success step runs, then the caller's success callback; the answer counts as
// handled when either says so. On any other code the caller's error callback runs first and may
// take it; otherwise the class's error step decides.
template <class RequestT, class ResponseT>
class GameRequestBase : public IGameRequest {
 public:
  using Request = RequestT;
  using Response = ResponseT;
  using SuccessCallback = std::function<bool(const ResponseT& response)>;
  using ErrorCallback = std::function<bool(Protocol::ResponseCode code, const Core::ErrorInfo& info)>;

  // Each replaces the callback set before.
  GameRequestBase& OnSuccess(eng::LifetimeToken owner, SuccessCallback callback) {
    _onSuccess = {std::move(owner), std::move(callback)};
    return *this;
  }
  GameRequestBase& OnError(eng::LifetimeToken owner, ErrorCallback callback) {
    _onError = {std::move(owner), std::move(callback)};
    return *this;
  }

  bool Process(const PacketReader& reader) final {
    // An answer comes once: the callbacks go with it, and with them anything they hold.
    const auto onSuccess = std::exchange(_onSuccess, {});
    const auto onError = std::exchange(_onError, {});
    const Protocol::ResponseCode code = reader.Code();
    if (code == Protocol::Ok) {
      const ResponseT response = reader.GetResponseData<ResponseT>();
      bool handled = HandleSuccess(response);
      if (onSuccess.Live()) handled = onSuccess.callback(response) || handled;
      return handled;
    }
    const Core::ErrorInfo info = reader.ErrorInfo();
    if (onError.Live() && onError.callback(code, info)) return true;
    return HandleError(code, info);
  }

 protected:
  // Serialises the message now; the message itself is not kept.
  explicit GameRequestBase(const RequestT& request) : IGameRequest(Serialize(request)) {}

  // The class's success step: updates the session, raises its events, opens its popups.
  virtual bool HandleSuccess(const ResponseT& response) = 0;
  // The class's error step; the common handling unless a class has its own.
  virtual bool HandleError(Protocol::ResponseCode code, const Core::ErrorInfo& info) {
    return HandleCommonError(code, info);
  }

 private:
  template <class Callback>
  struct Chained {
    eng::LifetimeToken owner;
    Callback callback;
    bool Live() const { return callback && owner.IsAlive(); }
  };

  static std::optional<sio::Bytes> Serialize(const RequestT& request) {
    try {
      const std::string bytes = MessageCodec::Serialize(request);
      return sio::Bytes(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  Chained<SuccessCallback> _onSuccess;
  Chained<ErrorCallback> _onError;
};

/*
 * Carries game requests to the channel and their answers back. Push either sends at once or
 * queues; Step moves one queued request into the in-flight slot and sends it; its answer frees the
 * slot through OnBlockingAck. Both kinds of request end in OnAck, which runs the request's own
 * processing and shows errors.
 */
#include "net/RequestPipeline.h"

#include <algorithm>
#include <exception>
#include <string>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/TimeUtils.h"
#include "net/GameUi.h"

namespace {

bool AcceptedBeforeLogin(EventType type) { return type == EventType::LoginReq || type == EventType::CreateAccountReq; }

void ShowProcessingError(EventType type, std::string_view message) {
  // C++ exceptions carry no stack trace; the popup keeps its place empty.
  GameUi::Current().ShowError(Localization::Current().GetFormat(RequestPipeline::ProcessingErrorKey,
                                                                EventTypeExtensions::Name(type), message, ""));
}

}  // namespace

// The type is read before the pointer is moved into the queue, because the event at the end still
// needs it.
void RequestPipeline::Push(std::shared_ptr<IGameRequest> request) {
  if (!request || !_channel.IsOpen()) return;
  request->createdTime = TimeUtils::GetCurrentClientTick();
  const EventType type = request->Type();
  if (!AcceptedBeforeLogin(type) && _channel.ReadConnectionState() != ConnectionStates::Logined) return;

  if (request->IsNonBlock()) {
    // The answer's closure is all that holds a non-blocking request.
    _channel.Send(type, request->data, [request](const PacketReader& reader) {
      // Raised before the answer is processed, whereas a blocking request raises it afterwards.
      // The closure uses no member of the pipeline, so it needs no lifetime token.
      EventBus::Instance().requestProcessed.Raise(request->Type());
      OnAck(*request, reader);
    });
  } else {
    _pendingBlockRequests.push_back(std::move(request));
  }
  EventBus::Instance().requestQueued.Raise(type);
}

void RequestPipeline::Step() {
  if (!_processingBlockRequests.empty() || _pendingBlockRequests.empty()) return;
  std::shared_ptr<IGameRequest> request = std::move(_pendingBlockRequests.front());
  _pendingBlockRequests.pop_front();
  // Marked as in flight before sending, since OnBlockingAck accepts only answers to requests it
  // finds here.
  _processingBlockRequests.push_back(request);
  // Unchecked, as the socket drops an emission it cannot send: the request then holds the queue
  // until the connection ends.
  _channel.Send(request->Type(), request->data,
                [token = _lifetime.Token(), this, request](const PacketReader& reader) {
                  if (token.IsAlive()) OnBlockingAck(request, reader);
                });
}

void RequestPipeline::Drop() {
  _pendingBlockRequests.clear();
  _processingBlockRequests.clear();
}

EventType RequestPipeline::ProcessingRequest() const {
  return _processingBlockRequests.empty() ? EventType::None : _processingBlockRequests.front()->Type();
}

std::int64_t RequestPipeline::ElapsedTimeFromRequestLocked() const {
  if (_processingBlockRequests.empty()) return 0;
  // Counted from Push, so time spent in the queue is included: pushed at 1000, sent at 1400, asked
  // at 1500 gives 500.
  return TimeUtils::GetCurrentClientTick() - _processingBlockRequests.front()->createdTime;
}

void RequestPipeline::OnBlockingAck(const std::shared_ptr<IGameRequest>& request, const PacketReader& reader) {
  const auto found = std::find(_processingBlockRequests.begin(), _processingBlockRequests.end(), request);
  // A dropped request stays dropped: no callback of it runs.
  if (found == _processingBlockRequests.end()) return;
  // The slot is freed before processing, so IsRequestLocked is already false while the request
  // handles its answer. OnAck catches what processing throws, so requestProcessed still follows.
  _processingBlockRequests.erase(found);
  OnAck(*request, reader);
  EventBus::Instance().requestProcessed.Raise(request->Type());
}

void RequestPipeline::OnAck(IGameRequest& request, const PacketReader& reader) {
  try {
    // Processing runs first, whatever the result code; returning true suppresses the popup and
    // toast even for an error code.
    const bool handled = request.Process(reader);
    const Protocol::ResponseCode code = reader.Code();
    if (handled || code == Protocol::Ok) return;
    Core::ErrorInfo info = reader.ErrorInfo();
    if (code == Protocol::InternalError) {
      GameUi::Current().ShowError(code, std::move(info.context), std::move(info.stack));
    } else {
      GameUi::Current().Alert(code, std::move(info.context));
    }
  } catch (const std::exception& error) {
    ShowProcessingError(request.Type(), error.what());
  } catch (...) {
    ShowProcessingError(request.Type(), "unknown error");
  }
}

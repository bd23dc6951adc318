#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/ConnectionStates.h"
#include "net/IGameRequest.h"
#include "net/PacketReader.h"
#include "platform/engine/Lifetime.h"
#include "platform/socketio/Value.h"
#include "protocol/EventType.h"

// What the pipeline needs of the connection.
class RequestChannel {
 public:
  using AckHandler = std::function<void(const PacketReader& ack)>;

  virtual ~RequestChannel() = default;
  // A connection exists and its socket is open.
  virtual bool IsOpen() const = 0;
  // The connection state as the screens read it (which may store Reconnecting).
  virtual ConnectionStates ReadConnectionState() = 0;
  // Emits "request"; onAck runs on the main thread when the answer comes, never when the
  // connection is closed or lost first.
  virtual void Send(EventType type, const std::optional<sio::Bytes>& data, AckHandler onAck) = 0;
};

// Sends requests and hands their answers back: blocking requests strictly one at a time in push
// order, at most one a frame; non-blocking ones at once. Main thread only.
//
// A blocking request whose answer never comes holds the queue until Drop (the connection ends);
// ElapsedTimeFromRequestLocked tells the loading indicator how long it has waited.
class RequestPipeline {
 public:
  // The key of the processing-error popup text: request type, error message, stack.
  static constexpr std::string_view ProcessingErrorKey = "ERROR_MESSAGE_PROCESSING_FAILED";

  explicit RequestPipeline(RequestChannel& channel) : _channel(channel) {}
  RequestPipeline(const RequestPipeline&) = delete;
  RequestPipeline& operator=(const RequestPipeline&) = delete;

  // Drops the request silently when the socket is not open, or, for anything but LoginReq and
  // CreateAccountReq, when the client is not logged in. Otherwise stamps it, sends a non-blocking
  // one or queues a blocking one, and raises requestQueued.
  void Push(std::shared_ptr<IGameRequest> request);

  // The frame's step: sends the next waiting blocking request when none is in flight.
  void Step();

  // Forgets the waiting and the in-flight requests; none of their callbacks runs.
  void Drop();

  bool IsRequestLocked() const { return !_processingBlockRequests.empty(); }
  // The in-flight request's type, or None.
  EventType ProcessingRequest() const;
  // Ms from the in-flight request's push to now; 0 when none is in flight.
  std::int64_t ElapsedTimeFromRequestLocked() const;
  std::size_t PendingCount() const { return _pendingBlockRequests.size(); }

  // Handles one answer: the request's own processing, then, unless it took the answer, the
  // internal-error popup (500) or the result code's toast. A fault while doing so (bytes that do
  // not parse, a failing step, a malformed error context) is shown in the processing-error popup.
  static void OnAck(IGameRequest& request, const PacketReader& reader);

 private:
  void OnBlockingAck(const std::shared_ptr<IGameRequest>& request, const PacketReader& reader);

  RequestChannel& _channel;
  std::deque<std::shared_ptr<IGameRequest>> _pendingBlockRequests;
  std::vector<std::shared_ptr<IGameRequest>> _processingBlockRequests;  // at most one
  eng::LifetimeSource _lifetime;
};

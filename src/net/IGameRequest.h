#pragma once

#include <cstdint>
#include <optional>

#include "foundation/core/ErrorRecords.h"
#include "net/PacketReader.h"
#include "platform/socketio/Value.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"

// One request to the game server: its serialised message, its type, and the handling of its
// answer. Requests are shared: the request queue holds a blocking one, the acknowledgement's
// closure a non-blocking one, and the builder's caller the one it chains callbacks on.
class IGameRequest {
 public:
  virtual ~IGameRequest() = default;
  IGameRequest(const IGameRequest&) = delete;
  IGameRequest& operator=(const IGameRequest&) = delete;

  // The message as sent; none when it could not be serialised (it is sent without bytes).
  std::optional<sio::Bytes> data;
  // Client time of the push, ms since 1970-01-01 UTC.
  std::int64_t createdTime = 0;

  virtual EventType Type() const = 0;
  // Non-blocking requests skip the single-file queue.
  virtual bool IsNonBlock() const { return false; }
  // Handles the answer; true when nothing more needs doing. Throws what parsing or a step throws.
  virtual bool Process(const PacketReader& reader) = 0;

  // What every request does with a code that neither a callback nor its own step took: the
  // maintenance, ban and expired-session popups, whose button disconnects and returns to the
  // title scene. False for any other code. Throws when the context of 501 or 400 is no valid JSON.
  static bool HandleCommonError(Protocol::ResponseCode code, const Core::ErrorInfo& info);

 protected:
  explicit IGameRequest(std::optional<sio::Bytes> bytes) : data(std::move(bytes)) {}
};

/*
 * Forwards calls to the shared Connection and keeps no other state, so thread safety, handler
 * storage and the dropping of events while not connected are decided there; arguments taken by
 * value are moved on.
 */
#include "platform/socketio/Socket.h"

#include "platform/socketio/detail/Connection.h"

namespace sio {

Socket::Socket(std::shared_ptr<detail::Connection> connection) : _connection(std::move(connection)) {}

Socket::~Socket() = default;

void Socket::On(std::string event, Handler handler) { _connection->On(std::move(event), std::move(handler)); }

void Socket::Off(std::string_view event) { _connection->Off(event); }

void Socket::Off() { _connection->OffAll(); }

void Socket::Emit(std::string_view event, std::vector<Value> args, AckHandler ack) {
  _connection->Emit(event, std::move(args), std::move(ack));
}

std::string Socket::Id() const { return _connection->SocketId(); }

bool Socket::Connected() const { return _connection->Connected(); }

}  // namespace sio

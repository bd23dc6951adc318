#include "platform/socketio/Manager.h"

#include <exception>
#include <optional>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "platform/core/Log.h"
#include "platform/socketio/detail/Connection.h"

namespace sio {

namespace detail {

// The I/O loop. The thread holds it too, so that it outlives a Manager destroyed from the thread.
struct IoRuntime {
  boost::asio::io_context context{1};
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work{
      boost::asio::make_work_guard(context)};
};

}  // namespace detail

namespace {

void RunLoop(const std::shared_ptr<detail::IoRuntime>& io) {
  for (;;) {
    try {
      io->context.run();
      return;
    } catch (const std::exception& e) {
      eng::Log::Platform(eng::LogLevel::Error, std::string("socket.io I/O thread: ") + e.what());
    } catch (...) {
      eng::Log::Platform(eng::LogLevel::Error, "socket.io I/O thread: unknown exception");
    }
  }
}

}  // namespace

Manager::Manager(std::string_view address, ManagerOptions options)
    : _io(std::make_shared<detail::IoRuntime>()),
      _connection(std::make_shared<detail::Connection>(_io->context, Address::Parse(address), std::move(options))),
      _socket(new sio::Socket(_connection)) {
  _thread = std::thread([io = _io] { RunLoop(io); });
  if (_connection->AutoConnect()) Open();
}

Manager::~Manager() {
  if (std::this_thread::get_id() == _thread.get_id()) {
    // Destroyed by one of our own handlers: the thread cannot be joined from itself. Close here and
    // let it run dry; it owns the loop until it ends.
    _connection->ShutdownHere();
    _io->work.reset();
    _thread.detach();
    return;
  }
  _connection->Shutdown();
  boost::asio::post(_io->context, [io = _io] { io->work.reset(); });
  _thread.join();
}

void Manager::Open() { _connection->Open(); }

void Manager::Close() { _connection->Close(); }

void Manager::SetReconnectionAttempts(int attempts) { _connection->SetReconnectionAttempts(attempts); }

int Manager::ReconnectionAttempts() const { return _connection->ReconnectionAttempts(); }

ManagerState Manager::State() const { return _connection->State(); }

}  // namespace sio

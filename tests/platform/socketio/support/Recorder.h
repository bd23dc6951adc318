/*
 * Keeps a copy of each packet it is given, in order of arrival, behind one mutex. Handlers from
 * Listen and Ack add packets, and the test thread waits with WaitFor before it reads them with
 * Count or Of. The handlers hold a pointer to the recorder, so it must outlive the sockets it
 * listens to.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/socketio/Socket.h"

namespace siotest {

using namespace std::chrono_literals;

// Collects what a socket raises, on the I/O thread, for the test thread to wait on.
class Recorder {
 public:
  void Listen(sio::Socket& socket, const std::vector<std::string>& events) {
    for (const auto& event : events) {
      socket.On(event, [this](const sio::Packet& packet) { Add(packet); });
    }
  }

  // Files the answer under a name the test picks, so that WaitFor and Of find it like an event.
  // Type, arguments, attachments and id are kept.
  sio::Socket::AckHandler Ack(std::string name) {
    return [this, name](const sio::Packet& packet) {
      Add(sio::Packet(packet.Type(), name, packet.Arguments(), packet.Attachments(), packet.Id()));
    };
  }

  void Add(const sio::Packet& packet) {
    std::lock_guard lock(_mutex);
    _packets.push_back(packet);
    _changed.notify_all();
  }

  // count is a total since the start, as packets are never removed: a second "connect" needs a
  // count of 2. False means the time ran out.
  bool WaitFor(const std::string& name, std::size_t count = 1, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return CountLocked(name) >= count; });
  }

  std::size_t Count(const std::string& name) {
    std::lock_guard lock(_mutex);
    return CountLocked(name);
  }

  std::vector<sio::Packet> Of(const std::string& name) {
    std::lock_guard lock(_mutex);
    std::vector<sio::Packet> out;
    for (const auto& p : _packets) {
      if (p.EventName() == name) out.push_back(p);
    }
    return out;
  }

  std::vector<std::string> Names() {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& p : _packets) out.push_back(p.EventName());
    return out;
  }

 private:
  // Expects the caller to hold _mutex, which is not recursive and so must not be locked here
  // again.
  std::size_t CountLocked(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& p : _packets) n += p.EventName() == name;
    return n;
  }

  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<sio::Packet> _packets;
};

}  // namespace siotest

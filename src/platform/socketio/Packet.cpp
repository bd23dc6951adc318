/*
 * Stores a packet's fields in one const block that its copies share. The default constructor
 * allocates a block too, so the accessors need no null check on a new packet.
 */
#include "platform/socketio/Packet.h"

namespace sio {

Packet::Packet() : _contents(std::make_shared<const Contents>()) {}

Packet::Packet(PacketType type, std::string eventName, std::vector<Value> arguments,
               std::vector<Bytes> attachments, std::optional<std::int64_t> id, std::string nsp)
    : _contents(std::make_shared<const Contents>(Contents{type, std::move(nsp), id, std::move(eventName),
                                                          std::move(arguments), std::move(attachments)})) {}

}  // namespace sio

/*
 * Carries WebSocket messages over plain TCP or TLS, with one template for both. Start leads
 * through name lookup, connect, the TLS handshake where there is one and the WebSocket handshake,
 * each step starting the next from its completion. Then Read keeps itself going and hands messages
 * to the owner's callbacks, while Queue and Write send frames one after another. Close and Fail
 * both set _closing and empty the callbacks, so the owner hears nothing more, save the one
 * onClosed that Fail delivers. Nothing is locked: calls must come from the I/O thread.
 */
#include "platform/socketio/detail/Transport.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace sio::detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

// Longest time a graceful close may take, the sending of queued frames included.
constexpr std::chrono::seconds CloseGrace{1};
// A client masks what it sends through a buffer of this size, one write call per buffer: large
// enough that a big request leaves in a few calls, small enough to keep per connection.
constexpr std::size_t WriteBufferBytes = std::size_t{64} << 10;

// These count as the peer ending the connection, not as an error. A bare end of stream is among
// them, since a peer may leave without a WebSocket close frame or a TLS close_notify.
bool IsCleanEnd(const error_code& ec) {
  return ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset ||
         ec == ssl::error::stream_truncated;
}

// Pending operations hold a shared pointer to the object, so it lives until the last completion
// has run, even after its owner lets go. It must therefore be made by make_shared, as Create does.
template <class Next>
class WebSocketTransport final : public Transport, public std::enable_shared_from_this<WebSocketTransport<Next>> {
  static constexpr bool Tls = !std::is_same_v<Next, beast::tcp_stream>;

 public:
  WebSocketTransport(asio::io_context& io, const Address& address, TransportOptions options,
                     TransportEvents events)
      : _address(address),
        _options(std::move(options)),
        _events(std::move(events)),
        _ws(MakeStream(io, _options)),
        _resolver(io),
        _closeTimer(io) {}

  void Start() override {
    error_code ec;
    const auto ip = asio::ip::make_address(_address.host, ec);
    // One deadline for connecting and the TLS handshake, counted from here, so a slow name lookup
    // uses up part of it.
    beast::get_lowest_layer(_ws).expires_after(_options.handshakeTimeout);
    if (!ec) {
      _isIp = true;
      Connect(std::vector<tcp::endpoint>{tcp::endpoint(ip, _address.port)});
      return;
    }
    _resolver.async_resolve(_address.host, std::to_string(_address.port),
                            [self = this->shared_from_this()](const error_code& e, tcp::resolver::results_type r) {
                              if (e) return self->Fail(e, "cannot resolve the host");
                              self->Connect(std::vector<tcp::endpoint>(r.begin(), r.end()));
                            });
  }

  void SendText(std::string text) override { Queue(std::move(text)); }
  void SendBinary(Bytes bytes) override { Queue(std::move(bytes)); }

  // A graceful close lets queued frames leave and then exchanges close frames; an abrupt one, or
  // one before the WebSocket is open, drops the socket at once. If a write is under way, its
  // completion starts the close handshake once the queue is empty.
  void Close(bool graceful) override {
    if (_closing) {
      if (!graceful) Drop();  // cuts short a goodbye under way
      return;
    }
    _closing = true;
    _events = {};
    if (!graceful || !_open) return Drop();
    _closeTimer.expires_after(CloseGrace);
    _closeTimer.async_wait([self = this->shared_from_this()](const error_code& e) {
      if (!e) self->Drop();
    });
    if (!_writing) CloseHandshake();
  }

 private:
  using Frame = std::variant<std::string, Bytes>;

  static websocket::stream<Next> MakeStream(asio::io_context& io, const TransportOptions& options) {
    if constexpr (Tls) {
      return websocket::stream<Next>(io, *options.tls);
    } else {
      return websocket::stream<Next>(io);
    }
  }

  void Connect(const std::vector<tcp::endpoint>& endpoints) {
    // The lookup may have completed just before Close cancelled it; the later steps check for the
    // same reason.
    if (_closing) return;
    beast::get_lowest_layer(_ws).async_connect(
        endpoints, [self = this->shared_from_this()](const error_code& e, const tcp::endpoint&) {
          if (e) return self->Fail(e, "cannot connect");
          // A request leaves as a text frame and a binary frame: with Nagle's algorithm the second
          // waits for the peer's delayed acknowledgement of the first.
          error_code ignored;
          beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true), ignored);
          if constexpr (Tls) {
            self->TlsHandshake();
          } else {
            self->WebSocketHandshake();
          }
        });
  }

  void TlsHandshake() {
    if (_closing) return;
    auto& stream = _ws.next_layer();
    // Server name indication carries names only, never address literals.
    if (!_isIp && !SSL_set_tlsext_host_name(stream.native_handle(), _address.host.c_str())) {
      return Fail(error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                  "cannot set the TLS server name");
    }
    // OpenSSL's own name check, so that a mismatch is reported as one.
    X509_VERIFY_PARAM* param = SSL_get0_param(stream.native_handle());
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const int named = _isIp ? X509_VERIFY_PARAM_set1_ip_asc(param, _address.host.c_str())
                            : X509_VERIFY_PARAM_set1_host(param, _address.host.c_str(), 0);
    if (named != 1) {
      return Fail(error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                  "cannot set the TLS host name check");
    }
    stream.set_verify_mode(ssl::verify_peer);
    stream.async_handshake(ssl::stream_base::client, [self = this->shared_from_this()](const error_code& e) {
      if (!e) return self->WebSocketHandshake();
      // OpenSSL only says "certificate verify failed"; the check that failed is the useful part.
      std::string what = "TLS handshake failed";
      const long verify = SSL_get_verify_result(self->_ws.next_layer().native_handle());
      if (verify != X509_V_OK) what += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
      self->Fail(e, what);
    });
  }

  void WebSocketHandshake() {
    if (_closing) return;
    // From here the WebSocket stream keeps its own time limits.
    beast::get_lowest_layer(_ws).expires_never();
    // The last two values switch off the idle limit and Beast's own pings; a silent server is
    // noticed by Connection's ping timer instead.
    _ws.set_option(websocket::stream_base::timeout{_options.handshakeTimeout, websocket::stream_base::none(), false});
    _ws.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "cardlane"); }));
    _ws.read_message_max(_options.maxMessageSize);
    // One frame per message: the peer reassembles nothing, and a large one costs few writes.
    _ws.auto_fragment(false);
    _ws.write_buffer_bytes(WriteBufferBytes);
    _ws.async_handshake(_address.HostHeader(), _address.Target(), [self = this->shared_from_this()](const error_code& e) {
      if (e) return self->Fail(e, "WebSocket handshake failed");
      // Set before onOpen, so a frame sent from inside it is written at once; frames queued
      // earlier start below, unless a write is already running.
      self->_open = true;
      // Called through a copy: the callee may close us, which clears _events.
      if (auto onOpen = self->_events.onOpen) onOpen();
      if (self->_closing) return;
      self->Read();
      if (!self->_writing && !self->_queue.empty()) self->Write();
    });
  }

  // Asks for the next message only after the callback has returned, so messages are delivered in
  // order and one at a time. The buffer keeps its own size, so each message needs a fresh one over
  // the emptied _incoming; it is a member because it must outlive this call.
  void Read() {
    // A message is read straight into the bytes handed on, so a binary one is never copied.
    _buffer.emplace(_incoming);
    _ws.async_read(*_buffer, [self = this->shared_from_this()](const error_code& e, std::size_t) {
      if (self->_closing) return;
      if (e) return self->Fail(e, "connection lost");
      Bytes bytes = std::move(self->_incoming);
      self->_incoming.clear();
      if (self->_ws.got_text()) {
        std::string text(bytes.begin(), bytes.end());
        if (auto onText = self->_events.onText) onText(std::move(text));
      } else {
        if (auto onBinary = self->_events.onBinary) onBinary(std::move(bytes));
      }
      if (!self->_closing) self->Read();
    });
  }

  void Queue(Frame frame) {
    if (_closing) return;
    _queue.push_back(std::move(frame));
    if (_open && !_writing) Write();
  }

  // The stream allows one write at a time, which _writing ensures. The buffer only points into the
  // front frame, so that frame stays queued until the completion; Queue may add behind it, since
  // push_back on a deque leaves references valid.
  void Write() {
    _writing = true;
    const Frame& frame = _queue.front();
    asio::const_buffer buffer;
    if (const auto* text = std::get_if<std::string>(&frame)) {
      _ws.text(true);
      buffer = asio::buffer(*text);
    } else {
      _ws.binary(true);
      buffer = asio::buffer(std::get<Bytes>(frame));
    }
    _ws.async_write(buffer, [self = this->shared_from_this()](const error_code& e, std::size_t) {
      self->_writing = false;
      self->_queue.pop_front();
      if (e) {
        if (!self->_closing) self->Fail(e, "cannot send");
        return;
      }
      // The queue is emptied even while closing; the goodbye follows the last frame, unless the
      // grace timer has already dropped the socket.
      if (!self->_queue.empty()) {
        self->Write();
      } else if (self->_closing && !self->_dropped) {
        self->CloseHandshake();
      }
    });
  }

  void CloseHandshake() {
    // The result is ignored: whether or not the peer answered, the socket is dropped next.
    _ws.async_close(websocket::close_code::normal, [self = this->shared_from_this()](const error_code&) { self->Drop(); });
  }

  // Reports a failure once. _closing is set first, so the operations that Drop cancels do not
  // report again, and onClosed is moved out before the callbacks are emptied. It is called last,
  // as the owner may then call Close or release this object; the running completion still holds
  // it.
  void Fail(const error_code& ec, std::string_view what) {
    if (_closing) return;
    _closing = true;
    auto onClosed = std::move(_events.onClosed);
    _events = {};
    Drop();
    if (onClosed) onClosed(IsCleanEnd(ec), std::string(what) + ": " + ec.message());
  }

  // Cancels everything under way; their completions find _closing set and stop.
  void Drop() {
    if (_dropped) return;
    _dropped = true;
    _resolver.cancel();
    _closeTimer.cancel();
    error_code ignored;
    beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(_ws).close();
  }

  const Address _address;
  const TransportOptions _options;
  TransportEvents _events;
  websocket::stream<Next> _ws;
  tcp::resolver _resolver;
  asio::steady_timer _closeTimer;
  Bytes _incoming;
  std::optional<asio::dynamic_vector_buffer<std::uint8_t, Bytes::allocator_type>> _buffer;
  std::deque<Frame> _queue;
  bool _isIp = false;
  bool _open = false;
  bool _writing = false;
  // Set by Close or Fail to stop new work. _dropped follows when the socket is closed; between the
  // two lies the graceful goodbye.
  bool _closing = false;
  bool _dropped = false;
};

}  // namespace

std::shared_ptr<Transport> Transport::Create(asio::io_context& io, const Address& address, TransportOptions options,
                                             TransportEvents events) {
  if (address.secure) {
    // MakeStream dereferences the context, so a null one is refused before that.
    if (!options.tls) throw std::logic_error("socket.io transport: a secure address needs a TLS context");
    return std::make_shared<WebSocketTransport<beast::ssl_stream<beast::tcp_stream>>>(io, address, std::move(options),
                                                                                      std::move(events));
  }
  return std::make_shared<WebSocketTransport<beast::tcp_stream>>(io, address, std::move(options), std::move(events));
}

// A certificate file adds to the system's trusted roots and does not replace them. A store or file
// that cannot be loaded throws, so no connection starts with fewer roots than were asked for.
std::shared_ptr<ssl::context> MakeTlsContext(const std::string& caFile) {
  auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  context->set_verify_mode(ssl::verify_peer);
  error_code ec;
  context->set_default_verify_paths(ec);
  if (ec) throw std::runtime_error("socket.io TLS: cannot read the system's trust store: " + ec.message());
  if (!caFile.empty()) {
    context->load_verify_file(caFile, ec);
    if (ec) throw std::runtime_error("socket.io TLS: cannot read the certificate file \"" + caFile + "\": " + ec.message());
  }
  return context;
}

}  // namespace sio::detail

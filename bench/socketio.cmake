# The socket.io packet codec: a request going out, an answer coming in, and a login answer that
# carries a whole balance document, beside a plain copy of the same bytes.
cardlane_benchmark(bench_socketio "${CMAKE_CURRENT_LIST_DIR}/socketio/SocketIoBenchmark.cpp" DEPS platform_socketio)
# The acknowledged round trip against the local test server at three sizes, beside the official
# Node socket.io client (socketio/echo-client.js) on the same server in the same run.
cardlane_benchmark(bench_socketio_roundtrip "${CMAKE_CURRENT_LIST_DIR}/socketio/RoundTripBenchmark.cpp"
                   DEPS platform_socketio)

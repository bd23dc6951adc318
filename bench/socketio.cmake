# The socket.io packet codec: a request going out, an answer coming in, and a login answer that
# carries a whole balance document, beside a plain copy of the same bytes.
cardlane_benchmark(bench_socketio "${CMAKE_CURRENT_LIST_DIR}/socketio/SocketIoBenchmark.cpp" DEPS platform_socketio)

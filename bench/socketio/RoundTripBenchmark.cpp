// Run: ./bench_socketio_roundtrip. Sequential acknowledged echoes ("echo" answers with what it got)
// against the local test server, at a small request, a typical one and a large one. Each size first
// runs the official Node socket.io client (echo-client.js) on the same server, then ours:
//   Chained: the next emit comes from the acknowledgement's handler on the I/O thread, as the Node
//            client emits from its event loop;
//   Caller:  a caller's thread emits and waits for the answer, two thread hand-overs per trip.
// ratio_median and ratio_p99 are ours over Node's: below 1 is faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/socketio/Manager.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Set at build time, so the scripts are found whatever the working directory is.
const std::string SourceDir = CARDLANE_SOURCE_DIR;
// Trips made before sampling starts. Both of our loops leave them out of their samples, and the
// Node client is passed the same number.
constexpr int Warmup = 200;

struct Stats {
  double median = 0;
  double p99 = 0;
};

// Takes a copy because sorting reorders it; the caller still adds up its own samples afterwards.
// No samples give zeros.
Stats Summarize(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  // Picks a sample by rank without interpolating: of 1000 sorted samples, the median is index 500
  // and p99 index 990. The clamp keeps a p of 1 inside the vector.
  auto at = [&](double p) { return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * samples.size()))]; };
  return {at(0.5), at(0.99)};
}

// The limit is 65536 bytes, so of the sizes run here only 256 KiB gets 1000 trips.
int CountFor(std::int64_t bytes) { return bytes >= (64 << 10) ? 1000 : 5000; }

std::string FindNode() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/node";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  throw std::runtime_error("node is not installed");
}

// A node process; its standard output is read through out.
pid_t Spawn(const std::vector<std::string>& args, int* out) {
  int pipeFds[2];
  // Close-on-exec keeps the child from inheriting the two original descriptors.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate made as descriptor 1 does not carry the close-on-exec flag, so it survives the
  // exec as standard output.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  const std::string node = FindNode();
  std::vector<std::string> argv = {node};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // These pointers refer to the strings in argv, which must not change until the spawn has
  // returned.
  for (auto& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, node.c_str(), &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end, or reading from the pipe would never reach its end.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot start node");
  }
  *out = pipeFds[0];
  return pid;
}

// Takes over the descriptor and closes it. Blocks until the write end is closed; a read error ends
// it too, with the text so far.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// The test server (tests/server) for the whole run; it ends with this process.
class TestServer {
 public:
  TestServer() {
    // The process id in the name keeps runs at the same time apart.
    _portFile = std::filesystem::temp_directory_path() / ("cardlane-bench-sio-" + std::to_string(getpid()) + ".json");
    // A file left by an earlier process with the same id would give a stale port.
    std::filesystem::remove(_portFile);
    int out = -1;
    _pid = Spawn({SourceDir + "/tests/server/server.js", "--port-file", _portFile.string(), "--quiet", "--lifetime",
                  "900", "--parent-pid", std::to_string(getpid())},
                 &out);
    close(out);
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
      std::ifstream file(_portFile);
      // With exceptions off, a file that is absent or half written parses to a discarded value.
      // That is no object, so the loop waits 50 ms and tries again.
      const auto info = nlohmann::json::parse(file, nullptr, false);
      if (info.is_object() && info.contains("port")) {
        _port = info["port"].get<int>();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("the test server did not start (npm ci in tests/server?)");
  }
  ~TestServer() {
    kill(_pid, SIGTERM);
    // Waits for the server to exit, so it is reaped and no longer running when its port file is
    // removed.
    waitpid(_pid, nullptr, 0);
    std::filesystem::remove(_portFile);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  std::filesystem::path _portFile;
  pid_t _pid = -1;
  int _port = 0;
};

TestServer& Server() {
  // Starts on first use and is then shared by all cases. If the constructor throws, the static
  // stays uninitialised and the next call tries again.
  static TestServer server;
  return server;
}

Stats RunNodeClient(std::int64_t bytes, int count) {
  int out = -1;
  const pid_t pid = Spawn({SourceDir + "/bench/socketio/echo-client.js", Server().Url(), std::to_string(bytes),
                           std::to_string(count), std::to_string(Warmup)},
                          &out);
  // Read before waiting: a child that filled the pipe would block on its write and never exit.
  const std::string text = ReadAll(out);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto result = nlohmann::json::parse(text, nullptr, false);
  // The exit status is meaningful only after a normal exit, so that is tested first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !result.is_object()) {
    throw std::runtime_error("the Node client failed: " + text);
  }
  return {result["median_us"].get<double>(), result["p99_us"].get<double>()};
}

// A double count keeps fractions: 1500 ns gives 1.5.
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

std::unique_ptr<sio::Manager> Connect() {
  sio::ManagerOptions options;
  options.reconnection = false;
  auto manager = std::make_unique<sio::Manager>(Server().Url() + "/socket.io/", options);
  // Shared because a promise cannot be copied into the handler, and so that it outlives this
  // function if the wait times out.
  auto connected = std::make_shared<std::promise<void>>();
  // Registered before Open, so the connect event cannot come before its handler.
  manager->Socket().On(std::string(sio::Events::Connect), [connected](const sio::Packet&) { connected->set_value(); });
  manager->Open();
  if (connected->get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    throw std::runtime_error("cannot connect to the test server");
  }
  // A second connect event would set the promise again, which throws.
  manager->Socket().Off(sio::Events::Connect);
  return manager;
}

// Accepts an answer with one attachment of the sent size; the bytes themselves are not compared.
void CheckEcho(const sio::Packet& ack, std::size_t bytes) {
  if (ack.Attachments().size() != 1 || ack.Attachments()[0].size() != bytes) {
    throw std::runtime_error("the echo differs from what was sent");
  }
}

// Every trip starts and ends on the I/O thread.
std::vector<double> Chained(sio::Socket& socket, const sio::Bytes& payload, int count) {
  struct Chain {
    Chain(sio::Socket& s, const sio::Bytes& p, int n) : socket(s), payload(p), total(n) {}
    sio::Socket& socket;
    const sio::Bytes& payload;
    int total;
    int done = 0;
    Clock::time_point start;
    std::vector<double> samples;
    std::promise<void> finished;

    void Next() {
      // One start time is enough, since the next trip begins only after this one's answer.
      start = Clock::now();
      socket.Emit("echo", {sio::Binary(payload)}, [this](const sio::Packet& ack) {
        // Taken before the check, so checking the answer is not part of the sample.
        const double elapsed = Micros(Clock::now() - start);
        CheckEcho(ack, payload.size());
        // done still counts the earlier trips here: with 200 warm-up trips, the one that sees 200
        // is the first kept.
        if (done >= Warmup) samples.push_back(elapsed);
        if (++done < total) return Next();
        finished.set_value();
      });
    }
  };
  Chain chain{socket, payload, count + Warmup};
  chain.samples.reserve(static_cast<std::size_t>(count));
  auto finished = chain.finished.get_future();
  // This first emit comes from the calling thread, but it is a warm-up trip and leaves no sample.
  chain.Next();
  // Waiting on the future also makes the samples written by the handler visible to this thread.
  if (finished.wait_for(std::chrono::seconds(120)) != std::future_status::ready) throw std::runtime_error("timed out");
  return std::move(chain.samples);
}

// Every trip starts and ends on this thread.
std::vector<double> FromCaller(sio::Socket& socket, const sio::Bytes& payload, int count) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(count));
  // Counts answers over the whole run, so it needs no reset: during trip i it holds i, and the
  // answer makes it i + 1.
  std::atomic<int> answered{0};
  for (int i = 0; i < count + Warmup; ++i) {
    const auto start = Clock::now();
    socket.Emit("echo", {sio::Binary(payload)}, [&answered, bytes = payload.size()](const sio::Packet& ack) {
      CheckEcho(ack, bytes);
      // The count changes before the notification, because a woken waiter compares the value
      // again.
      answered.fetch_add(1);
      answered.notify_one();
    });
    const auto deadline = start + std::chrono::seconds(10);
    while (answered.load() == i && Clock::now() < deadline) answered.wait(i);
    if (answered.load() == i) throw std::runtime_error("timed out");
    // Includes waking this thread, the hand-over this variant is meant to show.
    if (i >= Warmup) samples.push_back(Micros(Clock::now() - start));
  }
  return samples;
}

// The trip function is a template argument, so both variants share the set-up, the Node run and
// the counters.
template <std::vector<double> (*Trips)(sio::Socket&, const sio::Bytes&, int)>
void BM_RoundTrip(benchmark::State& state) {
  const int count = CountFor(state.range(0));
  const sio::Bytes payload(static_cast<std::size_t>(state.range(0)), 7);
  Stats node;
  Stats ours;
  try {
    // The Node client finishes before our connection opens, so the two never load the server
    // together.
    node = RunNodeClient(state.range(0), count);
    auto manager = Connect();
    for (auto _ : state) {
      const auto samples = Trips(manager->Socket(), payload, count);
      ours = Summarize(samples);
      double total = 0;
      for (double s : samples) total += s;
      // The reported time is the sum of the sampled trips, in seconds, without connecting or
      // warm-up: 5000 trips of 100 µs give 0.5.
      state.SetIterationTime(total / 1e6);
    }
  } catch (const std::exception& e) {
    // Marks only this case as failed; the remaining ones still run.
    state.SkipWithError(e.what());
    return;
  }
  state.counters["median_us"] = ours.median;
  state.counters["p99_us"] = ours.p99;
  state.counters["node_median_us"] = node.median;
  state.counters["node_p99_us"] = node.p99;
  state.counters["ratio_median"] = ours.median / node.median;
  state.counters["ratio_p99"] = ours.p99 / node.p99;
}

void Sizes(benchmark::internal::Benchmark* b) {
  // One iteration is enough because it already holds thousands of trips. Manual time makes the
  // library use the sum set in the loop instead of its own clock.
  b->Arg(64)->Arg(4 << 10)->Arg(256 << 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RoundTrip<Chained>)->Name("RoundTrip/Chained")->Apply(Sizes);
BENCHMARK(BM_RoundTrip<FromCaller>)->Name("RoundTrip/Caller")->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();

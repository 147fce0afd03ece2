#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "net/NetHTTP.h"
#include "platform/SocketShim.h"
#include "support/LoopbackServer.h"
#include "support/TestApp.h"
#include "support/TestClock.h"

namespace {

constexpr size_t kBodyBytes = size_t{256} << 20;
const char kOutputFile[] = "/dev/shm/bench_download.bin";

// The client is driven by a frame loop whose frames come at most every kFramePeriod of real
// time and each count as 100 ms of application time (the most the game timer takes from one
// frame), so that the client examines what it received every fourth frame instead of every
// 333 real milliseconds: the benchmark measures the data path, not the check interval. Its idle
// limit is then 250 frames (at least 50 real milliseconds). Output goes to memory-backed files
// for both clients, so that disk write-back does not decide the race.
constexpr auto kFramePeriod = std::chrono::microseconds(200);
constexpr double kFrameMs = 100;

// One server for both clients, answering every connection with the same 256 MiB reply.
LoopbackServer& Server() {
  static LoopbackServer* const server = [] {
    StartSockets();
    auto* made = new LoopbackServer();
    made->AddReply({"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kBodyBytes) + "\r\n\r\n",
                    LoopbackServer::Ending::kClose, kBodyBytes});
    return made;
  }();
  return *server;
}

void BM_NetHTTPDownload256MiB(benchmark::State& state) {
  const int32_t port = Server().GetPort();
  TestClock::Install();
  TestApp& app = InitTestApp();
  NetHTTP http;
  for (auto _ : state) {
    http.ResetRequest(true);
    http.SetTarget("127.0.0.1", port, "file", NETHTTP_END_MARKER);
    if (!http.SendRequest() || !http.OpenOutputFile(kOutputFile)) {
      state.SkipWithError("request failed");
      break;
    }
    auto frameStart = std::chrono::steady_clock::now();
    while (http.GetState() == NETHTTP_IN_PROGRESS) {
      while (std::chrono::steady_clock::now() < frameStart + kFramePeriod) {
      }
      frameStart = std::chrono::steady_clock::now();
      app.Step(kFrameMs);
      http.Poll();
    }
    if (http.GetState() != NETHTTP_FINISHED || http.GetReceivedBytes() != static_cast<int>(kBodyBytes)) {
      const std::string failure = "transfer failed: error " + std::to_string(http.GetError()) + " after " +
                                  std::to_string(http.GetReceivedBytes()) + " bytes";
      state.SkipWithError(failure.c_str());
      break;
    }
  }
  std::remove(kOutputFile);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
  ShutdownTestApp();
}
BENCHMARK(BM_NetHTTPDownload256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

void BM_CurlDownload256MiB(benchmark::State& state) {
  const std::string url = "http://127.0.0.1:" + std::to_string(Server().GetPort()) + "/file";
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  // Receives of the client's own size (its default is 16 KiB).
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 64L * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(kOutputFile, "wb");
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const CURLcode result = curl_easy_perform(curl);
    std::fclose(file);
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (result != CURLE_OK || received != static_cast<curl_off_t>(kBodyBytes)) {
      state.SkipWithError("transfer failed");
      break;
    }
  }
  curl_easy_cleanup(curl);
  std::remove(kOutputFile);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}
BENCHMARK(BM_CurlDownload256MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

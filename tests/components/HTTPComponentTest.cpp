/*
 * Tests the HTTP download component against a loopback server on the local machine, with the test
 * playing the platform's answers to connection requests. Init queues a request. Each answer is
 * queued as a connection-ready message carrying a number, where 1 goes on to connect and 8 makes
 * the component ask again later, and each frame of kFrameMs runs the component's OnUpdate. The
 * OnError, OnStatusUpdate and OnFinish reports are recorded with copies of their lists, so tests
 * check both their order and their contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "components/HTTPComponent.h"
#include "core/ConnectionTracker.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "net/NetSocket_Common.h"
#include "support/FixtureFile.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PlatformRequests.h"
#include "support/TestApp.h"

namespace {

using Ending = LoopbackServer::Ending;

// Every step advances 100 ms, so a one-second retry spans ten frames.
constexpr double kFrameMs = 100;
// The header for the five-byte "hello" body that most replies send.
const std::string kOkHeader = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n";

// The list is copied so it outlives the signal call that carried it.
struct Report {
  std::string name;
  VariantList list;
};

class HTTPComponentTest : public ::testing::Test {
protected:
  // Members are built before the constructor body runs, and app, server and connections come
  // before http, so they all exist here.
  HTTPComponentTest() { http = AddDownloader("downloader"); }

  // A component on an entity of its own whose "OnUpdate" runs every frame, as the tree's delivery
  // runs it; its reports are recorded.
  HTTPComponent* AddDownloader(const std::string& name) {
    Entity* entity = app.GetEntityRoot()->AddEntity(new Entity(name));
    auto* component = new HTTPComponent();
    entity->AddComponent(component);
    connections.Connect(app.UpdateSignal(),
                        [entity](VariantList*) { entity->GetVariables().CallFunction("OnUpdate", nullptr); });
    // Each report's name is captured in its own lambda, so every record says which signal fired.
    for (const char* report : {"OnError", "OnStatusUpdate", "OnFinish"}) {
      connections.Connect(*component->GetFunction(report), [this, report](VariantList* list) {
        reports.push_back({report, *list});
      });
    }
    return component;
  }

  static void Call(HTTPComponent* component, const std::string& function, const VariantList& arguments) {
    // CallFunction takes a list it may change, so a copy lets callers pass temporaries and const
    // lists.
    VariantList copy(arguments);
    component->GetVariables().CallFunction(function, &copy);
  }

  void Start(HTTPComponent* component, const std::string& path) {
    // Host, port as a uint32 and path, in that order; the port is the one the loopback server
    // took.
    Call(component, "Init",
         MakeVariantList3(Variant("127.0.0.1"), Variant(static_cast<uint32_t>(server.GetPort())),
                          Variant(path)));
  }

  static void Answer(float answer) {
    // The message names no component: the last test shows answers reaching the components that
    // asked, in the order they asked.
    GetMessageManager()->QueueGUIMessageXY(GUI_MESSAGE_CONNECTION_READY, answer, 0, 0, TIMER_SYSTEM);
  }

  // Runs frames, the platform answering every connection request with ready, until the
  // component is done.
  void RunUntilDone(HTTPComponent* component) {
    // At most 100 frames, 10 seconds of application time; WaitUntilQuiet lets the server finish
    // sending before the step reads.
    for (int frame = 0; frame < 100 && component->GetState() != HTTP_COMPONENT_DONE; ++frame) {
      AnswerConnectionRequests(1);
      server.WaitUntilQuiet();
      app.Step(kFrameMs);
    }
  }

  // Runs frames until a connection request is queued and answers it; returns the milliseconds
  // that passed before it came, -1 when none came within five seconds.
  int AnswerNextRequest(float answer) {
    // It checks for a request before stepping, so one that is already queued returns 0; 0 to 5000
    // in steps of 100 gives 51 checks.
    for (int waited = 0; waited <= 5000; waited += static_cast<int>(kFrameMs)) {
      if (AnswerConnectionRequests(answer) != 0) {
        return waited;
      }
      app.Step(kFrameMs);
    }
    return -1;
  }

  std::vector<std::string> ReportNames() const {
    std::vector<std::string> names;
    for (const Report& report : reports) {
      names.push_back(report.name);
    }
    return names;
  }

  // Declared first, so the app is ready before the server and before the constructor adds the
  // downloader.
  TestApp& app = InitTestApp();
  LoopbackServer server;
  std::vector<Report> reports;
  ConnectionTracker connections;
  HTTPComponent* http = nullptr;
};

std::string ReadFile(const std::string& name) {
  // Binary mode keeps the bytes untranslated for the exact comparison.
  std::ifstream file(name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

TEST_F(HTTPComponentTest, AReplyInMemoryReportsProgressThenEveryByteOfTheBody) {
  LogCapture log;
  // More than one frame's worth of bytes, zero bytes among them.
  const size_t bodySize = 3 * NetSocket_Common::kReceiveLimitPerUpdate;
  const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(bodySize) + "\r\n\r\n";
  // The reply's third item asks for bodySize generated bytes after the header, checked below
  // against PatternByte.
  server.AddReply({header, Ending::kHold, bodySize});
  Start(http, "file");
  EXPECT_EQ(http->GetState(), HTTP_COMPONENT_WAITING_FOR_CONNECTION);
  for (int frame = 0; frame < 500 && http->GetState() != HTTP_COMPONENT_DONE; ++frame) {
    AnswerConnectionRequests(1);
    // The short sleep gives the server's thread time to send more bytes between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    app.Step(kFrameMs);
  }

  ASSERT_GE(reports.size(), 2u);
  for (const Report& report : reports) {
    EXPECT_EQ(report.list[0].GetComponent(), http) << report.name;
  }
  // Every report but the last is a status update: item 1 stays 0 and item 2 is 0 or the full size,
  // never a partial count.
  for (size_t i = 0; i + 1 < reports.size(); ++i) {
    EXPECT_EQ(reports[i].name, "OnStatusUpdate") << i;
    EXPECT_EQ(reports[i].list[1].GetUInt32(), 0u) << "a body in memory counts once it is whole";
    EXPECT_TRUE(reports[i].list[2].GetUInt32() == 0 || reports[i].list[2].GetUInt32() == bodySize) << i;
  }
  const Report& finish = reports.back();
  EXPECT_EQ(finish.name, "OnFinish");
  // OnFinish carries the body in item 1 and the raw header in item 2.
  EXPECT_EQ(finish.list[2].GetText(), header);
  const std::string& body = finish.list[1].GetText();
  ASSERT_EQ(body.size(), bodySize);
  size_t same = 0;
  // Counts the leading bytes that match; the cast to uint8_t keeps high bytes from comparing as
  // negative where char is signed.
  while (same < bodySize && static_cast<uint8_t>(body[same]) == LoopbackServer::PatternByte(same)) {
    ++same;
  }
  EXPECT_EQ(same, bodySize);
  EXPECT_TRUE(log.Contains("Downloaded " + std::to_string(bodySize) + " bytes"));
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0], "GET /file HTTP/1.0\r\nAccept: */*\r\nHost: 127.0.0.1\r\n\r\n");

  const size_t count = reports.size();
  // Another second of frames after the finish must add no report.
  app.StepFor(1000, kFrameMs);
  EXPECT_EQ(reports.size(), count) << "a finished request reports nothing more";
}

TEST_F(HTTPComponentTest, AFailedReplyIsAnErrorWithoutFinishLoggedByItsOwnText) {
  struct Case {
    const char* reply;
    uint32_t error;
    const char* logged;
  };
  // A 404 with a three-byte body, and a 200 that declares 60,000,000 bytes, which the component
  // refuses to keep.
  const Case cases[] = {
      {"HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nnop", NETHTTP_ERROR_NOT_FOUND,
       "Download failed with error 4: `4Server gave a 404: File not found. Bad url?"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 60000000\r\n\r\n", NETHTTP_ERROR_REPLY_TOO_LARGE,
       "Download failed with error 6: `4Server's reply was too large to keep."},
  };
  for (const Case& c : cases) {
    // Each case gets a new downloader named after its reply, and clearing the reports leaves only
    // this case's reports to check.
    HTTPComponent* downloader = AddDownloader(std::string("downloader for ") + c.reply);
    reports.clear();
    server.AddReply({c.reply, Ending::kClose});
    LogCapture log;
    Start(downloader, "missing");
    RunUntilDone(downloader);
    ASSERT_FALSE(reports.empty()) << c.reply;
    EXPECT_EQ(reports.back().name, "OnError") << c.reply;
    EXPECT_EQ(reports.back().list[1].GetUInt32(), c.error) << c.reply;
    const std::vector<std::string> names = ReportNames();
    // A failure never also finishes.
    EXPECT_EQ(std::count(names.begin(), names.end(), "OnFinish"), 0) << c.reply;
    EXPECT_TRUE(log.Contains(c.logged)) << c.reply;
  }
}

TEST_F(HTTPComponentTest, AFileOutputGetsTheBodyAndFinishCarriesNoText) {
  LogCapture log;
  const std::string path = FixturePath("http_component_output.bin");
  server.AddReply({kOkHeader + "hello", Ending::kHold});
  // The output file is chosen before Start; the finish then carries an empty text in item 1 and
  // nothing in item 2.
  Call(http, "SetFileOutput", MakeVariantList1(Variant(path)));
  Start(http, "file");
  RunUntilDone(http);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().name, "OnFinish");
  EXPECT_EQ(reports.back().list[1].GetKind(), VARIANT_TEXT);
  EXPECT_EQ(reports.back().list[1].GetText(), "");
  EXPECT_FALSE(reports.back().list[2].IsSet());
  EXPECT_EQ(ReadFile(path), "hello");
  EXPECT_TRUE(log.Contains("Downloaded 5 bytes"));
  // The file is removed so that later runs start without it.
  std::remove(path.c_str());
}

TEST_F(HTTPComponentTest, ConnectionAnswers) {
  struct Case {
    const char* name;
    std::vector<float> answers;
    const char* lastReport;
    uint32_t errorCode;
    size_t serverRequests;
  };
  // One answer for the first request plus one for each retry, all not ready.
  const std::vector<float> notReadyEveryTime(HTTPComponent::kMaxConnectionRetries + 1, 8.0f);
  // A refusal with 5 is passed on as error 5, and no request reaches the server.
  const Case cases[] = {
      {"ready", {1}, "OnFinish", 0, 1},
      {"not ready, then ready", {8, 8, 1}, "OnFinish", 0, 1},
      {"refused", {5}, "OnError", 5, 0},
      {"not ready after sixteen retries", notReadyEveryTime, "OnError", HTTP_COMPONENT_ERROR_NOT_READY, 0},
  };
  for (const Case& c : cases) {
    // A server of its own per case keeps the request counts apart.
    LoopbackServer caseServer;
    caseServer.AddReply({kOkHeader + "hello", Ending::kClose});
    reports.clear();
    HTTPComponent* component = AddDownloader(c.name);
    Call(component, "Init",
         MakeVariantList3(Variant("127.0.0.1"), Variant(static_cast<uint32_t>(caseServer.GetPort())),
                          Variant("file")));
    for (size_t i = 0; i < c.answers.size(); ++i) {
      const int waited = AnswerNextRequest(c.answers[i]);
      // The first request comes at once; each retry comes between 1000 and 1300 ms after the
      // answer before it.
      if (i == 0) {
        EXPECT_EQ(waited, 0) << c.name << ": asked at once";
      } else {
        // The answer is delivered a frame after it is queued; the retry comes a second later.
        EXPECT_GE(waited, 1000) << c.name << " retry " << i;
        EXPECT_LE(waited, 1300) << c.name << " retry " << i;
      }
    }
    for (int frame = 0; frame < 50 && component->GetState() != HTTP_COMPONENT_DONE; ++frame) {
      caseServer.WaitUntilQuiet();
      app.Step(kFrameMs);
    }
    // Once done, no further request comes within five seconds.
    EXPECT_EQ(AnswerNextRequest(1), -1) << c.name << ": no more requests";
    ASSERT_FALSE(reports.empty()) << c.name;
    EXPECT_EQ(reports.back().name, c.lastReport) << c.name;
    if (c.errorCode != 0) {
      EXPECT_EQ(reports.back().list[1].GetUInt32(), c.errorCode) << c.name;
    }
    EXPECT_EQ(caseServer.GetRequests().size(), c.serverRequests) << c.name;
  }
}

TEST_F(HTTPComponentTest, TheRetryCountStartsAfreshWithEachStart) {
  Start(http, "file");
  // kMaxConnectionRetries + 1 not-ready answers use up every retry; the step after them delivers
  // the last answer and the error.
  for (int answer = 0; answer <= HTTPComponent::kMaxConnectionRetries; ++answer) {
    ASSERT_NE(AnswerNextRequest(8), -1);
  }
  app.Step(kFrameMs);
  ASSERT_FALSE(reports.empty());
  ASSERT_EQ(reports.back().list[1].GetUInt32(), HTTP_COMPONENT_ERROR_NOT_READY);
  reports.clear();
  Start(http, "file");
  ASSERT_EQ(AnswerNextRequest(8), 0);
  // A second not-ready answer after the new start still brings another request, so the count began
  // again at zero.
  EXPECT_NE(AnswerNextRequest(8), -1) << "retried, not failed at once";
  EXPECT_TRUE(reports.empty());
}

TEST_F(HTTPComponentTest, AnEndedRequestIgnoresLaterAnswers) {
  struct Case {
    const char* name;
    float answer;
  };
  // One request finishes normally after the answer 1, and the other ends on the answer 3.
  for (const Case& c : {Case{"finished", 1}, Case{"refused", 3}}) {
    LoopbackServer caseServer;
    caseServer.AddReply({kOkHeader + "hello", Ending::kClose});
    HTTPComponent* component = AddDownloader(c.name);
    Call(component, "Init",
         MakeVariantList3(Variant("127.0.0.1"), Variant(static_cast<uint32_t>(caseServer.GetPort())),
                          Variant("file")));
    AnswerConnectionRequests(c.answer);
    for (int frame = 0; frame < 50 && component->GetState() != HTTP_COMPONENT_DONE; ++frame) {
      caseServer.WaitUntilQuiet();
      app.Step(kFrameMs);
    }
    ASSERT_EQ(component->GetState(), HTTP_COMPONENT_DONE) << c.name;
    const size_t requests = caseServer.GetRequests().size();
    // An answer owed to this very component, and one that nobody asked for.
    Call(component, "PrepareConnection", VariantList());
    AnswerConnectionRequests(1);
    Answer(1);
    app.StepFor(1000, kFrameMs);
    caseServer.WaitUntilQuiet();
    EXPECT_EQ(component->GetState(), HTTP_COMPONENT_DONE) << c.name;
    EXPECT_EQ(caseServer.GetRequests().size(), requests) << c.name;
  }
}

TEST_F(HTTPComponentTest, EachAnswerGoesToTheComponentThatAskedForIt) {
  // Declares 100 bytes but sends 12 and holds the connection open, so the transfer stays in
  // progress.
  server.AddReply({"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nstill coming", Ending::kHold});
  HTTPComponent* second = AddDownloader("second");
  HTTPComponent* third = AddDownloader("third");
  HTTPComponent* gone = AddDownloader("gone");
  Start(gone, "gone");
  Start(http, "first");
  Start(second, "second");
  gone->GetParent()->RemoveComponent(gone, true);
  // The three starts queued three requests; taking them here leaves later answers to be queued by
  // hand, in the order the components asked.
  ASSERT_EQ(TakeOSMessages().size(), 3u);
  Answer(1);  // owed to the removed component: heard by nobody
  // Not ready, for the first component; the ready answer after it goes to the second.
  Answer(8);
  Answer(1);
  app.Step(kFrameMs);
  EXPECT_EQ(http->GetState(), HTTP_COMPONENT_WAITING_FOR_CONNECTION) << "not ready: it asks again later";
  EXPECT_EQ(second->GetState(), HTTP_COMPONENT_TRANSFERRING);
  EXPECT_EQ(third->GetState(), HTTP_COMPONENT_IDLE) << "never asked";

  // A start while others transfer restarts none of them.
  Start(third, "third");
  // Only the third component's request is pending, since the earlier ones were taken above.
  AnswerConnectionRequests(1);
  app.Step(kFrameMs);
  server.WaitUntilQuiet();
  const std::vector<std::string> requests = server.GetRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, 12), "GET /second ");
  EXPECT_EQ(requests[1].substr(0, 11), "GET /third ");
}

TEST_F(HTTPComponentTest, AStartAfterAFinishedRequestDropsTheFormFieldsAddedBeforeIt) {
  server.AddReply({kOkHeader + "hello", Ending::kClose});
  Call(http, "AddPostData", MakeVariantList2(Variant("first"), Variant("1")));
  Start(http, "form");
  RunUntilDone(http);
  // Added before the second Start, so that Start drops it; "fresh", added after it, is sent.
  Call(http, "AddPostData", MakeVariantList2(Variant("stale"), Variant("x")));
  Start(http, "form");
  Call(http, "AddPostData", MakeVariantList2(Variant("fresh"), Variant("y z")));
  RunUntilDone(http);
  const std::vector<std::string> requests = server.GetRequests();
  ASSERT_EQ(requests.size(), 2u);
  // The body is whatever follows the blank line that ends the headers.
  const auto bodyOf = [](const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); };
  EXPECT_EQ(bodyOf(requests[0]), "first=1");
  // The space in "y z" is sent as '+'.
  EXPECT_EQ(bodyOf(requests[1]), "fresh=y+z");
}

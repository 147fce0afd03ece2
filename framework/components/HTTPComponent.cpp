#include "components/HTTPComponent.h"

#include <deque>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "core/Lifetime.h"
#include "core/MessageManager.h"
#include "core/ScalarMath.h"
#include "core/Signal.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/LogMessage.h"

namespace {

// Answers of the platform to a connection request (x of GUI message 19).
constexpr int32_t kConnectionReady = 1;
constexpr int32_t kConnectionNotReady = 8;

// The platform answers connection requests in the order they were asked, without naming the
// asker; so each answer goes to the earliest asker still owed one. An asker that died meanwhile
// takes its answer with it.
class ConnectionAnswerQueue {
public:
  static ConnectionAnswerQueue& Instance() {
    static auto* queue = new ConnectionAnswerQueue();
    return *queue;
  }

  // Queues the request for the platform and notes whom its answer is owed to.
  void Ask(HTTPComponent* asker) {
    BaseApp* app = GetApp();
    if (!m_connection.connected()) {
      // A new application: what was owed under the one before will never be answered.
      m_askers.clear();
      m_connection = app->ConnectionReadySignal().connect([this](VariantList* list) { OnAnswer(list); });
    }
    m_askers.push_back({asker, asker->GetLifetime().MakeWatch()});
    OSMessage request;
    request.type = OSMESSAGE_CONNECTION_REQUEST;
    app->QueueOSMessage(request);
  }

private:
  struct Asker {
    HTTPComponent* component;
    Lifetime::Watch life;
  };

  void OnAnswer(VariantList* list) {
    if (list == nullptr || (*list)[0].GetKind() != VARIANT_INT32 ||
        (*list)[0].GetInt32() != GUI_MESSAGE_CONNECTION_READY || m_askers.empty()) {
      return;
    }
    const Asker asker = m_askers.front();
    m_askers.pop_front();
    if (!asker.life.IsOver()) {
      asker.component->OnConnectionAnswer(TruncateToInt32((*list)[1].GetVec2().x));
    }
  }

  std::deque<Asker> m_askers;
  ScopedConnection m_connection;
};

}  // namespace

HTTPComponent::HTTPComponent() : EntityComponent("HTTP") {}

void HTTPComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  ConnectToFunction("SetFileOutput", [this](VariantList* list) { OnSetFileOutput(list); });
  ConnectToFunction("AddPostData", [this](VariantList* list) { OnAddPostData(list); });
  ConnectToFunction("Init", [this](VariantList* list) { OnInit(list); });
  ConnectToFunction("PrepareConnection", [this](VariantList* list) { OnPrepareConnection(list); });
  ConnectToOwnerFunction<&HTTPComponent::OnUpdate>("OnUpdate");
}

void HTTPComponent::OnSetFileOutput(VariantList* arguments) {
  m_outputFileName = ArgumentsOf(arguments)[0].GetText();
}

void HTTPComponent::OnAddPostData(VariantList* arguments) {
  const VariantList list = ArgumentsOf(arguments);
  const std::string& value = list[1].GetText();
  m_http.AddPostField(list[0].GetText(), value.data(), static_cast<int32_t>(value.size()));
}

void HTTPComponent::OnInit(VariantList* arguments) {
  VariantList list = ArgumentsOf(arguments);
  if (m_state == HTTP_COMPONENT_DONE) {
    m_http.ResetRequest(true);
  }
  m_http.SetTarget(list[0].GetText(), static_cast<int32_t>(list[1].GetUInt32()), list[2].GetText(),
                   NETHTTP_END_MARKER);
  // Each request has its own retries.
  m_retries = 0;
  m_state = HTTP_COMPONENT_WAITING_FOR_CONNECTION;
  OnPrepareConnection(nullptr);
}

void HTTPComponent::OnPrepareConnection(VariantList*) { ConnectionAnswerQueue::Instance().Ask(this); }

void HTTPComponent::OnConnectionAnswer(int32_t answer) {
  if (m_state != HTTP_COMPONENT_WAITING_FOR_CONNECTION) {
    return;
  }
  switch (answer) {
    case kConnectionReady:
      // No output file for a request that could not even be sent: the poll reports the failure.
      if (m_http.SendRequest() && !m_outputFileName.empty()) {
        m_http.OpenOutputFile(m_outputFileName);
      }
      m_state = HTTP_COMPONENT_TRANSFERRING;
      break;
    case kConnectionNotReady:
      if (m_retries < kMaxConnectionRetries) {
        ++m_retries;
        GetMessageManager()->QueueCallComponentFunction(this, kConnectionRetryDelayMs, "PrepareConnection",
                                                        nullptr, static_cast<int32_t>(AppGameTickRunning()));
      } else {
        Fail(HTTP_COMPONENT_ERROR_NOT_READY);
      }
      break;
    default: Fail(static_cast<uint32_t>(answer));
  }
}

void HTTPComponent::OnUpdate(VariantList*) {
  m_http.Poll();
  if (m_state != HTTP_COMPONENT_TRANSFERRING) {
    return;
  }
  if (const int32_t error = m_http.GetError()) {
    Fail(static_cast<uint32_t>(error));
    return;
  }
  VariantList list;
  list[0].SetComponent(this);
  const int received = m_http.GetReceivedBytes();
  if (m_http.GetState() == NETHTTP_IN_PROGRESS) {
    list[1].SetUInt32(static_cast<uint32_t>(received));
    list[2].SetUInt32(static_cast<uint32_t>(m_http.GetContentLength()));
    Report("OnStatusUpdate", list);
  } else if (m_http.GetState() == NETHTTP_FINISHED) {
    LogMessage("Downloaded %d bytes", received);
    m_state = HTTP_COMPONENT_DONE;
    if (const uint8_t* body = m_http.GetReplyData()) {
      // Every byte: a binary body goes on past its zero bytes.
      list[1].SetText(std::string(reinterpret_cast<const char*>(body), static_cast<size_t>(received)));
      list[2].SetText(m_http.GetReplyHeader());
    } else {
      list[1].SetText(std::string());
    }
    Report("OnFinish", list);
  }
}

void HTTPComponent::Fail(uint32_t code) {
  LogMessage("Download failed with error %u: %s", code, NetHTTPErrorText(static_cast<int32_t>(code)).c_str());
  m_state = HTTP_COMPONENT_DONE;
  VariantList list;
  list[0].SetComponent(this);
  list[1].SetUInt32(code);
  Report("OnError", list);
}

void HTTPComponent::Report(const char* name, VariantList& list) { GetVariables().CallFunction(name, &list); }

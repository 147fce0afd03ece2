#pragma once

#include <cstdint>
#include <string>

#include "entity/EntityComponent.h"
#include "net/NetHTTP.h"

class VariantList;

// Where an HTTPComponent stands; a new request starts with "Init" from any of them.
enum HTTPComponentState : int32_t {
  HTTP_COMPONENT_IDLE = 0,
  HTTP_COMPONENT_WAITING_FOR_CONNECTION = 1,  // asked the platform for a connection
  HTTP_COMPONENT_TRANSFERRING = 2,
  HTTP_COMPONENT_DONE = 3,  // finished or failed
};

// Codes of "OnError" besides the NetHTTPError values and the platform's refusals.
enum HTTPComponentError : uint32_t {
  // The platform still answered "not ready" after kMaxConnectionRetries retries.
  HTTP_COMPONENT_ERROR_NOT_READY = 8,
};

// One HTTP request of the framework's client on an entity, registered as "HTTP", driven by the
// entity's "OnUpdate" (every frame) and reporting through named functions of its own store
// (item 0 of every report is the component):
//
//   commands   "SetFileOutput"     [0] file name: the body goes to this file, not to memory
//              "AddPostData"       [0] field name, [1] value (every byte); an empty name sends
//                                  the value raw as the body of a PUT
//              "Init"              [0] host, [1] port (uint32), [2] path: starts the request
//              "PrepareConnection" asks the platform for a connection (done by "Init")
//   reports    "OnError"           [1] a NetHTTPError, a platform answer, or 8 (not ready)
//              "OnStatusUpdate"    [1] bytes received, [2] announced length (0: none); each frame
//              "OnFinish"          [1] the body (empty when it went to a file), [2] the reply
//                                  header (only with a body); once, after a transfer without error
//
// Before connecting it asks the platform for a connection (OSMessage kind 3) and waits for the
// answer (GUI message 19): 1 go, 8 not ready (asked again a second later, at most 16 times), any
// other value a refusal that ends the request. The platform answers in the order asked without
// naming the asker, so each answer goes to the asker of the earliest request still unanswered;
// nothing else may ask for connections. A component heeds an answer only while it waits for one.
class HTTPComponent : public EntityComponent {
public:
  static constexpr int32_t kMaxConnectionRetries = 16;
  static constexpr uint32_t kConnectionRetryDelayMs = 1000;

  HTTPComponent();

  void OnAdd(Entity* owner) override;

  int32_t GetState() const { return m_state; }

  // The platform's answer owed to this component's connection request (the answer of 19's x).
  void OnConnectionAnswer(int32_t answer);

private:
  void OnSetFileOutput(VariantList* arguments);
  void OnAddPostData(VariantList* arguments);
  void OnInit(VariantList* arguments);
  void OnPrepareConnection(VariantList* arguments);
  void OnUpdate(VariantList* arguments);
  // Ends the request and fires "OnError" with the code.
  void Fail(uint32_t code);
  // Fires one of the reports; the handlers may delete this component.
  void Report(const char* name, VariantList& list);

  NetHTTP m_http;
  int32_t m_retries = 0;
  int32_t m_state = HTTP_COMPONENT_IDLE;
  std::string m_outputFileName;
};

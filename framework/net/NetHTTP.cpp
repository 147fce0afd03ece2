/*
 * Runs one HTTP/1.0 request at a time over a socket from the socket factory. The caller sets the
 * target, may add form fields and an output file, calls SendRequest, then calls Poll each frame
 * until the state leaves NETHTTP_IN_PROGRESS. Poll hands the socket's receive buffer to the
 * NetHTTPReply parser, which reports the header, body progress and completion. The body goes to
 * the output file through a sink, or stays in the buffer, which FinishReply takes over. Status 301
 * or 302 restarts the request at the new target, and Fail records an error and closes the socket.
 */
#include "net/NetHTTP.h"

#include <algorithm>
#include <cstring>

#include "net/NetSocketFactory.h"
#include "net/NetSocket_Common.h"
#include "net/URLText.h"
#include "platform/TimeBudget.h"
#include "runtime/AppClock.h"
#include "runtime/SaveFolder.h"

// Any code without its own text gets the generic text, NETHTTP_ERROR_NONE included.
std::string NetHTTPErrorText(int32_t error) {
  switch (error) {
    case NETHTTP_ERROR_NO_CONNECTION: return "`4Can't find website.  Bad url or no internet?";
    case NETHTTP_ERROR_TIMED_OUT: return "`4Connection timed out. Try Later?";
    case NETHTTP_ERROR_FILE: return "`4Error writing file.  Out of space?";
    case NETHTTP_ERROR_NOT_FOUND: return "`4Server gave a 404: File not found. Bad url?";
    case NETHTTP_ERROR_TOO_MANY_REDIRECTS: return "`4Server redirected too many times. Bad url?";
    case NETHTTP_ERROR_REPLY_TOO_LARGE: return "`4Server's reply was too large to keep.";
    default: return "`4Unable to connect to the network.``";
  }
}

NetHTTP::NetHTTP() {
  // This reset deletes no file, since none is open yet.
  ResetRequest(true);
  m_socket = GetNetSocketFactory()->CreateNetSocket();
}

NetHTTP::~NetHTTP() {
  CloseAndRemoveOutputFile();
  GetNetSocketFactory()->DestroyNetSocket(m_socket);
}

void NetHTTP::SetTarget(const std::string& host, int32_t port, const std::string& path, int32_t endMode) {
  m_host = host;
  m_port = port;
  m_path = path;
  m_endMode = endMode;
}

bool NetHTTP::AddPostField(const std::string& name, const char* value, int32_t valueLength) {
  // A null value counts as empty.
  if (value == nullptr) {
    value = "";
  }
  if (!m_formBody.empty()) {
    m_formBody += '&';
  }
  // An empty name appends the value unencoded, up to its first 0 byte whatever valueLength says,
  // and makes the request a PUT.
  if (name.empty()) {
    m_methodOverride = "put";
    m_formBody += value;
    return true;
  }
  AppendURLEncoded(m_formBody, name.data(), name.size());
  m_formBody += '=';
  // A negative valueLength takes the length from the first 0 byte. E.g. fields a and x give
  // "a=<value>&x=<value>", each part encoded.
  AppendURLEncoded(m_formBody, value,
                   valueLength < 0 ? std::strlen(value) : static_cast<size_t>(valueLength));
  return true;
}

bool NetHTTP::OpenOutputFile(const std::string& name) {
  // Any earlier output file is closed and deleted first.
  CloseAndRemoveOutputFile();
  m_outputFileName = name;
  if (m_outputFile.Open(name, IFile::kModeWrite)) {
    return true;
  }
  Fail(NETHTTP_ERROR_FILE);
  return false;
}

bool NetHTTP::SendRequest() {
  // Only a new request resets the redirect count; FollowRedirect calls StartRequest directly, so
  // its count carries over.
  m_redirects = 0;
  return StartRequest();
}

bool NetHTTP::StartRequest() {
  m_bytesWritten = 0;
  m_error = NETHTTP_ERROR_NONE;
  m_replyBody.clear();
  m_replyHeader.clear();
  m_contentLength = 0;
  m_examinationPaused = false;
  m_reply.Reset(m_endMode);
  // Host and path go into the request text: control bytes there would forge header lines.
  if (!IsSafeRequestText(m_host) || !IsSafeRequestText(m_path) || !m_socket->Connect(m_host, m_port)) {
    Fail(NETHTTP_ERROR_NO_CONNECTION);
    return false;
  }
  // The header is queued before the form body; an empty body writes nothing.
  m_state = NETHTTP_IN_PROGRESS;
  m_socket->WriteString(BuildRequest());
  m_socket->WriteString(m_formBody);
  return true;
}

std::string NetHTTP::BuildRequest() const {
  // PUT comes only from the override, which only AddPostField with an empty name sets.
  std::string method = m_formBody.empty() ? "GET" : "POST";
  if (!m_methodOverride.empty()) {
    method = "PUT";
  }
  std::string path = m_path;
  // Spaces in the path become '+', so path "a b" gives "GET /a+b HTTP/1.0".
  std::replace(path.begin(), path.end(), ' ', '+');
  std::string request = method + " /" + path + " HTTP/1.0\r\n";
  request += "Accept: */*\r\n";
  request += "Host: " + m_host + "\r\n";
  if (!m_formBody.empty()) {
    request += "Content-Type: application/x-www-form-urlencoded\r\n";
    // The length counts the bytes of the form body, which is written right after the blank line.
    request += "Content-Length: " + std::to_string(m_formBody.size()) + "\r\n";
  }
  request += "\r\n";
  return request;
}

void NetHTTP::Poll() {
  // The socket is updated even when no request runs, so it keeps sending and draining.
  m_socket->Update();
  if (m_state != NETHTTP_IN_PROGRESS) {
    return;
  }
  // The socket closes itself when its connect in progress came to nothing.
  if (m_socket->GetSocketHandle() == kNoSocket) {
    Fail(NETHTTP_ERROR_NO_CONNECTION);
    return;
  }
  // The game tick while it runs, the system tick while it is paused.
  const uint32_t tick = AppTickMs(static_cast<int32_t>(AppGameTickRunning()));
  // The reply is examined when the check interval has passed, or at once when the last examination
  // stopped for time with work left.
  if (tick > m_nextCheckMs || m_examinationPaused) {
    m_nextCheckMs = tick + kCheckIntervalMs;
    ExamineReply();
    if (m_state != NETHTTP_IN_PROGRESS) {
      return;
    }
  }
  // The idle limit is checked on every poll, even between examinations.
  if (m_socket->GetIdleMs() > kIdleLimitMs) {
    Fail(NETHTTP_ERROR_TIMED_OUT);
  }
}

void NetHTTP::ExamineReply() {
  std::vector<uint8_t>& received = m_socket->GetReadBuffer();
  NetHTTPReply::BodySink sink;
  if (m_outputFile.IsOpen()) {
    // Without an output file the sink stays empty and the body remains in the receive buffer.
    sink = [this](const uint8_t* data, size_t size) { return WriteToOutputFile(data, size); };
  }
  const TimeBudget budget(kExamineTimePerPollMs);
  const auto examine = [&] {
    // WasClosedByPeer is read again on each call.
    return m_reply.Examine(received, m_socket->WasClosedByPeer(), kMaxReplyInMemory, kExamineShare, sink);
  };
  NetHTTPReply::Progress progress = examine();
  // Once the header is parsed, the reply may redirect or fail. A redirect has already replaced the
  // request, so nothing more is examined here; otherwise the body is examined in the same call.
  if (progress == NetHTTPReply::Progress::kHeader) {
    m_replyHeader = m_reply.GetHeader();
    m_contentLength = m_reply.GetContentLength();
    const int32_t status = ParseReplyHeader();
    if (status == 301 || status == 302 || m_state != NETHTTP_IN_PROGRESS) {
      return;
    }
    progress = examine();
  }
  // Examination goes on while the parser stops for time and the budget lasts. A pause that is left
  // over sets the flag that makes the next Poll examine at once.
  while (progress == NetHTTPReply::Progress::kPaused && !budget.IsSpent()) {
    progress = examine();
  }
  m_examinationPaused = progress == NetHTTPReply::Progress::kPaused;
  switch (progress) {
    case NetHTTPReply::Progress::kWaiting:
    case NetHTTPReply::Progress::kPaused:
    case NetHTTPReply::Progress::kHeader: break;
    case NetHTTPReply::Progress::kComplete: FinishReply(); break;
    case NetHTTPReply::Progress::kNoHeader: Fail(NETHTTP_ERROR_NO_CONNECTION); break;
    // A body cut short is reported as a timeout.
    case NetHTTPReply::Progress::kTruncated: Fail(NETHTTP_ERROR_TIMED_OUT); break;
    case NetHTTPReply::Progress::kTooLarge: Fail(NETHTTP_ERROR_REPLY_TOO_LARGE); break;
    case NetHTTPReply::Progress::kSinkFailed: Fail(NETHTTP_ERROR_FILE); break;
  }
}

int32_t NetHTTP::ParseReplyHeader() {
  const int32_t status = m_reply.GetStatus();
  // A redirect without a Location is not followed, and its status is still returned.
  if ((status == 301 || status == 302) && !m_reply.GetLocation().empty()) {
    FollowRedirect();
  } else if (status == 404) {
    Fail(NETHTTP_ERROR_NOT_FOUND);
  }
  return status;
}

void NetHTTP::FollowRedirect() {
  if (m_redirects >= kMaxRedirects) {
    Fail(NETHTTP_ERROR_TOO_MANY_REDIRECTS);
    return;
  }
  // Copies are taken because ResetRequest clears the path and the end mode; ResolveRedirectTarget
  // starts from the current target.
  std::string host = m_host;
  std::string path = m_path;
  int32_t port = m_port;
  if (!ResolveRedirectTarget(m_reply.GetLocation(), host, path, port)) {
    Fail(NETHTTP_ERROR_NO_CONNECTION);
    return;
  }
  ++m_redirects;
  // Only a request that writes to a file writes the redirected body to it; a name left from
  // an earlier request is not reopened.
  const bool toFile = m_outputFile.IsOpen();
  const int32_t endMode = m_endMode;
  // Keeps the form body, so a POST is sent again. The partial output file is closed and deleted,
  // then opened again, empty, under the same name.
  ResetRequest(false);
  if (toFile && !OpenOutputFile(m_outputFileName)) {
    return;
  }
  SetTarget(host, port, path, endMode);
  StartRequest();
}

void NetHTTP::FinishReply() {
  if (m_outputFile.IsOpen()) {
    // When closing fails, the file is deleted and the request fails.
    if (!m_outputFile.Close()) {
      // The last bytes did not reach the file: it is not whole.
      DeleteFileInSaveFolder(m_outputFileName, false);
      Fail(NETHTTP_ERROR_FILE);
      return;
    }
  } else {
    // The body takes the receive buffer's memory as it lies: cut after the body, then the
    // closing 0 byte.
    std::vector<uint8_t>& received = m_socket->GetReadBuffer();
    // E.g. body offset 120 and size 1000: the buffer is cut to 1120 bytes and a 0 appended. The
    // body lies at 120 to 1119, and GetReceivedBytes gives 1121 - 120 - 1 = 1000.
    received.resize(m_reply.GetBodyOffset() + m_reply.GetBodySize());
    received.push_back(0);
    m_replyBody.swap(received);
    m_replyBodyOffset = m_reply.GetBodyOffset();
    // The swap left the old reply body in the receive buffer; clearing it leaves no bytes for the
    // next examination.
    received.clear();
  }
  m_state = NETHTTP_FINISHED;
}

void NetHTTP::Fail(int32_t error) {
  m_error = error;
  m_state = NETHTTP_FAILED;
  // Closing empties the socket's buffers as well.
  m_socket->Close();
}

bool NetHTTP::WriteToOutputFile(const uint8_t* data, size_t size) {
  const int32_t written = m_outputFile.Write(data, static_cast<int32_t>(size));
  m_bytesWritten += written;
  // A short write makes the parser report kSinkFailed; m_bytesWritten counts only the bytes
  // written.
  return static_cast<size_t>(written) == size;
}

void NetHTTP::CloseAndRemoveOutputFile() {
  // A file closed by FinishReply is no longer open, so a finished download is kept.
  if (!m_outputFile.IsOpen()) {
    return;
  }
  m_outputFile.Close();
  // The name as it was opened: never a file of the same name somewhere else.
  DeleteFileInSaveFolder(m_outputFileName, false);
}

void NetHTTP::ResetRequest(bool clearForm) {
  // Host and port are kept; the form body and override are kept too when clearForm is false.
  CloseAndRemoveOutputFile();
  m_endMode = NETHTTP_END_MARKER;
  m_state = NETHTTP_IDLE;
  m_error = NETHTTP_ERROR_NONE;
  m_nextCheckMs = 0;
  m_contentLength = 0;
  m_replyBody.clear();
  m_path.clear();
  m_bytesWritten = 0;
  if (clearForm) {
    m_methodOverride.clear();
    m_formBody.clear();
  }
}

int NetHTTP::GetReceivedBytes() {
  // After a download, m_bytesWritten stays nonzero while the file is closed, so the result is the
  // bytes written. Otherwise it is the body size without the closing 0 byte.
  if (m_outputFile.IsOpen() || m_bytesWritten != 0) {
    return m_bytesWritten;
  }
  return m_replyBody.empty() ? 0 : static_cast<int>(m_replyBody.size() - m_replyBodyOffset - 1);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file/File_Default.h"
#include "net/INetSocket.h"
#include "net/NetHTTPReply.h"

class NetSocket_Common;

enum NetHTTPState : int32_t {
  NETHTTP_IDLE = 0,
  NETHTTP_IN_PROGRESS = 1,
  NETHTTP_FINISHED = 2,
  NETHTTP_FAILED = 4,
};

enum NetHTTPError : int32_t {
  NETHTTP_ERROR_NONE = 0,
  NETHTTP_ERROR_NO_CONNECTION = 1,       // no connection could be made, or no header before the reply ended
  NETHTTP_ERROR_TIMED_OUT = 2,           // idle past the limit, or closed before the body was whole
  NETHTTP_ERROR_FILE = 3,                // the output file did not open, or took a short write
  NETHTTP_ERROR_NOT_FOUND = 4,           // the server answered 404
  NETHTTP_ERROR_TOO_MANY_REDIRECTS = 5,  // more than NetHTTP::kMaxRedirects redirects in a row
  // A body kept in memory passed NetHTTP::kMaxReplyInMemory with its header, or one written to a
  // file passed 2^31 - 1 bytes.
  NETHTTP_ERROR_REPLY_TOO_LARGE = 6,
};

// The text shown to users for an error code, beginning with its colour code: one of its own for
// each error, and a network failure for any other code.
std::string NetHTTPErrorText(int32_t error);

// A minimal HTTP/1.0 client that fetches one resource at a time, driven by its owner's
// per-frame calls: set a target, optionally add form fields, send the request, open an output
// file if the body should go to one, then Poll every frame until the state is finished or
// failed. Replies end by Content-Length ("Content-Length: 0" is an empty body, not a missing
// length), else by the end-of-data mode (NetHTTPEndMode); 301 and 302 are followed.
// There is no TLS: "https://" addresses are fetched with plain HTTP.
class NetHTTP {
public:
  static constexpr int32_t kMaxRedirects = 5;
  // The received data is examined at a tick later than the next check (application time): 0
  // after ResetRequest, then the tick of the last examination plus this.
  static constexpr uint32_t kCheckIntervalMs = 333;
  // No byte sent or received for longer than this ends the transfer.
  static constexpr int32_t kIdleLimitMs = 25000;
  // The most a reply kept in memory may grow to, header included: what the receive buffer
  // holds, less the 0 byte that follows the body.
  static constexpr size_t kMaxReplyInMemory = INetSocket::kReceiveBufferLimit - 1;
  // An examination looks at the received bytes (searches them, or writes them to the output
  // file) in shares of this size, for at most this much real time per poll; one that stops with
  // bytes left goes on at the next poll rather than at the next check.
  static constexpr size_t kExamineShare = size_t{64} << 10;
  static constexpr double kExamineTimePerPollMs = 1;

  NetHTTP();
  NetHTTP(const NetHTTP&) = delete;
  NetHTTP& operator=(const NetHTTP&) = delete;
  // Removes an output file that is still open (an unfinished download).
  virtual ~NetHTTP();

  // path: without the leading "/". endMode: a NetHTTPEndMode, used when the reply has no
  // Content-Length (any other number: only the idle limit ends such a reply).
  void SetTarget(const std::string& host, int32_t port, const std::string& path, int32_t endMode);
  // Adds name=value form-encoded (valueLength bytes of value, -1: up to its terminating 0), joined
  // to earlier fields by "&". An empty name makes the request a PUT and appends the value raw, up
  // to its terminating 0. Always true.
  bool AddPostField(const std::string& name, const char* value, int32_t valueLength = -1);
  // Opens the file ("wb") that receives the body. On failure: error 3, failed, false.
  bool OpenOutputFile(const std::string& name);
  // Starts connecting and queues the request: in progress and true, or error 1, failed and false.
  // Returns at once (but for resolving a host name); the connect finishes in later polls.
  bool SendRequest();
  // The per-frame step, which never waits and does a bounded amount of work whatever the server
  // sends: finishes the connect (a failed one ends the request with error 1), moves bytes, and
  // examines the reply at the checks (an examination that stopped at its share of the bytes
  // goes on at the next poll).
  void Poll();
  // Back to idle for a new request; removes an output file that is still open. Host, port and
  // the output file's name stay; clearForm also drops the form body and the PUT method.
  void ResetRequest(bool clearForm);

  int32_t GetState() const { return m_state; }
  int32_t GetError() const { return m_error; }
  // The reply's Content-Length; 0 when absent or before the header came.
  int32_t GetContentLength() const { return m_contentLength; }
  // The reply's status (200, 302, 500, ...); 0 before the header came.
  int32_t GetReplyStatus() const { return m_reply.HasHeader() ? m_reply.GetStatus() : 0; }
  // The raw reply header up to and including the blank line that ends it.
  const std::string& GetReplyHeader() const { return m_replyHeader; }
  // Body bytes written to the output file; for a body kept in memory, its size once finished.
  int GetReceivedBytes();
  // The body once finished in memory, followed by a 0 byte; null before that.
  const uint8_t* GetReplyData() const {
    return m_replyBody.empty() ? nullptr : m_replyBody.data() + m_replyBodyOffset;
  }

private:
  // Sends the request to the current target, without touching the redirect count.
  bool StartRequest();
  std::string BuildRequest() const;
  void ExamineReply();
  // Acts on the header just taken: follows a redirect, fails on 404. Returns the status.
  int32_t ParseReplyHeader();
  void FollowRedirect();
  void FinishReply();
  void Fail(int32_t error);
  bool WriteToOutputFile(const uint8_t* data, size_t size);
  void CloseAndRemoveOutputFile();

  std::string m_host;
  std::string m_path;
  int32_t m_port = 80;
  int32_t m_endMode = NETHTTP_END_MARKER;
  NetSocket_Common* m_socket = nullptr;
  int32_t m_state = NETHTTP_IDLE;
  int32_t m_error = NETHTTP_ERROR_NONE;
  // The received bytes of a reply finished in memory, its body from m_replyBodyOffset on, then
  // a 0 byte (the header is not cut off, which would move the whole body).
  std::vector<uint8_t> m_replyBody;
  size_t m_replyBodyOffset = 0;
  std::string m_replyHeader;
  int32_t m_contentLength = 0;
  std::string m_formBody;
  uint32_t m_nextCheckMs = 0;
  // The last examination stopped at its share of the bytes.
  bool m_examinationPaused = false;
  File_Default m_outputFile;
  int32_t m_bytesWritten = 0;
  std::string m_outputFileName;
  std::string m_methodOverride;
  NetHTTPReply m_reply;
  int32_t m_redirects = 0;
};

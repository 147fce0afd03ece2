#include "net/URLText.h"

#include "core/TextUtils.h"

namespace {

void RemovePrefix(std::string& text, const std::string& prefix) {
  if (StartsWith(text, prefix)) {
    text.erase(0, prefix.size());
  }
}

bool IsAsciiAlphanumeric(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

// A decimal port from 1 to 65535, digits only.
bool ParsePort(const std::string& text, int32_t& port) {
  // Rejecting more than five digits first keeps value from overflowing int32_t, and no valid port
  // has more digits.
  if (text.empty() || text.size() > 5) {
    return false;
  }
  int32_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') {
      return false;
    }
    value = value * 10 + (digit - '0');
  }
  // This catches "0" and values from 65536 to 99999, such as "70000".
  if (value < 1 || value > 65535) {
    return false;
  }
  port = value;
  return true;
}

}  // namespace

void AppendURLEncoded(std::string& out, const char* data, size_t length) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if (IsAsciiAlphanumeric(byte)) {
      out += static_cast<char>(byte);
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high and low nibbles pick the two digits: byte 0xC3 becomes "%C3", and "/" (0x2F)
      // becomes "%2F".
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    }
  }
}

std::string TakeHostFromURL(const std::string& text) { return text.substr(0, text.find('/')); }

bool IsSafeRequestText(const std::string& text) {
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

bool SplitURL(const std::string& address, std::string& host, std::string& path, int32_t& port) {
  std::string text = address;
  if (StartsWith(text, "http://")) {
    RemovePrefix(text, "http://");
  } else {
    RemovePrefix(text, "https://");
  }
  RemovePrefix(text, "www.");
  std::string hostPart = TakeHostFromURL(text);
  // The slash between host and path is dropped, so "host:8080/dir/file" gives the path "dir/file";
  // a text with no slash gives an empty path.
  path = hostPart.size() < text.size() ? text.substr(hostPart.size() + 1) : std::string();
  port = 80;
  // A host part of "host:8080" yields port 8080 and host "host"; "host:" fails because ParsePort
  // refuses an empty text.
  const size_t colon = hostPart.find(':');
  if (colon != std::string::npos) {
    if (!ParsePort(hostPart.substr(colon + 1), port)) {
      return false;
    }
    hostPart.erase(colon);
  }
  host = hostPart;
  return !host.empty() && IsSafeRequestText(host) && IsSafeRequestText(path);
}

bool ResolveRedirectTarget(const std::string& location, std::string& host, std::string& path, int32_t& port) {
  if (StartsWith(location, "http://") || StartsWith(location, "https://")) {
    return SplitURL(location, host, path, port);
  }
  if (StartsWith(location, "//")) {
    return SplitURL(location.substr(2), host, path, port);
  }
  if (StartsWith(location, "/")) {
    path = location.substr(1);
  } else {
    // A relative target replaces the last segment of the current path: path "dir/old" with
    // location "new" gives "dir/new". When the path has no slash, rfind gives npos, npos + 1 wraps
    // to 0, and the path becomes the location alone.
    path = path.substr(0, path.rfind('/') + 1) + location;
  }
  // Host and port stay as they were for both path-only forms; an empty Location returns false
  // after path has already been rewritten.
  return !location.empty() && IsSafeRequestText(path);
}

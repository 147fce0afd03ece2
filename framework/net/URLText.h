#pragma once

#include <cstdint>
#include <string>

// Address texts of the HTTP client.

// Appends the bytes form-encoded: A-Z, a-z and 0-9 as they are, a space as "+", every other
// byte as "%" and two upper-case hexadecimal digits.
void AppendURLEncoded(std::string& out, const char* data, size_t length);

// The text up to its first "/" (the whole text when there is none).
std::string TakeHostFromURL(const std::string& text);

// Whether the text may go into a request line or a Host line: no control bytes (CR, LF, ...).
bool IsSafeRequestText(const std::string& text);

// Splits an address such as "http://www.host:8080/dir/file" into host ("host", without a
// leading "www."), path ("dir/file", without its leading "/") and port (80 unless the host part
// names one). Only a leading "http://" or "https://" and a leading "www." are stripped. False,
// with the outputs unspecified, for an empty host, a port that is not a number from 1 to 65535,
// or a host or path holding control bytes.
bool SplitURL(const std::string& address, std::string& host, std::string& path, int32_t& port);

// The target of a redirect's Location, seen from the request that got it: an address with a
// scheme (or "//host...") goes through SplitURL; "/path" stays on the current host and port;
// any other text is a path relative to the current path's folder. False when refused.
bool ResolveRedirectTarget(const std::string& location, std::string& host, std::string& path, int32_t& port);

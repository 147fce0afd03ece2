/*
 * Tests the URL text helpers: form-encoding a value, taking the host off a URL, splitting an
 * address into host, path and port, and resolving a redirect location against the current request.
 * The tables hold accepted and rejected inputs. Outputs are checked only when the input is
 * accepted.
 */
#include <gtest/gtest.h>

#include "net/URLText.h"

TEST(URLText, AppendURLEncodedKeepsOnlyLettersAndDigits) {
  std::string out = "x=";
  // The value holds a space, unreserved punctuation, one high byte, '&' and '='.
  const char value[] = "a b-._~\xE9&=Z9";
  AppendURLEncoded(out, value, sizeof value - 1);
  // Only the space becomes '+'. Every other byte that is not a letter or digit becomes '%' and two
  // uppercase hex digits.
  EXPECT_EQ(out, "x=a+b%2D%2E%5F%7E%E9%26%3DZ9");

  std::string withZero;
  // The length is passed explicitly, so the embedded zero is encoded instead of ending the input.
  AppendURLEncoded(withZero, "a\0b", 3);
  EXPECT_EQ(withZero, "a%00b");
}

TEST(URLText, TakeHostFromURLStopsAtTheFirstSlash) {
  EXPECT_EQ(TakeHostFromURL("host:81/a/b"), "host:81");
  EXPECT_EQ(TakeHostFromURL("host"), "host");
  EXPECT_EQ(TakeHostFromURL("/path"), "");
}

struct SplitCase {
  const char* address;
  bool accepted;
  const char* host;
  const char* path;
  int32_t port;
};

TEST(URLText, SplitURL) {
  // When no port is given, 80 is used, even for https.
  const SplitCase cases[] = {
      {"http://www.example.com:8080/dir/file", true, "example.com", "dir/file", 8080},
      {"https://example.com/a b", true, "example.com", "a b", 80},
      {"example.com", true, "example.com", "", 80},
      {"example.com/", true, "example.com", "", 80},
      {"www.example.com/x", true, "example.com", "x", 80},
      // Only a leading scheme and a leading "www." go.
      {"example.com/http://www.x/", true, "example.com", "http://www.x/", 80},
      {"mywww.example.com/a", true, "mywww.example.com", "a", 80},
      // The port comes from the host part only.
      {"example.com/path:99", true, "example.com", "path:99", 80},
      {"example.com:65535", true, "example.com", "", 65535},
      {"example.com:0/", false, "", "", 0},
      {"example.com:65536/", false, "", "", 0},
      {"example.com:/a", false, "", "", 0},
      {"example.com:80x/a", false, "", "", 0},
      {"", false, "", "", 0},
      {"http:///path", false, "", "", 0},
      {"example.com/a\r\nX-Evil: 1", false, "", "", 0},
      {"exa\nmple.com/a", false, "", "", 0},
      {"example.com/a\x7F", false, "", "", 0},
  };
  for (const SplitCase& c : cases) {
    // Preset outputs show whether a rejected call wrote anything; they are not checked on
    // rejection.
    std::string host = "unset";
    std::string path = "unset";
    int32_t port = -1;
    EXPECT_EQ(SplitURL(c.address, host, path, port), c.accepted) << c.address;
    if (c.accepted) {
      EXPECT_EQ(host, c.host) << c.address;
      EXPECT_EQ(path, c.path) << c.address;
      EXPECT_EQ(port, c.port) << c.address;
    }
  }
}

struct RedirectCase {
  const char* location;
  bool accepted;
  const char* host;
  const char* path;
  int32_t port;
};

TEST(URLText, ResolveRedirectTargetAgainstTheCurrentRequest) {
  // "//" keeps the current scheme and takes the new host with port 80. A leading "/" keeps host
  // and port 81. A bare name replaces the last path segment: a/b/current.txt becomes
  // a/b/sibling.txt.
  const RedirectCase cases[] = {
      {"http://www.other.net:8080/dir/file", true, "other.net", "dir/file", 8080},
      {"//other.net/x", true, "other.net", "x", 80},
      {"/top/level", true, "here.org", "top/level", 81},
      {"sibling.txt", true, "here.org", "a/b/sibling.txt", 81},
      {"/", true, "here.org", "", 81},
      {"", false, "", "", 0},
      {"/a\r\nHost: evil", false, "", "", 0},
      {"http://other.net:99999/", false, "", "", 0},
  };
  for (const RedirectCase& c : cases) {
    std::string host = "here.org";
    std::string path = "a/b/current.txt";
    int32_t port = 81;
    EXPECT_EQ(ResolveRedirectTarget(c.location, host, path, port), c.accepted) << c.location;
    if (c.accepted) {
      EXPECT_EQ(host, c.host) << c.location;
      EXPECT_EQ(path, c.path) << c.location;
      EXPECT_EQ(port, c.port) << c.location;
    }
  }
}

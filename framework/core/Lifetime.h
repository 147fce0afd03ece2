#pragma once

#include <cstdint>
#include <utility>

// Tells from afar whether an object still lives, without the object knowing its watchers: the
// object holds a Lifetime and ends it when it dies; a watcher keeps a Watch and asks IsOver().
// Watching costs no allocation, so every queued message can watch its targets. Main thread only:
// the token's count is not atomic.
class Lifetime {
  // Shared by the Lifetime and its watches; freed with the last of them.
  struct Token {
    uint32_t references = 1;
    bool over = false;
  };

  static void Release(Token* token) {
    if (token != nullptr && --token->references == 0) {
      delete token;
    }
  }

public:
  class Watch {
  public:
    Watch() = default;
    Watch(const Watch& other) : Watch(other.m_token) {}
    Watch(Watch&& other) noexcept : m_token(std::exchange(other.m_token, nullptr)) {}
    Watch& operator=(Watch other) noexcept {
      std::swap(m_token, other.m_token);
      return *this;
    }
    ~Watch() { Release(m_token); }

    // A watch of nothing is over.
    bool IsOver() const { return m_token == nullptr || m_token->over; }

  private:
    friend class Lifetime;
    explicit Watch(Token* token) : m_token(token) {
      if (m_token != nullptr) {
        ++m_token->references;
      }
    }
    Token* m_token = nullptr;
  };

  Lifetime() : m_token(new Token()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() { End(); }

  // A watch taken after the end is over at once.
  Watch MakeWatch() const { return Watch(m_token); }
  void End() {
    if (m_token != nullptr) {
      m_token->over = true;
      Release(std::exchange(m_token, nullptr));
    }
  }

private:
  Token* m_token;
};

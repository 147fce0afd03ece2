#pragma once

#include <memory>

// Tells from afar whether an object still lives, without the object knowing its watchers: the
// object holds a Lifetime and ends it when it dies; a watcher keeps a Watch and asks IsOver().
// Watching costs no allocation, so every queued message can watch its targets.
class Lifetime {
public:
  class Watch {
  public:
    Watch() = default;
    bool IsOver() const { return m_token.expired(); }

  private:
    friend class Lifetime;
    explicit Watch(const std::shared_ptr<const char>& token) : m_token(token) {}
    std::weak_ptr<const char> m_token;
  };

  Lifetime() : m_token(std::make_shared<const char>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // A watch taken after the end is over at once.
  Watch MakeWatch() const { return Watch(m_token); }
  void End() { m_token.reset(); }

private:
  std::shared_ptr<const char> m_token;
};

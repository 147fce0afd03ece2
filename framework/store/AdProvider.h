#pragma once

class Message;

// An advertising provider that the game adds to the AdManager; the framework adds none.
class AdProvider {
public:
  virtual ~AdProvider() = default;
  // Called first in every AdManager::Update.
  virtual void Update() = 0;
  // Offered every delivered message before the AdManager handles it; true consumes it.
  virtual bool OnMessage(const Message& message) = 0;
};

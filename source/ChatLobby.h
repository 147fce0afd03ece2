#pragma once

#include <string>

class Entity;
class LogDisplayComponent;
class TabComponent;

// The sample's chat lobby: a log display of chat lines with a bar of tabs above it ("All",
// "World", "Private", "System", "Custom"). A posted line is filed by its first character ("@"
// private, "!" system, else world, see SplitChatCategory in GameServices.cpp) and the display
// shows the lines of the chosen tab; choosing a tab logs "Chat tab <name>: <count> lines".
class ChatLobby {
public:
  // Builds the display at the bottom of the right column, the tab bar above it, and greets with
  // a few lines.
  void Build(Entity* root);
  // Files the line and shows the current tab's lines again.
  void Post(const std::string& line);

private:
  // The bar from the left edge, its buttons' bottom edge at the height once they slid in.
  void AddTabs(Entity* root, float left, float bottom);
  void ShowActiveTabLines();

  LogDisplayComponent* m_display = nullptr;
  TabComponent* m_tabs = nullptr;
};

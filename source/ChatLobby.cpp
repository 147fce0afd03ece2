#include "ChatLobby.h"
#include "SampleStyle.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/LogDisplayComponent.h"
#include "components/RenderScissorComponent.h"
#include "components/TabComponent.h"
#include "core/Alignment.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/DesignScale.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityImageFactories.h"
#include "guikit/EntityProperties.h"
#include "guikit/EntityTextFactories.h"
#include "guikit/Scroll.h"
#include "runtime/LogMessage.h"

namespace {

constexpr const char* kTabNames[] = {"All", "World", "Private", "System", "Custom"};
// Two 24 x 24 frames: selected, then normal.
constexpr char kTabImage[] = "interface/chat_tab.mvtex";
constexpr int32_t kTabFrameWidth = 10;
constexpr int32_t kTabFrameHeight = 24;
// The tab bar makes each button 9 % of the screen width tall.
constexpr float kTabHeightOfScreenWidth = 0.09f;
constexpr float kTabGap = 4;
constexpr float kTabLabelInset = 8;
constexpr PackedColor kChatBox = 0x1C140ED0;

constexpr const char* kGreeting[] = {
    "Ada: anyone up for a dungeon run?",
    "@Bo: meet me at the well",
    "Cy: the market opens at dawn",
    "!Welcome to the lobby: type a line, then Enter. @ whispers, ! notes.",
};

}  // namespace

void ChatLobby::Build(Entity* root) {
  // Below the Options button at the foot of the right column.
  const float height = GetScreenHeightF() / 8;
  const float left = GetScreenWidthF() - kColumnMargin - kColumnWidth;
  const float bottom = GetScreenHeightF() - kColumnMargin;
  const Rect box(left, bottom - height, left + kColumnWidth, bottom);
  // The box behind the text: the display entity's colour is the text's.
  MakeRectFromBounds(root, box, kChatBox)->SetName("ChatBox");
  Entity* display = MakeEntity(root, "ConsoleLog");
  SetEntityPos(display, Vec2(box.left, box.top));
  SetEntitySize(display, Vec2(box.GetWidth(), box.GetHeight()));
  // The display draws the line above the newest ones partly over its top edge: keep it in the box.
  display->AddComponent(new RenderScissorComponent());
  ScrollAreaSettings settings;
  settings.size = Vec2(box.GetWidth(), box.GetHeight());
  Scroll* area = Scroll::ScrollWithName("ChatScroll", settings);
  display->AddEntity(area);
  Entity* log = MakeEntity(area->GetContent(), "LogDisplayEntity");
  m_display = new LogDisplayComponent();
  m_display->GetVar("font")->SetUInt32(FONT_TEXT);
  m_display->GetVar("enableScrolling")->SetUInt32(1);
  log->AddComponent(m_display);

  AddTabs(root, box.left, box.top - kTabGap);
  for (const char* line : kGreeting) {
    m_display->AddCategorizedLine(line);
  }
  m_tabs->SelectTab(0);
  m_tabs->ShowTabButtons();
}

void ChatLobby::AddTabs(Entity* root, float left, float bottom) {
  m_tabs = new TabComponent();
  m_tabs->SetName(kTabComponentName);
  root->AddComponent(m_tabs);
  const TabButtonArt art{kTabImage, kTabFrameWidth, kTabFrameHeight, {Vec2i(0, 0), Vec2i(1, 0)}};
  for (const char* name : kTabNames) {
    m_tabs->AddTab(
        name,
        [this](Entity*) {
          ShowActiveTabLines();
          return nullptr;
        },
        art, nullptr);
  }
  // The buttons slide in to just under the container's top: it stands a button's height above the box.
  Entity* container = root->FindEntity(kTabContainerName);
  const float buttonHeight = GetScreenWidthF() * kTabHeightOfScreenWidth;
  SetEntityPos(container, Vec2(left, bottom - buttonHeight - ScaleYFrom768(10)));
  const float lineHeight = GetApp()->GetFont(FONT_TEXT)->GetLineHeight(1);
  for (const TabButtonRef& tab : m_tabs->GetButtons()) {
    const Vec2 size = GetEntitySize(tab.button);
    // Read downwards along the tall, narrow button.
    Entity* label = MakeTextLabel(tab.button, tab.tabName + "Label", (size.x + lineHeight) / 2,
                                  kTabLabelInset, tab.tabName);
    label->GetVar("rotation")->SetFloat(90);
  }
}

void ChatLobby::Post(const std::string& line) {
  m_display->AddCategorizedLine(line);
  ShowActiveTabLines();
}

void ChatLobby::ShowActiveTabLines() {
  std::string shown;
  const std::vector<std::string> lines = m_display->CollectLinesForActiveTab();
  for (const std::string& line : lines) {
    shown += (shown.empty() ? "" : "\n") + line;
  }
  m_display->GetVar("text")->SetText(shown);
  LogMessage("Chat tab %s: %u lines", m_tabs->GetCurrentTab().name.c_str(),
             static_cast<unsigned>(lines.size()));
}

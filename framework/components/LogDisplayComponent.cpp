/*
 * Shows a console's lines as a bottom-aligned scrolling view and keeps a per-category chat
 * history. Text from "text" or "AddLine" waits in m_pendingLines until Update moves it into the
 * shown console, unless a touch is held. Console changes and the scroll offset set m_bottomLine,
 * the fractional line at the view's bottom edge. Draw uses it to place lines, and
 * UpdateScrollBounds turns it into the scroll range. The chat lists are filled and read apart from
 * the console.
 */
#include "components/LogDisplayComponent.h"

#include <algorithm>
#include <cmath>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/ScrollComponent.h"
#include "components/TabComponent.h"
#include "core/Color.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/RenderBatcher.h"
#include "guikit/Scroll.h"
#include "runtime/Console.h"

namespace {

constexpr char kDisplayEntityName[] = "ConsoleLog";
// The display entity is looked for under this ancestor of the component's entity.
constexpr int kDisplaySearchLevels = 4;
// Chat categories filed with the private lines.
constexpr int32_t kPrivateCategory = 16;
constexpr int32_t kCategoriesFiledAsPrivate[] = {32, 128};

// The tab ids of the game's ChatTabSetting values 0 to 4.
constexpr int32_t kTabIdsOfSetting[] = {CHAT_TAB_ALL, CHAT_TAB_WORLD, CHAT_TAB_PRIVATE, CHAT_TAB_SYSTEM,
                                        CHAT_TAB_CUSTOM};

// Drops the oldest entry once the list exceeds limit: with limit 100, the 101st entry pushes out
// the first.
template <typename T>
void AppendBounded(std::deque<T>& list, T entry, size_t limit) {
  list.push_back(std::move(entry));
  if (list.size() > limit) {
    list.pop_front();
  }
}

// Climbs kDisplaySearchLevels parents and searches there; a shorter chain or a failed search
// returns owner itself.
Entity* FindDisplayEntity(Entity* owner) {
  Entity* ancestor = owner;
  for (int level = 0; level < kDisplaySearchLevels && ancestor != nullptr; ++level) {
    ancestor = ancestor->GetParent();
  }
  Entity* display = ancestor == nullptr ? nullptr : ancestor->FindEntity(kDisplayEntityName);
  return display == nullptr ? owner : display;
}

}  // namespace

LogDisplayComponent::~LogDisplayComponent() { ChatTabContainerHook(); }

void LogDisplayComponent::OnAdd(Entity* owner) {
  ChatTabContainerHook();
  EntityComponent::OnAdd(owner);
  m_display = FindDisplayEntity(owner);
  m_position = &m_display->GetVar("pos2d")->GetVec2();
  Variant* displaySize = m_display->GetVar("size2d");
  m_size = &displaySize->GetVec2();
  m_font = &GetVar("font")->GetUInt32();
  m_display->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)))->GetVec2();
  m_display->GetVar("rotation")->GetFloat();
  m_color = &m_display->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_colorMod = &m_display->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &m_display->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  m_display->GetVar("alignment")->GetUInt32();
  m_fontScale = &GetVarWithDefault("fontScale", Variant(1.0f))->GetFloat();
  GetVarWithDefault("friction", Variant(0.1f));
  GetVarWithDefault("maxScrollSpeed", Variant(7.0f));
  GetVarWithDefault("powerMod", Variant(0.15f));
  Variant* text = GetVar("text");
  text->GetText();
  Variant* enableScrolling = GetVar("enableScrolling");
  enableScrolling->GetUInt32();

  Connect(text->ChangeSignal(), [this](Variant* value) { ReplaceText(value->GetText()); });
  Connect(enableScrolling->ChangeSignal(), [this](Variant* value) { OnEnableScrollingChanged(value); });
  // A console attached before OnAdd is kept; otherwise the application's console is shown.
  if (m_console == nullptr) {
    ShowConsole(&GetApp()->GetConsole());
  }
  Connect(*m_display->GetFunction("OnRender"), [this](VariantList* list) { Draw(list); });
  ConnectToFunction("AddLine", [this](VariantList* list) { AddText((*list)[0].GetText()); });
  Connect(*m_display->GetFunction("OnUpdate"), [this](VariantList*) { Update(); });
  // A value that is already non-zero when the component is added is applied here as well, not only
  // on a later change.
  if (enableScrolling->GetUInt32() != 0) {
    OnEnableScrollingChanged(enableScrolling);
  }
  OnConsoleChanged();
}

void LogDisplayComponent::AttachConsole(Console* console) {
  if (console == nullptr) {
    return;
  }
  // The connection is dropped before the private console is deleted, so no link to a destroyed
  // console remains.
  m_consoleConnection.disconnect();
  m_privateConsole.reset();
  m_externalConsole = true;
  ShowConsole(console);
}

void LogDisplayComponent::ShowConsole(Console* console) {
  m_console = console;
  m_consoleConnection = m_console->ChangeSignal().connect([this] { OnConsoleChanged(); });
}

void LogDisplayComponent::EnsurePrivateConsole() {
  // At most one private console is made, and none once a console was attached; lines then go to
  // the attached one.
  if (m_externalConsole || m_privateConsole != nullptr) {
    return;
  }
  m_privateConsole = std::make_unique<Console>();
  // Followed like any other console, so that the view moves to its new lines.
  ShowConsole(m_privateConsole.get());
}

void LogDisplayComponent::AddText(const std::string& text) {
  EnsurePrivateConsole();
  MVFont* font = Font();
  // Without a font the text can't be measured, so it is queued whole as one unwrapped line.
  if (font == nullptr) {
    m_pendingLines.push_back(text);
    return;
  }
  Vec2 wrappedSize;
  font->MeasureTextAndAddByLinesIntoDeque(m_size->x, text, &m_pendingLines, *m_fontScale, wrappedSize);
}

void LogDisplayComponent::ReplaceText(const std::string& text) {
  EnsurePrivateConsole();
  // Clears the shown console, which is the attached one when AttachConsole was called.
  m_console->Clear();
  // Lines of the text being replaced must not follow the new one in.
  m_pendingLines.clear();
  AddText(text);
}

int32_t LogDisplayComponent::AddCategorizedLine(const std::string& consoleText) {
  // Every line enters m_allLines with its category; the per-category copy goes under
  // kPrivateCategory for the categories in kCategoriesFiledAsPrivate. Both lists keep the last
  // kChatLineLimit lines.
  ChatLineParts parts = SplitChatCategory(consoleText);
  AppendBounded(m_allLines, std::make_pair(parts.category, parts.text), kChatLineLimit);
  const bool filedAsPrivate =
      std::find(std::begin(kCategoriesFiledAsPrivate), std::end(kCategoriesFiledAsPrivate), parts.category) !=
      std::end(kCategoriesFiledAsPrivate);
  AppendBounded(m_linesByCategory[filedAsPrivate ? kPrivateCategory : parts.category], std::move(parts.text),
                kChatLineLimit);
  return parts.category;
}

std::vector<std::string> LogDisplayComponent::CollectLinesForActiveTab() {
  // A tab bar on the root entity decides; without one, the game's setting picks the tab through
  // kTabIdsOfSetting, and a setting outside 0 to 4 yields no lines.
  int32_t tabId = CHAT_TAB_NONE;
  BaseApp* app = GetAppIfCreated();
  auto* bar = app == nullptr
                  ? nullptr
                  : dynamic_cast<TabComponent*>(app->GetEntityRoot()->FindComponent(kTabComponentName));
  if (bar != nullptr) {
    tabId = bar->GetActiveTabId();
  } else {
    const int32_t setting = ChatTabSetting();
    if (setting < 0 || setting >= static_cast<int32_t>(std::size(kTabIdsOfSetting))) {
      return {};
    }
    tabId = kTabIdsOfSetting[setting];
  }
  std::vector<std::string> lines;
  // All takes every line; Custom takes the lines whose category shares a bit with the client's
  // chat mask, e.g. mask 6 takes categories 2 and 4 but not 8.
  if (tabId == CHAT_TAB_ALL || tabId == CHAT_TAB_CUSTOM) {
    const uint32_t mask = tabId == CHAT_TAB_CUSTOM ? GetClientChatMask() : ~0u;
    for (const auto& [category, text] : m_allLines) {
      if ((static_cast<uint32_t>(category) & mask) != 0 || tabId == CHAT_TAB_ALL) {
        lines.push_back(text);
      }
    }
    return lines;
  }
  // Other tabs read the list filed under their tab id; operator[] creates an empty list for an id
  // never filed, which gives no lines.
  const std::deque<std::string>& filed = m_linesByCategory[tabId];
  return std::vector<std::string>(filed.begin(), filed.end());
}

Entity* LogDisplayComponent::Grandparent() const {
  Entity* parent = GetParent()->GetParent();
  return parent == nullptr ? nullptr : parent->GetParent();
}

Scroll* LogDisplayComponent::FindScroll() const { return dynamic_cast<Scroll*>(Grandparent()); }

MVFont* LogDisplayComponent::Font() const { return GetApp()->GetFont(static_cast<int32_t>(*m_font)); }

float LogDisplayComponent::LineHeight() const {
  MVFont* font = Font();
  return font == nullptr ? 0 : font->GetLineHeight(*m_fontScale);
}

float LogDisplayComponent::VisibleLines() const {
  const float lineHeight = LineHeight();
  return lineHeight > 0 ? m_size->y / lineHeight : 0;
}

float LogDisplayComponent::LineCount() const { return static_cast<float>(m_console->GetLineCount()); }

void LogDisplayComponent::OnConsoleChanged() {
  // While a finger is down the view keeps its place; otherwise a change jumps it to the newest
  // line.
  if (!m_touchHeld) {
    m_bottomLine = LineCount();
  }
  UpdateScrollBounds();
}

void LogDisplayComponent::OnEnableScrollingChanged(Variant* enableScrolling) {
  // An unset value becomes 0; only exactly 1 turns scrolling on.
  if (!enableScrolling->IsSet()) {
    enableScrolling->SetUInt32(0);
  }
  if (enableScrolling->GetUInt32() != 1) {
    return;
  }
  if (Entity* area = Grandparent()) {
    Connect(*area->GetFunction("OnOverStart"), [this](VariantList*) { m_touchHeld = true; });
    Connect(*area->GetFunction("OnOverEnd"), [this](VariantList*) { m_touchHeld = false; });
  }
  UpdateScrollBounds();
  Variant* ownSize = GetVar("size2d");
  Connect(m_display->GetVar("size2d")->ChangeSignal(),
          [ownSize](Variant* size) { ownSize->SetVec2(size->GetVec2()); });
  m_bottomLine = LineCount();
}

void LogDisplayComponent::Update() {
  if (Scroll* scroll = FindScroll()) {
    // Turns the scroll offset into a fraction of the range: offset 0 gives 1, with the newest line
    // at the bottom, and an offset equal to the range gives 0. Offsets outside the range are
    // clamped.
    const Rect& bounds = scroll->GetScrollComponent()->GetVar("boundsRect")->GetRect();
    const float range = bounds.bottom - bounds.top;
    // Content that fits the view leaves nothing to scroll: the view stays on the newest line.
    const float fraction = range > 0 ? std::clamp(1 - scroll->GetOffset().y / range, 0.0f, 1.0f) : 1.0f;
    SetScrollFraction(fraction);
  }
  if (m_touchHeld) {
    return;
  }
  while (!m_pendingLines.empty()) {
    std::string line = std::move(m_pendingLines.front());
    m_pendingLines.pop_front();
    m_console->AddLine(std::move(line));
  }
}

void LogDisplayComponent::SetScrollFraction(float fraction) {
  const float lines = LineCount();
  const float visible = VisibleLines();
  // Maps fraction 0 to the first full view and 1 to the newest line: 50 lines, 5 visible and
  // fraction 0.5 give 45 x 0.5 + 5 = 27.5.
  const float bottom = (lines - visible) * fraction + visible;
  // Kept between visible and lines; when lines is below visible, the result can exceed lines,
  // which Draw clamps.
  if (visible > bottom) {
    m_bottomLine = visible;
  } else if (bottom > lines) {
    m_bottomLine = lines;
  } else {
    m_bottomLine = bottom;
  }
  UpdateScrollBounds();
}

void LogDisplayComponent::UpdateScrollBounds() {
  if (Scroll* scroll = FindScroll()) {
    // The scroll range in pixels is the content that overflows the view: 50 lines, 5 of them
    // visible, at 20 pixels each give 900.
    scroll->SetScrollBounds(Rect(0, 0, 0, (LineCount() - VisibleLines()) * LineHeight()));
  }
}

void LogDisplayComponent::Draw(VariantList* list) {
  MVFont* font = Font();
  if (*m_alpha == 0 || font == nullptr) {
    return;
  }
  const Vec2 origin = (*list)[0].GetVec2() + *m_position;
  const uint32_t color = ModulateColor(*m_color, *m_colorMod, *m_alpha);
  const size_t lineCount = m_console->GetLineCount();
  // Clamped so that a view past the end of a shrunk console draws from the newest line.
  m_bottomLine = std::min(m_bottomLine, static_cast<float>(lineCount));
  const float bottom = m_bottomLine;
  if (std::isnan(bottom)) {
    return;
  }
  const float lineHeight = LineHeight();
  const float partial = bottom - std::trunc(bottom);
  // Walk up from the line just above the bottom edge to the first line that is out of view.
  float y = origin.y + m_size->y - partial * lineHeight - lineHeight;
  const float topLimit = origin.y - lineHeight;
  int64_t index = static_cast<int64_t>(std::trunc(bottom)) - 1;
  int64_t count = 0;
  // Traced with origin 0, a 100-pixel view, 20-pixel lines and bottom 10.5: y starts at 70 and
  // index at 9. Five steps reach y -30 and index 4 with count 5, and one more for the half line
  // makes 6.
  while (!(y < topLimit) && index >= 0) {
    --index;
    y -= lineHeight;
    ++count;
  }
  if (partial != 0) {
    ++count;
  }
  RenderBatcher batcher;
  MVFontColorStack colors;
  for (int64_t j = 1; j <= count; ++j) {
    const float lineY = y + static_cast<float>(j) * lineHeight;
    const int64_t line = index + j;
    if (lineY > -lineHeight && line >= 0 && line < static_cast<int64_t>(lineCount)) {
      font->DrawText(origin.x, lineY, m_console->GetLine(static_cast<size_t>(line)), *m_fontScale, color,
                     &colors, &batcher);
    }
  }
  batcher.SubmitBatches(RenderBatcher::SUBMIT_DRAW_AND_CLEAR, RenderBatcher::kBatchState);
}

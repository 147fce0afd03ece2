/*
 * Implements the one-line text field: OnAdd keeps pointers to the entity's and the component's
 * variables and wires touches, input messages, frames, rendering, "visible", "disabled" and the
 * application's background and foreground changes to the focus, edit and display steps. Activate
 * and Close move the field into and out of keyboard focus, which is tracked three ways: the
 * component's "hasFocus", the native GUI focus entity and the process-wide keyboard flag. While
 * the field is focused, edits go to the shared text-input buffer and OnUpdate copies that buffer
 * into "text" each frame. Changes of "text", style, font or scale rebuild the displayed string.
 * Most steps go through the component's own named functions so that their other listeners hear
 * them too.
 */
#include "components/InputTextRenderComponent.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/InputTrackInfo.h"
#include "app/OSMessage.h"
#include "app/TextSlots.h"
#include "core/Color.h"
#include "core/EmoticonTable.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/TextUtils.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "font/MVFont.h"
#include "graphics/ImmediateDraw.h"
#include "graphics/RenderDevice.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/TimingCurves.h"
#include "runtime/AppClock.h"
#include "runtime/EmulatedPlatform.h"
#include "runtime/LogMessage.h"

namespace {

// Requests for an on-screen keyboard; the Windows platform answers neither.
constexpr int32_t kKeyboardRequest = 1;
constexpr int32_t kPasswordKeyboardRequest = 41;
// What KeyboardSignal carries when a field opens and closes its keyboard.
constexpr float kKeyboardOpened = 44;
constexpr float kKeyboardClosed = 43;

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kEscape = 27;
// Character codes above this are dropped by OnCharacterWithFocus.
constexpr uint32_t kLargestCharacter = 255;
constexpr uint32_t kPasswordStyle = 1;
// Delay of the activation retry while another field still holds the keyboard.
constexpr uint32_t kRetryMs = 1;
constexpr float kFieldPadding = 6;
constexpr float kCursorWidth = 2;
constexpr int32_t kCursorPeriodMs = 500;

// Tells the application's keyboard listeners that a field opened or closed its keyboard.
void FireKeyboardSignal(float what) {
  VariantList list;
  list[0].SetFloat(what);
  GetApp()->KeyboardSignal()(&list);
}

}  // namespace

InputTextRenderComponent::~InputTextRenderComponent() {
  // An application that goes away with its tree takes no more requests.
  if (GetParent() == nullptr || !IsAppAlive()) {
    return;
  }
  // Only the field holding native focus closes the keyboard; an open keyboard without that focus
  // belongs to another field and is left open.
  if (HoldsNativeFocus()) {
    VariantList none;
    CallOwnFunction("CloseKeyboard", &none);
  } else if (IsKeyboardActive()) {
    LogMessage(
        "Keyboard is active, but corvel isn't closing it because it doesn't look like this "
        "InputTextRenderComponent has focus.");
  }
}

void InputTextRenderComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  // Pointers into the variables' storage, so later reads see current values without a lookup.
  m_position = &owner->GetVar("pos2d")->GetVec2();
  m_size = &owner->GetVar("size2d")->GetVec2();
  Variant* scale = owner->GetVarWithDefault("scale2d", Variant(Vec2(1, 1)));
  m_scale = &scale->GetVec2();
  owner->GetVar("alignment")->GetUInt32();
  m_color = &owner->GetVarWithDefault("color", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_colorMod = &owner->GetVarWithDefault("colorMod", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_alpha = &owner->GetVarWithDefault("alpha", Variant(1.0f))->GetFloat();
  Variant* visible = owner->GetVarWithDefault("visible", Variant(uint32_t{1}));
  m_visible = &visible->GetUInt32();

  // From here the settings are the component's own variables, not the entity's.
  m_getFocusOnEnter = &GetVar("getFocusOnEnter")->GetUInt32();
  m_hasFocus = GetVar("hasFocus");
  m_hasFocus->GetUInt32();
  Variant* disabled = GetVar("disabled");
  m_disabled = &disabled->GetUInt32();
  Variant* visualStyle = GetVar("visualStyle");
  m_visualStyle = &visualStyle->GetUInt32();
  m_textSize = &GetVar("textSize2d")->GetVec2();
  m_textOffset = &GetVarWithDefault("textOffsetPos2d", Variant(Vec2(3, 3)))->GetVec2();
  m_cursorColor = &GetVarWithDefault("cursorColor", Variant(uint32_t{0x89B5D1FF}))->GetUInt32();
  m_inputLengthMax = &GetVarWithDefault("inputLengthMax", Variant(uint32_t{10}))->GetUInt32();
  m_borderColor = &GetVarWithDefault("borderColor", Variant(uint32_t{0xFFFFFFFF}))->GetUInt32();
  m_inputType = &GetVar("inputType")->GetUInt32();
  m_filtering = &GetVar("filtering")->GetUInt32();
  Variant* truncate = GetVar("truncateTextIfNeeded");
  m_truncate = &truncate->GetUInt32();
  m_text = GetVarWithDefault("text", Variant(std::string()));
  m_placeholder = &GetVarWithDefault("placeHolderText", Variant(std::string()))->GetText();
  Variant* font = GetVar("font");
  m_font = &font->GetUInt32();
  m_activateEmoticons = &GetVar("activateEmoticons")->GetUInt32();

  ConnectToOwnerFunction<&InputTextRenderComponent::OnTouchStart>("OnTouchStart");
  ConnectToOwnerFunction<&InputTextRenderComponent::OnInput>("OnInput");
  // Losing native focus to something else closes this field's keyboard and passes this component
  // along.
  ConnectToOwnerFunction("OnLosingNativeGUIFocus", [this](VariantList*) {
    LogMessage("Item %s losing focus, closing keyboard", GetParent()->GetName().c_str());
    VariantList list = ListOfThis();
    CallOwnFunction("CloseKeyboard", &list);
  });
  ConnectToFunction("ActivateKeyboard", [this](VariantList*) { Activate(); });
  ConnectToFunction("CloseKeyboard", [this](VariantList*) { Close(); });
  Connect(visible->ChangeSignal(), [this](Variant* value) {
    if (value->GetUInt32() == 0) {
      Close();
    }
  });
  // Only exactly 1 closes; other non-zero values of "disabled" leave the focus alone.
  Connect(disabled->ChangeSignal(), [this](Variant* value) {
    if (value->GetUInt32() == 1) {
      Close();
    }
  });
  // Any change to what is shown rebuilds the displayed string and the field's size.
  for (Variant* shown : {visualStyle, font, m_text, scale}) {
    Connect(shown->ChangeSignal(), [this](Variant*) { RebuildDisplay(); });
  }
  // Turning truncation on stores "text" again, so that its change listener RebuildDisplay applies
  // the cut.
  Connect(truncate->ChangeSignal(), [this](Variant* value) {
    if (value->GetUInt32() != 0) {
      m_text->SetText(m_text->GetText());
    }
  });
  ConnectToOwnerFunction<&InputTextRenderComponent::OnRender>("OnRender");
  ConnectToOwnerFunction<&InputTextRenderComponent::OnUpdate>("OnUpdate");
  BaseApp* app = GetApp();
  // Going to the background closes the keyboard of the field that holds native focus.
  Connect(app->EnterBackgroundAnyPlatformSignal(), [this](VariantList*) {
    if (HoldsNativeFocus()) {
      VariantList list = ListOfThis();
      CallOwnFunction("CloseKeyboard", &list);
    }
  });
  Connect(app->EnterForegroundSignal(), [this](VariantList*) {
    if (HoldsNativeFocus()) {
      VariantList none;
      CallOwnFunction("ActivateKeyboard", &none);
    }
  });
}

void InputTextRenderComponent::CallOwnFunction(const char* name, VariantList* arguments) {
  GetVariables().CallFunction(name, arguments);
}

VariantList InputTextRenderComponent::ListOfThis() {
  VariantList list;
  list[0].SetComponent(this);
  return list;
}

bool InputTextRenderComponent::HoldsNativeFocus() const { return IsNativeGUIFocusEntity(GetParent()); }

MVFont* InputTextRenderComponent::Font() const { return GetApp()->GetFont(static_cast<int32_t>(*m_font)); }

std::string InputTextRenderComponent::Admit(const std::string& text) const {
  // Filtered before it is cut, as typing one byte after the other would leave it.
  std::string admitted = FilterCharacters(text, *m_filtering == 0);
  // With "inputLengthMax" 10, an admitted 14-byte text keeps its first 10 bytes.
  admitted.resize(std::min<size_t>(admitted.size(), *m_inputLengthMax));
  return admitted;
}

// ---- Focus ----

void InputTextRenderComponent::Activate() {
  // An open keyboard owned by this field needs nothing more.
  if (IsKeyboardActive()) {
    if (!HoldsNativeFocus()) {
      // Another field holds the keyboard: it sees the flag cleared and closes before the retry.
      SetKeyboardActive(false);
      // Queued 1 ms ahead on the clock that AppGameTickRunning selects; the retry runs Activate
      // again with the flag now clear.
      GetMessageManager()->QueueCallComponentFunction(this, kRetryMs, "ActivateKeyboard", nullptr,
                                                      static_cast<int32_t>(AppGameTickRunning()));
    }
    return;
  }
  OSMessage request;
  // Any non-zero "visualStyle" asks for the password keyboard, not only style 1.
  request.type = *m_visualStyle != 0 ? kPasswordKeyboardRequest : kKeyboardRequest;
  request.parameter = static_cast<int32_t>(*m_inputLengthMax);
  request.x = GetScreenWidthF() / 2;
  request.y = GetScreenHeightF() / 2;
  request.extra[0] = GetScreenWidthF() - 500;
  request.extra[1] = 40;
  request.extra[2] = 20;
  request.text = m_text->GetText();
  request.longValue = *m_inputType;
  // The buffer starts from the current text, so the first edit continues it instead of starting
  // empty.
  StoreTextInputBuffer(m_text->GetText());
  GetApp()->QueueOSMessage(request);
  m_hasFocus->SetUInt32(1);
  SetKeyboardActive(true);
  // Other fields check this through HoldsNativeFocus to see whose keyboard is open.
  SetNativeGUIFocusEntity(GetParent(), true);
  FireKeyboardSignal(kKeyboardOpened);
}

void InputTextRenderComponent::Close() {
  // Native focus is released even when "hasFocus" is already 0; the keyboard-off request and the
  // signal go out once per focus.
  if (HoldsNativeFocus()) {
    SetNativeGUIFocusEntity(nullptr, false);
  }
  if (m_hasFocus->GetUInt32() == 0) {
    return;
  }
  m_hasFocus->SetUInt32(0);
  OSMessage request;
  request.type = OSMESSAGE_KEYBOARD_OFF;
  GetApp()->QueueOSMessage(request);
  FireKeyboardSignal(kKeyboardClosed);
}

// ---- Input ----

void InputTextRenderComponent::OnTouchStart(VariantList* list) {
  if (*m_visible == 0) {
    return;
  }
  Variant& finger = (*list)[2];
  TouchInputTrackInfo* touch = GetApp()->GetTouchInputTrackInfo(
      finger.GetKind() == VARIANT_UINT32 ? static_cast<int32_t>(finger.GetUInt32()) : 0);
  if (touch->IsHandled()) {
    return;
  }
  // Claimed even while disabled, so that the touch is not also taken by something else.
  touch->MarkHandled(true, GetParent());
  if (*m_disabled == 0) {
    VariantList none;
    CallOwnFunction("ActivateKeyboard", &none);
  }
}

void InputTextRenderComponent::OnInput(VariantList* list) {
  if (*m_visible == 0) {
    return;
  }
  const int32_t kind = (*list)[0].GetInt32();
  if (m_hasFocus->GetUInt32() == 0) {
    // Only the low byte is compared, so any code whose low byte is 13 counts as Enter.
    if (kind == GUI_MESSAGE_CHAR) {
      if (((*list)[2].GetUInt32() & 0xFF) == kEnter && *m_getFocusOnEnter != 0 &&
          GetNativeGUIFocusEntity() == nullptr) {
        VariantList none;
        CallOwnFunction("ActivateKeyboard", &none);
      }
    } else if (kind == GUI_MESSAGE_CLICK_START) {
      VariantList arguments;
      arguments[0].SetText(std::string());
      CallOwnFunction("OnInputFromDisable", &arguments);
    }
    return;
  }
  switch (kind) {
    case GUI_MESSAGE_CHAR: OnCharacterWithFocus((*list)[2].GetUInt32()); break;
    // A replacement only reaches the buffer; "text" follows in the next OnUpdate.
    case GUI_MESSAGE_REPLACE_TEXT: StoreTextInputBuffer(Admit((*list)[2].GetText())); break;
    // The paste is appended to "text", not to the buffer, and then admitted: with 8 bytes of text,
    // a 5-byte paste and a limit of 10, the first 10 of the 13 bytes are kept.
    case GUI_MESSAGE_PASTE: StoreTextInputBuffer(Admit(m_text->GetText() + (*list)[2].GetText())); break;
    default: break;
  }
}

void InputTextRenderComponent::OnCharacterWithFocus(uint32_t code) {
  if (code > kLargestCharacter) {
    return;
  }
  // The CloseKeyboard listeners called below may delete this component.
  const Lifetime::Watch alive = GetLifetime().MakeWatch();
  std::string edited = ReadTextInputBuffer();
  switch (code) {
    case kBackspace:
      if (!edited.empty()) {
        edited.pop_back();
      }
      break;
    case kEnter: {
      // Enter commits the buffer to "text" at once, with disabled emoticons taken out.
      m_text->SetText(GetEmoticonTable().RemoveDisabled(edited));
      VariantList list = ListOfThis();
      CallOwnFunction("CloseKeyboard", &list);
      break;
    }
    case kEscape: {
      VariantList list = ListOfThis();
      // Escape does not touch "text"; its CloseKeyboard call carries 1 in [1].
      list[1].SetUInt32(1);
      CallOwnFunction("CloseKeyboard", &list);
      break;
    }
    default:
      // At the limit the byte is ignored: with a limit of 10, a buffer of 10 bytes stays as it is.
      if (edited.size() < *m_inputLengthMax) {
        edited.push_back(static_cast<char>(code));
      }
      break;
  }
  if (alive.IsOver()) {
    return;  // a listener of the commit deleted the field
  }
  // Reported as it reaches the buffer and so "text": the filter has had its say.
  edited = FilterCharacters(edited, *m_filtering == 0);
  StoreTextInputBuffer(edited);
  VariantList arguments;
  arguments[0].SetText(edited);
  CallOwnFunction("OnInputChange", &arguments);
}

void InputTextRenderComponent::OnUpdate(VariantList*) {
  if (m_hasFocus->GetUInt32() == 0) {
    return;
  }
  const std::string buffer = ReadTextInputBuffer();
  const std::string& text = m_text->GetText();
  if (buffer != text) {
    // A same-length change, such as a replacement, is copied without "OnChar". "ab" to "abc"
    // reports 99, the last byte, and "abc" to "ab" reports 8.
    if (buffer.size() != text.size()) {
      VariantList arguments = ListOfThis();
      arguments[1].SetUInt32(buffer.size() > text.size() ? static_cast<unsigned char>(buffer.back())
                                                         : kBackspace);
      CallOwnFunction("OnChar", &arguments);
    }
    m_text->SetText(buffer);
  }
  // When the keyboard flag is cleared elsewhere, for example by another field's Activate,
  // "hasFocus" is cleared first. Close then skips the keyboard-off request and the signal.
  if (!IsKeyboardActive()) {
    m_hasFocus->SetUInt32(0);
    VariantList none;
    CallOwnFunction("CloseKeyboard", &none);
  }
}

// ---- Display ----

void InputTextRenderComponent::RebuildDisplay() {
  // Each rebuild ends the placeholder latch that OnRender sets.
  m_placeholderShown = false;
  MVFont* font = Font();
  std::string& text = m_text->GetText();
  if (*m_visualStyle == 0) {
    m_display = text;
    // Cutting needs style 0, truncation on, a font, and text measured wider than the field.
    if (*m_truncate != 0 && font != nullptr && font->MeasureTextSize(text, m_scale->x).x > m_size->x) {
      m_display.resize(font->CountCharsWithinWidth(m_size->x, text, m_scale->x));
      text = m_display;  // in place: listeners of "text" are not told of the cut
    }
  } else if (*m_visualStyle == kPasswordStyle) {
    m_display.assign(text.size(), '*');
  }
  // Emoticons are replaced only when the setting is exactly 1.
  if (*m_activateEmoticons == 1) {
    m_display = GetEmoticonTable().ReplaceInText(m_display, true);
  }
  // Keeps a focused field's buffer equal to "text", so the next OnUpdate does not copy older
  // buffer contents back.
  if (m_hasFocus->GetUInt32() != 0) {
    StoreTextInputBuffer(text);
  }
  if (font == nullptr) {
    return;
  }
  // The measured width places the cursor in OnRender.
  const Rect bounds = font->MeasureTextBounds(m_display, m_scale->x);
  *m_textSize = Vec2(bounds.right - bounds.left, bounds.bottom - bounds.top);
  // Line height 20 makes the field 26 high, whatever height it was given.
  m_size->y = font->GetLineHeight(m_scale->y) + kFieldPadding;
}

void InputTextRenderComponent::OnRender(VariantList* list) {
  MVFont* font = Font();
  if (!(*m_alpha > 0) || *m_visible == 0 || font == nullptr) {
    return;
  }
  const Vec2 corner = (*list)[0].GetVec2() + *m_position;
  // Nothing is drawn when the field lies wholly above the top or below the view's height.
  if (corner.y < -m_size->y || corner.y > GetViewHeight()) {
    return;
  }
  // A disabled field is drawn at no more than half opacity.
  const float alpha = *m_disabled != 0 ? std::min(*m_alpha, 0.5f) : *m_alpha;
  const bool focused = m_hasFocus->GetUInt32() != 0;
  const bool empty = m_text->GetText().empty();
  if (!focused && empty && !m_placeholder->empty()) {
    m_placeholderShown = true;
  }
  font->DrawText(corner.x + m_scale->x * m_textOffset->x, corner.y + m_scale->y * m_textOffset->y,
                 m_placeholderShown && empty ? *m_placeholder : m_display, m_scale->x,
                 ModulateColor(*m_color, *m_colorMod, alpha));

  const PackedColor border = ModulateColor(*m_borderColor, 0xFFFFFFFF, alpha);
  // A border whose low byte comes out zero is not drawn.
  if ((border & 0xFF) != 0) {
    OutlineRectPosSize(corner, *m_size, border, 1);
  }
  if (!focused) {
    return;
  }
  // The cursor's opacity rises and falls once per 500 ms period.
  const float pulse = MapSignedUnitToUnit(PulseFromSystemTick(kCursorPeriodMs));
  const PackedColor cursor = ModulateColor(*m_cursorColor, *m_colorMod, pulse * *m_alpha);
  // The cursor is drawn only on desktop platforms, and only when its low byte is non-zero.
  if ((cursor & 0xFF) != 0 && IsDesktopPlatform()) {
    const float left = corner.x + m_textOffset->x + m_textSize->x;
    const float top = corner.y + m_textOffset->y;
    FillRect(Rect(left, top, left + kCursorWidth, top + font->GetLineHeight(m_scale->x)), cursor);
  }
}

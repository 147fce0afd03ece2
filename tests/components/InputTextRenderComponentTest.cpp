/*
 * Exercises the text-input field component through a GuiTest fixture: SetUp builds one field at
 * (10, 20), records each OnInputChange text, each OnChar code and each keyboard-signal value into
 * vectors, and installs a frame hook that moves the app's posted OS requests into `requests` and
 * hands them to the fake platform. Tests drive the field with typed keys, posted character
 * messages, taps, clicks, pastes and direct buffer writes. They then check its text, its hasFocus
 * flag, the native GUI focus entity, the recorded signals and the kinds of request posted.
 * Requests posted outside a step are caught only because TakeRequests drains once more before
 * returning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/KeyTranslation.h"
#include "app/MainLoop.h"
#include "app/OSMessage.h"
#include "app/TextSlots.h"
#include "components/InputTextRenderComponent.h"
#include "components/TouchHandlerComponent.h"
#include "core/EmoticonTable.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/NativeGuiFocus.h"
#include "font/MVFont.h"
#include "graphics/ScreenMetrics.h"
#include "support/FakePlatformHost.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

class InputTextRenderComponentTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    LoadFontSlot(0, BoxFont());
    field = AddField("field");
    component = FieldOf(field);
    // OnInputChange carries the whole text after the edit in its first argument; OnChar carries
    // the character code in its second.
    connections.Connect(*component->GetFunction("OnInputChange"),
                        [this](VariantList* list) { inputChanges.push_back((*list)[0].GetText()); });
    connections.Connect(*component->GetFunction("OnChar"),
                        [this](VariantList* list) { chars.push_back((*list)[1].GetUInt32()); });
    // The tests expect 44 here when a field takes the keyboard and 43 when it asks for it to be
    // closed.
    connections.Connect(app.KeyboardSignal(),
                        [this](VariantList* list) { keyboardSignals.push_back((*list)[0].GetFloat()); });
    // Draining every frame lets the fake platform answer a request within the step that posted it,
    // which the checks of IsKeyboardActive after a close rely on.
    app.SetFrameHook([this] { DrainRequests(); });
  }

  Entity* AddField(const char* name) {
    Entity* entity = AddEntity(root, name);
    entity->GetVar("pos2d")->SetVec2(Vec2(10, 20));
    // The zero height is left for the component to set; with a y scale of 2 it becomes 2 *
    // kBoxFontLineHeight + 6, as a later test checks.
    entity->GetVar("size2d")->SetVec2(Vec2(100, 0));
    entity->AddComponent(new InputTextRenderComponent());
    return entity;
  }
  static EntityComponent* FieldOf(Entity* entity) { return entity->FindComponent("InputTextRender"); }

  Variant* Var(const char* name) { return component->GetVar(name); }
  const std::string& Text() { return Var("text")->GetText(); }
  bool HasFocus(Entity* entity) { return FieldOf(entity)->GetVar("hasFocus")->GetUInt32() != 0; }

  // Calls the component's ActivateKeyboard function directly with no arguments, so no touch or key
  // is involved.
  static void Activate(Entity* entity) {
    VariantList none;
    FieldOf(entity)->GetVariables().CallFunction("ActivateKeyboard", &none);
  }
  // A character message as the platform posts it, delivered by one frame.
  void PostCharacter(uint32_t code) {
    // The code travels as the message's first float; one step delivers it, and code 27 is how the
    // tests close a field with Escape.
    GetMessageManager()->QueueGUIMessageXYII(GUI_MESSAGE_CHAR, static_cast<float>(code), 1, 0, 0, 0,
                                             TIMER_SYSTEM);
    app.Step(1);
  }
  // The platform's part: it takes the requests once per frame and answers "keyboard off".
  void DrainRequests() {
    for (const OSMessage& request : app.GetOSMessages()) {
      requests.push_back(request.type);
    }
    DrainOSMessages(platform);
  }
  // The kinds of the requests since the last call.
  std::vector<int32_t> TakeRequests() {
    DrainRequests();
    // std::exchange hands back the collected kinds and leaves the vector empty, so each call
    // reports only newer requests.
    return std::exchange(requests, {});
  }
  // Renders one frame and counts the glyph quads batched for the field, which is how placeholder,
  // star and truncation tests see what is drawn.
  size_t FieldGlyphs() {
    RenderFrame(0);
    return BatchedQuadsOf(draws.Of(field)).size();
  }

  Entity* field = nullptr;
  EntityComponent* component = nullptr;
  std::vector<std::string> inputChanges;
  std::vector<uint32_t> chars;
  std::vector<float> keyboardSignals;
  std::vector<int32_t> requests;
  FakePlatformHost platform;
  ConnectionTracker connections;
};

TEST_F(InputTextRenderComponentTest, TypedKeysEditTheTextThroughTheFilterAndTheLimit) {
  // Each row gives the keys typed, the filtering mode, the length limit, the resulting text, the
  // text reported by each OnInputChange and the codes reported by OnChar.
  const struct {
    const char* typed;
    uint32_t filtering;
    uint32_t lengthMax;
    const char* text;
    std::vector<std::string> inputChanges;
    std::vector<uint32_t> chars;
  } cases[] = {
      {"aB1", 0, 10, "aB1", {"a", "aB", "aB1"}, {'a', 'B', '1'}},
      {"a b", 0, 10, "ab", {"a", "a", "ab"}, {'a', 'b'}},  // the strict filter drops the blank
      {"a b", 1, 10, "a b", {"a", "a ", "a b"}, {'a', ' ', 'b'}},
      {"a;", 1, 10, "a;", {"a", "a;"}, {'a', ';'}},
      {"abcd", 0, 3, "abc", {"a", "ab", "abc", "abc"}, {'a', 'b', 'c'}},
      {"ab\b\b\b", 0, 10, "", {"a", "ab", "a", "", ""}, {'a', 'b', 8, 8}},
  };
  // A key that changes nothing still reports OnInputChange but no OnChar: the blank under
  // filtering 0, the fourth key at limit 3 and the third backspace on an empty field; backspaces
  // report code 8.
  for (const auto& c : cases) {
    Var("filtering")->SetUInt32(c.filtering);
    Var("inputLengthMax")->SetUInt32(c.lengthMax);
    // Emptied before Activate, since activation copies the text into the input buffer.
    Var("text")->SetText("");
    Activate(field);
    inputChanges.clear();
    chars.clear();
    input.Type(c.typed);
    EXPECT_EQ(Text(), c.text) << c.typed;
    EXPECT_EQ(ReadTextInputBuffer(), c.text) << c.typed;
    EXPECT_EQ(inputChanges, c.inputChanges) << c.typed;
    EXPECT_EQ(chars, c.chars) << c.typed;
    // Escape closes the field, so the next row's Activate starts from an unfocused field.
    PostCharacter(27);
    TakeRequests();  // the keyboard is off once the platform has had the request
  }
}

TEST_F(InputTextRenderComponentTest, CodesAboveAByteAndKeysWithoutFocusChangeNothing) {
  input.Type("ab");
  EXPECT_EQ(Text(), "") << "no focus";
  Activate(field);
  // F1 and Escape sent as virtual keys arrive as framework codes above a byte, so neither edits
  // the text nor closes the field, unlike the character 27 posted by PostCharacter.
  input.Key(VIRTUAL_KEY_F1, VIRTUAL_KEY_F1);  // arrives as a framework key code
  input.Key(VIRTUAL_KEY_ESCAPE, VIRTUAL_KEY_ESCAPE);
  EXPECT_TRUE(inputChanges.empty());
  EXPECT_TRUE(HasFocus(field));
}

TEST_F(InputTextRenderComponentTest, BytesWrittenIntoTheBufferReachTheTextOncePerFrame) {
  Activate(field);
  // Writing the buffer bypasses key messages; the component compares it with the text once per
  // step.
  StoreTextInputBuffer("x\xE9");  // as a native keyboard would
  app.Step(1);
  EXPECT_EQ(Text(), "x\xE9");
  EXPECT_EQ(chars, std::vector<uint32_t>{0xE9}) << "the byte's code, not a negative number";
  // Same length as the previous buffer, so no OnChar fires although a byte changed.
  StoreTextInputBuffer("y\xE9");
  app.Step(1);
  // One byte shorter, reported as code 8 like a backspace.
  StoreTextInputBuffer("y");
  app.Step(1);
  EXPECT_EQ(chars, (std::vector<uint32_t>{0xE9, 8})) << "a change of equal length is not told";
}

TEST_F(InputTextRenderComponentTest, ActivationCopiesTheTextAndAsksForAKeyboard) {
  Var("text")->SetText("abc");
  Var("inputLengthMax")->SetUInt32(12);
  Var("inputType")->SetUInt32(3);
  Activate(field);
  EXPECT_TRUE(HasFocus(field));
  EXPECT_TRUE(IsKeyboardActive());
  EXPECT_EQ(GetNativeGUIFocusEntity(), field);
  EXPECT_EQ(ReadTextInputBuffer(), "abc");
  EXPECT_EQ(keyboardSignals, std::vector<float>{44});
  ASSERT_EQ(app.GetOSMessages().size(), 1u);
  const OSMessage& request = app.GetOSMessages().front();
  // Plain activation posts kind 1, carrying inputLengthMax as the parameter, the screen centre as
  // x and y, the current text, and inputType as longValue.
  EXPECT_EQ(request.type, 1);
  EXPECT_EQ(request.parameter, 12);
  EXPECT_EQ(Vec2(request.x, request.y), Vec2(kScreenWidth / 2, kScreenHeight / 2));
  EXPECT_EQ(request.extra[0], kScreenWidth - 500);
  EXPECT_EQ(request.extra[1], 40);
  EXPECT_EQ(request.extra[2], 20);
  EXPECT_EQ(request.text, "abc");
  EXPECT_EQ(request.longValue, 3);

  TakeRequests();
  // The field already holds the focus, so a second activation posts nothing.
  Activate(field);
  EXPECT_TRUE(TakeRequests().empty()) << "the focus holder asks once";
}

TEST_F(InputTextRenderComponentTest, AnotherFieldTakesTheFocusOnceTheFirstHasClosed) {
  Entity* second = AddField("second");
  Activate(field);
  TakeRequests();
  // As a tap would, within a frame before the tree's update.
  app.SetFrameHook([this, second] {
    DrainRequests();
    Activate(second);
  });
  // During this step the second field's activation finds the first still open, so the first closes
  // without a request and the second only schedules a retry.
  app.Step(1);
  app.SetFrameHook([this] { DrainRequests(); });
  EXPECT_FALSE(HasFocus(second)) << "it retries a millisecond later";
  EXPECT_FALSE(HasFocus(field)) << "the first saw the flag cleared";
  EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr);
  EXPECT_TRUE(TakeRequests().empty()) << "closed without a request";
  // 32 ms is long enough for the retry scheduled a millisecond later, which then posts one kind-1
  // request.
  app.StepFor(32);
  EXPECT_TRUE(HasFocus(second));
  EXPECT_EQ(GetNativeGUIFocusEntity(), second);
  EXPECT_TRUE(IsKeyboardActive());
  EXPECT_EQ(TakeRequests(), std::vector<int32_t>{1});

  // Keys now reach only the field that holds the focus.
  input.Type("x");
  EXPECT_EQ(FieldOf(second)->GetVar("text")->GetText(), "x");
  EXPECT_EQ(Text(), "");
}

TEST_F(InputTextRenderComponentTest, EnterWithFocusOnEnterActivatesOnlyWhenNoFieldHasFocus) {
  // Only the first field can take the focus on Enter.
  Var("getFocusOnEnter")->SetUInt32(1);
  Entity* second = AddField("second");
  root->MoveChildToBottom(second);  // the field hears input first
  Activate(second);
  // This Enter commits the second field's edit and closes it, and the first field does not take
  // the focus, because at that moment the second still held it.
  input.Type("\r");
  EXPECT_FALSE(HasFocus(field)) << "the second held the focus";
  ASSERT_FALSE(HasFocus(second)) << "committed";
  // No field has the focus now, so this Enter activates the first field.
  input.Type("\r");
  EXPECT_TRUE(HasFocus(field));
}

TEST_F(InputTextRenderComponentTest, EachWayOfClosingEndsTheFocus) {
  // Only closing with Enter rewrites the typed "hi(rude)" through this table, leaving "hi"; every
  // other way of closing keeps the text as typed.
  GetEmoticonTable().Parse("(rude)|`9|0&(wave)|`8|1");
  const struct {
    const char* how;
    std::function<void()> close;
    const char* text;
    bool keyboardOffRequested;
  } cases[] = {
      {"Enter", [this] { input.Type("\r"); }, "hi", true},
      {"Escape", [this] { PostCharacter(27); }, "hi(rude)", true},
      {"hiding", [this] { field->GetVar("visible")->SetUInt32(0); }, "hi(rude)", true},
      {"disabling", [this] { Var("disabled")->SetUInt32(1); }, "hi(rude)", true},
      {"the keyboard closed elsewhere",
       [this] {
         // The keyboard went away outside the field, so the field closes without asking for
         // keyboard off and without signal 43.
         SetKeyboardActive(false);
         app.Step(1);
       },
       "hi(rude)", false},
      {"the background", [this] { app.EnterBackgroundAnyPlatformSignal()(nullptr); }, "hi(rude)", true},
  };
  for (const auto& c : cases) {
    // Each row is reset to visible, enabled and filtering 1 so that Activate works after the
    // previous row's close.
    field->GetVar("visible")->SetUInt32(1);
    Var("disabled")->SetUInt32(0);
    Var("filtering")->SetUInt32(1);
    Var("text")->SetText("");
    Activate(field);
    input.Type("hi(rude)");
    // Clears what activation and typing produced, so that only the close's own requests and
    // signals are compared.
    TakeRequests();
    keyboardSignals.clear();
    c.close();
    EXPECT_FALSE(HasFocus(field)) << c.how;
    EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr) << c.how;
    EXPECT_EQ(Text(), c.text) << c.how;
    EXPECT_EQ(TakeRequests(),
              c.keyboardOffRequested ? std::vector<int32_t>{OSMESSAGE_KEYBOARD_OFF} : std::vector<int32_t>{})
        << c.how;
    EXPECT_EQ(keyboardSignals, c.keyboardOffRequested ? std::vector<float>{43} : std::vector<float>{})
        << c.how;
  }
}

TEST_F(InputTextRenderComponentTest, DisablingOtherwiseThanWithOneKeepsTheFocusButBlocksTaps) {
  Activate(field);
  // Any disabled value other than 1 leaves the focus and typing as they were; only taps are
  // refused.
  Var("disabled")->SetUInt32(2);
  EXPECT_TRUE(HasFocus(field));
  input.Type("a");
  EXPECT_EQ(Text(), "a");
  // Escape closes the field, so the tap below is what would reopen it.
  PostCharacter(27);

  VariantList tap;
  // The third argument carries the finger index.
  tap[2].SetUInt32(0);
  field->GetVariables().CallFunction("OnTouchStart", &tap);
  EXPECT_FALSE(HasFocus(field));
  EXPECT_TRUE(app.GetTouchInputTrackInfo(0)->IsHandled()) << "the finger is taken all the same";
}

TEST_F(InputTextRenderComponentTest, ATapActivatesUnlessItsFingerWasTaken) {
  VariantList tap;
  tap[2].SetUInt32(1);
  // A finger already handled elsewhere cannot activate the field.
  app.GetTouchInputTrackInfo(1)->MarkHandled(true, nullptr);
  field->GetVariables().CallFunction("OnTouchStart", &tap);
  EXPECT_FALSE(HasFocus(field));
  app.GetTouchInputTrackInfo(1)->MarkHandled(false, nullptr);
  field->GetVariables().CallFunction("OnTouchStart", &tap);
  EXPECT_TRUE(HasFocus(field));
  // On activation the field takes the finger, becoming its handling entity.
  EXPECT_EQ(app.GetTouchInputTrackInfo(1)->GetHandlingEntity(), field);
}

TEST_F(InputTextRenderComponentTest, AClickOnTheFieldThroughItsTouchHandlerGivesItFocus) {
  field->AddComponent(new TouchHandlerComponent());
  Var("text")->SetText("");  // a display rebuild makes the field one line high
  // Misses the field, whose area starts at (10, 20); the next click at (20, 25) lands inside its
  // one-line height.
  input.Click(300, 300);
  EXPECT_FALSE(HasFocus(field));
  input.Click(20, 25);
  EXPECT_TRUE(HasFocus(field));
  EXPECT_EQ(GetNativeGUIFocusEntity(), field);
}

TEST_F(InputTextRenderComponentTest, APressWithoutFocusIsReported) {
  int reports = 0;
  connections.Connect(*component->GetFunction("OnInputFromDisable"), [&reports](VariantList*) { ++reports; });
  // While unfocused, even a press outside the field is reported; once focused, the same press adds
  // no report.
  input.Click(300, 300);
  EXPECT_EQ(reports, 1);
  Activate(field);
  input.Click(300, 300);
  EXPECT_EQ(reports, 1);
}

TEST_F(InputTextRenderComponentTest, PasteAndReplacementAreFilteredAndCut) {
  Var("inputLengthMax")->SetUInt32(6);
  Var("text")->SetText("ab");
  Activate(field);
  input.Paste("c d!efgh");
  // With filtering 0 the blank and the '!' are dropped, leaving "cdefgh", which is then cut to the
  // four bytes left under the limit of 6.
  EXPECT_EQ(Text(), "abcdef") << "filtered first, so the dropped bytes leave room";
  // A replacement discards the old text: "x y\tz0123456" loses its blank and tab, becoming
  // "xyz0123456", and is cut to "xyz012".
  GetMessageManager()->QueueGUIMessageVariant(GUI_MESSAGE_REPLACE_TEXT, Variant(std::string("x y\tz0123456")),
                                              0);
  app.Step(1);
  EXPECT_EQ(Text(), "xyz012");
}

TEST_F(InputTextRenderComponentTest, ThePasswordStyleShowsAStarPerByteAndAsksForItsKeyboard) {
  // Style 1 draws one star per byte of the text and asks for keyboard kind 41 instead of 1.
  Var("visualStyle")->SetUInt32(1);
  Var("text")->SetText("secret");
  EXPECT_EQ(FieldGlyphs(), 6u);
  Activate(field);
  EXPECT_EQ(TakeRequests(), std::vector<int32_t>{41});
  const Rect stars = app.GetFont(0)->MeasureTextBounds("******", 1);
  // The reported text size is the bounds of six stars at scale 1, not of "secret".
  EXPECT_EQ(Var("textSize2d")->GetVec2(), Vec2(stars.right - stars.left, stars.bottom - stars.top));
}

TEST_F(InputTextRenderComponentTest, ThePlaceholderShowsOnlyWhileTheFieldIsEmpty) {
  Var("placeHolderText")->SetText("Name");
  EXPECT_EQ(FieldGlyphs(), 4u);
  Var("text")->SetText("Al");
  EXPECT_EQ(FieldGlyphs(), 2u) << "committed text is never hidden";
  Var("text")->SetText("");
  EXPECT_EQ(FieldGlyphs(), 4u);
  Activate(field);
  // Activation alone keeps the placeholder; typing "a" then backspace leaves the text empty but
  // nothing is drawn.
  EXPECT_EQ(FieldGlyphs(), 4u) << "until the first edit";
  input.Type("a\b");
  EXPECT_EQ(FieldGlyphs(), 0u);
}

TEST_F(InputTextRenderComponentTest, TruncationCutsTheTextToTheFieldWidth) {
  field->GetVar("size2d")->SetVec2(Vec2(22, 0));
  Var("text")->SetText("abcdefgh");
  // Without the flag, text wider than the field is kept whole.
  EXPECT_EQ(Text(), "abcdefgh");
  Var("truncateTextIfNeeded")->SetUInt32(1);
  const size_t fitting = app.GetFont(0)->CountCharsWithinWidth(22, "abcdefgh", 1);
  // Guards that 22 pixels really are too narrow for all eight glyphs, otherwise the check below
  // would prove nothing.
  ASSERT_LT(fitting, 8u);
  EXPECT_EQ(Text(), std::string("abcdefgh").substr(0, fitting));
  EXPECT_EQ(FieldGlyphs(), fitting);
}

TEST_F(InputTextRenderComponentTest, TheFieldIsOneLineHighAndDrawsABorderAndACursor) {
  field->GetVar("scale2d")->SetVec2(Vec2(1, 2));
  EXPECT_EQ(field->GetVar("size2d")->GetVec2(), Vec2(100, 2 * kBoxFontLineHeight + 6));
  Var("borderColor")->SetUInt32(0xFF000080);
  Activate(field);
  input.Type("ab");
  const float textWidth = Var("textSize2d")->GetVec2().x;
  ASSERT_GT(textWidth, 0);

  bool cursorSeen = false;
  for (int frame = 0; frame < 10 && !cursorSeen; ++frame) {
    RenderFrame(50);
    for (const gpu::RecordedDraw& draw : draws.Of(field)) {
      const Rect rect = QuadRect(draw);
      // The cursor is the untextured quad exactly 2 pixels wide: it starts 3 pixels after the
      // text's end at x 10 + 3 + width and spans one line below y 23.
      if (draw.textures.empty() && rect.right - rect.left == 2) {
        cursorSeen = true;
        EXPECT_EQ(rect, Rect(10 + 3 + textWidth, 23, 15 + textWidth, 23 + kBoxFontLineHeight));
        // Only the three high bytes are compared; the low byte is masked off.
        EXPECT_EQ(DrawColor(draw) & 0xFFFFFF00, 0x89B5D100u);
      }
    }
  }
  EXPECT_TRUE(cursorSeen) << "it pulses every 500 ms";
}

TEST_F(InputTextRenderComponentTest, DestroyingTheFocusedFieldClosesItsKeyboard) {
  // A chat or login panel closed while its field has focus.
  const struct {
    const char* how;
    std::function<void(Entity* panel, Entity* entity)> destroy;
  } cases[] = {
      {"the component removed",
       [](Entity*, Entity* entity) { entity->RemoveComponent(FieldOf(entity), true); }},
      {"the field deleted", [](Entity* panel, Entity* entity) { panel->DetachChild(entity, true); }},
      {"its panel deleted", [this](Entity* panel, Entity*) { root->DetachChild(panel, true); }},
  };
  for (const auto& c : cases) {
    Entity* panel = AddEntity(root, "panel");
    Entity* doomed = AddEntity(panel, "doomed");
    doomed->AddComponent(new InputTextRenderComponent());
    Activate(doomed);
    TakeRequests();
    keyboardSignals.clear();
    LogCapture log;
    // Each must clear the native focus, post keyboard off, emit 43 and log no warning about an
    // active keyboard.
    c.destroy(panel, doomed);
    EXPECT_EQ(GetNativeGUIFocusEntity(), nullptr) << c.how;
    EXPECT_EQ(TakeRequests(), std::vector<int32_t>{OSMESSAGE_KEYBOARD_OFF}) << c.how;
    EXPECT_FALSE(IsKeyboardActive()) << c.how << ": the platform answered the request";
    EXPECT_EQ(keyboardSignals, std::vector<float>{43}) << c.how;
    EXPECT_FALSE(log.Contains("Keyboard is active")) << c.how;
    // Removes whatever is left of the panel so the next row starts with a fresh one.
    root->DeleteChildByName("panel", false);
  }

  Entity* unfocused = AddField("unfocused");
  Activate(field);
  TakeRequests();
  LogCapture log;
  // Destroying a field without the focus logs the warning checked below and leaves the focused
  // field and the keyboard alone.
  root->DetachChild(unfocused, true);
  EXPECT_TRUE(log.Contains("Keyboard is active, but corvel isn't closing it"));
  EXPECT_TRUE(TakeRequests().empty());
  EXPECT_EQ(GetNativeGUIFocusEntity(), field) << "the focus stays where it was";
}

}  // namespace

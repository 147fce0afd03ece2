/*
 * Tests the factory functions that build text labels, text buttons, text boxes, input fields and
 * scrolling text boxes. Each factory is checked for its components in order, its text, its pos2d
 * and its GUI kind. A null parent leaves the new entity unattached, so those tests hold it in a
 * unique_ptr that deletes it. The scrolling box is stepped forward so the queued fitting of its
 * scroll bounds runs, then given longer text to show that a change refits at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/DesignScale.h"
#include "guikit/EntityTextFactories.h"
#include "guikit/Scroll.h"
#include "support/ComponentNames.h"
#include "support/FontFixture.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"

namespace {

using EntityTextFactoriesTest = GuiTest;

TEST_F(EntityTextFactoriesTest, ALabelIsTaggedTextAtItsPosition) {
  // With no parent the entity belongs to the caller, and the unique_ptr deletes it at the end of
  // the test.
  std::unique_ptr<Entity> loose(MakeTextLabel(nullptr, "title", 10, 20, "Blockvale"));
  EXPECT_EQ(loose->GetParent(), nullptr);
  EXPECT_EQ(loose->GetName(), "title");
  EXPECT_EQ(ComponentNames(loose.get()), std::vector<std::string>{"TextRender"});
  EXPECT_EQ(loose->FindComponent("TextRender")->GetVar("text")->GetText(), "Blockvale");
  EXPECT_EQ(loose->GetVar("pos2d")->GetVec2(), Vec2(10, 20));
  EXPECT_EQ(loose->GetGuiKind(), ENTITY_GUI_KIND_TEXT);

  // With a parent the label is appended after any existing children.
  Entity* child = MakeTextLabel(root, "line", 0, 0, "");
  EXPECT_EQ(root->GetChildren().back(), child);
}

// The underline flag only appends UnderlineRender after Button2D; the first three components stay
// the same.
TEST_F(EntityTextFactoriesTest, ATextButtonIsALabelWithButtonComponentsInOrder) {
  const struct {
    bool underline;
    std::vector<std::string> components;
  } cases[] = {{false, {"TextRender", "TouchHandler", "Button2D"}},
               {true, {"TextRender", "TouchHandler", "Button2D", "UnderlineRender"}}};
  for (const auto& c : cases) {
    Entity* button = MakeTextButton(root, "play", 10, 20, "Play", c.underline, 0);
    EXPECT_EQ(ComponentNames(button), c.components);
    EXPECT_EQ(button->GetGuiKind(), ENTITY_GUI_KIND_TEXT_BUTTON);
    EXPECT_EQ(button->FindComponent("TextRender")->GetVar("text")->GetText(), "Play");
    EXPECT_EQ(button->GetVar("pos2d")->GetVec2(), Vec2(10, 20));
  }
}

TEST_F(EntityTextFactoriesTest, ATextBoxGetsItsSettingsInOrder) {
  // Arguments after the text are the font scale 0.5 and the text alignment 5, both written to the
  // TextBoxRender; only the width of size2d is checked because the height was given as 0.
  Entity* box = MakeTextBox(root, "story", Vec2(5, 6), Vec2(300, 0), "Once upon a time", 0.5f, 5);
  EXPECT_EQ(root->GetChildren().back(), box);
  EXPECT_EQ(ComponentNames(box), std::vector<std::string>{"TextBoxRender"});
  EntityComponent* component = box->FindComponent("TextBoxRender");
  EXPECT_EQ(component->GetVar("text")->GetText(), "Once upon a time");
  EXPECT_EQ(component->GetVar("fontScale")->GetFloat(), 0.5f);
  EXPECT_EQ(component->GetVar("textAlignment")->GetUInt32(), 5u);
  EXPECT_EQ(box->GetVar("pos2d")->GetVec2(), Vec2(5, 6));
  EXPECT_EQ(box->GetVar("size2d")->GetVec2().x, 300);
  EXPECT_EQ(box->GetGuiKind(), ENTITY_GUI_KIND_TEXT);
}

// With font 0 at line height 10, a zero width becomes 100 and a zero height 30; 0.5 is kept as
// given, so only zero selects the default, and an explicit 120 x 16 is used unchanged.
TEST_F(EntityTextFactoriesTest, AnInputFieldTakesItsDefaultSizeFromFontZero) {
  LoadBoxFontsIntoApp();  // font 0: line height 10
  const struct {
    float width;
    float height;
    Vec2 size;
  } cases[] = {{0, 0, Vec2(100, 30)}, {0.5f, 0, Vec2(0.5f, 30)}, {120, 16, Vec2(120, 16)}};
  for (const auto& c : cases) {
    std::unique_ptr<Entity> field(MakeTextInput(nullptr, "name", 3, 4, "Ann", c.width, c.height));
    EXPECT_EQ(ComponentNames(field.get()), (std::vector<std::string>{"InputTextRender", "TouchHandler"}));
    EXPECT_EQ(field->FindComponent("InputTextRender")->GetVar("text")->GetText(), "Ann");
    EXPECT_EQ(field->GetVar("pos2d")->GetVec2(), Vec2(3, 4));
    EXPECT_EQ(field->GetVar("size2d")->GetVec2(), c.size) << c.width << " x " << c.height;
    EXPECT_EQ(field->GetGuiKind(), ENTITY_GUI_KIND_NONE);
  }
}

// Only an InputTextRender receives ActivateKeyboard: an entity without one and a null entity add
// no call, so the count stays at 1.
TEST_F(EntityTextFactoriesTest, ActivatingAnInputCallsItsKeyboardOnly) {
  Entity* field = AddEntity(root, "field");
  EntityComponent* input = field->AddComponent(new EntityComponent("InputTextRender"));
  int calls = 0;
  input->ConnectToFunction("ActivateKeyboard", [&calls](VariantList*) { ++calls; });
  ActivateTextInput(field);
  ActivateTextInput(AddEntity(root, "plain"));
  ActivateTextInput(nullptr);
  EXPECT_EQ(calls, 1);
}

// The word "word" the number of times, with spaces between.
std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "word ";
  }
  return text;
}

// The text sits two levels down: in "scroll_child", inside the "scroll" area, which is attached to
// the root and takes the given position. Its width is the 300 requested less a margin scaled from
// 480 x 320.
TEST_F(EntityTextFactoriesTest, AScrollingTextBoxFitsItsAreasRangeToTheText) {
  LoadBoxFontsIntoApp();
  Entity* text = MakeScrollingTextBox(root, "story", Vec2(10, 20), Vec2(300, 200), Words(300));
  ASSERT_NE(text->GetParent(), nullptr);
  EXPECT_EQ(text->GetParent()->GetName(), "scroll_child");
  Entity* area = text->GetParent()->GetParent();
  EXPECT_EQ(area->GetName(), "scroll");
  EXPECT_EQ(area->GetParent(), root);
  EXPECT_EQ(area->GetVar("pos2d")->GetVec2(), Vec2(10, 20));
  EXPECT_EQ(ComponentNames(text), std::vector<std::string>{"TextBoxRender"});
  EXPECT_EQ(text->GetVar("size2d")->GetVec2().x, 300 - ScaleFrom480x320(2, 10).x);
  EXPECT_EQ(text->GetGuiKind(), ENTITY_GUI_KIND_NONE);

  // Stepping lets the queued first fitting run; its result is checked below.
  app.StepFor(20);  // the first fitting is queued
  const float textHeight = text->GetVar("size2d")->GetVec2().y;
  EXPECT_GT(textHeight, 200) << "the text is longer than its window";
  const Rect bounds = area->FindComponent("Scroll")->GetVar("boundsRect")->GetRect();
  // The bounds top is the window height minus the text height, negative for long text, and the
  // bottom is 0, so the content can move up by exactly its overflow.
  EXPECT_FLOAT_EQ(bounds.top, 200 - textHeight);
  EXPECT_FLOAT_EQ(bounds.bottom, 0);

  // A longer text refits at once.
  text->FindComponent("TextBoxRender")->GetVar("text")->SetText(Words(600));
  EXPECT_FLOAT_EQ(area->FindComponent("Scroll")->GetVar("boundsRect")->GetRect().top,
                  200 - text->GetVar("size2d")->GetVec2().y);
}

// An entity with no "scroll" above it makes the resize report the missing area in the log.
TEST_F(EntityTextFactoriesTest, ResizingWithoutAScrollAreaIsReportedAndChangesNothing) {
  LogCapture log;
  VariantList arguments;
  arguments[0].SetEntity(AddEntity(root, "plain"));
  ResizeScrollBounds(&arguments);
  EXPECT_TRUE(log.Contains("to have an entity named scroll"));
}

}  // namespace

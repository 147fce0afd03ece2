/*
 * Tests the property helpers that read and write named variables on an entity or on one of its
 * components. The fixture starts a test app and takes its root, and MakeEntity attaches plain
 * components by name, so the helpers' component lookups can be steered by names alone. Most checks
 * probe FindVar on the entity or on each component, proving where a write landed and that nothing
 * was written elsewhere. Getters are shown to create missing variables with zero values, and font,
 * scroll and button helpers are traced through their component search orders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/BaseApp.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "guikit/EntityProperties.h"
#include "support/TestApp.h"

namespace {

class EntityPropertiesTest : public ::testing::Test {
protected:
  // A new entity under the root carrying plain components of the given names.
  Entity* MakeEntity(const std::vector<std::string>& componentNames) {
    // Components are added in the order given, so a case can put a name the helper searches later
    // in front of one it searches first.
    Entity* entity = root->AddEntity(new Entity("widget"));
    for (const std::string& name : componentNames) {
      entity->AddComponent(new EntityComponent(name));
    }
    return entity;
  }

  // Members initialise in declaration order, so the app is set up before its root entity is read.
  TestApp& app = InitTestApp();
  Entity* root = AppRootEntity();
};

// A fresh entity reads as scale (0,0), not (1,1), and the read leaves a VEC2 scale2d behind.
TEST_F(EntityPropertiesTest, GettersCreateTheVariableWithAZeroDefault) {
  Entity* entity = MakeEntity({});
  EXPECT_EQ(GetEntityScale(entity), Vec2(0, 0)) << "not (1, 1)";
  ASSERT_NE(entity->GetVariables().FindVar("scale2d"), nullptr);
  EXPECT_EQ(entity->GetVariables().FindVar("scale2d")->GetKind(), static_cast<uint32_t>(VARIANT_VEC2));
  EXPECT_EQ(GetEntityAlignment(entity), 0u);

  SetEntityPos(entity, Vec2(1, 2));
  SetEntitySize(entity, Vec2(3, 4));
  SetEntityAlignment(entity, 7);
  EXPECT_EQ(GetEntityPos(entity), Vec2(1, 2));
  EXPECT_EQ(GetEntitySize(entity), Vec2(3, 4));
  EXPECT_EQ(GetEntityAlignment(entity), 7u);

  SetEntityTouchPadding(entity, Rect(1, 2, 3, 4));
  // Clearing the padding zeroes all four edges rather than removing the variable.
  ClearTouchPadding(entity);
  EXPECT_EQ(entity->GetVar("touchPadding")->GetRect(), Rect(0, 0, 0, 0));
  SetEntityVisible(entity, false);
  EXPECT_EQ(entity->GetVar("visible")->GetUInt32(), 0u);
  // A null entity is accepted here without effect.
  SetEntityVisible(nullptr, true);
}

// Each function sets the variable on the first component of its own search order, whatever the
// order of addition, and on no other.
TEST_F(EntityPropertiesTest, EachFunctionSearchesItsOwnOrder) {
  // Read from the table: text is searched TextRender, then TextBoxRender, then InputTextRender,
  // with LogDisplay never written; the shadow colour takes TextBoxRender, then LogDisplay, then
  // InputTextRender; the font takes TextBoxRender before InputTextRender; the repeat delay and
  // both styles take only Button2D.
  const struct {
    const char* what;
    std::vector<std::string> components;
    std::function<void(Entity*)> call;
    const char* variable;
    const char* expected;  // "" for none
  } cases[] = {
      {"text: box before input",
       {"InputTextRender", "TextBoxRender"},
       [](Entity* e) { SetEntityText(e, "a"); },
       "text",
       "TextBoxRender"},
      {"text: label first",
       {"InputTextRender", "TextBoxRender", "TextRender"},
       [](Entity* e) { SetEntityText(e, "a"); },
       "text",
       "TextRender"},
      {"text: input last",
       {"LogDisplay", "InputTextRender"},
       [](Entity* e) { SetEntityText(e, "a"); },
       "text",
       "InputTextRender"},
      {"text: none", {"LogDisplay"}, [](Entity* e) { SetEntityText(e, "a"); }, "text", ""},
      {"shadow: log display before input",
       {"InputTextRender", "LogDisplay"},
       [](Entity* e) { SetEntityTextShadow(e, 5); },
       "shadowColor",
       "LogDisplay"},
      {"shadow: box before log display",
       {"LogDisplay", "TextBoxRender"},
       [](Entity* e) { SetEntityTextShadow(e, 5); },
       "shadowColor",
       "TextBoxRender"},
      {"font: input",
       {"InputTextRender"},
       [](Entity* e) { SetEntityFont(e, 2, 0); },
       "font",
       "InputTextRender"},
      {"font: box before input",
       {"InputTextRender", "TextBoxRender"},
       [](Entity* e) { SetEntityFont(e, 2, 0); },
       "font",
       "TextBoxRender"},
      {"repeat delay",
       {"TextRender", "Button2D"},
       [](Entity* e) { SetButtonRepeatDelayTime(e, 9); },
       "repeatDelayMS",
       "Button2D"},
      {"button style", {"Button2D"}, [](Entity* e) { SetButtonStyle(e, 1); }, "buttonStyle", "Button2D"},
      {"visual style",
       {"Button2D"},
       [](Entity* e) { ApplyButtonVisualStyle(e, 1); },
       "visualStyle",
       "Button2D"},
      {"visual style: no button",
       {"TextRender"},
       [](Entity* e) { ApplyButtonVisualStyle(e, 1); },
       "visualStyle",
       ""},
      {"scroll progress read", {"TextRender"}, [](Entity* e) { GetScrollProgress(e); }, "progress2d", ""},
  };
  for (const auto& c : cases) {
    Entity* entity = MakeEntity(c.components);
    c.call(entity);
    for (EntityComponent* component : entity->GetComponents()) {
      // A stray write and a missing write both fail, since each component must have the variable
      // exactly when its name is the expected one.
      const bool expected = component->GetName() == c.expected;
      EXPECT_EQ(component->GetVariables().FindVar(c.variable) != nullptr, expected)
          << c.what << ": " << component->GetName();
    }
    // Clearing the root keeps each case's single entity alone under it.
    root->DeleteAllChildren();
  }
}

// On a TextRender the font index goes to the component and the scale to the entity's scale2d as a
// uniform pair, with 0 meaning no scale change; on a TextBoxRender the scale goes to the
// component's fontScale and the entity gets no scale2d.
TEST_F(EntityPropertiesTest, AFontScaleGoesToTheEntityOrToTheTextBox) {
  Entity* label = MakeEntity({"TextRender"});
  SetEntityFont(label, 1, 0);
  EXPECT_EQ(label->FindComponent("TextRender")->GetVar("font")->GetUInt32(), 1u);
  EXPECT_EQ(label->GetVariables().FindVar("scale2d"), nullptr) << "scale 0 leaves the scale alone";
  SetEntityFont(label, 1, 0.5f);
  EXPECT_EQ(label->GetVar("scale2d")->GetVec2(), Vec2(0.5f, 0.5f));

  Entity* box = MakeEntity({"TextBoxRender"});
  SetEntityFont(box, 2, 0.5f);
  EXPECT_EQ(box->FindComponent("TextBoxRender")->GetVar("fontScale")->GetFloat(), 0.5f);
  EXPECT_EQ(box->GetVariables().FindVar("scale2d"), nullptr);
}

// An entity with none of the text components passes both font and scale to the LogDisplay
// component of the entity named LogDisplayEntity under the root; while that entity is absent the
// call does nothing, and the caller's scale2d is never created either way.
TEST_F(EntityPropertiesTest, AFontForAnEntityWithoutTextGoesToTheLogDisplay) {
  Entity* plain = MakeEntity({});
  SetEntityFont(plain, 3, 0.75f);  // no log display yet: nothing happens
  EXPECT_EQ(plain->GetVariables().FindVar("scale2d"), nullptr);

  Entity* logEntity = root->AddEntity(new Entity("LogDisplayEntity"));
  EntityComponent* log = logEntity->AddComponent(new EntityComponent("LogDisplay"));
  SetEntityFont(plain, 3, 0.75f);
  EXPECT_EQ(log->GetVar("font")->GetUInt32(), 3u);
  EXPECT_EQ(log->GetVar("fontScale")->GetFloat(), 0.75f);
  EXPECT_EQ(plain->GetVariables().FindVar("scale2d"), nullptr);
}

// Setting progress calls the Scroll component's SetProgress function with the vector as its first
// argument, while reading returns the component's progress2d directly; finding the component on
// null yields null.
TEST_F(EntityPropertiesTest, ScrollProgressGoesThroughTheScrollComponent) {
  Entity* entity = MakeEntity({"Scroll"});
  EntityComponent* scroll = entity->FindComponent("Scroll");
  Vec2 received;
  scroll->ConnectToFunction("SetProgress", [&](VariantList* list) { received = list->Get(0).GetVec2(); });
  SetScrollProgress(entity, Vec2(0.25f, 1));
  EXPECT_EQ(received, Vec2(0.25f, 1));
  scroll->GetVar("progress2d")->SetVec2(Vec2(0.5f, 0.5f));
  EXPECT_EQ(GetScrollProgress(entity), Vec2(0.5f, 0.5f));
  EXPECT_EQ(FindScrollComponent(entity), scroll);
  EXPECT_EQ(FindScrollComponent(nullptr), nullptr);
}

}  // namespace

/*
 * Builds text entities by creating an entity with MakeEntity, adding the render and input
 * components, and setting their variables. The scrolling text box builds a Scroll area under the
 * parent and puts a text box into the area's content. It connects ResizeScrollBounds to the area,
 * calls it once through the message queue, and calls it again from the text's "OnSizeChanged".
 * ResizeScrollBounds measures the content subtree and writes the scroll range into the area's
 * "Scroll" component.
 */
#include "guikit/EntityTextFactories.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/Button2DComponent.h"
#include "components/InputTextRenderComponent.h"
#include "components/TextBoxRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "components/TouchHandlerComponent.h"
#include "components/UnderlineRenderComponent.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "font/MVFont.h"
#include "graphics/DesignScale.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityLayout.h"
#include "guikit/Scroll.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

Entity* MakeTextLabel(Entity* parent, const std::string& name, float x, float y, const std::string& text) {
  Entity* entity = MakeEntity(parent, name);
  entity->AddComponent(new TextRenderComponent())->GetVar("text")->SetText(text);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

// Built on a label, so the text, position and TEXT kind come first; the kind is then overwritten
// with TEXT_BUTTON.
Entity* MakeTextButton(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                       bool underline, uint32_t keyCode) {
  Entity* entity = MakeTextLabel(parent, name, x, y, text);
  entity->AddComponent(new TouchHandlerComponent());
  auto* button = new Button2DComponent();
  // The hot key is assigned before the button is added, with the key code converted to int32.
  button->AssignHotKey(static_cast<int32_t>(keyCode));
  entity->AddComponent(button);
  if (underline) {
    entity->AddComponent(new UnderlineRenderComponent());
  }
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT_BUTTON);
  return entity;
}

Entity* MakeTextBox(Entity* parent, const std::string& name, const Vec2& position, const Vec2& size,
                    const std::string& text, float fontScale, uint32_t textAlignment) {
  Entity* entity = MakeEntity(parent, name);
  EntityComponent* box = entity->AddComponent(new TextBoxRenderComponent());
  // The width set here is the wrap width.
  entity->GetVar("size2d")->SetVec2(size);
  box->GetVar("fontScale")->SetFloat(fontScale);
  box->GetVar("text")->SetText(text);
  box->GetVar("textAlignment")->SetUInt32(textAlignment);
  entity->GetVar("pos2d")->SetVec2(position);
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

Entity* MakeScrollingTextBox(Entity* parent, const std::string& name, const Vec2& position, const Vec2& size,
                             const std::string& text, float fontScale, uint32_t textAlignment) {
  ScrollAreaSettings settings;
  settings.position = position;
  settings.size = size;
  settings.fingerTracking = true;
  Scroll* area = new Scroll(settings);
  // The parent is dereferenced unconditionally.
  parent->AddEntity(area);

  Entity* entity = area->GetContent()->AddEntity(new Entity(name));
  EntityComponent* box = entity->AddComponent(new TextBoxRenderComponent());
  // The text is made narrower and shorter than the window by (2, 10) in 480 x 320 design units,
  // scaled to the screen by ScaleFrom480x320.
  entity->GetVar("size2d")->SetVec2(size - ScaleFrom480x320(2, 10));
  box->GetVar("fontScale")->SetFloat(fontScale);
  box->GetVar("text")->SetText(text);
  box->GetVar("textAlignment")->SetUInt32(textAlignment);

  // The area itself goes in as item 0. The queued call runs 1 ms later on the game-tick clock, so
  // that the text has been laid out before it is measured.
  area->GetFunction("ResizeScrollBounds")->connect(&ResizeScrollBounds);
  VariantList arguments;
  arguments[0].SetEntity(area);
  GetMessageManager()->QueueCallEntityFunction(area, 1, "ResizeScrollBounds", &arguments,
                                               AppGameTickRunning());
  // The text entity sits in "scroll_child", which sits in the area.
  entity->GetFunction("OnSizeChanged")->connect([](VariantList* list) {
    // Item 0 is the text entity. Its grandparent is the area, since the text's parent is
    // "scroll_child". A text with a parent but no grandparent sends null, which ResizeScrollBounds
    // reports as an error.
    Entity* text = list->Get(0).GetEntity();
    if (text == nullptr || text->GetParent() == nullptr) {
      return;
    }
    VariantList resize;
    resize[0].SetEntity(text->GetParent()->GetParent());
    ResizeScrollBounds(&resize);
  });
  return entity;
}

void ResizeScrollBounds(VariantList* list) {
  Entity* given = list->Get(0).GetEntity();
  Entity* area = given == nullptr ? nullptr : given->FindEntity("scroll");
  if (area == nullptr) {
    ReportError("This is sort of hardcoded to need the entity sent in to have an entity named scroll..");
    return;
  }
  Entity* content = area->FindEntity("scroll_child");
  if (content == nullptr) {
    ReportError("huh");
    return;
  }
  const Vec2 window = area->GetVar("size2d")->GetVec2();
  // Measured at the origin so that the content's own position, which moves as it scrolls, does not
  // change its size.
  const Rect bounds = MeasureEntityTreeBounds(content, nullptr, true);
  EntityComponent* scroll = area->FindComponent("Scroll");
  if (scroll != nullptr) {
    // Example: a window of (300, 200) and content of (280, 500) give (0, -300, 0, 0), scrolling up
    // by 300. Content narrower than the window clamps the left edge to 0. Content 150 high gives a
    // top of 50.
    scroll->GetVar("boundsRect")
        ->SetRect(Rect(std::min(0.0f, window.x - bounds.GetWidth()), window.y - bounds.GetHeight(), 0, 0));
  }
}

Entity* MakeTextInput(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                      float width, float height) {
  Entity* entity = MakeEntity(parent, name);
  EntityComponent* input = entity->AddComponent(new InputTextRenderComponent());
  entity->AddComponent(new TouchHandlerComponent());
  input->GetVar("text")->SetText(text);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  // Example: a line height of 24 gives a default size of (240, 44).
  const float lineHeight = GetApp()->GetFont(0)->GetLineHeight(1.0f);
  if (width == 0) {
    width = 10 * lineHeight;
  }
  if (height == 0) {
    height = lineHeight + 20;
  }
  entity->GetVar("size2d")->SetVec2(Vec2(width, height));
  return entity;
}

void ActivateTextInput(Entity* entity) {
  EntityComponent* input = entity == nullptr ? nullptr : entity->FindComponent("InputTextRender");
  if (input != nullptr) {
    VariantList arguments;
    // "ActivateKeyboard" is called with an empty argument list.
    input->GetVariables().CallFunction("ActivateKeyboard", &arguments);
  }
}

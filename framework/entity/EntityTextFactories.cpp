/*
 * Builds text GUI entities (labels, buttons, wrapped text boxes and input fields). Each starts as
 * a new entity from MakeEntity, gets its render and touch components, and has its text, position
 * and size written into entity or component variables. MakeTextButton starts from MakeTextLabel
 * and adds touch, button and optional underline components, then replaces the GUI kind.
 * ActivateTextInput is meant for an entity made by MakeTextInput and calls its input component's
 * "ActivateKeyboard" function.
 */
#include "entity/EntityTextFactories.h"

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "components/Button2DComponent.h"
#include "components/InputTextRenderComponent.h"
#include "components/TextBoxRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "components/TouchHandlerComponent.h"
#include "components/UnderlineRenderComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityFactory.h"
#include "font/MVFont.h"

Entity* MakeTextLabel(Entity* parent, const std::string& name, float x, float y, const std::string& text) {
  Entity* entity = MakeEntity(parent, name);
  // The text is set on the component's own variables, not the entity's; position, by contrast, is
  // an entity variable.
  entity->AddComponent(new TextRenderComponent())->GetVar("text")->SetText(text);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

Entity* MakeTextButton(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                       bool underline, uint32_t keyCode) {
  // Starting from a label gives the button its text component and position; the label's GUI kind
  // is overwritten below.
  Entity* entity = MakeTextLabel(parent, name, x, y, text);
  entity->AddComponent(new TouchHandlerComponent());
  auto* button = new Button2DComponent();
  // The unsigned key code is cast to the signed type that AssignHotKey takes.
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
  // Size and position belong to the entity, while font scale, text and alignment belong to the box
  // component.
  entity->GetVar("size2d")->SetVec2(size);
  box->GetVar("fontScale")->SetFloat(fontScale);
  box->GetVar("text")->SetText(text);
  box->GetVar("textAlignment")->SetUInt32(textAlignment);
  entity->GetVar("pos2d")->SetVec2(position);
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

Entity* MakeTextInput(Entity* parent, const std::string& name, float x, float y, const std::string& text,
                      float width, float height) {
  Entity* entity = MakeEntity(parent, name);
  EntityComponent* input = entity->AddComponent(new InputTextRenderComponent());
  entity->AddComponent(new TouchHandlerComponent());
  input->GetVar("text")->SetText(text);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  // Defaults come from font 0's line height at scale 1: a line height of 24 gives a width of 240
  // and a height of 44.
  const float lineHeight = GetApp()->GetFont(0)->GetLineHeight(1.0f);
  // Only an exact 0 picks the default; any other value, negative included, is kept.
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
  // A null entity, or one without an "InputTextRender" component, leaves the keyboard alone.
  EntityComponent* input = entity == nullptr ? nullptr : entity->FindComponent("InputTextRender");
  if (input != nullptr) {
    VariantList arguments;
    input->GetVariables().CallFunction("ActivateKeyboard", &arguments);
  }
}

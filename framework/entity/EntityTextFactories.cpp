#include "entity/EntityTextFactories.h"

#include "components/TextBoxRenderComponent.h"
#include "components/TextRenderComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "entity/EntityFactory.h"

Entity* MakeTextLabel(Entity* parent, const std::string& name, float x, float y, const std::string& text) {
  Entity* entity = MakeEntity(parent, name);
  entity->AddComponent(new TextRenderComponent())->GetVar("text")->SetText(text);
  entity->GetVar("pos2d")->SetVec2(Vec2(x, y));
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

Entity* MakeTextBox(Entity* parent, const std::string& name, const Vec2& position, const Vec2& size,
                    const std::string& text, float fontScale, uint32_t textAlignment) {
  Entity* entity = MakeEntity(parent, name);
  EntityComponent* box = entity->AddComponent(new TextBoxRenderComponent());
  entity->GetVar("size2d")->SetVec2(size);
  box->GetVar("fontScale")->SetFloat(fontScale);
  box->GetVar("text")->SetText(text);
  box->GetVar("textAlignment")->SetUInt32(textAlignment);
  entity->GetVar("pos2d")->SetVec2(position);
  entity->SetGuiKind(ENTITY_GUI_KIND_TEXT);
  return entity;
}

void ActivateTextInput(Entity* entity) {
  EntityComponent* input = entity == nullptr ? nullptr : entity->FindComponent("InputTextRender");
  if (input != nullptr) {
    VariantList arguments;
    input->GetVariables().CallFunction("ActivateKeyboard", &arguments);
  }
}

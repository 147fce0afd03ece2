#include "entity/EntityTextFactories.h"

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

void ActivateTextInput(Entity* entity) {
  EntityComponent* input = entity == nullptr ? nullptr : entity->FindComponent("InputTextRender");
  if (input != nullptr) {
    VariantList arguments;
    input->GetVariables().CallFunction("ActivateKeyboard", &arguments);
  }
}

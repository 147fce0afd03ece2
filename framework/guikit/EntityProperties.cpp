/*
 * Reads and writes the common entity variables, and the variables of the text, button and scroll
 * components the entity carries. Components are looked up by name on the entity itself, in a fixed
 * order of preference per function, through FindFirstComponent or FindComponent. Writers that need
 * a component skip the write, and return null where they return anything, when the component is
 * absent. SetEntityFont is the only one that looks beyond the entity, to the application's log
 * display.
 */
#include "guikit/EntityProperties.h"

#include "app/BaseApp.h"
#include "components/SelectButtonWithCustomInputComponent.h"
#include "core/VariantList.h"
#include "entity/Entity.h"

namespace {

// Component names shared by the lookups; SetEntityFont also compares the found component's name
// with them to decide how to scale.
const char kTextRender[] = "TextRender";
const char kTextBoxRender[] = "TextBoxRender";
const char kInputTextRender[] = "InputTextRender";
const char kLogDisplay[] = "LogDisplay";
const char kButton[] = "Button2D";
const char kScroll[] = "Scroll";

// Sets a variable of the entity's "Button2D", returning the component (null without one).
EntityComponent* SetButtonVariable(Entity* entity, const char* name, uint32_t value) {
  EntityComponent* button = entity->FindComponent(kButton);
  if (button != nullptr) {
    button->GetVar(name)->SetUInt32(value);
  }
  return button;
}

}  // namespace

Vec2 GetEntityPos(Entity* entity) { return entity->GetVar("pos2d")->GetVec2(); }
Vec2 GetEntitySize(Entity* entity) { return entity->GetVar("size2d")->GetVec2(); }
Vec2 GetEntityScale(Entity* entity) { return entity->GetVar("scale2d")->GetVec2(); }
uint32_t GetEntityAlignment(Entity* entity) { return entity->GetVar("alignment")->GetUInt32(); }
void SetEntityPos(Entity* entity, const Vec2& position) { entity->GetVar("pos2d")->SetVec2(position); }
void SetEntitySize(Entity* entity, const Vec2& size) { entity->GetVar("size2d")->SetVec2(size); }
void SetEntityScale(Entity* entity, const Vec2& scale) { entity->GetVar("scale2d")->SetVec2(scale); }
void SetEntityAlignment(Entity* entity, uint32_t alignment) {
  entity->GetVar("alignment")->SetUInt32(alignment);
}
void SetEntityAlpha(Entity* entity, float alpha) { entity->GetVar("alpha")->SetFloat(alpha); }

// This is the only plain setter that accepts null; visibility is stored as uint32 1 or 0.
void SetEntityVisible(Entity* entity, bool visible) {
  if (entity != nullptr) {
    entity->GetVar("visible")->SetUInt32(visible ? 1 : 0);
  }
}

void SetEntityTouchPadding(Entity* entity, const Rect& padding) {
  entity->GetVar("touchPadding")->SetRect(padding);
}

// All-zero margins leave the touch area at the entity's own box.
void ClearTouchPadding(Entity* entity) { SetEntityTouchPadding(entity, Rect(0, 0, 0, 0)); }

// The list's order is the priority: the first name found wins, even when a later one is also
// present.
EntityComponent* FindFirstComponent(Entity* entity, std::initializer_list<const char*> names) {
  if (entity == nullptr) {
    return nullptr;
  }
  for (const char* name : names) {
    if (EntityComponent* component = entity->FindComponent(name)) {
      return component;
    }
  }
  return nullptr;
}

EntityComponent* SetEntityText(Entity* entity, const std::string& text) {
  // A null entity yields a null component here, so nothing is written and null is returned.
  EntityComponent* component = FindFirstComponent(entity, {kTextRender, kTextBoxRender, kInputTextRender});
  if (component != nullptr) {
    component->GetVar("text")->SetText(text);
  }
  return component;
}

void SetEntityTextShadow(Entity* entity, uint32_t color) {
  // Unlike the text setter, the log display is included in this search.
  EntityComponent* component =
      FindFirstComponent(entity, {kTextRender, kTextBoxRender, kLogDisplay, kInputTextRender});
  if (component != nullptr) {
    component->GetVar("shadowColor")->SetUInt32(color);
  }
}

void SetEntityFont(Entity* entity, uint32_t fontId, float scale) {
  // A scale of 0 means keep the current scale and change only the font.
  const bool scaleInForce = scale != 0;
  EntityComponent* target = FindFirstComponent(entity, {kTextRender, kTextBoxRender, kInputTextRender});
  if (target == nullptr) {
    // The log display is looked up by name from the application's root entity, so a fallback with
    // a null entity touches only that component.
    Entity* logDisplay = AppRootEntity()->FindEntity("LogDisplayEntity");
    target = logDisplay == nullptr ? nullptr : logDisplay->FindComponent(kLogDisplay);
    if (target == nullptr) {
      return;
    }
  }
  if (scaleInForce) {
    // A text box and the log display scale their font; a label or input field scales as a whole.
    if (target->GetName() == kTextBoxRender || target->GetName() == kLogDisplay) {
      target->GetVar("fontScale")->SetFloat(scale);
    } else {
      entity->GetVar("scale2d")->SetVec2(Vec2(scale, scale));
    }
  }
  // The font is written after the scale, on whichever target was found.
  target->GetVar("font")->SetUInt32(fontId);
}

void SetButtonRepeatDelayTime(Entity* entity, uint32_t delayMs) {
  // The component returned by the helper is dropped here.
  SetButtonVariable(entity, "repeatDelayMS", delayMs);
}

EntityComponent* SetButtonStyle(Entity* entity, uint32_t style) {
  return SetButtonVariable(entity, "buttonStyle", style);
}

EntityComponent* ApplyButtonVisualStyle(Entity* entity, uint32_t style) {
  return SetButtonVariable(entity, "visualStyle", style);
}

EntityComponent* AddKeycodeShortcut(Entity* entity, uint32_t keyCode) {
  if (entity == nullptr) {
    return nullptr;
  }
  // Each call adds another component, so calling it twice leaves two shortcuts on the entity.
  EntityComponent* shortcut = entity->AddComponent(new SelectButtonWithCustomInputComponent());
  shortcut->GetVar("keycode")->SetUInt32(keyCode);
  return shortcut;
}

Vec2 GetScrollProgress(Entity* entity) {
  // Unlike the finders below, this dereferences the entity without a null check.
  EntityComponent* scroll = entity->FindComponent(kScroll);
  return scroll == nullptr ? Vec2(0, 0) : scroll->GetVar("progress2d")->GetVec2();
}

void SetScrollProgress(Entity* entity, const Vec2& progress) {
  EntityComponent* scroll = entity->FindComponent(kScroll);
  if (scroll != nullptr) {
    VariantList arguments;
    arguments[0].SetVec2(progress);
    // The progress goes through the component's "SetProgress" function, as argument 0, rather than
    // being written to "progress2d", so the scroll's own handling of the value runs.
    scroll->GetVariables().CallFunction("SetProgress", &arguments);
  }
}

// These finders accept a null entity, through FindFirstComponent.
EntityComponent* FindLogDisplayComponent(Entity* entity) { return FindFirstComponent(entity, {kLogDisplay}); }
EntityComponent* FindScrollComponent(Entity* entity) { return FindFirstComponent(entity, {kScroll}); }
EntityComponent* FindTouchDragComponent(Entity* entity) { return FindFirstComponent(entity, {"TouchDrag"}); }

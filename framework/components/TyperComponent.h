#pragma once

#include <cstdint>
#include <string>

#include "entity/EntityComponent.h"

class VariantList;

// "Typer": types its "text" (default "...") into the "text" of the entity's "TextRender"
// component, or else of its "TextBoxRender", one byte every "speedMS" ms (default 350) of the
// system tick while "paused" is 0. Time spent paused or in long frames is owed, so several bytes
// may come in one frame; but a typer paused from the start (as StartTyperEffect delays it) owes
// nothing for the wait and types its first byte when first unpaused. Once every byte is typed,
// "mode" 1 (the default) removes the bytes it typed from the label and starts again; any other
// mode removes the component (deleting it). An empty text types nothing and never ends; bytes
// already typed count against a text that was shortened meanwhile.
class TyperComponent : public EntityComponent {
public:
  TyperComponent() : EntityComponent("Typer") {}

  void OnAdd(Entity* owner) override;

private:
  void OnUpdate(VariantList* list);
  // The label's "text", or null (logged) when the entity has neither label component.
  Variant* FindLabelText();
  // Takes what was typed off the label again.
  void Restart();

  std::string* m_text = nullptr;
  uint32_t* m_mode = nullptr;
  uint32_t* m_speedMs = nullptr;
  uint32_t* m_paused = nullptr;

  uint32_t m_typed = 0;
  // Whether typing has begun; until its first step a paused typer owes nothing.
  bool m_started = false;
  // Nothing is typed before this system tick.
  uint32_t m_nextTick = 0;
  // Milliseconds not yet spent on steps.
  int64_t m_timeOwed = 0;
};

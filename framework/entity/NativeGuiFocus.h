#pragma once

class Entity;

// The one entity that owns native text input (an editable text field), process-wide.

// The focus entity; null when there is none or it has been destroyed since it was set.
Entity* GetNativeGUIFocusEntity();
// Whether the entity is the focus entity. Unlike GetNativeGUIFocusEntity this still holds while
// the focus entity is being destroyed, so that its components can give the focus up.
bool IsNativeGUIFocusEntity(const Entity* entity);
// Makes entity (null: none) the focus entity. When notifyPrevious is set and both the new and
// the previous focus entity exist, the previous one's "OnLosingNativeGUIFocus" is called first,
// if it has one, with no arguments. Setting the current focus entity again does nothing.
void SetNativeGUIFocusEntity(Entity* entity, bool notifyPrevious);
// Called by a dying entity once its components are gone: a dead entity is no longer the focus.
void ForgetNativeGUIFocusEntity(const Entity* entity);

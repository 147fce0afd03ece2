/*
 * Turns raw keys, trackball movement and direct calls into arcade key events, which Send delivers
 * to the output entity or the application's signal. Each direction key keeps a pressed flag and a
 * release deadline in m_directions. PressDirection and ReleaseDirection send only changes, and
 * OnUpdate releases keys whose deadline has passed. Bindings in m_bindings map a raw key to an
 * output key. FireBinding may raise a raw key again, which returns through OnRawKey into
 * HandleRawKey, and m_keysInHandling stops that recursion.
 */
#include "components/ArcadeInputComponent.h"

#include <algorithm>

#include "app/BaseApp.h"
#include "app/GameServices.h"
#include "app/KeyTranslation.h"
#include "core/Message.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "runtime/AppClock.h"
#include "runtime/ErrorReport.h"

namespace {

// The direction key that a key code stands for; -1 for any other key.
int32_t DirectionOfKey(uint32_t keyCode) {
  switch (keyCode) {
    case FRAMEWORK_KEY_LEFT: return ARCADE_DIRECTION_LEFT;
    case FRAMEWORK_KEY_RIGHT: return ARCADE_DIRECTION_RIGHT;
    case FRAMEWORK_KEY_UP: return ARCADE_DIRECTION_UP;
    case FRAMEWORK_KEY_DOWN: return ARCADE_DIRECTION_DOWN;
    default: return -1;
  }
}

// An item read as a uint32, an unset one as 0; the list is left as it is.
uint32_t UInt32OrZero(Variant& item) { return item.IsSet() ? item.GetUInt32() : 0; }

// Relies on the directions being the contiguous values 0 to 3, which also index m_directions.
bool IsDirection(int32_t direction) {
  return direction >= ARCADE_DIRECTION_LEFT && direction <= ARCADE_DIRECTION_DOWN;
}

}  // namespace

ArcadeInputComponent::ArcadeInputComponent() : EntityComponent("ArcadeInput") {
  m_directions[ARCADE_DIRECTION_LEFT].keyCode = FRAMEWORK_KEY_LEFT;
  m_directions[ARCADE_DIRECTION_RIGHT].keyCode = FRAMEWORK_KEY_RIGHT;
  m_directions[ARCADE_DIRECTION_UP].keyCode = FRAMEWORK_KEY_UP;
  m_directions[ARCADE_DIRECTION_DOWN].keyCode = FRAMEWORK_KEY_DOWN;
}

void ArcadeInputComponent::OnAdd(Entity* owner) {
  EntityComponent::OnAdd(owner);
  owner->GetVarWithDefault("pos2d", Variant(Vec2(0, 0)));
  Variant* trackballMode = GetVarWithDefault("trackball_mode", Variant(uint32_t(0)));
  // Kept as a pointer into the variable, so each trackball event reads its current value.
  m_trackballMode = &trackballMode->GetUInt32();
  Connect(trackballMode->ChangeSignal(), [this](Variant*) {
    if (*m_trackballMode == 1) {
      m_trackballX = 0;
      m_trackballY = 0;
    }
  });
  BaseApp* app = GetApp();
  Connect(app->UpdateSignal(), [this](VariantList*) { OnUpdate(); });
  Connect(app->TrackballSignal(), [this](VariantList* list) { OnTrackball(list); });
  Connect(app->RawKeySignal(), [this](VariantList* list) { OnRawKey(list); });
  ConnectToFunction("SetOutputEntity", [this](VariantList* list) { OnSetOutputEntity(list); });
  ConnectToFunction("RemoveKeyBindingsStartingWith",
                    [this](VariantList* list) { OnRemoveKeyBindingsStartingWith(list); });
  ConnectToFunction("AddKeyBinding", [this](VariantList* list) { OnAddKeyBinding(list); });
}

void ArcadeInputComponent::SetDirectionState(int32_t direction, bool pressed, bool send) {
  if (!IsDirection(direction)) {
    return;
  }
  if (pressed) {
    PressDirection(direction, kHeldKeyTimeoutMs, send);
  } else {
    ReleaseDirection(direction, send);
  }
}

void ArcadeInputComponent::ReleaseAllDirections(bool send) {
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    ReleaseDirection(direction, send);
  }
}

bool ArcadeInputComponent::ReadDirectionPressFlags(bool& left, bool& right, bool& up, bool& down) const {
  left = m_directions[ARCADE_DIRECTION_LEFT].pressed;
  right = m_directions[ARCADE_DIRECTION_RIGHT].pressed;
  up = m_directions[ARCADE_DIRECTION_UP].pressed;
  down = m_directions[ARCADE_DIRECTION_DOWN].pressed;
  return left || right || up || down;
}

// Items are packed in the order OnAddKeyBinding reads them, so the binding takes the same path as
// a scripted call.
void ArcadeInputComponent::AddKeyBindingByValues(const std::string& name, uint32_t inputKey,
                                                 uint32_t outputKey, bool alsoSendRaw, uint32_t modifiers) {
  VariantList list;
  list[0].SetText(name);
  list[1].SetUInt32(inputKey);
  list[2].SetUInt32(outputKey);
  list[3].SetUInt32(alsoSendRaw ? 1 : 0);
  list[4].SetUInt32(modifiers);
  GetVariables().CallFunction("AddKeyBinding", &list);
}

void ArcadeInputComponent::HandleRawKey(uint32_t keyCode, bool pressed, uint32_t modifiers) {
  // A binding whose output comes back as this key (itself, or through other bindings) ends here.
  if (std::find(m_keysInHandling.begin(), m_keysInHandling.end(), keyCode) != m_keysInHandling.end()) {
    return;
  }
  // Pushed before any binding fires, so nested raw keys see it. Take A bound to B and B bound to
  // A, both also sent raw. A fires B, B's raw key comes back and fires A, and the inner A returns
  // at once.
  m_keysInHandling.push_back(keyCode);
  // By index, and each binding copied before it fires: the receivers may change the list.
  for (size_t i = 0; i < m_bindings.size(); ++i) {
    // Modifiers 0 match any; otherwise they must equal the event's modifiers exactly.
    if (m_bindings[i].inputKey == keyCode &&
        (m_bindings[i].modifiers == 0 || m_bindings[i].modifiers == modifiers)) {
      const ArcadeKeyBinding binding = m_bindings[i];
      FireBinding(binding, pressed);
    }
  }
  m_keysInHandling.pop_back();
}

void ArcadeInputComponent::PressDirection(int32_t direction, uint32_t holdMs, bool send) {
  ArcadeDirectionKey& key = m_directions[direction];
  const bool wasPressed = key.pressed;
  key.pressed = true;
  // Holds stack past now. With now 1000 and hold 50 the deadline becomes 1050; a second press at
  // 1020 moves it to 1100.
  key.releaseDeadline = std::max(key.releaseDeadline, AppTickMs(TIMER_SYSTEM)) + holdMs;
  // Only a change from released to pressed is sent, so repeated presses of a held key send
  // nothing.
  if (!wasPressed && send) {
    Send(key.keyCode, true);
  }
}

void ArcadeInputComponent::ReleaseDirection(int32_t direction, bool send) {
  ArcadeDirectionKey& key = m_directions[direction];
  if (!key.pressed) {
    return;
  }
  key.pressed = false;
  if (send) {
    Send(key.keyCode, false);
  }
}

void ArcadeInputComponent::TapDirection(int32_t direction) {
  // Hold 0. On a key already held, the press sends nothing and only the release goes out.
  PressDirection(direction, 0, true);
  ReleaseDirection(direction, true);
}

void ArcadeInputComponent::FireBinding(const ArcadeKeyBinding& binding, bool pressed) {
  const int32_t direction = DirectionOfKey(binding.outputKey);
  // Direction outputs go only through the tracked state: they are not typed, and alsoSendRaw is
  // not applied.
  if (direction >= 0) {
    SetDirectionState(direction, pressed, true);
    return;
  }
  Send(binding.outputKey, pressed);
  BaseApp* app = GetApp();
  if (pressed) {
    VariantList typed;
    typed[0].SetInt32(GUI_MESSAGE_CHAR);
    typed[1].SetVec2(Vec2(0, 0));
    typed[2].SetUInt32(binding.outputKey);
    app->InputSignal()(&typed);
  }
  if (binding.alsoSendRaw) {
    VariantList raw;
    raw[0].SetUInt32(binding.outputKey);
    raw[1].SetUInt32(pressed ? 1 : 0);
    // This list has no item 3, so OnRawKey reads the modifiers as 0. Only bindings with modifiers
    // 0 match the re-sent key.
    app->RawKeySignal()(&raw);
  }
}

void ArcadeInputComponent::Send(uint32_t keyCode, bool pressed) {
  VariantList list;
  list[0].SetUInt32(keyCode);
  list[1].SetUInt32(pressed ? 1 : 0);
  // A target whose lifetime has ended is dropped here, and the key goes to ArcadeInputSignal
  // instead.
  if (m_outputEntity != nullptr && m_outputLife.IsOver()) {
    m_outputEntity = nullptr;
  }
  if (m_outputEntity != nullptr) {
    m_outputEntity->GetVariables().CallFunction("OnArcadeInput", &list);
  } else {
    GetApp()->ArcadeInputSignal()(&list);
  }
}

void ArcadeInputComponent::OnUpdate() {
  const uint32_t now = AppTickMs(TIMER_SYSTEM);
  for (int32_t direction = ARCADE_DIRECTION_LEFT; direction <= ARCADE_DIRECTION_DOWN; ++direction) {
    // Strictly past the deadline, so the release comes on the first update after it.
    if (m_directions[direction].pressed && m_directions[direction].releaseDeadline < now) {
      ReleaseDirection(direction, true);
    }
  }
}

void ArcadeInputComponent::OnTrackball(VariantList* list) {
  if (list == nullptr) {
    return;
  }
  // Item 1 carries the movement; an unset item counts as no movement.
  const Vec3 movement = (*list)[1].IsSet() ? (*list)[1].GetVec3() : Vec3();
  if (*m_trackballMode == 1) {
    m_trackballX += movement.x;
    m_trackballY += movement.y;
    TapForWholeStep(m_trackballX, m_trackballY, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_RIGHT);
    TapForWholeStep(m_trackballY, m_trackballX, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_DOWN);
  } else {
    HoldForMovement(movement.x, ARCADE_DIRECTION_LEFT, ARCADE_DIRECTION_RIGHT);
    HoldForMovement(movement.y, ARCADE_DIRECTION_UP, ARCADE_DIRECTION_DOWN);
  }
}

void ArcadeInputComponent::TapForWholeStep(float& along, float& across, int32_t negative, int32_t positive) {
  // At most one tap per event: with along at 2.5, one tap leaves 1.5 for later. Exactly 1 or -1
  // does not tap.
  if (along < -1) {
    TapDirection(negative);
    along += 1;
    across = 0;
  } else if (along > 1) {
    TapDirection(positive);
    along -= 1;
    across = 0;
  }
}

void ArcadeInputComponent::HoldForMovement(float movement, int32_t negative, int32_t positive) {
  // Zero movement leaves both keys as they are. A held key then lapses through OnUpdate once its
  // hold has passed.
  if (movement < 0) {
    PressDirection(negative, kTrackballHoldMs, true);
    ReleaseDirection(positive, true);
  } else if (movement > 0) {
    PressDirection(positive, kTrackballHoldMs, true);
    ReleaseDirection(negative, true);
  }
}

void ArcadeInputComponent::OnRawKey(VariantList* list) {
  if (list != nullptr) {
    // Item 0 is the key, item 1 is 1 for a press, and item 3 holds the modifiers; unset items read
    // as 0.
    HandleRawKey(UInt32OrZero((*list)[0]), UInt32OrZero((*list)[1]) == 1, UInt32OrZero((*list)[3]));
  }
}

void ArcadeInputComponent::OnSetOutputEntity(VariantList* list) {
  Entity* entity = list != nullptr ? (*list)[0].GetEntity() : nullptr;
  // A missing entity leaves the current target in place.
  if (entity == nullptr) {
    ReportError("ArcadeInputComponent: SetOutputEntity needs an entity in item 0");
    return;
  }
  entity->GetFunction("OnArcadeInput");
  // The watch goes with the target: an earlier target's death no longer concerns this one.
  m_outputEntity = entity;
  m_outputLife = entity->GetLifetime().MakeWatch();
}

void ArcadeInputComponent::OnAddKeyBinding(VariantList* list) {
  if (list == nullptr) {
    return;
  }
  ArcadeKeyBinding binding;
  binding.name = (*list)[0].GetText();
  binding.inputKey = UInt32OrZero((*list)[1]);
  binding.outputKey = UInt32OrZero((*list)[2]);
  binding.alsoSendRaw = UInt32OrZero((*list)[3]) != 0;
  // Modifiers of any other kind count as 0, which matches any. Duplicates are appended, not
  // replaced.
  binding.modifiers = (*list)[4].GetKind() == VARIANT_UINT32 ? (*list)[4].GetUInt32() : 0;
  m_bindings.push_back(binding);
}

void ArcadeInputComponent::OnRemoveKeyBindingsStartingWith(VariantList* list) {
  if (list == nullptr) {
    return;
  }
  const std::string& prefix = (*list)[0].GetText();
  m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                  [&prefix](const ArcadeKeyBinding& binding) {
                                    // A name shorter than the prefix never matches.
                                    return binding.name.compare(0, prefix.size(), prefix) == 0;
                                  }),
                   m_bindings.end());
}

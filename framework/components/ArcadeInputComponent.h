#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Lifetime.h"
#include "entity/EntityComponent.h"

class VariantList;

// The four tracked direction keys, in the component's order.
enum ArcadeDirection : int32_t {
  ARCADE_DIRECTION_LEFT = 0,
  ARCADE_DIRECTION_RIGHT = 1,
  ARCADE_DIRECTION_UP = 2,
  ARCADE_DIRECTION_DOWN = 3,
};

// Turns raw keys, trackball movement, game-controller directions and on-screen buttons into a
// stream of "arcade" keys, registered as "ArcadeInput". Each arcade key goes out as [0] key code
// (uint32), [1] 1 pressed or 0 released (uint32): to the output entity's "OnArcadeInput" when one
// is set, else to the application's ArcadeInputSignal.
//
// The four direction keys (framework key codes Left, Right, Up, Down) are tracked: a press is sent
// once, and a key whose release never comes is let go by the update after its deadline, a minute
// after the last press (50 ms for trackball holds). Key bindings map an input key to an output key.
//
//   variables  "pos2d" (entity, ensured only)
//              "trackball_mode" (uint32): 1 turns trackball steps into taps, anything else holds;
//                                setting it to 1 forgets the movement gathered so far
//   commands   "SetOutputEntity"                 [0] the output entity; its death sends the
//                                                output back to ArcadeInputSignal
//              "AddKeyBinding"                   [0] name, [1] input key, [2] output key,
//                                                [3] non-zero: the output is also fired as a raw
//                                                key, [4] modifiers (uint32; 0 matches any, else
//                                                the raw key's modifier bits must equal them)
//              "RemoveKeyBindingsStartingWith"   [0] name prefix; an empty one removes all
//
// A raw key fires every matching binding in the order added. A binding to a direction presses or
// releases that direction key; any other output key is sent, and on a press is also typed (a
// character message on InputSignal). An output fired as a raw key reaches the bindings again, but
// a key never re-enters the bindings while it is being handled, so loops of bindings end.
class ArcadeInputComponent : public EntityComponent {
public:
  // A held direction key is let go this long after its last press if no release comes.
  static constexpr uint32_t kHeldKeyTimeoutMs = 60000;
  // How long one trackball movement holds a direction key (when not in tap mode).
  static constexpr uint32_t kTrackballHoldMs = 50;

  ArcadeInputComponent();

  void OnAdd(Entity* owner) override;

  // Presses or releases the direction key (ArcadeDirection); sends the change when asked. A press
  // renews the key's deadline even when it is held already. Other indexes are ignored.
  void SetDirectionState(int32_t direction, bool pressed, bool send);
  // Releases the four direction keys in direction order.
  void ReleaseAllDirections(bool send);
  // Copies the four pressed flags; true when any is pressed.
  bool ReadDirectionPressFlags(bool& left, bool& right, bool& up, bool& down) const;

  // Adds a binding through the component's own "AddKeyBinding".
  void AddKeyBindingByValues(const std::string& name, uint32_t inputKey, uint32_t outputKey, bool alsoSendRaw,
                             uint32_t modifiers);

  // A raw key event: fires the bindings that match. The application's raw keys come here, and so
  // do the buttons of an attached game controller.
  void HandleRawKey(uint32_t keyCode, bool pressed, uint32_t modifiers);

private:
  struct ArcadeDirectionKey {
    bool pressed = false;
    // The system tick after which the update releases the key.
    uint32_t releaseDeadline = 0;
    uint32_t keyCode = 0;
  };

  struct ArcadeKeyBinding {
    std::string name;
    uint32_t inputKey = 0;
    uint32_t outputKey = 0;
    bool alsoSendRaw = false;
    uint32_t modifiers = 0;
  };

  // Presses the key (sending when asked) and moves its deadline to holdMs past the later of the
  // old deadline and now.
  void PressDirection(int32_t direction, uint32_t holdMs, bool send);
  void ReleaseDirection(int32_t direction, bool send);
  // A press of no length followed at once by the release, both sent.
  void TapDirection(int32_t direction);
  // Trackball taps: a whole step gathered along one axis taps its direction, is taken off, and
  // drops what was gathered across.
  void TapForWholeStep(float& along, float& across, int32_t negative, int32_t positive);
  // Trackball holds: movement along one axis holds its direction briefly and releases the other.
  void HoldForMovement(float movement, int32_t negative, int32_t positive);
  void FireBinding(const ArcadeKeyBinding& binding, bool pressed);
  void Send(uint32_t keyCode, bool pressed);

  void OnUpdate();
  void OnTrackball(VariantList* list);
  void OnRawKey(VariantList* list);
  void OnSetOutputEntity(VariantList* list);
  void OnAddKeyBinding(VariantList* list);
  void OnRemoveKeyBindingsStartingWith(VariantList* list);

  std::array<ArcadeDirectionKey, 4> m_directions;
  std::vector<ArcadeKeyBinding> m_bindings;
  // The keys whose bindings are running, innermost last.
  std::vector<uint32_t> m_keysInHandling;
  // The output entity; null when the output goes to ArcadeInputSignal.
  Entity* m_outputEntity = nullptr;
  Lifetime::Watch m_outputLife;
  uint32_t* m_trackballMode = nullptr;
  float m_trackballX = 0;
  float m_trackballY = 0;
};

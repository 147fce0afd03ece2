#pragma once

#include <cstdint>

#include "core/Rect.h"
#include "core/Vec2.h"
#include "entity/EntityComponent.h"

class VariantList;

// "FilterInput": decides whether pointer input ("OnInput") reaches its entity and the entity's
// subtree, by its own "mode" (uint32, default 1, read at every event). It answers in item 3 of
// the list (DeliveryFilterResult); a point found inside never refuses, and for the wheel (kind 48)
// marks the application's mouse record as handled by this entity.
//
//   mode  kinds tested    test                         other kinds
//   0     0, 1, 2, 48     B                            pass
//   1     0, 2, 48        A                            pass
//   2     -               -                            skip entity and subtree
//   3     -               -                            skip the subtree
//   4     -               -                            pass
//   5     0, 1, 2, 48     B, then skip the subtree     skip the subtree
//   6     0, 1, 2, 48     B                            pass
//   7     0, 1, 2, 48     A                            pass
//   8     0, 1, 2, 48     C                            pass
//   9     0, 1, 48        D                            skip entity and subtree
//
// With P the pointer in the parent's box (item 1), O the entity's parent offsets
// (AccumulateParentOffsets) and its alignment offset:
//   A  O + P inside GetFilterRect(O), the entity's box;
//   B  the parent's "pos2d" + P inside the component's "clipRect";
//   C  P + the alignment offset of the "clipRect"'s size inside GetFilterPos() .. + that size;
//   D  O + P inside the entity's "clipRect".
// Another mode is reported ("FilterInputComponent: Unknown mode %d") and filters nothing.
class FilterInputComponent : public EntityComponent {
public:
  FilterInputComponent() : EntityComponent("FilterInput") {}

  void OnAdd(Entity* owner) override;
  void OnRemove() override;

  // The box that test A uses: "pos2d" and "size2d"; GetFilterRect spans them from the origin.
  virtual Vec2 GetFilterPos() const { return *m_position; }
  virtual Vec2 GetFilterSize() const { return *m_size; }
  virtual Rect GetFilterRect(const Vec2& origin) const;

  // While on, the entity's drawing outlines a 10 x 10 square round the last point tested by A or B
  // and the last rectangle of A: white when the test passed, black when it refused.
  void SetDebugOverlay(bool on) { m_debugOverlay = on; }

private:
  void OnFilterInput(VariantList* list);
  // Runs the test of the letter; false when the point lies outside.
  bool TestA(const Vec2& pointer);
  bool TestB(const Vec2& pointer);
  bool TestC(const Vec2& pointer) const;
  bool TestD(const Vec2& pointer) const;
  // The parent offsets plus the alignment offset of the filter size.
  Vec2 OriginOfBox() const;
  void DrawDebugOverlay(VariantList* list) const;

  Vec2* m_position = nullptr;
  Vec2* m_size = nullptr;
  uint32_t* m_alignment = nullptr;
  uint32_t* m_mode = nullptr;
  Rect* m_clipRect = nullptr;
  bool m_debugOverlay = false;
  Vec2 m_lastPoint;
  Rect m_lastRect;
  bool m_lastPassed = true;
};

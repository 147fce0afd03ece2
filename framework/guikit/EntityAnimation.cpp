/*
 * Animates GUI entities by attaching interpolator components that move one entity variable (alpha,
 * pos2d, size2d, scale2d, colorMod) towards a target, plus helpers for delayed deletion, a black
 * overlay and a typing effect. AttachInterpolation is the single path every animation goes
 * through. The helpers pick a component name, which decides whether a call re-targets an existing
 * interpolator or adds another one. They also pick the curve and the on-finish behaviour. No state
 * is kept here. What persists lives in the entity's components and variables, which later calls
 * look up by name.
 */
#include "guikit/EntityAnimation.h"

#include "components/InterpolateComponent.h"
#include "components/RectRenderComponent.h"
#include "components/TyperComponent.h"
#include "core/MessageManager.h"
#include "core/VariantList.h"
#include "entity/Entity.h"
#include "graphics/ScreenMetrics.h"
#include "guikit/EntityFactory.h"
#include "guikit/EntityProperties.h"

namespace {

// Component names that the stop, replace and restart helpers below look up again, plus the entity
// name of the overlay.
const char kFadeName[] = "ic_fade";
const char kBobName[] = "ic_bob";
const char kScaleName[] = "ic_scale";
const char kOverlayName[] = "black_overlay";

// Returns a reference into the entity's variable, so callers read the current position rather than
// the target of a running tween.
Vec2& Position(Entity* entity) { return entity->GetVar("pos2d")->GetVec2(); }

// An unnamed interpolator that carries the name from now on, so that the next call finds it.
EntityComponent* AttachThenName(Entity* entity, const char* name, const std::string& varName,
                                const Variant& target, uint32_t durationMs, uint32_t delayMs,
                                uint32_t curve) {
  // An empty name makes AttachInterpolation skip the lookup, so every call adds a fresh component
  // even when one of this name exists. Several components can therefore share the name, which is
  // why FadeEntityTo deletes in a loop and TweenEntityScale deletes before calling this.
  EntityComponent* interpolator =
      AttachInterpolation(entity, std::string(), varName, target, durationMs, delayMs, curve,
                          INTERPOLATE_ON_FINISH_DELETE, kDefaultTiming);
  if (interpolator != nullptr) {
    interpolator->SetName(name);
  }
  return interpolator;
}

// With a non-empty name an existing component of that name is re-targeted in place. With an empty
// name, as the slides pass, a new one is added on each call.
EntityComponent* AttachMove(Entity* entity, const std::string& componentName, const std::string& varName,
                            const Vec2& target, uint32_t durationMs, uint32_t curve, uint32_t delayMs) {
  return AttachInterpolation(entity, componentName, varName, Variant(target), durationMs, delayMs, curve,
                             INTERPOLATE_ON_FINISH_DELETE, kDefaultTiming);
}

// The bounce moves between rest and rest shifted by amount on y. For example, rest (100, 50) and
// amount 10 give the target (100, 60), so the entity swings between y 50 and 60.
EntityComponent* AttachBob(Entity* entity, const Vec2& rest, float amount, uint32_t delayMs,
                           uint32_t durationMs) {
  return AttachInterpolation(entity, kBobName, "pos2d", Variant(rest + Vec2(0, amount)), durationMs, delayMs,
                             kKitCurveSmoothStep, INTERPOLATE_ON_FINISH_BOUNCE, kDefaultTiming);
}

// Always adds unnamed interpolators, so fades started this way stack with any running fade rather
// than replacing it.
void FadeAlphaTo(Entity* entity, bool recursive, bool startFromZero, float targetAlpha, uint32_t durationMs,
                 uint32_t delayMs, int32_t timing) {
  // Zeroing before attaching makes the interpolator start from 0 instead of the current alpha.
  if (startFromZero) {
    entity->GetVar("alpha")->SetFloat(0);
  }
  AttachInterpolation(entity, std::string(), "alpha", Variant(targetAlpha), durationMs, delayMs,
                      kKitCurveSmoothStep, INTERPOLATE_ON_FINISH_DELETE, timing);
  if (recursive) {
    for (Entity* child : entity->GetChildren()) {
      FadeAlphaTo(child, true, startFromZero, targetAlpha, durationMs, delayMs, timing);
    }
  }
}

}  // namespace

EntityComponent* AttachInterpolation(Entity* entity, const std::string& componentName,
                                     const std::string& varName, const Variant& target, uint32_t durationMs,
                                     uint32_t delayMs, uint32_t curve, uint32_t onFinish, int32_t timing) {
  // FindVar is used instead of GetVar so that a missing variable is detected rather than touched.
  if (entity->GetVariables().FindVar(varName) == nullptr) {
    return nullptr;
  }
  // An empty name never matches, so the result is always a new component.
  EntityComponent* interpolator = componentName.empty() ? nullptr : entity->FindComponent(componentName);
  if (interpolator == nullptr) {
    interpolator = entity->AddComponent(new InterpolateComponent());
    if (!componentName.empty()) {
      interpolator->SetName(componentName);
    }
  }
  interpolator->GetVar("var_name")->SetText(varName);
  // The resolved timing is stored on the component and also used for the delayed start, so the
  // delay and the run count on the same clock.
  timing = ResolveTiming(timing);
  interpolator->GetVar("timingSystem")->SetUInt32(static_cast<uint32_t>(timing));
  interpolator->GetVar("target")->Replace(target);
  interpolator->GetVar("interpolation")->SetUInt32(curve);
  interpolator->GetVar("on_finish")->SetUInt32(onFinish);
  // Setting the duration starts the run, so it comes last.
  SetComponentVariableAfter(interpolator, delayMs, "duration_ms", Variant(durationMs), timing);
  return interpolator;
}

void FadeEntityTo(Entity* entity, bool recursive, float targetAlpha, uint32_t durationMs, uint32_t delayMs,
                  bool keepRunningFades) {
  if (!keepRunningFades) {
    // Loops because AttachThenName can have left several components named "ic_fade".
    while (entity->DeleteComponentByName(kFadeName)) {
    }
  }
  AttachThenName(entity, kFadeName, "alpha", Variant(targetAlpha), durationMs, delayMs, kKitCurveSmoothStep);
  if (recursive) {
    for (Entity* child : entity->GetChildren()) {
      // Descendants always get false, so they drop their own fades even when the caller kept the
      // parent's.
      FadeEntityTo(child, true, targetAlpha, durationMs, delayMs, false);
    }
  }
}

void StartFadeIn(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs, float targetAlpha,
                 int32_t timing) {
  FadeAlphaTo(entity, recursive, true, targetAlpha, durationMs, delayMs, timing);
}

void StartFadeOut(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs, int32_t timing) {
  FadeAlphaTo(entity, recursive, false, 0, durationMs, delayMs, timing);
}

void StartFadeOutAndDelete(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs,
                           int32_t timing) {
  if (entity == nullptr) {
    return;
  }
  StartFadeOut(entity, recursive, durationMs, delayMs, timing);
  // The deletion waits for the delay plus the fade on the same timing. For example, delay 100 and
  // duration 300 delete at 400 ms. When both are 0 the entity is tagged at once.
  ScheduleEntityDeletion(entity, durationMs + delayMs, timing);
}

EntityComponent* TweenEntityVec2Var(Entity* entity, const std::string& varName, const Vec2& target,
                                    uint32_t durationMs, uint32_t curve, uint32_t delayMs) {
  // TweenEntityPos thus uses "ic_pos2d" and TweenEntitySize "ic_size2d". A repeated call
  // re-targets the running tween from wherever it has got to.
  return AttachMove(entity, "ic_" + varName, varName, target, durationMs, curve, delayMs);
}

EntityComponent* TweenEntitySize(Entity* entity, const Vec2& target, uint32_t durationMs, uint32_t curve,
                                 uint32_t delayMs) {
  return TweenEntityVec2Var(entity, "size2d", target, durationMs, curve, delayMs);
}

EntityComponent* TweenEntityPos(Entity* entity, const Vec2& target, uint32_t durationMs, uint32_t curve,
                                uint32_t delayMs) {
  return TweenEntityVec2Var(entity, "pos2d", target, durationMs, curve, delayMs);
}

EntityComponent* TweenEntityPosRelative(Entity* entity, const Vec2& offset, uint32_t durationMs,
                                        uint32_t curve, uint32_t delayMs) {
  // The offset is added to the current position, not to a running tween's target. For example, at
  // (10, 10) halfway to (50, 10), an offset (5, 0) re-targets to (15, 10).
  return TweenEntityPos(entity, Position(entity) + offset, durationMs, curve, delayMs);
}

EntityComponent* TweenEntityPosMulti(Entity* entity, const Vec2& target, uint32_t durationMs, uint32_t curve,
                                     uint32_t delayMs) {
  // Each call adds a component, so concurrent calls all drive pos2d at once.
  return AttachThenName(entity, "ic_pos_multi", "pos2d", Variant(target), durationMs, delayMs, curve);
}

EntityComponent* SlideEntityInFromPos(Entity* entity, const Vec2& start, uint32_t durationMs, uint32_t curve,
                                      uint32_t delayMs) {
  // The destination is read before the jump. The name "ic_pos" differs from TweenEntityPos's
  // "ic_pos2d", so a slide and a tween do not re-target each other.
  Variant* position = entity->GetVar("pos2d");
  const Vec2 destination = position->GetVec2();
  position->SetVec2(start);
  return AttachMove(entity, "ic_pos", "pos2d", destination, durationMs, curve, delayMs);
}

EntityComponent* SlideEntityInFromOffset(Entity* entity, const Vec2& offset, uint32_t durationMs,
                                         uint32_t curve, uint32_t delayMs) {
  return SlideEntityInFromPos(entity, Position(entity) + offset, durationMs, curve, delayMs);
}

void TweenEntityScale(Entity* entity, const Vec2& start, const Vec2& end, uint32_t durationMs,
                      uint32_t delayMs, uint32_t curve) {
  // Only one delete is needed, because this function is the one that names components "ic_scale"
  // and it removes the previous one each time.
  entity->DeleteComponentByName(kScaleName);
  if (start != Vec2(-1, -1)) {
    entity->GetVar("scale2d")->SetVec2(start);
  }
  AttachThenName(entity, kScaleName, "scale2d", Variant(end), durationMs, delayMs, curve);
}

void TweenEntityScaleUniform(Entity* entity, float start, float end, uint32_t durationMs, uint32_t delayMs,
                             uint32_t curve) {
  // A uniform start of -1 becomes (-1, -1), which keeps the current scale.
  TweenEntityScale(entity, Vec2(start, start), Vec2(end, end), durationMs, delayMs, curve);
}

EntityComponent* SlideEntityHorizontally(Entity* entity, bool slideIn, uint32_t durationMs,
                                         uint32_t delayMs) {
  Variant* position = entity->GetVar("pos2d");
  const Vec2 before = position->GetVec2();
  // The slide-out target keeps y and moves x to the screen width.
  Vec2 target(GetScreenWidthF(), before.y);
  if (slideIn) {
    target = before;
    // For example, a screen width of 800 and x 100 start the entity at x -700 and slide it back to
    // 100.
    position->SetVec2(Vec2(before.x - static_cast<float>(GetScreenWidth()), before.y));
  }
  return AttachMove(entity, std::string(), "pos2d", target, durationMs, kKitCurveSmoothStep, delayMs);
}

EntityComponent* SlideEntityVertically(Entity* entity, bool slideIn, uint32_t durationMs, uint32_t delayMs) {
  Variant* position = entity->GetVar("pos2d");
  const float x = position->GetVec2().x;
  Vec2 target(x, GetScreenHeightF());
  if (slideIn) {
    // Slide-in always ends at y 0 whatever the entity's y was, starting one screen height above.
    target = Vec2(x, 0);
    position->SetVec2(Vec2(x, -GetScreenHeightF()));
  }
  return AttachMove(entity, std::string(), "pos2d", target, durationMs, kKitCurveSmoothStep, delayMs);
}

void StartEntityBob(Entity* entity, float amount, uint32_t delayMs, uint32_t durationMs) {
  if (entity == nullptr) {
    return;
  }
  // A running bob knows the rest position; restarting from there keeps the motion from drifting.
  Vec2 rest = Position(entity);
  // The rest is taken from the running bob only when it stores a Vec2. Otherwise the current,
  // possibly mid-bob, position is used.
  EntityComponent* running = entity->FindComponent(kBobName);
  Variant* runningRest =
      running == nullptr ? nullptr : running->GetVariables().FindVar("set_value_on_finish");
  if (runningRest != nullptr && runningRest->GetKind() == VARIANT_VEC2) {
    rest = runningRest->GetVec2();
    entity->GetVar("pos2d")->SetVec2(rest);
  }
  EntityComponent* bob = AttachBob(entity, rest, amount, delayMs, durationMs);
  if (bob != nullptr) {
    // Stored so that the next StartEntityBob can read this rest back.
    bob->GetVar("set_value_on_finish")->SetVec2(rest);
  }
}

void StopEntityBob(Entity* entity) {
  if (entity != nullptr) {
    entity->DeleteComponentByName(kBobName);
  }
}

void BobEntityOnce(Entity* entity, float amount, uint32_t delayMs, uint32_t durationMs) {
  // Returning early when a bob exists avoids AttachBob re-targeting the running "ic_bob" with a
  // rest taken mid-motion.
  if (entity == nullptr || entity->FindComponent(kBobName) != nullptr) {
    return;
  }
  EntityComponent* bob = AttachBob(entity, Position(entity), amount, delayMs, durationMs);
  if (bob != nullptr) {
    bob->GetVar("deleteAfterPlayCount")->SetUInt32(2);
  }
}

EntityComponent* PulseEntityColorMod(Entity* entity, bool recursive, uint32_t targetColor,
                                     uint32_t durationMs) {
  // The fixed name "ColorModIC" means a repeated call re-targets the running pulse. Without a
  // "colorMod" variable this returns null, but the children are still pulsed.
  EntityComponent* pulse =
      AttachInterpolation(entity, "ColorModIC", "colorMod", Variant(targetColor), durationMs, 0,
                          kKitCurveColorSmoothStep, INTERPOLATE_ON_FINISH_BOUNCE, kDefaultTiming);
  // Only the top entity's component is returned; the descendants' pulses are not.
  if (recursive) {
    for (Entity* child : entity->GetChildren()) {
      PulseEntityColorMod(child, true, targetColor, durationMs);
    }
  }
  return pulse;
}

void ScheduleEntityDeletion(Entity* entity, uint32_t delayMs, int32_t timing) {
  if (entity == nullptr) {
    return;
  }
  if (delayMs == 0) {
    entity->TagForDeletion();
    return;
  }
  VariantList arguments;
  // The entity is passed as the first argument of the queued "OnDelete" call.
  arguments[0].SetEntity(entity);
  GetMessageManager()->QueueCallEntityFunction(entity, delayMs, "OnDelete", &arguments,
                                               ResolveTiming(timing));
}

Entity* ShowBlackOverlay(Entity* parent, float startAlpha, float targetAlpha, uint32_t durationMs,
                         bool deleteWhenDone) {
  // The overlay is looked up by name under the parent, so a renamed overlay is never reused.
  Entity* overlay = parent->FindEntity(kOverlayName);
  if (overlay == nullptr) {
    overlay = MakeEntity(parent, kOverlayName);
    overlay->AddComponent(new RectRenderComponent());
    overlay->GetVar("size2d")->SetVec2(Vec2(GetScreenWidthF(), GetScreenHeightF()));
    overlay->GetVar("color")->SetUInt32(255);
    overlay->GetVar("alpha")->SetFloat(startAlpha);
  }
  FadeEntityTo(overlay, false, targetAlpha, durationMs, 0);
  if (deleteWhenDone) {
    // Renaming to "ic_delete" happens before the deletion is scheduled. A later call during the
    // fade then makes a new overlay rather than re-fading this one.
    overlay->SetName("ic_delete");
    ScheduleEntityDeletion(overlay, durationMs);
  }
  return overlay;
}

EntityComponent* StartTyperEffect(Entity* entity, uint32_t delayMs, uint32_t speedMs, uint32_t mode,
                                  const std::string& text) {
  // The names are tried in the listed order, so a "TextRender" wins over a "TextBoxRender".
  EntityComponent* label = FindFirstComponent(entity, {"TextRender", "TextBoxRender"});
  if (label == nullptr) {
    return nullptr;
  }
  if (EntityComponent* running = entity->FindComponent("Typer")) {
    entity->RemoveComponent(running, true);
  }
  EntityComponent* typer = entity->AddComponent(new TyperComponent());
  typer->GetVar("mode")->SetUInt32(mode);
  typer->GetVar("speedMS")->SetUInt32(speedMs);
  Variant* labelText = label->GetVar("text");
  // With an empty text, the label's current text is moved into the Typer and the label is cleared,
  // so it is typed out again from nothing.
  if (text.empty()) {
    const std::string former = labelText->GetText();
    labelText->SetText(std::string());
    typer->GetVar("text")->SetText(former);
  } else {
    typer->GetVar("text")->SetText(text);
  }
  if (delayMs != 0) {
    // The Typer starts paused and is unpaused by a delayed variable set on the default timing.
    typer->GetVar("paused")->SetUInt32(1);
    SetComponentVariableAfter(typer, delayMs, "paused", Variant(uint32_t{0}));
  }
  return typer;
}

#pragma once

#include <cstdint>
#include <string>

#include "core/Variant.h"
#include "core/Vec2.h"
#include "guikit/EntityFactory.h"

class Entity;
class EntityComponent;

// Animations of the GUI construction kit. Each attaches an InterpolateComponent to the entity and
// keeps no state of its own. Interpolators that a later call must find again are named "ic_..."
// and are re-targeted by the next call of that name; unnamed ones add up. Unless a function takes
// a timing (a MessageTiming, or kDefaultTiming), it runs on the game tick while that runs, else on the system
// tick (AppGameTickRunning); durations and delays are milliseconds of that clock.
//
// Argument orders differ, as game code has always called them: moves take (duration, curve,
// delay), the scale tweens (duration, delay, curve), the bobs (delay, duration).

// Smooth step, the curve of every move, fade, slide and bob.
constexpr uint32_t kKitCurveSmoothStep = 1;
// Smooth step of a colour, per channel.
constexpr uint32_t kKitCurveColorSmoothStep = 7;

// Attaches an interpolator of the entity's variable towards the target: the component of that
// name when the entity has one, else a new one (named when the name is non-empty). With a delay,
// the run starts only once the delay has passed. Null, and nothing added, when the entity has no
// such variable: an animation never creates the variable it animates. The timing is a
// MessageTiming or kDefaultTiming.
EntityComponent* AttachInterpolation(Entity* entity, const std::string& componentName,
                                     const std::string& varName, const Variant& target, uint32_t durationMs,
                                     uint32_t delayMs, uint32_t curve, uint32_t onFinish, int32_t timing);

// Fades "alpha" to the target. Unless keepRunningFades, the entity's running fades ("ic_fade") are
// dropped first; recursive fades every descendant the same way (replacing their fades).
void FadeEntityTo(Entity* entity, bool recursive, float targetAlpha, uint32_t durationMs, uint32_t delayMs,
                  bool keepRunningFades = false);
// Sets "alpha" to 0 at once (for the descendants too when recursive) and fades it to the target.
void StartFadeIn(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs,
                 float targetAlpha = 1.0f, int32_t timing = kDefaultTiming);
void StartFadeOut(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs,
                  int32_t timing = kDefaultTiming);
// Fades out, then deletes the entity when the fade has run. A null entity does nothing.
void StartFadeOutAndDelete(Entity* entity, bool recursive, uint32_t durationMs, uint32_t delayMs,
                           int32_t timing = kDefaultTiming);

// Moves a Vec2 variable to the target ("ic_" + the variable name).
EntityComponent* TweenEntityVec2Var(Entity* entity, const std::string& varName, const Vec2& target,
                                    uint32_t durationMs, uint32_t curve = kKitCurveSmoothStep,
                                    uint32_t delayMs = 0);
EntityComponent* TweenEntitySize(Entity* entity, const Vec2& target, uint32_t durationMs,
                                 uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);
EntityComponent* TweenEntityPos(Entity* entity, const Vec2& target, uint32_t durationMs,
                                uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);
// Moves "pos2d" by the offset from where it is now.
EntityComponent* TweenEntityPosRelative(Entity* entity, const Vec2& offset, uint32_t durationMs,
                                        uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);
// As TweenEntityPos, but every call adds an interpolator of its own ("ic_pos_multi").
EntityComponent* TweenEntityPosMulti(Entity* entity, const Vec2& target, uint32_t durationMs,
                                     uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);
// Puts "pos2d" at the start (or moves it by the offset) at once and moves it back to where it was.
EntityComponent* SlideEntityInFromPos(Entity* entity, const Vec2& start, uint32_t durationMs,
                                      uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);
EntityComponent* SlideEntityInFromOffset(Entity* entity, const Vec2& offset, uint32_t durationMs,
                                         uint32_t curve = kKitCurveSmoothStep, uint32_t delayMs = 0);

// Sets "scale2d" to the start (left alone when the start is (-1, -1)) and moves it to the end,
// replacing the running scale tween ("ic_scale").
void TweenEntityScale(Entity* entity, const Vec2& start, const Vec2& end, uint32_t durationMs,
                      uint32_t delayMs = 0, uint32_t curve = kKitCurveSmoothStep);
void TweenEntityScaleUniform(Entity* entity, float start, float end, uint32_t durationMs,
                             uint32_t delayMs = 0, uint32_t curve = kKitCurveSmoothStep);

// In: jumps one screen width to the left and slides back. Out: slides to the right edge.
EntityComponent* SlideEntityHorizontally(Entity* entity, bool slideIn, uint32_t durationMs,
                                         uint32_t delayMs = 0);
// In: jumps above the screen and slides to y 0. Out: slides to the bottom edge.
EntityComponent* SlideEntityVertically(Entity* entity, bool slideIn, uint32_t durationMs,
                                       uint32_t delayMs = 0);

// Bobs "pos2d" by the amount down and back until stopped ("ic_bob"). A bob started while one runs
// keeps the first one's rest position, so stopping returns the entity to where it was.
void StartEntityBob(Entity* entity, float amount, uint32_t delayMs, uint32_t durationMs);
// Ends the bob; the entity returns to its rest position. A null entity does nothing.
void StopEntityBob(Entity* entity);
// One bob down and back; nothing while a bob runs. A null entity does nothing.
void BobEntityOnce(Entity* entity, float amount, uint32_t delayMs, uint32_t durationMs);
// Pulses "colorMod" between its colour and the target until stopped ("ColorModIC").
EntityComponent* PulseEntityColorMod(Entity* entity, bool recursive, uint32_t targetColor,
                                     uint32_t durationMs);

// Deletes the entity after the delay (its "OnDelete" is queued); with no delay it is tagged at
// once, so FindEntity no longer finds it. A null entity does nothing.
void ScheduleEntityDeletion(Entity* entity, uint32_t delayMs, int32_t timing = kDefaultTiming);

// Fades the parent's screen-sized black overlay "black_overlay" (made at the start alpha when
// missing; an existing one keeps its alpha) to the target. With deleteWhenDone it is renamed at once,
// so the next call builds a fresh one, and deleted when the fade has run.
Entity* ShowBlackOverlay(Entity* parent, float startAlpha, float targetAlpha, uint32_t durationMs,
                         bool deleteWhenDone);

// Types the text into the entity's label ("TextRender", else "TextBoxRender") with a new "Typer"
// (replacing a running one) at one byte every speedMs, in the Typer's mode. An empty text empties
// the label and types its former text again. With a delay the Typer starts paused. Null without a
// label component.
EntityComponent* StartTyperEffect(Entity* entity, uint32_t delayMs, uint32_t speedMs, uint32_t mode,
                                  const std::string& text);

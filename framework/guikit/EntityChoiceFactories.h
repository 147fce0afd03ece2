#pragma once

#include <cstdint>
#include <string>

class Entity;
class SliderComponent;

// Check boxes and sliders. A check box is an image of "interface/checkbox.mvtex" (frame (0, 0)
// unchecked, (1, 0) checked) with its label "_text" + its name beside it; its state is its
// "checked" (0 or 1). Check boxes named "input_checkbox|..." or "input_checkicon|..." under one
// parent form a group whose parent's "max_checks" and "min_checks" (0: no limit) bound how many
// are checked; an "input_checkicon|" member shows its state by its "alpha" (1 or 0.3) instead.

// The slider entity of a slider named N (by MakeSlider) has its siblings N + "sliderBackground" (the
// bar) and the captions N + "txt1", "txt2" and "txt3", and its knob "sliderButton" as its child.

// A check box at (x, y) with its label in the application's font and scale; clicking toggles it,
// unless it is a plain image (no button).
Entity* MakeCheckbox(Entity* parent, const std::string& name, const std::string& text, float x, float y,
                     bool checked, int32_t fontId = 0, float fontScale = 1.0f, bool plainImage = false);

// False for null.
bool GetCheckboxState(Entity* entity);
// Checks or unchecks within the group's limits (a refusal is silent); with bob the box bobs once
// either way.
void SetCheckboxState(Entity* entity, bool check, bool bob);

// A slider under the parent (which must be given): a 3-pixel white bar from (x, y) across the
// width, the three captions above its left end, middle and right end in the application's font 0,
// and the knob image as a button (no click sound) that the finger drags along the bar. An empty
// name becomes "SliderEnt".
SliderComponent* MakeSlider(Entity* parent, float x, float y, float width, const std::string& knobImage,
                            const std::string& leftCaption, const std::string& middleCaption,
                            const std::string& rightCaption, const std::string& name = std::string());

// Moves the slider's bar, captions and track to a new left edge, keeping each piece's y; pieces
// that are missing are skipped.
void SetSliderX(Entity* slider, float x);

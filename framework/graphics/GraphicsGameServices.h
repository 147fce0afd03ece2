#pragma once

// What the drawing code asks of the game side. The framework declares these and the game
// defines them; the test support library defines its own.

// The scale of the world view that the game currently shows; the render batcher's weld mode
// snaps corners that lie closer than 16 times this value.
float GetWorldWeldScale();

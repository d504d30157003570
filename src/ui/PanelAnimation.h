#pragma once
// The opening and closing moves that the menu screens share: a panel that
// grows open along Y while it fades in, and shrinks and fades out again.

#include "engine/Image.h"
#include "engine/Math.h"
#include "tween/Ease.h"

// A panel's designed local scale, and the same with Y flattened to 0.
void DesignedScales(const engine::Image* panel, engine::vec3& flat, engine::vec3& designed);

// White at alpha 0 and scale `from` at once; then Y to `toY` along `ease`
// and alpha to 1, both over `seconds`.
void GrowOpen(engine::Image& panel, engine::vec3 from, float toY, float seconds, tween::Ease ease);

// Y to 0 and alpha to 0 over `seconds` (alpha over `fadeSeconds`).
void ShrinkClosed(engine::Image& panel, float seconds, float fadeSeconds);

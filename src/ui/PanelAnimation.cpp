/*
 * Sets up the shared panel moves as tweens that run on after the call returns.
 */
#include "ui/PanelAnimation.h"

#include "tween/Tween.h"

void DesignedScales(const engine::Image* panel, engine::vec3& flat, engine::vec3& designed) {
  // A null panel leaves both outputs as the caller set them.
  if (!panel) return;
  designed = panel->localScale();
  flat = designed;
  flat.y = 0.0f;
}

void GrowOpen(engine::Image& panel, engine::vec3 from, float toY, float seconds, tween::Ease ease) {
  // A closing still running would otherwise go on pulling scale and alpha to 0.
  tween::KillTweensOf(panel);
  panel.color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
  panel.SetLocalScale(from);
  tween::ScaleY(panel, toY, seconds).SetEase(ease);
  tween::Alpha(panel, 1.0f, seconds);
}

void ShrinkClosed(engine::Image& panel, float seconds, float fadeSeconds) {
  tween::ScaleY(panel, 0.0f, seconds);
  tween::Alpha(panel, 0.0f, fadeSeconds);
}

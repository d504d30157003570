#include "play/HandVisibility.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "tween/Tweener.h"

void HandVisibility::DeclareFields(engine::Fields& f) { f.Field("ShownBy", ShownBy); }

void HandVisibility::OnFirstActive() {
  std::vector<engine::MeshRenderer*> all;
  object().GetAllInChildren(all, true);  // the dart in the hand may be hidden just now
  renderers_.assign(all.begin(), all.end());
  if (!hooked_) {
    hooked_ = true;
    Hook& hook = world().Service<Hook>();
    hook.hands.emplace_back(this);
    if (!hook.added) {
      hook.added = true;
      // After the sequences and the tweens (whose ends switch cameras behind a
      // fade): a camera switched by either shows its first frame right. The
      // world's services outlive its hooks, so the reference stays good.
      tween::Tweener::Of(world());
      world().AddFrameHook([&hook](engine::World&) {
        ++hook.runs;
        std::erase_if(hook.hands, [](const engine::Ref<HandVisibility>& h) { return !h; });
        for (const auto& h : hook.hands) h->Refresh();
      });
    }
  }
  Refresh();
}

void HandVisibility::Refresh() {
  const bool shown = ShownBy && ShownBy->isActiveAndEnabled();
  if (shown == shown_) return;
  shown_ = shown;
  for (const auto& r : renderers_)
    if (r) r->SetEnabled(shown);
}

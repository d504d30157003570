#pragma once
// The AR session component: the body tracker and the screen watcher of the
// phone's AR platform, on the input controller's object. It starts a 3D body
// session when first active and takes one tracking frame per engine frame,
// the first time anyone asks for the tracker in that frame, so that no
// reader depends on the order of the per-frame steps.

#include <cstdint>
#include <memory>

#include "ar/BodySource.h"
#include "ar/ScreenWatcher.h"
#include "ar/Tracker.h"
#include "engine/Behaviour.h"

class ARSession : public engine::Behaviour {
  ENGINE_BEHAVIOUR(ARSession)

 public:
  bool AutoStart = true;  // start a 3D body session when first active; default true

  void DeclareFields(engine::Fields& f) override;

  // Where the bodies come from (default: nobody in view).
  void SetSource(std::unique_ptr<ar::BodySource> source) { tracker_.SetSource(std::move(source)); }
  std::unique_ptr<ar::BodySource> TakeSource() { return tracker_.TakeSource(); }
  ar::BodySource* Source() const { return tracker_.Source(); }  // without taking a tracking frame
  // The tracker, holding this frame's tracking frame.
  ar::Tracker& tracker() {
    Refresh();
    return tracker_;
  }
  ar::ScreenWatcher& screenWatcher() { return watcher_; }
  // Takes this frame's tracking frame and polls the screen size, once per frame.
  void Refresh();

 protected:
  void OnFirstActive() override;
  void OnFrame() override { Refresh(); }

 private:
  ar::Tracker tracker_;
  ar::ScreenWatcher watcher_;
  std::uint64_t refreshedFrame_ = 0;
  bool refreshed_ = false;
};

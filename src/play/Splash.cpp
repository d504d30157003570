#include "play/Splash.h"

#include "engine/Fields.h"
#include "engine/World.h"

void Splash::DeclareFields(engine::Fields& f) { f.Field("SplashTime", SplashTime); }

void Splash::OnFirstActive() { StartSequence("LoadGame", LoadGame(SplashTime)); }

engine::Sequence Splash::LoadGame(float delay) {
  co_await engine::WaitSeconds{delay};
  // At the end of this frame: the load replaces this scene, and us with it.
  world().RequestLoadScene("DartsGame");
}

/*
 * Starts the tracker when the session is set to start by itself, then feeds it once per engine
 * frame however often Refresh is called.
 */
#include "input/ARSession.h"

#include "engine/Fields.h"
#include "engine/World.h"

void ARSession::DeclareFields(engine::Fields& f) { f.Field("AutoStart", AutoStart); }

void ARSession::OnFirstActive() {
  if (!AutoStart) return;
  tracker_.Start(ar::SessionConfig::Body3D);
  tracker_.SetDisplayGeometry(world().screenWidth(), world().screenHeight());
}

void ARSession::Refresh() {
  const std::uint64_t frame = Time().frameCount;
  // The flag covers frame number 0, which would otherwise match refreshedFrame_'s initial value
  // and be skipped.
  if (refreshed_ && frame == refreshedFrame_) return;
  refreshed_ = true;
  refreshedFrame_ = frame;
  watcher_.Poll(world().screenWidth(), world().screenHeight());
  tracker_.Update(RealTime());
}

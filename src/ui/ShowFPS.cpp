/*
 * Passes TargetFrame on once, at first activation; later changes are not forwarded.
 */
#include "ui/ShowFPS.h"

#include "engine/Fields.h"
#include "engine/World.h"

void ShowFPS::DeclareFields(engine::Fields& f) { f.Field("TargetFrame", TargetFrame); }

void ShowFPS::OnFirstActive() { world().SetTargetFrameRate(TargetFrame); }

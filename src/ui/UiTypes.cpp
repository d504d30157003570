/*
 * Adds the listed behaviours to the type registry, one Register call for each class. The class is
 * given as a template argument, so a behaviour that joins the list needs both its header above and
 * its own line below.
 */
#include "ui/UiTypes.h"

#include "engine/TypeRegistry.h"
#include "ui/CursorEffect.h"
#include "ui/DartLocalizeParameters.h"
#include "ui/DistanceNotifier.h"
#include "ui/ImageFlash.h"
#include "ui/MenuOption.h"
#include "ui/PlaceByScreenShape.h"
#include "ui/SetupUIManager.h"
#include "ui/ShowFPS.h"
#include "ui/TutorialNotifier.h"
#include "ui/UIManager.h"
#include "ui/UI_CollectScore.h"
#include "ui/UI_GameMode.h"
#include "ui/UI_Pause.h"
#include "ui/UI_Play.h"
#include "ui/UI_Ready.h"
#include "ui/UI_Result.h"
#include "ui/UI_Start.h"
#include "ui/UI_SwitchPlayer.h"
#include "ui/UI_Tutorial.h"
#include "ui/UVFlowEffect.h"

// The registry belongs to the caller and is only filled here. The calls pass no name or other
// data, so whatever the registry needs to know about a behaviour comes from the class itself.
void RegisterUiTypes(engine::TypeRegistry& types) {
  types.Register<UIManager>();
  types.Register<MenuOption>();
  types.Register<SetupUIManager>();
  types.Register<UI_Start>();
  types.Register<UI_GameMode>();
  types.Register<UI_Pause>();
  types.Register<UI_Result>();
  types.Register<UI_SwitchPlayer>();
  types.Register<UI_CollectScore>();
  types.Register<UI_Tutorial>();
  types.Register<UI_Ready>();
  types.Register<UI_Play>();
  types.Register<CursorEffect>();
  types.Register<DistanceNotifier>();
  types.Register<TutorialNotifier>();
  types.Register<ImageFlash>();
  types.Register<UVFlowEffect>();
  types.Register<ShowFPS>();
  types.Register<PlaceByScreenShape>();
  types.Register<DartLocalizeParameters>();
}

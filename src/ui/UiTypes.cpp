#include "ui/UiTypes.h"

#include "engine/TypeRegistry.h"
#include "ui/UIManager.h"

void RegisterUiTypes(engine::TypeRegistry& types) { types.Register<UIManager>(); }

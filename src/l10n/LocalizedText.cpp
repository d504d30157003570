#include "l10n/LocalizedText.h"

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "l10n/Localization.h"

namespace l10n {

void LocalizedText::DeclareFields(engine::Fields& f) { f.Field("Term", Term); }

void LocalizedText::OnCreate() {
  // Room for any translation, so texts that come and go (hints) fill their
  // buffer in place when they show again.
  if (engine::Text* text = object().Get<engine::Text>()) text->text.reserve(kTextRoom);
}

void LocalizedText::Refresh() {
  Localization& l = Localization::Of(world());
  shownRevision_ = l.revision();
  if (engine::Text* text = object().Get<engine::Text>()) l.TranslateExpandedInto(Term, text->text);
}

void LocalizedText::OnFrame() {
  if (Localization::Of(world()).revision() != shownRevision_) Refresh();
}

}  // namespace l10n

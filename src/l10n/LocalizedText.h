#pragma once
// Shows a term on the Text control of its object, in the current language
// and with its {[NAME]} parameters expanded. The text is set when the
// behaviour becomes live and again in any frame after the language, the
// table or the registered providers changed.

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace l10n {

class LocalizedText : public engine::Behaviour {
  ENGINE_BEHAVIOUR(LocalizedText)
 public:
  std::string Term;  // the term shown

  void DeclareFields(engine::Fields& f) override;
  // Sets the text now.
  void Refresh();

 protected:
  void OnCreate() override;
  void OnEnable() override { Refresh(); }
  void OnFrame() override;

 private:
  static constexpr std::size_t kTextRoom = 256;  // bytes kept for the text
  std::uint64_t shownRevision_ = 0;
};

}  // namespace l10n

/*
 * Turns the board's direct children into scoring fields on first activation; a child added later
 * gets neither component from here.
 */
#include "play/DartBoard.h"

#include <memory>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "play/DartField.h"

void DartBoard::OnFirstActive() {
  engine::SceneObject& board = object();
  const engine::TypeRegistry& types = world().types();
  for (std::size_t i = 0; i < board.ChildCount(); ++i) {
    engine::SceneObject& field = *board.Child(i);
    field.Add<DartField>();
    // Ownership of the new effect passes to the field.
    if (std::unique_ptr<engine::Behaviour> effect = types.Make(kFieldEffectType))
      field.AddBehaviour(std::move(effect));
  }
}

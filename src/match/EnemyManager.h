#pragma once
// Pool of enemies. The game has no enemies: it carries no behaviour of its
// own and the scene leaves its template unassigned. It shares the pools'
// singleton slot (Factory::Instance()).

#include "play/Factory.h"

class EnemyManager : public Factory {
  ENGINE_BEHAVIOUR(EnemyManager)
};

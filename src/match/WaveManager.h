#pragma once
// Manager of enemy waves. The game has no enemies: the class carries no
// behaviour of its own and the scene leaves its template unassigned.

#include "game/SingletonMono.h"

class WaveManager : public SingletonMono<WaveManager> {
  ENGINE_BEHAVIOUR(WaveManager)
};

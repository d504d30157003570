/*
 * Registers the engine's own behaviour classes with the registry passed in, one call per class,
 * and keeps no state of its own. A further class joins the set by including its header and adding
 * a call here.
 */
#include "engine/EngineTypes.h"

#include "engine/Animator.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/Text.h"
#include "engine/TypeRegistry.h"

namespace engine {

void RegisterEngineBehaviours(TypeRegistry& types) {
  // Cameras and sound.
  types.Register<Camera>();
  types.Register<AudioListener>();
  types.Register<AudioSource>();
  // Render model.
  types.Register<MeshRenderer>();
  types.Register<Light>();
  types.Register<ParticleEffect>();
  types.Register<Animator>();
  types.Register<ClipPlayer>();
  // Colliders.
  types.Register<BoxCollider>();
  // Only concrete shapes are listed: Collider has pure virtual methods, so it cannot be
  // instantiated.
  types.Register<SphereCollider>();
  types.Register<MeshCollider>();
  // Canvas of 2D controls.
  types.Register<Canvas>();
  types.Register<Control>();
  types.Register<Image>();
  types.Register<Text>();
}

}  // namespace engine

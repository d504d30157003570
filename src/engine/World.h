#pragma once
// The world: every loaded scene object, the frame loop, clocks, input,
// random numbers, resources and the behaviour types scene files may name.
//
// Frame order (World::Step), one step per engine frame:
//   1. advance game time by the frame's delta (always > 0)
//   2. first-active steps of live behaviours that have not had theirs
//   3. per-frame steps of live behaviours, in creation order
//   4. resume waiting timed sequences, in start order
//   5. frame hooks in registration order (tweens, then the app's own)
//   6. free the objects destroyed during the frame
//   7. load the scene asked for during the frame, if any, then tell the
//      scene-loaded hooks
// Behaviours created during a frame get their first steps next frame. No
// game rule depends on this order, but tests rely on it being repeatable.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"

namespace engine {

struct SceneLoadResult {
  bool ok = true;
  std::string error;  // "file: JSON path: what is wrong" when !ok
};

struct WorldConfig {
  std::filesystem::path dataDir = DefaultDataDir();  // resources and scene files
  const Clock* realClock = nullptr;                  // none: the world's own steady clock
  std::uint32_t seed = 5489u;
  SystemLanguage language = SystemLanguage::English;
  int screenWidth = 1280;  // pixels
  int screenHeight = 720;
  bool decodeOnUse = false;  // pictures and sounds decoded when first used, not at load (Resources)
};

class World {
 public:
  static constexpr float kMinDelta = 1e-6f;  // seconds; a frame never has a delta of 0
  static constexpr float kMaxDelta = 0.25f;  // seconds; longer frames are cut to this

  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that scene singletons look in: the one made last and still alive.
  static World* Current();

  // Frame.
  void Step(float deltaSeconds);
  const GameTime& time() const { return time_; }
  double RealTime() const { return realClock_->Seconds(); }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  // Frames a second the window draws at most; 0 or less: as the display shows them.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  using FrameHook = std::function<void(World&)>;
  // A hook added while the hooks run joins them from the next frame on.
  void AddFrameHook(FrameHook hook) { (runningHooks_ ? laterHooks_ : hooks_).push_back(std::move(hook)); }

  InputState& input() { return input_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  TypeRegistry& types() { return types_; }
  SystemLanguage language() const { return language_; }
  void SetLanguage(SystemLanguage language) { language_ = language; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Layers by name ("Default" is 0); a new name gets the next free index.
  int LayerIndex(std::string_view name);
  std::string_view LayerName(int index) const;

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  std::size_t RootCount() const { return roots_.size(); }
  SceneObject* Root(std::size_t index) const { return roots_[index].get(); }
  // The first object with that name in hierarchy order (active or not), or
  // by path "Top/Child/Grandchild".
  SceneObject* Find(std::string_view nameOrPath) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (!r->destroyed_)
        if (T* t = r->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  int Count(bool includeInactive = false) const {
    std::vector<T*> all;
    for (const auto& r : roots_)
      if (!r->destroyed_) r->GetAllInChildren<T>(all, includeInactive);
    return static_cast<int>(all.size());
  }
  // Copies a template into the scene (at the top, or under `parent`).
  // Returns none and logs when the recipe fails.
  SceneObject* Instantiate(const Template& recipe, SceneObject* parent = nullptr);
  // Destroys the object and its subtree: its behaviours get their disabled
  // and destruction steps now, references to it read as none from now on,
  // and its memory is freed at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Behaviour& behaviour);
  void KeepAcrossLoads(SceneObject& object);

  // Scenes: "<dataDir>/<name>.json". Objects not kept across loads are
  // destroyed first. On an error nothing of the new scene stays.
  SceneLoadResult LoadScene(std::string_view name);
  SceneLoadResult LoadSceneText(std::string_view text, std::string_view fileName);
  const std::string& sceneName() const { return sceneName_; }
  // Loads a scene at the end of this frame: behaviours and timed sequences
  // ask for it there, since the load destroys them. A failed load is logged
  // and leaves the old scene as it was.
  void RequestLoadScene(std::string name) { pendingScene_ = std::move(name); }
  bool HasPendingScene() const { return !pendingScene_.empty(); }
  // Called after every scene load that a request made, with its result.
  using SceneLoadedHook = std::function<void(World&, const SceneLoadResult&)>;
  void AddSceneLoadedHook(SceneLoadedHook hook) { sceneLoadedHooks_.push_back(std::move(hook)); }
  // Templates the loaded scenes described, by name.
  std::shared_ptr<const Template> FindTemplate(std::string_view name) const;
  void AddTemplate(std::shared_ptr<const Template> recipe);

  // Per-world indexes that engine behaviours keep of themselves (the live
  // colliders by layer, the live cameras, ...): one S per world, made on
  // first use, freed with the world after every object is gone.
  template <class S>
  S& Service() {
    const std::type_index key(typeid(S));
    for (auto& [k, service] : services_)
      if (k == key) return *static_cast<S*>(service.get());
    auto made = std::make_shared<S>();
    S& ref = *made;
    services_.emplace_back(key, std::move(made));
    return ref;
  }

  // Timed sequences (behaviours use their own Start/StopSequence).
  bool IsSequenceRunning(SequenceId id) const;
  std::size_t RunningSequenceCount() const;

  // While a build is open, new behaviours wait with their creation steps
  // until the build closes (scene loading and template copies use this).
  void BeginBuild();
  void EndBuild();
  // Frees destroyed objects now (the frame step does it at its end).
  void FlushDestroyed();

 private:
  friend class Behaviour;
  friend class SceneObject;
  friend class SceneLoader;

  struct RunningSequence {
    Behaviour* owner = nullptr;
    std::string name;
    SequenceId id = 0;
    Sequence::Handle handle;
    bool executing = false;
    bool stopped = false;
  };

  void Attach(SceneObject& object, std::unique_ptr<Behaviour> behaviour);
  void RunCreation(Behaviour& b);
  void Refresh(SceneObject& object);  // live flags of the subtree changed
  void SetLive(Behaviour& b, bool live);
  void NoteStepDue(const Behaviour& b);  // its live, started or destroyed flag changed
  void CompactFrameSteppers();
  void DestroyTree(SceneObject& object, bool runSteps);
  void DestroyBehaviour(Behaviour& b, bool runSteps);
  void Discard(SceneObject& object);  // destroy without steps (failed builds)

  SequenceId StartSequence(Behaviour& owner, std::string_view name, Sequence sequence);
  void StopSequences(const Behaviour& owner, std::string_view name, bool all);
  int CountSequences(const Behaviour& owner, std::string_view name) const;
  bool Resume(RunningSequence& s);
  void ResumeSequences();
  void CompactSequences();
  bool IsDue(const Sequence::promise_type& p) const;

  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);

  SteadyClock ownClock_;
  const Clock* realClock_;
  GameTime time_;
  InputState input_;
  Random random_;
  Resources resources_;
  TypeRegistry types_;
  SystemLanguage language_;
  int screenWidth_;
  int screenHeight_;
  std::vector<std::string> layers_{"Default"};

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;  // before roots_: outlives them
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  bool behavioursDirty_ = false;
  // The behaviours that may have a per-frame step, in creation order: those
  // whose OnFrame turned out to be the base's are dropped, so a frame does
  // not visit the many that only react to events.
  std::vector<Behaviour*> frameSteppers_;
  // Beside it, whether each is due its step (live, started, not destroyed):
  // a frame reads these bytes and touches only the behaviours that are.
  std::vector<std::uint8_t> stepDue_;
  bool frameSteppersDirty_ = false;
  // Some behaviour became live without its first-active step: the frame
  // looks for them (most frames none, and the look is skipped).
  bool firstActivePending_ = false;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<std::unique_ptr<Behaviour>> behaviourGraveyard_;
  std::vector<std::vector<Behaviour*>> pendingCreation_;

  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  // Entries of ended sequences, kept for the next ones (their names' room too).
  std::vector<std::unique_ptr<RunningSequence>> spareSequences_;
  SequenceId nextSequenceId_ = 1;
  bool sequencesDirty_ = false;

  std::vector<FrameHook> hooks_;
  std::vector<FrameHook> laterHooks_;
  bool runningHooks_ = false;
  std::vector<std::shared_ptr<const Template>> templates_;
  std::string sceneName_;
  std::string pendingScene_;
  int targetFrameRate_ = 0;
  std::vector<SceneLoadedHook> sceneLoadedHooks_;
  World* previousCurrent_ = nullptr;
};

}  // namespace engine

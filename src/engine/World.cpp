/*
 * Owns the tree of scene objects and drives their behaviours through creation, activity, frame
 * steps and destruction. Objects own their behaviours, while flat lists of raw pointers let a
 * frame visit them without walking the tree. Changes of activity go through SetLive, which updates
 * the step list and runs the enable or disable step. Destroying marks and notifies at once;
 * FlushDestroyed later drops the raw pointers and then frees the memory. Timed sequences are
 * coroutines tied to an owner behaviour and stop when it is disabled or destroyed.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/FramePool.h"
#include "engine/Log.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
constexpr std::size_t kFramesReservedPerClass = 16;
}  // namespace

World::World(WorldConfig config)
    : realClock_(config.realClock ? config.realClock : &ownClock_),
      random_(config.seed),
      resources_(config.dataDir),
      language_(config.language),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      previousCurrent_(gCurrent) {
  gCurrent = this;
  resources_.SetDecodeOnUse(config.decodeOnUse);
  behaviours_.reserve(1024);
  frameSteppers_.reserve(1024);
  stepDue_.reserve(1024);
  sequences_.reserve(256);
  spareSequences_.reserve(256);
  // Room for the frames of the sequences that run side by side (a landing's
  // feedback, a fade, the menus' effects): the small classes are filled now,
  // so a rarer crowd of them later in a match still takes nothing from the heap.
  for (std::size_t bytes = FramePool::kClassBytes; bytes <= 8 * FramePool::kClassBytes; bytes += FramePool::kClassBytes)
    FramePool::Reserve(bytes, kFramesReservedPerClass);
  RegisterEngineBehaviours(types_);
}

World::~World() {
  // Destroy everything with its steps, so that behaviours can let go of
  // what they hold (hub subscriptions and the like).
  for (auto& r : roots_)
    if (!r->destroyed_) DestroyTree(*r, true);
  // A handle is cleared when its coroutine is destroyed, so one still set here owns a frame that
  // must be released.
  for (auto& s : sequences_)
    if (s->handle) s->handle.destroy();
  sequences_.clear();
  roots_.clear();
  graveyard_.clear();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() { return gCurrent; }

// ---------------------------------------------------------------- frame

void World::Step(float deltaSeconds) {
  // 1. Game time. A frame's delta is always positive and never huge.
  float dt = std::isfinite(deltaSeconds) ? deltaSeconds : kMinDelta;
  // A delta of 0.4 becomes 0.25 and 0 becomes 0.000001. NaN is replaced before this line, since
  // clamp would let it through.
  dt = std::clamp(dt, kMinDelta, kMaxDelta);
  time_.unscaledDeltaTime = dt;
  // With a time scale of 0 the game clock still creeps on by kMinDelta a frame, so code that
  // divides by deltaTime does not meet a zero.
  time_.deltaTime = std::max(dt * time_.timeScale, kMinDelta);
  time_.time += static_cast<double>(time_.deltaTime);
  ++time_.frameCount;

  // 2. First-active steps. Index loops: steps may create behaviours, which
  // are appended and wait for the next frame. A behaviour made live during
  // this pass sets the flag again, so a later frame finds it.
  if (firstActivePending_) {
    firstActivePending_ = false;
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Behaviour* b = behaviours_[i];
      if (b->destroyed_ || !b->live_ || b->started_) continue;
      b->started_ = true;
      // Set before the first-active step runs, so the behaviour also gets its per-frame step in
      // this same frame, unless that first step disables or destroys it.
      NoteStepDue(*b);
      b->OnFirstActive();
    }
  }
  // 3. Per-frame steps, of those that may have one.
  const std::size_t count = frameSteppers_.size();
  // Behaviours attached during the loop land past count with a due byte of 0. The byte is read
  // afresh for each entry, so one disabled or destroyed by an earlier step is skipped.
  for (std::size_t i = 0; i < count; ++i) {
    if (!stepDue_[i]) continue;
    Behaviour* b = frameSteppers_[i];
    b->OnFrame();
    if (b->noFrameStep_) frameSteppersDirty_ = true;
  }
  // Compacting waits until the loop is over, because it moves entries and would shift the indexes
  // the loop relies on.
  if (frameSteppersDirty_) CompactFrameSteppers();
  // 4. Timed sequences.
  ResumeSequences();
  // 5. Frame hooks (tweens and the like).
  runningHooks_ = true;
  // AddFrameHook diverts to laterHooks_ during this loop, since growing hooks_ could move the hook
  // that is running.
  for (FrameHook& hook : hooks_) hook(*this);
  runningHooks_ = false;
  for (FrameHook& hook : laterHooks_) hooks_.push_back(std::move(hook));
  laterHooks_.clear();
  // 6. Free what was destroyed.
  FlushDestroyed();
  // 7. A scene load asked for during the frame.
  if (pendingScene_.empty()) return;
  const std::string name = std::move(pendingScene_);
  // Cleared before the load, so a request made while loading is kept for the next frame. A
  // moved-from string is not guaranteed to be empty.
  pendingScene_.clear();
  const SceneLoadResult loaded = LoadScene(name);
  if (!loaded.ok) Log::Error("cannot load the scene \"" + name + "\": " + loaded.error);
  // Frees what the load destroyed before the hooks look at the world. The hooks run after a failed
  // load too and can tell by the result.
  FlushDestroyed();
  for (SceneLoadedHook& hook : sceneLoadedHooks_) hook(*this, loaded);
}

void World::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// Indexes are positions in a list that only grows, so they stay valid for the world's life. The
// first new name gets 1, the next 2, and a known name gets its old index.
int World::LayerIndex(std::string_view name) {
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  layers_.emplace_back(name);
  return static_cast<int>(layers_.size() - 1);
}

std::string_view World::LayerName(int index) const {
  // An index out of range gives an empty view. Otherwise the view points into layers_, so don't
  // hold it while layers may be added.
  if (index < 0 || static_cast<std::size_t>(index) >= layers_.size()) return {};
  return layers_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  Adopt(std::move(object), parent);
  return ref;
}

void World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  object->parent_ = parent;
  // A top object is treated as if it had an active parent, so its own setting decides.
  object->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
}

// Hands ownership to the caller, who must adopt the object again or it is freed. The object must
// still be in its parent's list or among the roots.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  list.erase(it);
  object.parent_ = nullptr;
  return owned;
}

SceneObject* World::Find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const std::size_t slash = nameOrPath.find('/');
  // "/Top/Child/Leaf" loses its first slash, then "Top" is matched against the roots and
  // "Child/Leaf" is looked up below. If several roots share the name, the next one is tried when
  // the path fails.
  if (slash != std::string_view::npos) {
    const std::string_view top = nameOrPath.substr(0, slash);
    for (const auto& r : roots_)
      if (!r->destroyed_ && r->name_ == top)
        if (SceneObject* found = r->FindChild(nameOrPath.substr(slash + 1))) return found;
    return nullptr;
  }
  for (const auto& r : roots_) {
    if (r->destroyed_) continue;
    if (r->name_ == nameOrPath) return r.get();
    if (SceneObject* found = r->FindDescendant(nameOrPath)) return found;
  }
  return nullptr;
}

void World::Attach(SceneObject& object, std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.object_ = &object;
  object.behaviours_.push_back(std::move(behaviour));
  ++object.behavioursVersion_;
  behaviours_.push_back(&b);
  // Ties the behaviour to its slot in frameSteppers_ and stepDue_. The two lists must grow and
  // shrink together.
  b.stepIndex_ = static_cast<std::uint32_t>(frameSteppers_.size());
  frameSteppers_.push_back(&b);
  stepDue_.push_back(0);
  // During a build the creation step waits in the innermost open batch, so OnCreate runs after the
  // whole tree has been built.
  if (!pendingCreation_.empty()) {
    pendingCreation_.back().push_back(&b);
    return;
  }
  RunCreation(b);
}

void World::RunCreation(Behaviour& b) {
  if (b.created_ || b.destroyed_) return;
  // Set before OnCreate, so a nested call returns early and SetLive, which ignores behaviours not
  // yet created, works afterwards. OnCreate may destroy the behaviour, hence the check below.
  b.created_ = true;
  b.OnCreate();
  if (!b.destroyed_) SetLive(b, b.enabled_ && b.object_->activeInHierarchy_);
}

void World::SetLive(Behaviour& b, bool live) {
  if (b.live_ == live || !b.created_) return;
  // The flag changes before the callbacks, so a callback asking for the same state again changes
  // nothing. started_ is left alone: enabling a behaviour again does not repeat its first-active
  // step.
  b.live_ = live;
  NoteStepDue(b);
  if (live) {
    if (!b.started_) firstActivePending_ = true;
    b.OnEnable();
    return;
  }
  StopSequences(b, {}, true);
  b.OnDisable();
}

void World::NoteStepDue(const Behaviour& b) {
  // A behaviour dropped from the step list has index UINT32_MAX, which fails this test, so no
  // other behaviour's byte is touched.
  if (b.stepIndex_ < stepDue_.size()) stepDue_[b.stepIndex_] = b.live_ && b.started_ && !b.destroyed_;
}

// Closes the gaps in place and keeps creation order. If the second of three entries is dropped,
// the third moves from slot 2 to slot 1 together with its due byte.
void World::CompactFrameSteppers() {
  frameSteppersDirty_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frameSteppers_.size(); ++i) {
    Behaviour* b = frameSteppers_[i];
    if (b->destroyed_ || b->noFrameStep_) {
      b->stepIndex_ = UINT32_MAX;
      continue;
    }
    b->stepIndex_ = static_cast<std::uint32_t>(kept);
    frameSteppers_[kept] = b;
    stepDue_[kept] = stepDue_[i];
    ++kept;
  }
  frameSteppers_.resize(kept);
  stepDue_.resize(kept);
}

void World::Refresh(SceneObject& object) {
  if (object.destroyed_) return;
  // Looped by index with the size read each time, because enable and disable steps may attach
  // behaviours and so move the list.
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour& b = *object.behaviours_[i];
    if (b.created_ && !b.destroyed_) SetLive(b, b.enabled_ && object.activeInHierarchy_);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) Refresh(*object.children_[i]);
}

void World::BeginBuild() { pendingCreation_.emplace_back(); }

void World::EndBuild() {
  std::vector<Behaviour*> pending = std::move(pendingCreation_.back());
  // The batch is closed before its creation steps run, so behaviours those steps attach are
  // created at once, or join an outer build if one is open.
  pendingCreation_.pop_back();
  for (Behaviour* b : pending) RunCreation(*b);
}

SceneObject* World::Instantiate(const Template& recipe, SceneObject* parent) {
  BeginBuild();
  SceneObject& root = CreateObject(recipe.name(), parent);
  std::string error;
  if (!recipe.Build(root, error)) {
    Log::Error("Instantiate \"" + recipe.name() + "\" failed: " + error);
    // Removes the half-built tree without running behaviour steps. Dropping the batch then ensures
    // that none of its behaviours gets an OnCreate.
    Discard(root);
    pendingCreation_.pop_back();
    return nullptr;
  }
  EndBuild();
  // The creation steps have run by now and may have destroyed the new object.
  return root.destroyed_ ? nullptr : &root;
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  DestroyTree(object, true);
}

void World::Destroy(Behaviour& behaviour) { DestroyBehaviour(behaviour, true); }

void World::Discard(SceneObject& object) { DestroyTree(object, false); }

void World::DestroyTree(SceneObject& object, bool runSteps) {
  if (object.destroyed_) return;
  // Being set first, this also ends the recursion if a step below destroys the same object again.
  // The object's own behaviours go before its children.
  object.destroyed_ = true;  // finds skip it from now on
  behavioursDirty_ = true;
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) DestroyBehaviour(*object.behaviours_[i], runSteps);
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i], runSteps);
  object.MarkDestroyed();
}

void World::DestroyBehaviour(Behaviour& b, bool runSteps) {
  if (b.destroyed_) return;
  // Must come before destroyed_ is set, so OnDisable still runs on a behaviour that counts as
  // alive.
  if (runSteps && b.live_) SetLive(b, false);
  b.destroyed_ = true;
  NoteStepDue(b);
  ++b.object_->behavioursVersion_;
  // Covers builds discarded without steps, where SetLive is not called, and sequences that
  // OnDisable itself started.
  StopSequences(b, {}, true);
  if (runSteps && b.created_) b.OnDestroy();
  b.MarkDestroyed();
  behavioursDirty_ = true;
}

void World::KeepAcrossLoads(SceneObject& object) {
  // The mark goes on the topmost ancestor, so the whole tree around the object is kept, not just
  // the object.
  SceneObject* top = &object;
  while (top->parent_) top = top->parent_;
  top->keptAcrossLoads_ = true;
}

void World::FlushDestroyed() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  // The raw pointer lists must let go of dead behaviours before the sweep frees them, since
  // destroyed_ cannot be read after that.
  std::erase_if(behaviours_, [](const Behaviour* b) { return b->destroyed_; });
  CompactFrameSteppers();
  CompactSequences();
  // Free destroyed objects and behaviours, deepest owners first.
  auto sweep = [](auto& self, SceneObject& o) -> void {
    std::erase_if(o.behaviours_, [](const auto& b) { return b->destroyed_; });
    std::erase_if(o.children_, [](const auto& c) { return c->destroyed_; });
    for (auto& c : o.children_) self(self, *c);
  };
  std::erase_if(roots_, [](const auto& r) { return r->destroyed_; });
  for (auto& r : roots_) sweep(sweep, *r);
}

// ---------------------------------------------------------------- templates

std::shared_ptr<const Template> World::FindTemplate(std::string_view name) const {
  for (const auto& t : templates_)
    if (t->name() == name) return t;
  return nullptr;
}

void World::AddTemplate(std::shared_ptr<const Template> recipe) {
  // A later template replaces an earlier one of the same name. Anyone still holding the old one
  // shares its ownership, so it lives on for them.
  std::erase_if(templates_, [&](const auto& t) { return t->name() == recipe->name(); });
  templates_.push_back(std::move(recipe));
}

// ---------------------------------------------------------------- sequences

namespace {
constexpr std::size_t kSequenceNameRoom = 40;
}  // namespace

SequenceId World::StartSequence(Behaviour& owner, std::string_view name, Sequence sequence) {
  // Real ids start at 1, so 0 tells the caller that nothing was started.
  if (!sequence.valid()) return 0;
  if (owner.destroyed_ || !owner.enabled_ || !owner.object_->activeInHierarchy_) {
    Log::Warning("Timed sequence \"" + std::string(name) + "\" could not be started: " +
                 std::string(owner.TypeName()) + " on '" + owner.object_->name() + "' is not active");
    return 0;
  }
  std::unique_ptr<RunningSequence> entry;
  if (spareSequences_.empty()) {
    entry = std::make_unique<RunningSequence>();
    // Room for the game's longest sequence names, so an entry reused under
    // another name keeps its text without the heap.
    entry->name.reserve(kSequenceNameRoom);
  } else {
    entry = std::move(spareSequences_.back());
    spareSequences_.pop_back();
  }
  entry->owner = &owner;
  entry->name.assign(name);
  entry->id = nextSequenceId_++;
  entry->handle = sequence.release();
  entry->executing = false;
  entry->stopped = false;
  entry->handle.promise().world = this;
  // The entry lives on the heap, so this reference holds even if the first step starts more
  // sequences and sequences_ grows.
  RunningSequence& s = *entry;
  sequences_.push_back(std::move(entry));
  const SequenceId id = s.id;
  Resume(s);  // the first step runs at once
  return id;
}

bool World::Resume(RunningSequence& s) {
  // While this is set, StopSequences only marks the entry, because a coroutine must not be
  // destroyed while it runs. The destruction then happens below, after the step has suspended.
  s.executing = true;
  s.handle.resume();
  s.executing = false;
  auto& promise = s.handle.promise();
  // An exception that ended the step is logged here and goes no further, so one failing sequence
  // does not break the frame.
  if (promise.failure) {
    try {
      std::rethrow_exception(promise.failure);
    } catch (const std::exception& e) {
      Log::Error("Timed sequence \"" + s.name + "\" failed: " + e.what());
    } catch (...) {
      Log::Error("Timed sequence \"" + s.name + "\" failed");
    }
    promise.failure = nullptr;
  }
  if (s.stopped || s.handle.done()) {
    s.stopped = true;
    s.handle.destroy();
    s.handle = {};
    sequencesDirty_ = true;
    return false;
  }
  return true;
}

bool World::IsDue(const Sequence::promise_type& p) const {
  // Holds a sequence back for the rest of the frame it suspended in: with suspendFrame 10, frame
  // 11 is the first that can resume it.
  if (time_.frameCount <= p.suspendFrame) return false;
  switch (p.wait) {
    // The small margin absorbs rounding in the summed clock: a wake time of 2.5 is met at
    // 2.4999995.
    case Sequence::promise_type::Wait::Seconds: return time_.time + 1e-6 >= p.wakeTime;
    // An id that is no longer listed counts as ended, so waiting for a finished sequence does not
    // block.
    case Sequence::promise_type::Wait::Sequence: return !IsSequenceRunning(p.waitFor);
    case Sequence::promise_type::Wait::Frame:
    case Sequence::promise_type::Wait::None: return true;
  }
  return true;
}

void World::ResumeSequences() {
  // The size is read each round, so sequences started by a resumed step are visited too.
  // Compaction waits until the loop is done, as it moves entries.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    RunningSequence& s = *sequences_[i];
    if (s.stopped || s.executing || !IsDue(s.handle.promise())) continue;
    Resume(s);
  }
  CompactSequences();
}

void World::CompactSequences() {
  if (!sequencesDirty_) return;
  sequencesDirty_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    // An entry that is still executing stays, since Resume is using it; Resume sets the dirty flag
    // again when it ends. The others keep their start order.
    if (sequences_[i]->stopped && !sequences_[i]->executing)
      spareSequences_.push_back(std::move(sequences_[i]));
    else if (kept++ != i)
      sequences_[kept - 1] = std::move(sequences_[i]);
  }
  sequences_.resize(kept);
}

void World::StopSequences(const Behaviour& owner, std::string_view name, bool all) {
  for (auto& s : sequences_) {
    // With all set the name is ignored, which is how disabling and destroying stop everything an
    // owner has.
    if (s->stopped || s->owner != &owner || (!all && s->name != name)) continue;
    s->stopped = true;
    sequencesDirty_ = true;
    if (!s->executing) {  // a running step is destroyed once it suspends
      s->handle.destroy();
      s->handle = {};
    }
  }
}

int World::CountSequences(const Behaviour& owner, std::string_view name) const {
  int n = 0;
  for (const auto& s : sequences_)
    if (!s->stopped && s->owner == &owner && s->name == name) ++n;
  return n;
}

bool World::IsSequenceRunning(SequenceId id) const {
  // Spare entries keep their old id but are not in this list, so an ended sequence is not mistaken
  // for a running one.
  for (const auto& s : sequences_)
    if (s->id == id) return !s->stopped;
  return false;
}

std::size_t World::RunningSequenceCount() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return !s->stopped; }));
}

}  // namespace engine

// The engine: time, the frame, scenes, object templates, delayed calls, timed routines, random
// numbers, the log and the device services. One public header for the whole module.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "math.h"
#include "object.h"
#include "reflect.h"
#include "routine.h"
#include "scene.h"
#include "shared.h"

namespace bw {

// ---------------------------------------------------------------------------------------------
// Time

struct Time {
    float timeScale = 1.0f;
    double time = 0;          // game time since start, s (scaled)
    double unscaledTime = 0;  // real time since start, s
    float deltaTime = 0;      // this frame's game time, s
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;          // length of one physics step, s of game time
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up with, s
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// ---------------------------------------------------------------------------------------------
// Log

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    void setLevel(LogLevel l) { level_ = l; }
    LogLevel level() const { return level_; }
    // Replaces the sink (stderr by default); tests capture through it.
    void setSink(Sink s) { sink_ = std::move(s); }
    // `trace`: one of the game's own progress lines (written at the level the game gives it, most at
    // error level), printed only while traces are on.
    void write(LogLevel l, std::string_view msg, bool trace = false);
    void debug(std::string_view m) { write(LogLevel::Debug, m); }
    void info(std::string_view m) { write(LogLevel::Info, m); }
    void warning(std::string_view m) { write(LogLevel::Warning, m); }
    void error(std::string_view m) { write(LogLevel::Error, m); }
    void trace(std::string_view m, LogLevel l = LogLevel::Error) { write(l, m, true); }
    // On by default; the program turns the traces off unless --log-level is given, so that a plain run
    // prints only what the player must see.
    void setTraces(bool on) { traces_ = on; }
    bool traces() const { return traces_; }
    // Sees every line written, traces and lines below the level included (the script runner's
    // expect-log); null for none.
    void setObserver(Sink s) { observer_ = std::move(s); }

private:
    LogLevel level_ = LogLevel::Warning;
    bool traces_ = true;
    Sink sink_;
    Sink observer_;
};

// ---------------------------------------------------------------------------------------------
// Random numbers: one seedable generator.

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t next();
    // Integer in [min, max): the top is excluded (max <= min gives min).
    int Range(int min, int max);
    // Float in [min, max]: both ends included.
    float Range(float min, float max);
    float value() { return Range(0.0f, 1.0f); }

private:
    uint64_t state_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Device and application services.

enum class PlatformKind { Android, Editor, Desktop };

class Application {
public:
    PlatformKind platform = PlatformKind::Android;  // the game build answers as the phone
    std::string identifier = "com.brindlewick.busdriver";
    std::string productName = "Brindlewick";
    std::string version = "1.0";
    std::string deviceModel = "Brindlewick Desktop";
    int systemMemorySize = 4096;    // MB
    int graphicsMemorySize = 1024;  // MB
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullScreen = false;
    bool runInBackground = false;
    bool internetReachable = true;
    bool hasFocus = true;

    bool isEditor() const { return platform == PlatformKind::Editor; }
    bool isAndroid() const { return platform == PlatformKind::Android; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Ends the run for a fault in the game's own files met while playing (a content error in a
    // template first made by a spawner): the program prints the first message and exits with 1.
    void fail(std::string message) {
        if (failure_.empty()) failure_ = std::move(message);
        quitRequested_ = true;
    }
    const std::string& failure() const { return failure_; }
    void OpenURL(std::string_view url);
    void Vibrate() { ++vibrations; }
    void setFullScreen(bool on);

    // Every address opened, for tests; the desktop hands it to the system browser only when asked.
    std::vector<std::string> openedUrls;
    std::function<void(std::string_view)> openUrlHandler;
    std::function<void(bool)> fullScreenHandler;
    int vibrations = 0;

private:
    bool quitRequested_ = false;
    std::string failure_;
};

// ---------------------------------------------------------------------------------------------
// Component classes by name, for the content loader. Each folder registers its classes from one
// function (registerPhysicsTypes(registry), registerCoreTypes(registry), ...) called from main.

class ComponentRegistry {
public:
    template <class T>
    void add() {
        const ComponentType& t = componentType<T>();
        types_[t.name] = &t;
    }
    template <class T>
    void add(std::string name) {
        types_[std::move(name)] = &componentType<T>();
    }
    const ComponentType* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const ComponentType*, std::less<>>& all() const { return types_; }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

// ---------------------------------------------------------------------------------------------
// Object templates and scenes

class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    const std::string& path() const { return path_; }
    // Builds a fresh tree of objects under parent (or at the root of the active scene); hooks run
    // only after the whole tree is built.
    virtual SceneObject* build(Engine& engine, Transform* parent) = 0;

protected:
    std::string path_;
};

// An object template built by a function (tests and code-made content).
class CodeTemplate : public ObjectTemplate {
public:
    CodeTemplate(std::string path, std::function<SceneObject*(Engine&, Transform*)> f) : fn_(std::move(f)) {
        path_ = std::move(path);
    }
    SceneObject* build(Engine& e, Transform* parent) override { return fn_(e, parent); }

private:
    std::function<SceneObject*(Engine&, Transform*)> fn_;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
    std::string sceneName;
    int buildIndex = -1;
    uint64_t requestFrame = 0;
};

struct ResourceRequest {
    bool isDone = false;
    std::string path;
    TemplateRef asset;
    uint64_t requestFrame = 0;
};

// A scene as the registry knows it: builds its root objects into the engine.
struct SceneEntry {
    std::string name;
    int buildIndex = -1;
    std::function<void(Engine&)> build;
};

// Modules hook into the frame as systems: input (InputSystem), UI (UISystem), physics (PhysicsWorld),
// vehicles (RCC_SceneManager), tweens (TweenSystem), audio (AudioSystem), render (RenderWorld,
// RenderSystem), video (VideoSystem), stored settings (PrefsSystem), HTTP (HttpSystem) and the outside
// services (ServicesSystem, DeviceService, HouseAdNetwork, LocalStore). The game adds its own.
class System {
public:
    virtual ~System() = default;
    virtual void frameStart(Engine&) {}        // 1: deliver queued answers and notifications
    virtual void input(Engine&) {}             // 2
    virtual void fixedStep(Engine&, float) {}  // 3: after the fixed-update hooks of one step
    virtual void tweens(Engine&) {}            // 6
    virtual void afterLate(Engine&) {}         // 7: after the late hooks
    virtual void endOfFrame(Engine&) {}        // 9: after destruction and the scene switch
    virtual void render(Engine&) {}            // 10
    virtual void sceneUnloading(Engine&) {}    // before the old scene's objects go
    virtual void objectDestroyed(SceneObject&) {}
    virtual void componentDestroyed(Component&) {}  // one component of an object that stays
};

struct EngineOptions {
    bool headless = true;
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineOptions opts = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Application& application() { return app_; }
    // Input state, the UI draw list and screen facts that the platform modules hand each other.
    SharedState& shared() { return shared_; }
    InputState& input() { return shared_.input; }
    bool headless() const { return opts_.headless; }

    // --- Frame ---
    // Runs one frame with the given real delta in seconds (headless: 1 / target frame rate).
    void step(float realDelta);
    void stepFrames(int n);  // n frames of 1 / target frame rate each
    void stepSeconds(double gameSeconds);
    float fixedFrameDelta() const {
        return 1.0f / static_cast<float>(time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
    }

    // --- Objects ---
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // For builders: an object whose hooks wait until finishBuild on its root.
    SceneObject* createUnbuilt(std::string name, Transform* parent);
    void finishBuild(SceneObject* root);
    void Destroy(SceneObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DestroyImmediate(SceneObject* obj);
    void DontDestroyOnLoad(SceneObject* obj);

    SceneObject* Find(std::string_view nameOrPath);  // active objects only
    SceneObject* FindWithTag(std::string_view tag);
    void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // --- Templates ---
    using TemplateLoader = std::function<std::shared_ptr<ObjectTemplate>(std::string_view path)>;
    void setTemplateLoader(TemplateLoader l) { loader_ = std::move(l); }
    void addTemplate(std::shared_ptr<ObjectTemplate> t);
    TemplateRef Load(std::string_view path);  // null asset when there is no such template
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    void Release(std::string_view path);
    SceneObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);
    SceneObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);

    // --- Scenes ---
    void addScene(SceneEntry e);
    const SceneEntry* sceneByName(std::string_view name) const;
    const SceneEntry* sceneByIndex(int index) const;
    // Switches at the end of this frame.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Switches at the end of the first frame after the load is ready (one frame at the earliest).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads a scene now (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeIndex_; }
    // Called after every switch with the new scene's name and build index.
    using SceneLoadedListener = std::function<void(const std::string&, int)>;
    int addSceneLoadedListener(SceneLoadedListener l);
    void removeSceneLoadedListener(int id);

    // --- Systems ---
    template <class T>
    T* addSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[std::type_index(typeid(T))] = raw;
        return raw;
    }
    template <class T>
    T* system() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- Application notifications ---
    void sendFocus(bool focus);
    void sendPause(bool paused);
    void sendQuit();

    // Counts the layer changes of any object (SceneObject::setLayer), so a module that mirrors the
    // layers of objects it does not watch knows when to look again.
    uint64_t layerChanges() const { return layerChanges_; }
    // Counts the changes to watched trees (Transform::setTreeWatched).
    uint64_t treeChanges() const { return treeChanges_; }

    // Per-frame statistics for benchmarks.
    size_t pendingDelayedCalls() const;
    size_t liveRoutines() const;

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend double engine::detail::gameTimeOf(Engine*);
    friend double engine::detail::realTimeOf(Engine*);
    friend uint64_t engine::detail::frameOf(Engine*);

    struct DelayedCall {
        double due;
        uint64_t seq;
        Component* target;
        const MethodInfo* method;
        float repeat;  // 0: once
        bool cancelled;
        uint64_t frame;  // the frame it was scheduled in: due no earlier than the next one
    };
    struct RoutineSlot {
        Routine::Handle root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool running = false;
        uint64_t waitSeq = 0;
    };
    struct PendingDestroy {
        SceneObject* obj;
        double due;
        uint32_t lease;  // a pooled copy's outing the destroy was asked in
    };

    void registerObject(SceneObject* o);
    void propagateActive(SceneObject* o);
    void activateComponent(Component* c);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void listComponent(Component* c);
    void unlistComponent(Component* c);
    void runStarts();
    void runUpdates(HookList which);
    void compactLists();
    void runFixedSteps();
    void runRoutinesAndCalls();
    void runEndOfFrameRoutines();
    void processDestroys();
    void destroyNow(SceneObject* o);
    void destroyTree(SceneObject* o);
    void purgeComponent(Component* c);
    void finishComponentDestroy(Component* c);
    void doSceneSwitch();
    void switchTo(const SceneEntry& e);
    void completeResourceRequests();
    bool resumeRoutine(uint32_t slot);  // false when it ended
    void stopRoutineSlot(uint32_t slot);
    void stopRoutinesOf(Component* c);
    void scheduleCall(Component* c, std::string_view method, float delay, float repeat);
    void cancelCalls(Component* c, std::string_view method, bool all);
    bool hasCalls(const Component* c, std::string_view method, bool all) const;
    void pushCall(DelayedCall dc);
    void detachFromParent(SceneObject* o);
    template <class F>
    void forEachSystem(F f);

    EngineOptions opts_;
    Time time_;
    Log log_;
    Random random_;
    Application app_;
    SharedState shared_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> lists_[kHookListCount];
    bool listsDirty_[kHookListCount] = {};
    std::vector<Component*> startQueue_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<SceneObject*> treeScratch_;  // destroyTree's objects (nested calls stack on top)
    std::vector<SceneObject*> deadScratch_;  // processDestroys' objects to free
    bool anyDestroyQueued_ = false;

    std::vector<DelayedCall> calls_;  // a heap ordered by (due, seq)
    uint64_t layerChanges_ = 0;
    uint64_t treeChanges_ = 0;
    uint64_t callSeq_ = 0;
    std::vector<DelayedCall> dueCalls_;
    std::vector<DelayedCall> heldCalls_;  // due by time but scheduled this frame: wait for the next
    std::vector<RoutineSlot> routines_;
    std::vector<uint32_t> freeRoutineSlots_;
    std::vector<uint32_t> routineOrder_;  // slots in start order
    std::vector<std::pair<uint64_t, uint32_t>> dueRoutines_;
    uint64_t waitSeq_ = 0;
    double accumulator_ = 0;

    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    int activeIndex_ = -1;
    const SceneEntry* pendingScene_ = nullptr;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::vector<std::pair<int, SceneLoadedListener>> sceneListeners_;
    int nextListenerId_ = 1;
    int sceneCounter_ = 1;

    TemplateLoader loader_;
    std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> templates_;
    std::vector<std::shared_ptr<ResourceRequest>> resourceRequests_;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    bool inFrame_ = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) {
    for (auto& o : objects_) {
        if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (auto* c = o->GetComponent<T>()) {
            if (includeInactive || c->enabled()) return c;
        }
    }
    return nullptr;
}
template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (auto& o : objects_) {
        if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        o->GetComponents<T>(out);
    }
}

}  // namespace bw

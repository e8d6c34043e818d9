// Copies of one template kept for reuse, for what comes and goes during play (a shower of meteors, a
// burst at each pick-up), so that steady play builds nothing: the template is built into copies up
// front, take() shows an idle copy where it is asked for (building one more only when none is idle),
// and Engine::Destroy on a copy's root hands it back instead of freeing it: switched off, taken out
// from under its parent, its objects switched on and off again as the template made them. What the
// components of a copy hold is theirs to reset (OnEnable runs on every take).
// Copies belong to the scene they were made in and go with it like any object; the pool forgets
// those. A pool that goes first leaves the copies that are out to be destroyed as usual.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class ObjectPool {
public:
    ObjectPool() = default;
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The template and how many copies to make now (built, switched off, nothing of theirs run yet).
    void setup(Engine& engine, const TemplateRef& asset, size_t copies);
    // An idle copy, placed (world position and rotation) under the parent and switched on; null
    // without a template.
    SceneObject* take(Vec3 position, Quat rotation, Transform* parent = nullptr);

    size_t size() const;       // copies alive, idle or out
    size_t idleCount() const;  // copies waiting to be taken

private:
    friend class Engine;
    struct Copy {
        Ref<SceneObject> root;
        std::vector<Ref<SceneObject>> objects;  // the root's descendants as the template made them...
        std::vector<bool> active;               // ...and whether each was switched on
        bool idle = false;
    };
    Copy* make();
    void giveBack(SceneObject* root);  // from Engine::processDestroys

    Engine* engine_ = nullptr;
    TemplateRef asset_;
    std::vector<Copy> copies_;
};

}  // namespace bw

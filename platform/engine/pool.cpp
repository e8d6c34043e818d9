/*
 * Lends out built copies of one template and takes them back, through a list that pairs a copy's
 * root with an idle flag. make() adds entries, take() marks one as out and switches it on, and
 * giveBack() undoes that. The root's lease count rises at both ends of an outing, so a destroy
 * queued in one outing can be told from a later one.
 */
#include "platform/engine/pool.h"

namespace bw {

ObjectPool::~ObjectPool() {
    for (Copy& c : copies_)
        if (SceneObject* o = c.root.get()) o->pool_ = nullptr;
}

void ObjectPool::setup(Engine& engine, const TemplateRef& asset, size_t copies) {
    engine_ = &engine;
    asset_ = asset;
    copies_.reserve(copies_.size() + copies);
    for (size_t i = 0; i < copies; ++i) make();
}

// The result points into copies_, so it holds only until that vector next changes size.
ObjectPool::Copy* ObjectPool::make() {
    if (!engine_ || !asset_.asset) return nullptr;
    SceneObject* root = asset_.asset->build(*engine_, nullptr);
    if (!root) return nullptr;
    root->SetActive(false);  // not built yet: nothing runs
    engine_->finishBuild(root);
    root->pool_ = this;
    Copy c;
    c.root = root;
    c.idle = true;
    // The root is left out, as take() and giveBack() switch it themselves. The two lists are
    // filled in step, so one index serves both.
    std::vector<Transform*> stack(root->transform().children().begin(), root->transform().children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        c.objects.emplace_back(&t->gameObject());
        c.active.push_back(t->gameObject().activeSelf());
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    copies_.push_back(std::move(c));
    return &copies_.back();
}

SceneObject* ObjectPool::take(Vec3 position, Quat rotation, Transform* parent) {
    Copy* pick = nullptr;
    for (Copy& c : copies_)
        if (c.idle && c.root && !c.root->destroyQueued_) {
            pick = &c;
            break;
        }
    if (!pick) {
        // Copies that went with their scene are dropped before one more is made.
        std::erase_if(copies_, [](const Copy& c) { return !c.root || c.root->destroyQueued_; });
        pick = make();
    }
    if (!pick) return nullptr;
    SceneObject* root = pick->root.get();
    pick->idle = false;
    ++root->poolLease_;
    // The template's switches are restored while the root is still off, so the copy comes on as a
    // whole below.
    for (size_t i = 0; i < pick->objects.size(); ++i)
        if (SceneObject* o = pick->objects[i].get()) o->SetActive(pick->active[i]);
    if (parent) root->transform().SetParent(parent, false);
    // The placement is in world space, so it has to come after the parenting, which keeps local
    // values.
    root->transform().setPositionAndRotation(position, rotation);
    root->SetActive(true);
    return root;
}

void ObjectPool::giveBack(SceneObject* root) {
    for (Copy& c : copies_) {
        if (c.root.get() != root) continue;
        // A second hand-back of the same copy changes nothing.
        if (c.idle) return;
        c.idle = true;
        ++root->poolLease_;  // destroys still waiting for this outing are void
        root->SetActive(false);
        if (root->transform().parent()) root->transform().SetParent(nullptr, false);
        return;
    }
}

size_t ObjectPool::size() const {
    size_t n = 0;
    for (const Copy& c : copies_)
        if (c.root && !c.root->destroyQueued_) ++n;
    return n;
}

size_t ObjectPool::idleCount() const {
    size_t n = 0;
    for (const Copy& c : copies_)
        if (c.idle && c.root && !c.root->destroyQueued_) ++n;
    return n;
}

}  // namespace bw

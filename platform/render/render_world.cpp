/*
 * Keeps lists of the mesh renderers, cameras, lights and particle systems that take part in
 * rendering, and picks the active camera and the main light from them. Each item stores its own
 * place in its list as worldIndex, so joining and leaving take constant time; SIZE_MAX means it is
 * in no list. Adding or removing static meshes also marks the merged static batches for
 * rebuilding.
 */
#include <memory>

#include "detail/frustum.h"
#include "render.h"

namespace bw {

namespace {

template <class T>
void addTo(std::vector<T*>& list, T* item) {
    if (item->worldIndex != SIZE_MAX) return;
    item->worldIndex = list.size();
    list.push_back(item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    // The last item fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0.
    // SIZE_MAX fails the range test, so an absent item is ignored.
    size_t i = item->worldIndex;
    if (i >= list.size() || list[i] != item) return;
    list[i] = list.back();
    list[i]->worldIndex = i;
    list.pop_back();
    // This comes last because, for the list's final item, the line that renumbers the moved item
    // writes to this same item.
    item->worldIndex = SIZE_MAX;
}

}  // namespace

RenderWorld::RenderWorld(Engine& engine) : quality(engine), engine_(engine) {
    meshes_.reserve(1024);
    cameras_.reserve(8);
    lights_.reserve(8);
    particles_.reserve(64);
}

RenderWorld::~RenderWorld() {
    // Components that outlive the world find no world to leave.
    for (auto* m : meshes_) m->worldIndex = SIZE_MAX;
    for (auto* c : cameras_) c->worldIndex = SIZE_MAX;
    for (auto* l : lights_) l->worldIndex = SIZE_MAX;
    for (auto* p : particles_) p->worldIndex = SIZE_MAX;
}

RenderWorld* RenderWorld::find(Engine& engine) { return engine.system<RenderWorld>(); }

RenderWorld& RenderWorld::of(Engine& engine) {
    if (RenderWorld* w = find(engine)) return *w;
    return *engine.addSystem(std::make_unique<RenderWorld>(engine));
}

// The highest depth wins, and equal depths go to the camera enabled first. List order can't
// decide, since removeFrom reorders it.
Camera* RenderWorld::activeCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->enableOrder < best->enableOrder))
            best = c;
    }
    return best;
}

void RenderWorld::takeFigureView() {
    figureViewFrame_ = engine_.time().frameCount;
    Camera* cam = activeCamera();
    hasFigureView_ = cam != nullptr;
    if (!cam) return;
    render::detail::frustumPlanes(cam->projectionMatrix() * cam->viewMatrix(), figureView_.planes);
    figureView_.eye = cam->transform().position();
}

Light* RenderWorld::sun() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void RenderWorld::add(MeshRenderer* r) {
    addTo(meshes_, r);
    if (r->isStatic) markStaticsDirty();
}

void RenderWorld::remove(MeshRenderer* r) {
    removeFrom(meshes_, r);
    // inBatch catches a renderer that was merged while static and had isStatic switched off later.
    if (r->isStatic || r->resolved.inBatch) markStaticsDirty();
    r->resolved.inBatch = false;
}

void RenderWorld::add(Camera* c) {
    c->enableOrder = ++enableCounter_;
    addTo(cameras_, c);
}

void RenderWorld::remove(Camera* c) { removeFrom(cameras_, c); }
void RenderWorld::add(Light* l) { addTo(lights_, l); }
void RenderWorld::remove(Light* l) { removeFrom(lights_, l); }
void RenderWorld::add(ParticleSystem* p) { addTo(particles_, p); }
void RenderWorld::remove(ParticleSystem* p) { removeFrom(particles_, p); }

}  // namespace bw

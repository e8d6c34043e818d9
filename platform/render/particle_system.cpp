/*
 * Simulates particle bursts in one array whose first alive_ entries are live; slots behind them
 * are spare and get reused. Play emits a burst at once, and Update ages and moves the particles,
 * then emits further bursts when looping. Enabling seeds the random generator before anything is
 * emitted, and disabling drops all particles. Positions, velocities and gravity are in world or
 * local space depending on worldSpace.
 */
#include <cmath>
#include <functional>

#include "render.h"

namespace bw {

void ParticleSystem::fields(Fields<ParticleSystem>& f) {
    f("emissionCount", &ParticleSystem::emissionCount);
    f("color", &ParticleSystem::color);
    f("endColor", &ParticleSystem::endColor);
    f("startSpeed", &ParticleSystem::startSpeed);
    f("speedVariation", &ParticleSystem::speedVariation);
    f("spreadAngle", &ParticleSystem::spreadAngle);
    f("lifetime", &ParticleSystem::lifetime);
    f("gravity", &ParticleSystem::gravity);
    f("size", &ParticleSystem::size);
    f("endSize", &ParticleSystem::endSize);
    f("looping", &ParticleSystem::looping);
    f("duration", &ParticleSystem::duration);
    f("playOnEnable", &ParticleSystem::playOnEnable);
    f("worldSpace", &ParticleSystem::worldSpace);
    f("renderMode", &ParticleSystem::renderMode, {{"Billboard", 0}, {"Cube", 1}});
}

void ParticleSystem::methods(Methods<ParticleSystem>& m) {
    m("Play", &ParticleSystem::Play);
    m("Stop", &ParticleSystem::Stop);
    m("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::reserveParticles() {
    int perBurst = std::max(0, emissionCount);
    // Counts the bursts that can overlap: a lifetime of 1 s with one every 0.4 s gives ceil(2.5) +
    // 1 = 4.
    int bursts = looping && duration > 0 ? static_cast<int>(std::ceil(lifetime / duration)) + 1 : 1;
    particles_.reserve(static_cast<size_t>(perBurst * bursts));
}

// A burst kept switched off until it is needed (an explosion, a pooled effect) has its room made
// with the level, not on the frame it goes off.
void ParticleSystem::OnBuilt() { reserveParticles(); }

void ParticleSystem::OnEnable() {
    // Same seed for the same object on the same frame: runs repeat exactly, and the game's own
    // random numbers are left alone.
    rng_ = static_cast<uint32_t>(std::hash<std::string>{}(gameObject()->name()) ^
                                 (engine().time().frameCount * 2654435761u)) |
           1u;
    reserveParticles();  // made when built, unless the fields changed since
    RenderWorld::of(engine()).add(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    playing_ = false;
    if (auto* w = RenderWorld::find(engine())) w->remove(this);
}

float ParticleSystem::rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    playing_ = true;
    burstDone_ = false;
    sinceBurst_ = 0;
    burst();
    if (!looping) burstDone_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::burst() {
    int n = std::max(0, emissionCount);
    // The array only grows; its size is not the number of live particles.
    if (particles_.size() < static_cast<size_t>(alive_ + n))
        particles_.resize(static_cast<size_t>(alive_ + n));
    Quat rot = transform().rotation();
    Vec3 origin = worldSpace ? transform().position() : Vec3{};
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < n; ++i) {
        // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap.
        // At 60 degrees it runs from 1 down to 0.5.
        float cosT = 1.0f - rand01() * (1.0f - cosMax);
        float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        float phi = rand01() * 2.0f * kPi;
        Vec3 dir{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
        if (worldSpace) dir = rot * dir;
        // A speed of 4 with variation 0.4 gives 2.4 to 5.6.
        float speed = startSpeed * (1.0f + speedVariation * (rand01() * 2.0f - 1.0f));
        Particle& p = particles_[static_cast<size_t>(alive_++)];
        p.position = origin;
        p.velocity = dir * speed;
        p.age = 0;
        // Lives vary from 80 to 100 percent of lifetime, and the minimum keeps them above zero.
        p.life = std::max(1e-3f, lifetime * (0.8f + 0.2f * rand01()));
        p.spin = rand01() * 6.2831853f;
    }
}

void ParticleSystem::Update() {
    float dt = engine().time().deltaTime;
    Vec3 g{0, -9.81f * gravity, 0};
    // Turns world-down gravity into the object's space, so local particles still fall downward
    // when it is tilted.
    if (!worldSpace) g = transform().rotation().inverse() * g;
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // Fills the gap with the last live particle and does not advance i, so the moved one
            // is aged in this same pass. Order in the array is not kept.
            p = particles_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.spin += dt * 4.0f;
        ++i;
    }
    // Comes after the movement, so particles in the air go on after Stop.
    if (!playing_) return;
    if (looping && duration > 0) {
        sinceBurst_ += dt;
        // A long frame catches up: 0.6 s at a duration of 0.25 emits two bursts and carries 0.1 s
        // over.
        while (sinceBurst_ >= duration) {
            sinceBurst_ -= duration;
            burst();
        }
    } else if (burstDone_ && alive_ == 0) {
        playing_ = false;
    }
}

}  // namespace bw

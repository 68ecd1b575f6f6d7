/*
 * Keeps the live particles packed at the front of a pool, in slots 0 to count_ − 1. Emit appends
 * there or, once the pool is full, overwrites a live one; OnFrame hands the frame time to
 * Simulate, which ages, moves and compacts them.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/render/detail/live_list.h"

namespace vtr {

VTR_COMPONENT(ParticleEmitter);

ParticleEmitter::ParticleEmitter() {
    castShadows = false;
    receiveShadows = false;
    detail::LiveList<ParticleEmitter>::Add(this);
}
ParticleEmitter::~ParticleEmitter() {
    detail::LiveList<ParticleEmitter>::Remove(this);
}

void ParticleEmitter::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("minSize", minSize);
    f("maxSize", maxSize);
    f("minEnergy", minEnergy);
    f("maxEnergy", maxEnergy);
    f("maxParticles", maxParticles);
    f("sizeGrowth", sizeGrowth);
    f("damping", damping);
}

void ParticleEmitter::OnCreate() {
    EnsurePool();
}

// Emit calls this too, so a changed maxParticles takes effect at the next emission. Shrinking cuts
// off the tail, and nextReplaced_ restarts at 0 because it could lie past the new end.
void ParticleEmitter::EnsurePool() {
    const size_t capacity = static_cast<size_t>(std::max(maxParticles, 1));
    if (pool_.size() == capacity) return;
    pool_.resize(capacity);
    count_ = std::min(count_, capacity);
    nextReplaced_ = 0;
}

void ParticleEmitter::Emit(const Vector3& position, const Vector3& velocity, float size, float life,
                           const Color& color) {
    // Written as negations so that NaN is turned away as well.
    if (!(life > 0.0f) || !(size > 0.0f)) return;
    EnsurePool();
    Particle* slot = nullptr;
    if (count_ < pool_.size()) {
        slot = &pool_[count_++];
    } else {
        // Full: replace in turn, which approximates the oldest without searching.
        slot = &pool_[nextReplaced_];
        nextReplaced_ = (nextReplaced_ + 1) % pool_.size();
    }
    *slot = Particle{position, velocity, size, life, life, color};
}

void ParticleEmitter::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Floored at 0: damping 4 over 0.5 s gives −1, which would reverse the velocity instead of
    // stopping it.
    const float keep = std::max(0.0f, 1.0f - damping * seconds);
    size_t i = 0;
    while (i < count_) {
        Particle& p = pool_[i];
        p.life -= seconds;
        if (p.life <= 0.0f) {
            // The last live particle fills the gap and i stays put, so the moved one still gets
            // its own step.
            p = pool_[--count_];  // order does not matter for blended smoke
            continue;
        }
        p.position += p.velocity * seconds;
        p.velocity *= keep;
        p.size += sizeGrowth * seconds;
        ++i;
    }
}

void ParticleEmitter::OnFrame() {
    Simulate(Time::FrameTime());
}

const std::vector<ParticleEmitter*>& ParticleEmitter::All() {
    return detail::LiveList<ParticleEmitter>::All();
}

}  // namespace vtr

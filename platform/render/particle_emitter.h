#pragma once
// Particles emitted by code (skid smoke, dust, splatter), simulated in world space on game time and
// drawn as camera-facing, alpha-blended squares. Each particle fades out over its life. The pool
// holds maxParticles; when it is full a new particle replaces the oldest. The material's texture
// (if any) is drawn on each square, else a soft round spot; its colour multiplies the particles'.

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace vtr {

struct Particle {
    Vector3 position;   // world, metres
    Vector3 velocity;   // world, metres per second
    float size = 0.0f;  // edge length, metres
    float life = 0.0f;  // seconds left
    float startLife = 0.0f;
    Color color;
};

class ParticleEmitter : public Renderer {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    // The ranges callers draw random sizes (metres) and lives (seconds) from.
    float minSize = 0.1f;
    float maxSize = 0.1f;
    float minEnergy = 3.0f;
    float maxEnergy = 3.0f;
    int maxParticles = 256;
    float sizeGrowth = 0.0f;  // metres per second added to each particle's size (spreading smoke)
    float damping = 0.0f;     // per second: velocity × max(0, 1 − damping · dt) each frame

    void Fields(FieldVisitor& fields) override;
    void OnCreate() override;
    void OnFrame() override;

    float MinSize() const { return minSize; }
    float MaxSize() const { return maxSize; }
    float MinEnergy() const { return minEnergy; }
    float MaxEnergy() const { return maxEnergy; }

    // One particle at a world position; a non-positive life or size adds nothing.
    void Emit(const Vector3& position, const Vector3& velocity, float size, float life, const Color& color);
    void ClearParticles() { count_ = 0; }

    int ParticleCount() const { return static_cast<int>(count_); }
    const Particle* Particles() const { return pool_.data(); }
    // Advances every particle by SECONDS and drops the dead ones (OnFrame does this with the frame time).
    void Simulate(float seconds);

    static const std::vector<ParticleEmitter*>& All();

private:
    void EnsurePool();

    std::vector<Particle> pool_;
    size_t count_ = 0;
    size_t nextReplaced_ = 0;
};

}  // namespace vtr

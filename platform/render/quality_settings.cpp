/*
 * Holds the tables of quality levels and pipeline overrides and answers what the renderer should
 * use. Setting a level writes the frame rate and physics step to the engine's clock and drops any
 * override; a pipeline chosen afterwards replaces only anti-aliasing, render scale and shadow
 * distance. Shadow size and lookups combine the level with the light's own wishes.
 */
#include <algorithm>
#include <array>

#include "render.h"

namespace bw {

namespace {

// Frame rates and physics steps follow the game's presets: low 30 fps with 0.04 s steps, medium
// 50 fps with 0.03 s, high 60 fps with 0.02 s. The two lowest levels draw no shadows at all.
constexpr std::array<QualityLevel, QualitySettings::kLevelCount> kLevels = {{
    // name         fps  step   maxRes defRes taps dist   fog   msaa scale
    {"Very Low", 30, 0.04f, 0, 0, 1, 0.0f, true, 0, 0.75f},
    {"Low", 30, 0.04f, 0, 0, 1, 0.0f, true, 0, 1.0f},
    {"Medium", 50, 0.03f, 1024, 512, 1, 45.0f, true, 0, 1.0f},
    {"High", 50, 0.03f, 2048, 1024, 1, 55.0f, true, 2, 1.0f},
    {"Very High", 60, 0.02f, 2048, 1024, 1, 60.0f, true, 4, 1.0f},
    {"Ultra", 60, 0.02f, 4096, 2048, 9, 80.0f, true, 4, 1.0f},
}};

constexpr std::array<RenderPipelineAsset, 3> kPipelines = {{
    {"LWRP_LOW", 0, 0.85f, 35.0f},
    {"LWRP_MEDIUM", 0, 1.0f, 45.0f},
    {"LWRP_HIGH", 4, 1.0f, 60.0f},
}};

// Turns a light's choice into texels; the caller still applies the level's limit.
int resolutionOf(ShadowResolution r, int levelDefault) {
    switch (r) {
        case ShadowResolution::Low:
            return 512;
        case ShadowResolution::Medium:
            return 1024;
        case ShadowResolution::High:
            return 2048;
        case ShadowResolution::VeryHigh:
            return 4096;
        case ShadowResolution::FromQualitySettings:
            break;
    }
    return levelDefault;
}

}  // namespace

// Out-of-range levels take the nearest end: 9 gives level 5, -1 gives level 0.
const QualityLevel& QualitySettings::levelInfo(int n) { return kLevels[std::clamp(n, 0, kLevelCount - 1)]; }

const RenderPipelineAsset* QualitySettings::findPipeline(std::string_view name) {
    for (const auto& p : kPipelines)
        if (name == p.name) return &p;
    return nullptr;
}

void QualitySettings::setQualityLevel(int n) {
    level_ = std::clamp(n, 0, kLevelCount - 1);
    const QualityLevel& q = levelInfo(level_);
    engine_.time().targetFrameRate = q.targetFrameRate;
    engine_.time().fixedDeltaTime = q.fixedDeltaTime;
    // To combine a level with a pipeline, set the level first, because this clears the override.
    pipeline_.clear();
    pipelineAsset_ = nullptr;
}

bool QualitySettings::setRenderPipeline(std::string_view name) {
    if (name.empty()) {
        pipeline_.clear();
        pipelineAsset_ = nullptr;
        return true;
    }
    const RenderPipelineAsset* p = findPipeline(name);
    if (!p) {
        engine_.log().warning("render: no render-pipeline settings named \"" + std::string(name) + "\"");
        // The override in force before the call stays.
        return false;
    }
    pipeline_ = p->name;
    pipelineAsset_ = p;
    return true;
}

int QualitySettings::antiAliasing() const {
    return pipelineAsset_ ? pipelineAsset_->antiAliasing : current().antiAliasing;
}

float QualitySettings::renderScale() const {
    return pipelineAsset_ ? pipelineAsset_->renderScale : current().renderScale;
}

float QualitySettings::shadowDistance() const {
    // The level decides first: a pipeline cannot bring shadows back on a level without them.
    if (current().maxShadowResolution <= 0) return 0;
    return pipelineAsset_ ? pipelineAsset_->shadowDistance : current().shadowDistance;
}

int QualitySettings::shadowResolutionFor(const Light& light) const {
    const QualityLevel& q = current();
    if (light.shadows == LightShadows::None || q.maxShadowResolution <= 0) return 0;
    // A VeryHigh light asks for 4096 but gets 2048 on level 3; one left to the quality settings
    // gets 512 on level 2.
    return std::min(resolutionOf(light.shadowResolution, q.defaultShadowResolution), q.maxShadowResolution);
}

int QualitySettings::shadowTapsFor(const Light& light) const {
    if (shadowResolutionFor(light) == 0) return 0;
    // Soft light gets 9 lookups on the top level but 1 on levels 2 to 4.
    return light.shadows == LightShadows::Soft ? current().softShadowTaps : 1;
}

}  // namespace bw

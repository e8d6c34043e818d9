#include "gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shader_sources.h"

namespace bw::render::detail {

namespace {

// Scales linear light before the filmic shoulder; folded into the sun's and the ambient light, so
// that no pixel multiplies by it.
constexpr float kExposure = 0.85f;
constexpr size_t kInitialInstances = 4096;

Vec3 linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
void set3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }

float specularOf(TextureKind t) {
    switch (t) {
        case TextureKind::Water:
            return 0.9f;
        case TextureKind::Windows:
            // Windowed walls stay matte: the panes are too small for a highlight to read, and
            // skipping it saves a twentieth of a frame on a software rasteriser.
            return 0.04f;
        case TextureKind::None:
            return 0.22f;
        case TextureKind::Asphalt:
        case TextureKind::Grass:
        case TextureKind::Dirt:
        case TextureKind::Sand:
            return 0.03f;
        default:
            return 0.1f;
    }
}

int tapVariant(bool shadows, int taps) {
    if (!shadows) return 0;
    return taps <= 1 ? 1 : 2;
}

}  // namespace

GlRenderer::GlRenderer(bool gles, Log& log, TextureTiles tiles, std::function<void()> showPrevious)
    : log_(log), gles_(gles), tiles_(std::move(tiles)), showPrevious_(std::move(showPrevious)) {
    ui_.create(gles_);

    // Anisotropic filtering keeps roads sharp towards the horizon; a software rasteriser pays for it
    // with more than the rest of the frame, so it is left to real GPUs (as is multisampling). A
    // software rasteriser also reads one mip level per pixel instead of blending two: the noisy
    // ground textures hide the seams, and it saves a tenth of the frame.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    software_ = renderer.find("llvmpipe") != std::string::npos ||
                renderer.find("softpipe") != std::string::npos ||
                renderer.find("SwiftShader") != std::string::npos;
    if (!software_ && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        GLfloat maxAniso = 0;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        anisotropy_ = std::min(4.0f, static_cast<float>(maxAniso));
    }

    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    windowDepth_ = depthBits >= 16;
}

void GlRenderer::buildScene() {
    if (sceneBuilt_) return;
    lit(16);  // the variant every frame can fall back on, built up front
    depth_.build("depth", gles_, "", kDepthVertex, kDepthFragment);
    depthViewProj_ = depth_.uniform("uViewProj");
    sky_.build("sky", gles_, "", kSkyVertex, kSkyFragment);
    skyViewProj_ = sky_.uniform("uViewProj");
    skyClouds_ = sky_.uniform("uClouds");
    skyCloudParams_ = sky_.uniform("uCloudParams");
    skyCloudColor_ = sky_.uniform("uCloudColor");
    auto skyOf = [](const ShaderProgram& p) {
        return SkyUniforms{p.uniform("uSkyTop"), p.uniform("uSkyHorizon"), p.uniform("uSkyGround"),
                           p.uniform("uSunDir"), p.uniform("uSunGlow")};
    };
    skyUniforms_ = skyOf(sky_);
    sun_.build("sun", gles_, "", kSunVertex, kSunFragment);
    sunViewProj_ = sun_.uniform("uViewProj");
    sunDir_ = sun_.uniform("uSunDir");
    sunGlow_ = sun_.uniform("uSunGlow");
    particles_.create(gles_);
    particleSky_ = skyOf(particles_.program());
    particleViewProj_ = particles_.program().uniform("uViewProj");
    particleCamPos_ = particles_.program().uniform("uCamPos");
    particleFog_ = particles_.program().uniform("uFog");
    particleTexture_ = particles_.program().uniform("uTexture");

    textures_.create(std::move(tiles_), anisotropy_, !software_);

    buildSkyDome();

    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    instanceCapacity_ = kInitialInstances;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    batchOrder_.reserve(256);
    MeshData point;
    point.vertices.push_back({0, 0, 0, 0, 1, 0, 0, 0, 0xffffffffu});
    point.indices = {0, 0, 0};
    pointMesh_.upload(point);
    unitMeshes_.box = meshes_.get(MeshKind::Box, {1, 1, 1});
    unitMeshes_.plane = meshes_.get(MeshKind::Plane, {1, 0, 1});
    unitMeshes_.wedge = meshes_.get(MeshKind::Wedge, {1, 1, 1});
    sceneBuilt_ = true;
}

GlRenderer::~GlRenderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
    if (skyIbo_) glDeleteBuffers(1, &skyIbo_);
    if (sunVao_) glDeleteVertexArrays(1, &sunVao_);
    if (sunVbo_) glDeleteBuffers(1, &sunVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    pointMesh_.release();
}

void GlRenderer::buildSkyDome() {
    // Rings close together around the horizon, where the colours change fastest.
    static const float kElevations[] = {-90, -40,  -20, -12, -7, -4, -2, -1, 0,  1,  2,  3.5f,
                                        5,   7.5f, 10,  14,  19, 25, 33, 42, 53, 65, 78, 90};
    constexpr int kSegments = 48;
    std::vector<float> dirs;
    std::vector<uint32_t> indices;
    const int rings = static_cast<int>(std::size(kElevations));
    for (int r = 0; r < rings; ++r) {
        float e = kElevations[r] * kDeg2Rad;
        for (int s = 0; s <= kSegments; ++s) {
            float a = static_cast<float>(s) / kSegments * 2.0f * kPi;
            dirs.insert(dirs.end(), {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            uint32_t a = static_cast<uint32_t>(r * (kSegments + 1) + s), b = a + kSegments + 1;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    skyIndices_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);

    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &sunVao_);
    glGenBuffers(1, &sunVbo_);
    glBindVertexArray(sunVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

int GlRenderer::litKey(const FrameLight& fl, TextureKind texture, bool receiveShadows, float reach) {
    int key = tapVariant(fl.shadows && receiveShadows, fl.taps);
    if (specularOf(texture) > 0.05f) key |= 4;
    if (fl.fogOn && reach > fl.fog[0]) key |= 8;
    if (texture != TextureKind::None) key |= 16;
    return key;
}

GlRenderer::LitProgram& GlRenderer::lit(int key) {
    LitProgram& p = lit_[static_cast<size_t>(key)];
    if (p.built) return p;
    static const int kTaps[3] = {0, 1, 9};
    int v = key & 3;
    std::string defines = "#define SHADOWS " + std::to_string(v > 0 ? 1 : 0) + "\n#define SHADOW_TAPS " +
                          std::to_string(kTaps[v]) + "\n#define SPECULAR " + std::to_string((key >> 2) & 1) +
                          "\n#define FOG " + std::to_string((key >> 3) & 1) + "\n#define TEXTURED " +
                          std::to_string((key >> 4) & 1) + "\n";
    p.program.build("lit", gles_, defines, kLitVertex, kLitFragment);
    const ShaderProgram& s = p.program;
    p.viewProj = s.uniform("uViewProj");
    p.shadowMatrix = s.uniform("uShadowMatrix");
    p.normalOffset = s.uniform("uNormalOffset");
    p.shadowMap = s.uniform("uShadowMap");
    p.shadowParams = s.uniform("uShadowParams");
    p.texture = s.uniform("uTexture");
    p.camPos = s.uniform("uCamPos");
    p.sunLight = s.uniform("uSunLight");
    p.ambSky = s.uniform("uAmbSky");
    p.ambGround = s.uniform("uAmbGround");
    p.fog = s.uniform("uFog");
    p.specular = s.uniform("uSpecular");
    p.skyTop = s.uniform("uSkyTop");
    p.skyHorizon = s.uniform("uSkyHorizon");
    p.skyGround = s.uniform("uSkyGround");
    p.sunDir = s.uniform("uSunDir");
    p.sunGlow = s.uniform("uSunGlow");
    p.built = true;
    return p;
}

void GlRenderer::uploadInstances() {
    const std::vector<InstanceData>& upload = lists_.upload();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (upload.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(upload.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload.size() * sizeof(InstanceData)),
                    upload.data());
}

void GlRenderer::drawGroup(const Group& g, RenderStats& stats) {
    const GpuMesh& m = meshes_.gpu(g.meshId);
    glBindVertexArray(m.vao);
    m.bindInstances(g.first * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.count));
    ++stats.drawCalls;
    stats.triangles += m.indexCount / 3 * static_cast<int>(g.count);
}

void GlRenderer::shadowPass(RenderStats& stats) {
    const int res = shadow_.resolution();
    glViewport(0, 0, res, res);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Back faces into the map: closed shapes then shadow themselves only where they face away from
    // the sun (no acne on lit faces), and half the triangles are dropped before binning.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, shadow_.viewProj().m);
    if (shadow_.staticStale(batcher_.builds())) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.staticFbo());
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const auto& b : batcher_.batches()) {
            if (!b.castShadows || !shadow_.covers(b.centre, b.radius)) continue;
            glBindVertexArray(b.coarse.vao);
            b.coarse.bindInstances(0);
            glDrawElementsInstanced(GL_TRIANGLES, b.coarse.indexCount, GL_UNSIGNED_INT, nullptr, 1);
            ++stats.drawCalls;
            stats.triangles += b.coarse.indexCount / 3;
        }
        shadow_.staticDone(batcher_.builds());
        stats.staticShadowsDrawn = true;
    }
    // Without moving casters the scene reads the static map itself; otherwise a copy of it (a
    // plain memory copy for the driver) gets them added.
    shadowTexture_ = shadow_.staticTexture();
    if (!lists_.casters().empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadow_.staticFbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_.fbo());
        glBlitFramebuffer(0, 0, res, res, 0, 0, res, res, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo());
        for (const Group& g : lists_.casters()) drawGroup(g, stats);
        shadowTexture_ = shadow_.texture();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

GlRenderer::FrameLight GlRenderer::frameLight(RenderWorld& world, const Camera& cam, int shadowRes,
                                              int taps) {
    const RenderSettings& s = world.settings;
    FrameLight fl;
    fl.camPos = cam.transform().position();
    Light* sun = world.sun();
    fl.sunDir = sun ? (-sun->transform().forward()).normalized() : Vec3{0.3f, 0.85f, 0.4f}.normalized();
    if (sun) {
        Color c = sun->color;
        float k = std::max(0.0f, sun->intensity);
        fl.sunLight = linear(c) * (k * kExposure);
        fl.sunGlow = rgb(c) * std::min(1.0f, k) * (fl.sunDir.y > -0.05f ? 1.0f : 0.0f);
        fl.strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    }
    if (!s.sunDisc) fl.sunGlow = fl.sunGlow * 0.0f;
    fl.ambSky = linear(s.ambientLight) * kExposure;
    fl.ambGround = linear(s.ambientGroundColor) * kExposure;
    bool fog = s.fog && world.quality.current().fog;
    fl.skyTop = rgb(s.skyTopColor);
    fl.skyHorizon = fog ? rgb(s.fogColor) : rgb(s.skyHorizonColor);
    fl.skyGround = fog ? rgb(s.fogColor) * 0.94f : lerp(fl.skyHorizon, rgb(s.ambientGroundColor), 0.55f);
    float range = std::max(1e-3f, s.fogEndDistance - s.fogStartDistance);
    fl.fog[0] = s.fogStartDistance;
    fl.fog[1] = 1.0f / range;
    fl.fog[2] = fog ? 1.0f : 0.0f;
    fl.fogOn = fog;
    fl.fog[3] = kExposure;
    fl.shadows = shadowRes > 0;
    fl.taps = taps;
    fl.distance = world.quality.shadowDistance();
    return fl;
}

void GlRenderer::setLitUniforms(LitProgram& p, const Mat4& viewProj, const FrameLight& fl) {
    p.program.use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform1i(p.texture, 0);
    set3(p.camPos, fl.camPos);
    set3(p.sunDir, fl.sunDir);
    set3(p.sunLight, fl.sunLight);
    set3(p.sunGlow, fl.sunGlow);
    set3(p.ambSky, fl.ambSky);
    set3(p.ambGround, fl.ambGround);
    set3(p.skyTop, fl.skyTop);
    set3(p.skyHorizon, fl.skyHorizon);
    set3(p.skyGround, fl.skyGround);
    glUniform4fv(p.fog, 1, fl.fog);
    if (fl.shadows) {
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadow_.shadowMatrix().m);
        glUniform1f(p.normalOffset, shadow_.texelWorld() * (fl.taps > 1 ? 2.0f : 1.4f));
        glUniform1i(p.shadowMap, 1);
        float spacing = 1.0f / static_cast<float>(shadow_.resolution());
        float fadeStart = fl.distance * 0.8f;
        glUniform4f(p.shadowParams, spacing, fl.strength, fadeStart,
                    1.0f / std::max(1.0f, fl.distance - fadeStart));
    }
}

GlRenderer::LitProgram& GlRenderer::useLit(int key, const Mat4& viewProj, const FrameLight& fl) {
    LitProgram& p = lit(key);
    if (p.stamp != frameStamp_) {
        setLitUniforms(p, viewProj, fl);
        p.stamp = frameStamp_;
    } else {
        p.program.use();
    }
    return p;
}

// llvmpipe flushes what was submitted and waits for it when a draw first reads a texture that a
// queued scene wrote (this frame's shadow map). Met by the frame's first draw, that flush made the
// depth clear a scene of its own, every raster thread woken for it and waited for. This draw meets
// it before the clear, with nothing to flush, in the state of the first draw (the first opaque
// group's program, texture and specular), so that no state the first draw changes meets it again.
void GlRenderer::readShadowsFirst(const Mat4& viewProj, const FrameLight& fl) {
    if (lists_.opaque().empty()) return;
    const Group& g = lists_.opaque().front();
    LitProgram& p = useLit(litKey(fl, g.texture, g.receiveShadows, g.reach), viewProj, fl);
    glUniform1f(p.specular, specularOf(g.texture));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.texture(g.texture));
    // One triangle whose three corners are one vertex covers no pixel. Its vertex layout is every
    // mesh's, so the driver needs no vertex program of its own for it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBindVertexArray(pointMesh_.vao);
    pointMesh_.bindInstances(0);  // the identity
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
}

void GlRenderer::opaquePass(const Mat4& viewProj, const float planes[6][4], float pixelsPerRadian,
                            const FrameLight& fl, RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world's axes are mirrored into GL's eye space
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fl.shadows ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    TextureKind bound = TextureKind::Count;
    int current = -1;
    LitProgram* p = nullptr;
    auto setMaterial = [&](TextureKind t, bool rec, float reach) {
        int key = litKey(fl, t, rec, reach);
        if (key != current) {
            p = &useLit(key, viewProj, fl);
            glUniform1f(p->specular, specularOf(t));
            current = key;
        } else if (t != bound) {
            glUniform1f(p->specular, specularOf(t));
        }
        if (t != bound) {
            glBindTexture(GL_TEXTURE_2D, textures_.texture(t));
            bound = t;
        }
    };
    for (const Group& g : lists_.opaque()) {
        setMaterial(g.texture, g.receiveShadows, g.reach);
        drawGroup(g, stats);
        stats.instances += static_cast<int>(g.count);
    }
    // Static batches nearest first, floors (flat batches: ground, roads, markings) after everything
    // standing on them and the higher floors first, so early depth tests skip most hidden pixels.
    const auto& batches = batcher_.batches();
    batchOrder_.clear();
    for (size_t i = 0; i < batches.size(); ++i) {
        const auto& b = batches[i];
        if (!sphereVisible(planes, b.centre, b.radius)) continue;
        Vec3 nearest{std::clamp(fl.camPos.x, b.boundsMin.x, b.boundsMax.x),
                     std::clamp(fl.camPos.y, b.boundsMin.y, b.boundsMax.y),
                     std::clamp(fl.camPos.z, b.boundsMin.z, b.boundsMax.z)};
        float d = (nearest - fl.camPos).length();
        Vec3 farthest{
            std::max(std::fabs(fl.camPos.x - b.boundsMin.x), std::fabs(fl.camPos.x - b.boundsMax.x)),
            std::max(std::fabs(fl.camPos.y - b.boundsMin.y), std::fabs(fl.camPos.y - b.boundsMax.y)),
            std::max(std::fabs(fl.camPos.z - b.boundsMin.z), std::fabs(fl.camPos.z - b.boundsMax.z))};
        bool flat = b.boundsMax.y - b.boundsMin.y < 0.5f;
        batchOrder_.push_back({flat, b.boundsMax.y, d, farthest.length(), static_cast<uint32_t>(i)});
    }
    std::sort(batchOrder_.begin(), batchOrder_.end());
    for (const BatchDraw& draw : batchOrder_) {
        const auto& b = batches[draw.index];
        float nearest = draw.distance;
        // Beyond the shadow distance shadows have faded out, outside the map every pixel is lit:
        // such batches take the variant that reads no map.
        bool receive =
            b.receiveShadows && fl.shadows && nearest < fl.distance && shadow_.covers(b.centre, b.radius);
        setMaterial(b.texture, receive, draw.reach);
        const GpuMesh& m = StaticBatcher::mesh(b, lodAt(nearest, pixelsPerRadian));
        glBindVertexArray(m.vao);
        m.bindInstances(0);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        ++stats.staticBatches;
        stats.triangles += m.indexCount / 3;
    }
}

void GlRenderer::skyPass(const Camera& cam, const Mat4& proj, const FrameLight& fl, float time,
                         RenderStats& stats) {
    Mat4 view = cam.viewMatrix();
    view.m[12] = view.m[13] = view.m[14] = 0;
    Mat4 viewProj = proj * view;
    sky_.use();
    glUniformMatrix4fv(skyViewProj_, 1, GL_FALSE, viewProj.m);
    set3(skyUniforms_.skyTop, fl.skyTop);
    set3(skyUniforms_.skyHorizon, fl.skyHorizon);
    set3(skyUniforms_.skyGround, fl.skyGround);
    set3(skyUniforms_.sunDir, fl.sunDir);
    set3(skyUniforms_.sunGlow, fl.sunGlow);
    glUniform1i(skyClouds_, 0);
    float drift = std::fmod(time * 0.003f, 1.0f);
    glUniform4f(skyCloudParams_, 0.3f, drift, drift * 0.4f, 0.85f);
    Vec3 cloud = lerp(Vec3{1.0f, 1.0f, 1.0f}, fl.skyHorizon, 0.25f);
    set3(skyCloudColor_, cloud);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.clouds());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndices_, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    if (fl.sunGlow.sqrLength() > 0) {
        sun_.use();
        glUniformMatrix4fv(sunViewProj_, 1, GL_FALSE, viewProj.m);
        set3(sunDir_, fl.sunDir);
        set3(sunGlow_, fl.sunGlow);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(sunVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlRenderer::transparentPass(const Mat4& viewProj, const FrameLight& fl, RenderStats& stats) {
    if (lists_.transparent().empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    TextureKind bound = TextureKind::Count;
    int current = -1;
    for (const Group& g : lists_.transparent()) {
        int key = litKey(fl, g.texture, g.receiveShadows, g.reach);
        if (key != current || g.texture != bound) {
            LitProgram& p = useLit(key, viewProj, fl);
            glUniform1f(p.specular, specularOf(g.texture));
            current = key;
        }
        if (g.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, textures_.texture(g.texture));
            bound = g.texture;
        }
        drawGroup(g, stats);
        stats.instances += static_cast<int>(g.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::particlePass(RenderWorld& world, const Mat4& viewProj, const Camera& cam,
                              const FrameLight& fl, RenderStats& stats) {
    Quat q = cam.transform().rotation();
    int n = particles_.build(world, q * Vec3::right(), q * Vec3::up());
    stats.particles += n;
    if (particles_.empty()) return;
    particles_.program().use();
    glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, viewProj.m);
    set3(particleCamPos_, fl.camPos);
    glUniform4fv(particleFog_, 1, fl.fog);
    glUniform1i(particleTexture_, 0);
    set3(particleSky_.skyTop, fl.skyTop);
    set3(particleSky_.skyHorizon, fl.skyHorizon);
    set3(particleSky_.skyGround, fl.skyGround);
    set3(particleSky_.sunDir, fl.sunDir);
    set3(particleSky_.sunGlow, fl.sunGlow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.particleSpot());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    particles_.draw();
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawFrame(Engine& engine, RenderWorld& world, int width, int height, RenderStats& stats) {
    stats = RenderStats{};
    ++frameStamp_;
    stats.width = width;
    stats.height = height;
    const QualitySettings& quality = world.quality;
    float scale = std::clamp(quality.renderScale(), 0.25f, 1.0f);
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Multisampling costs a software rasteriser more than the rest of the frame; GPUs get it.
    targets_.ensure(width, height, sw, sh, software_ ? 0 : quality.antiAliasing(), !keepsFrames());
    stats.antiAliasing = targets_.samples();

    // The user interface's images are uploaded before anything is drawn: llvmpipe flushes what was
    // submitted and waits for it before it changes an image that anything submitted reads.
    ui_.prepare(engine.shared().ui, images_, engine.time().frameCount);

    Camera* cam = world.activeCamera();
    // What only a scene needs (its programs, textures, the sky) is made for the first frame that
    // has a camera: a first frame of only the user interface does not wait for it.
    if (cam) buildScene();
    if (sceneBuilt_) {
        lists_.resolve(world, meshes_, log_);
        batcher_.update(world, meshes_);
    }
    if (cam) {
        Light* sun = world.sun();
        int res = sun ? quality.shadowResolutionFor(*sun) : 0;
        int taps = sun ? quality.shadowTapsFor(*sun) : 0;
        float distance = quality.shadowDistance();
        if (distance <= 0) res = 0;
        Vec3 camPos = cam->transform().position();
        if (res > 0) {
            // Pipelined, the frame before may still be drawing with the moving casters' map, and
            // copying the static map into it would wait for that frame: two maps take turns.
            const int copies = showPrevious_ ? 2 : 1;
            const bool filtered = quality.shadowFilteredFor(*sun);
            shadow_.ensure(res, copies);
            shadow_.setFiltered(filtered);
            shadow_.nextFrame();
            shadow_.fit(camPos, cam->transform().forward(), sun->transform().forward(), distance);
        }
        // The scene's aspect follows the drawable, whatever the shared screen facts say.
        Mat4 view = cam->viewMatrix();
        float n = std::max(cam->nearClip, 1e-3f);
        Mat4 proj =
            Mat4::perspective(cam->fieldOfView, static_cast<float>(width) / static_cast<float>(height), n,
                              std::max(cam->farClip, n + 0.01f));
        Mat4 viewProj = proj * view;
        float planes[6][4];
        frustumPlanes(viewProj, planes);

        float pixelsPerRadian =
            static_cast<float>(height) * 0.5f / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
        lists_.gather(world, meshes_, res > 0 ? &shadow_ : nullptr, planes, camPos, cam->farClip,
                      pixelsPerRadian, unitMeshes_);
        lists_.buildGroups();
        uploadInstances();
        FrameLight fl = frameLight(world, *cam, res, taps);
        if (res > 0) {
            shadowPass(stats);
            stats.shadowResolution = res;
            stats.shadowTaps = taps;
            stats.shadowFiltered = quality.shadowFilteredFor(*sun);
        }

        if (showPrevious_) showPrevious_();  // the window's buffer still holds the frame before
        targets_.bindScene();
        if (software_ && res > 0) readShadowsFirst(viewProj, fl);
        Color clear = cam->backgroundColor;
        glDepthMask(GL_TRUE);
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        // The sky dome covers every pixel that no mesh does: only the depth needs clearing then.
        bool sky = cam->clearFlags == CameraClearFlags::Sky;
        glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // No flush inside the frame, not even on a software rasteriser: llvmpipe's raster threads
        // all meet twice at a barrier for every part flushed, and those meetings cost more than
        // drawing one part while this thread submits the next wins back.
        opaquePass(viewProj, planes, pixelsPerRadian, fl, stats);
        if (sky) skyPass(*cam, proj, fl, static_cast<float>(engine.time().unscaledTime), stats);
        transparentPass(viewProj, fl, stats);
        particlePass(world, viewProj, *cam, fl, stats);
        glBindVertexArray(0);
        targets_.resolveScene();
    } else {
        if (showPrevious_) showPrevious_();
        targets_.bindFrame();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    int calls = ui_.draw(engine.shared().ui, width, height);
    if (calls < 0) {
        if (!uiIndexWarned_) log_.error("render: the UI draw list has indices past its vertices; not drawn");
        uiIndexWarned_ = true;
    } else {
        stats.uiCommands = calls;
        stats.drawCalls += calls;
    }
    targets_.present();
}

}  // namespace bw::render::detail

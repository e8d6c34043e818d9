// A headless engine with the vehicle system, the content loader reading the real content folder,
// the test track and the buses.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace bw::test {

// The renderer's MeshRenderer with its content fields, for loading the bus and track files
// without the render module.
struct MeshRendererStandIn : Component {
    std::string mesh = "box";
    Vec3 size{1, 1, 1};  // m
    Color color;
    std::string texture;
    Vec2 textureScale{1, 1};
    bool castShadows = true;
    static void fields(Fields<MeshRendererStandIn>& f) {
        f("mesh", &MeshRendererStandIn::mesh);
        f("size", &MeshRendererStandIn::size);
        f("color", &MeshRendererStandIn::color);
        f("texture", &MeshRendererStandIn::texture);
        f("textureScale", &MeshRendererStandIn::textureScale);
        f("castShadows", &MeshRendererStandIn::castShadows);
    }
};

inline std::string contentDir() {
    if (const char* d = std::getenv("BW_CONTENT_DIR"); d && *d) return d;
    return BW_SOURCE_CONTENT_DIR;
}

// Heading about the up axis, degrees: 0 along +z, 90 along +x (a right turn increases it).
inline float headingOf(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

struct VehicleTest : ::testing::Test {
    Engine engine;
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> lib;
    RCC_SceneManager* manager = nullptr;

    void SetUp() override {
        manager = &RCC_SceneManager::install(engine);
        registerPhysicsTypes(registry);
        registerVehicleTypes(registry);
        registry.add<MeshRendererStandIn>("MeshRenderer");
        lib = std::make_unique<ContentLibrary>(engine, registry, contentDir());
        engine.setTemplateLoader([this](std::string_view path) { return lib->loadTemplate(path); });
    }

    SceneObject* track() {
        TemplateRef t = engine.Load("Tracks/TestTrack");
        EXPECT_TRUE(t.asset) << "Tracks/TestTrack";
        return engine.Instantiate(t);
    }

    // Bus index 0..9 at a place on the ground, facing along +z turned by yaw degrees; its inputs are
    // the test's (the input manager leaves it alone).
    RCC_CarController* bus(int index, Vec3 at, float yaw = 0) {
        TemplateRef t = engine.Load(std::string("Vehicles/B").append(std::to_string(index + 1)));
        EXPECT_TRUE(t.asset) << "Vehicles/B" << index + 1;
        if (!t.asset) return nullptr;
        SceneObject* o = engine.Instantiate(t, at, Quat::euler(0, yaw, 0));
        auto* car = o ? o->GetComponent<RCC_CarController>() : nullptr;
        if (car) car->externalController = true;
        return car;
    }

    static void inputs(RCC_CarController* c, float throttle, float brake, float steer, float handbrake = 0) {
        c->throttleInput = throttle;
        c->brakeInput = brake;
        c->steerInput = steer;
        c->handbrakeInput = handbrake;
    }

    void seconds(double s) { engine.stepSeconds(s); }

    // Full throttle straight on until the speed reaches kmh (or the time runs out); true if it did.
    bool accelerateTo(RCC_CarController* c, float kmh, double limit = 120) {
        inputs(c, 1, 0, 0);
        double end = engine.time().time + limit;
        while (engine.time().time < end) {
            engine.stepFrames(1);
            if (c->speed >= kmh) return true;
        }
        return false;
    }
};

}  // namespace bw::test

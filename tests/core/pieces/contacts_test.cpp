// Pieces set off by contacts: the bus's damage sensor, save points, explosions and the test ray.
#include <cmath>

#include "core/level/CurrentSelection.h"
#include "core/pieces/DashCollider.h"
#include "core/level/PreLevelFail.h"
#include "core/pieces/SavePoints.h"
#include "core/pieces/SoundManager.h"
#include "core/pieces/TriggerExplosion.h"
#include "dormant_level_fixture.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

namespace {

using bw::Vec3;

// A bus with its damage sensor, a car that drives into it and out again, the health bar and the
// revive page.
struct DamageTest : LevelPiecesTest {
    DashCollider* sensor = nullptr;
    bw::SceneObject* car = nullptr;
    bw::Image* bar = nullptr;
    // Starts inactive, so its active flag tells whether a hit has opened the offer.
    bw::SceneObject* revivePage = nullptr;
    SoundManager* sounds = nullptr;

    void SetUp() override {
        // Must come first: it makes the manager whose fields are filled in below.
        LevelPiecesTest::SetUp();
        // The clips are registered before the scene creates the SoundManager that plays them by
        // name.
        for (const auto& s : SoundManager::defaultSounds()) addClip(s.name);
        // The bus is kinematic, so hits and gravity leave it at the origin. Car and Wall have the
        // same box and wait 30 m to either side, far outside the 3 m wide sensor; they differ in
        // their tag.
        scene(R"({"objects": [
            {"name": "Sounds", "components": [{"type": "SoundManager"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Health", "components": [{"type": "Image", "fillAmount": 1}]},
                {"name": "Revive", "active": false, "components": [{"type": "PreLevelFail"}]}]},
            {"name": "Bus", "components": [{"type": "Rigidbody", "isKinematic": true}], "children": [
                {"name": "Sensor", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 12]},
                                                  {"type": "DashCollider"}]}]},
            {"name": "Car", "tag": "Car", "position": [30, 0, 0],
             "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]}]},
            {"name": "Wall", "tag": "Untagged", "position": [-30, 0, 0],
             "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]}]}]})");
        sensor = engine.Find("Bus/Sensor")->GetComponent<DashCollider>();
        car = engine.Find("Car");
        bar = engine.Find("Canvas/Health")->GetComponent<bw::Image>();
        revivePage = &engine.Find("Canvas")->transform().Find("Revive")->gameObject();
        sounds = engine.Find("Sounds")->GetComponent<SoundManager>();
        // The manager sits on an inactive object and its hooks don't run, so its links to the bar
        // and the page are made by hand.
        gm->BusDamage = bar;
        gm->preLevel = revivePage->GetComponent<PreLevelFail>();
        registerBus(engine.Find("Bus"));  // a bus in play: the revive resets damage, no new bus
        engine.stepFrames(1);
    }
    bw::AudioSource* savelife() { return sounds->find("Savelife")->source.get(); }
    // The object drives into the sensor and back out; physics reports the contacts.
    void ram(bw::SceneObject* who) {
        Vec3 away = who->transform().position();
        // Silenced first, so that a playing sound afterwards can only come from this hit.
        savelife()->Stop();
        who->transform().setPosition({0, 0, 0});
        engine.stepFrames(3);
        // Driving out matters as much as driving in: the sensor counts entries, and without
        // leaving, the next ram would not be a new one.
        who->transform().setPosition(away);
        engine.stepFrames(3);
    }
};

TEST_F(DamageTest, SensorRegistersItself) { EXPECT_EQ(DashCollider::mee.get(), sensor); }

TEST_F(DamageTest, HitsEmptyTheBarAndTheLimitOpensTheReviveOfferOnEveryFurtherHit) {
    // Level index 0 is gentler than the others. Both kinds lose 0.9 of the bar by their limit, 12
    // * 0.075 or 6 * 0.15, so 0.1 is left when the last allowed hit lands.
    struct Level {
        int index;
        float loss;  // fill per hit
        int limit;   // hits allowed
    } levels[] = {{0, 0.075f, 12}, {1, 0.15f, 6}, {7, 0.15f, 6}};
    // The same sensor serves all three levels. The selected level is changed while it is live, so
    // the loss and the limit have to follow the current selection at each hit.
    for (auto lv : levels) {
        SCOPED_TRACE("level " + std::to_string(lv.index));
        CurrentSelection::SelectedLevelTemp = lv.index;
        // Bar and count are put back together; a leftover count would open the offer too early on
        // the next level.
        bar->fillAmount = 1;
        sensor->busDashCount = 0;
        // Three hits past the limit show that the offer opens again each time and that the bar
        // stays at zero. On level 0, hit 13 leaves 0.025 and hit 14 would go below empty.
        for (int k = 1; k <= lv.limit + 3; ++k) {
            SCOPED_TRACE("hit " + std::to_string(k));
            // Hidden before each hit, so that an active page means this very hit opened it.
            revivePage->SetActive(false);
            ram(car);
            EXPECT_EQ(sensor->busDashCount, k);
            float fill = std::max(0.0f, 1.0f - lv.loss * static_cast<float>(k));
            EXPECT_NEAR(bar->fillAmount, fill, 1e-4f);
            EXPECT_EQ(revivePage->activeSelf(), k > lv.limit)
                << "the revive offer opens from the hit after the limit";
            // Both bounds are exclusive. On level 0, hit 7 leaves 0.475 and turns the bar orange;
            // hit 12 leaves 0.1 and turns it red.
            bw::Color want = fill < 0.15f  ? DashCollider::kRed
                             : fill < 0.5f ? DashCollider::kOrange
                                           : DashCollider::kGreen;
            EXPECT_EQ(bar->color, want);
            // With these numbers just one hit per level qualifies, the last allowed one, which
            // leaves 0.1. Hits past the limit open the offer, and the sound is not checked for
            // them.
            if (fill < 0.15f && k <= lv.limit) {
                EXPECT_TRUE(savelife()->isPlaying()) << "low health plays \"Savelife\" on each such hit";
            } else if (k <= lv.limit) {
                EXPECT_FALSE(savelife()->isPlaying());
            }
        }
        EXPECT_EQ(bar->fillAmount, 0.0f) << "never below empty";
    }
}

TEST_F(DamageTest, ColourStepsAtHalfAndAtFifteenHundredths) {
    // Level index 2 loses 0.15 a hit, so the rows step from 0.85 down to 0.10 and pass both colour
    // bounds without landing on either.
    CurrentSelection::SelectedLevelTemp = 2;
    struct Row {
        int hits;
        float fill;
        bw::Color colour;
    } rows[] = {{1, 0.85f, DashCollider::kGreen},
                {3, 0.55f, DashCollider::kGreen},
                {4, 0.40f, DashCollider::kOrange},
                {5, 0.25f, DashCollider::kOrange},
                {6, 0.10f, DashCollider::kRed}};
    // The rows give total hits, not hits per row: going from the row of 1 to the row of 3 rams
    // twice more.
    int done = 0;
    for (auto r : rows) {
        while (done < r.hits) {
            ram(car);
            ++done;
        }
        EXPECT_NEAR(bar->fillAmount, r.fill, 1e-4f);
        EXPECT_EQ(bar->color, r.colour) << r.hits << " hits";
    }
    EXPECT_EQ(DashCollider::kOrange, bw::Color::rgb8(255, 150, 0)) << "orange, not the saturated yellow";
}

TEST_F(DamageTest, OnlyCarsCount) {
    // Same box and same path as the car, so the tag is the only thing that can keep this hit from
    // counting.
    ram(engine.Find("Wall"));
    EXPECT_EQ(sensor->busDashCount, 0);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    ram(car);
    EXPECT_EQ(sensor->busDashCount, 1);
}

TEST_F(DamageTest, ReviveNeedsTheFullNumberOfHitsAgain) {
    CurrentSelection::SelectedLevelTemp = 0;
    // Level index 0 allows 12 hits; the 13th opens the offer.
    for (int k = 0; k < 13; ++k) ram(car);
    ASSERT_TRUE(revivePage->activeSelf());
    // Closed by hand, so that the checks below see only an opening that comes after the revive.
    revivePage->SetActive(false);
    gm->generateCarAtSavePoint();  // what the revive does
    EXPECT_EQ(sensor->busDashCount, 0);
    EXPECT_EQ(bar->fillAmount, 1.0f);
    // Twelve more hits without an offer prove that the count restarted; had it stayed at 13, the
    // first of them would have opened the page.
    for (int k = 0; k < 12; ++k) ram(car);
    EXPECT_FALSE(revivePage->activeSelf());
    ram(car);
    EXPECT_TRUE(revivePage->activeSelf());
}

// The bus template's own damage sensor (the trigger named "DashCollider"), with the sensor component
// put on it when the template does not carry it.
TEST_F(LevelPiecesTest, BusTemplateSensorCountsCarHits) {
    // Level index 4 takes 0.15 a hit, so three hits leave 1 - 0.45 = 0.55 at the end.
    CurrentSelection::SelectedLevelTemp = 4;
    auto objs = scene(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [{"name": "Health", "components": [{"type": "Image"}]}]},
        {"name": "Bus", "template": "Buses/B1"},
        {"name": "Car", "tag": "Car", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]}]}]})");
    gm->BusDamage = engine.Find("Canvas/Health")->GetComponent<bw::Image>();
    bw::Transform& bus = objs[1]->transform();
    // Keeps the bus from falling or being pushed away, so the sensor stays where the car is sent.
    bus.gameObject().GetComponent<bw::Rigidbody>()->setIsKinematic(true);
    bw::SceneObject& sensorObject = bus.Find("DashCollider")->gameObject();
    auto* sensor = sensorObject.GetComponent<DashCollider>();
    if (!sensor) sensor = sensorObject.AddComponent<DashCollider>();
    engine.stepFrames(2);
    for (int k = 1; k <= 3; ++k) {
        // The car goes to the sensor's own position, since the template decides where on the bus
        // the sensor sits.
        objs[2]->transform().setPosition(sensorObject.transform().position());
        engine.stepFrames(3);
        // Back out of reach, so that the next move counts as a new entry.
        objs[2]->transform().setPosition({40, 0, 0});
        engine.stepFrames(3);
        EXPECT_EQ(sensor->busDashCount, k);
    }
    EXPECT_NEAR(gm->BusDamage->fillAmount, 0.55f, 1e-4f);
}

// Three triggers stand in a row along z and a kinematic bus is moved between them. Each trigger is
// 2 m deep and the bus 6 m long, so they touch while their centres are less than 1 + 3 = 4 m
// apart.
struct SavePointTest : LevelPiecesTest {
    bw::SceneObject* bus = nullptr;
    void SetUp() override {
        LevelPiecesTest::SetUp();
        gm->burstParticles = engine.Load("Templates/Burst");  // the game's own effect
        scene(R"({"objects": [
            {"name": "Save0", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [10, 4, 2]}, {"type": "SavePoints"}]},
            {"name": "Save1", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [10, 4, 2]}, {"type": "SavePoints"}]},
            {"name": "Stray", "position": [0, 0, 60], "components": [{"type": "BoxCollider", "isTrigger": true,
             "size": [10, 4, 2]}, {"type": "SavePoints"}]},
            {"name": "Bus", "components": [{"type": "Rigidbody", "isKinematic": true},
                                           {"type": "BoxCollider", "size": [2.5, 3, 6]}]}]})");
        // The order here gives each save point its index. Stray is left out on purpose, to stand
        // for a save point the level does not list.
        mission->savePoints = {engine.Find("Save0"), engine.Find("Save1")};
        bus = engine.Find("Bus");
        registerBus(bus);
        engine.stepFrames(1);
    }
    void driveTo(float z) {
        // Jumps straight to the place without touching anything on the way; the frames after it
        // let physics report the contact.
        bus->transform().setPosition({0, 0, z});
        engine.stepFrames(3);
    }
    // Counts direct children of the bus by name. The effects stay on the bus during the test, so
    // the number is a running total.
    int bursts() const {
        int n = 0;
        for (auto* c : bus->transform().children()) n += c->gameObject().name() == "Burst" ? 1 : 0;
        return n;
    }
};

TEST_F(SavePointTest, PassesCountAndTheListedOnesBecomeCurrentWithABurstOnTheBus) {
    // The expected values are running totals over the whole drive, so the order of the rows
    // matters. Passing the unlisted one raises savepointNum from 2 to 3 but leaves
    // currentSavePoint at 1.
    struct Pass {
        float z;      // where the bus goes
        int passes;   // savepointNum after it
        int current;  // currentSavePoint after it
        int bursts;   // effects on the bus
    } passes[] = {
        {20, 1, 0, 1},  // save point 0
        {30, 1, 0, 1},  // out of it
        {40, 2, 1, 2},  // save point 1
        {60, 3, 1, 2},  // not in the level's list: counted, not current, no effect
        {40, 4, 1, 3},  // the same one again counts again
        {20, 5, 0, 4},  // back to the first
    };
    for (auto p : passes) {
        SCOPED_TRACE(p.z);
        driveTo(p.z);
        EXPECT_EQ(gm->savepointNum, p.passes);
        EXPECT_EQ(gm->currentSavePoint, p.current);
        EXPECT_EQ(bursts(), p.bursts);
        // Five metres is more than the 4 m reach, so the bus leaves the trigger and can enter the
        // same one again, as the second visit to 40 needs.
        driveTo(p.z + 5);
    }
    // The effects are children of the bus and move along with it, so they are compared with where
    // it stands now, not with where they were set off.
    Vec3 busAt = bus->transform().position();
    for (auto* c : bus->transform().children())
        if (c->gameObject().name() == "Burst") {
            EXPECT_TRUE(c->gameObject().activeSelf());
            EXPECT_EQ(c->position(), busAt) << "at the bus";
            EXPECT_NE(c->gameObject().GetComponent<bw::ParticleSystem>(), nullptr);
        }
    EXPECT_EQ(bus->transform().position(), busAt) << "a save point does not move the bus";
}

using ExplosionTest = PiecesTest;

TEST_F(ExplosionTest, GoesOffOnlyForItsTag) {
    struct Case {
        const char* tag;
        bool boom;
    } cases[] = {{"Player", true}, {"Car", false}, {"Untagged", false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.tag);
        // The three scenes differ only in the ball's tag, which is spliced into the text; the
        // barrel reacts to "Player".
        auto objs = scene(std::string(R"({"objects": [
            {"name": "Barrel", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
             {"type": "TriggerExplosion", "mytag": "Player", "child": "Barrel/Boom", "time": 0.1}],
             "children": [{"name": "Boom", "active": false}]},
            {"name": "Ball", "tag": ")") +
                          c.tag + R"(", "position": [0, 3, 0],
             "components": [{"type": "Rigidbody", "mass": 10}, {"type": "SphereCollider", "radius": 0.5}]}]})");
        // A Ref turns false when its object is destroyed, which a raw pointer would not show. The
        // raw boom pointer is read only in the branch where the barrel, its parent, survived.
        bw::Ref<bw::SceneObject> barrel = objs[0];
        bw::SceneObject* boom = &barrel->transform().Find("Boom")->gameObject();
        // One second covers both the fall and the 0.1 s delay.
        engine.stepSeconds(1.0);  // the ball falls onto the barrel
        if (c.boom) {
            EXPECT_FALSE(barrel) << "destroyed 0.1 s after the hit";
        } else {
            ASSERT_TRUE(barrel);
            EXPECT_FALSE(boom->activeSelf());
            // The surviving barrel would otherwise still stand in the next row's scene; after an
            // explosion it is already gone.
            engine.DestroyImmediate(barrel.get());
        }
        engine.DestroyImmediate(objs[1]);
    }
}

TEST_F(ExplosionTest, ShowsTheExplosionAndGoesAfterItsTime) {
    auto objs = scene(R"({"objects": [
        {"name": "Barrel", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
         {"type": "TriggerExplosion", "mytag": "Player", "child": "Barrel/Boom", "time": 0.5}],
         "children": [{"name": "Boom", "active": false}]},
        {"name": "Ball", "tag": "Player", "position": [0, 1.6, 0],
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}]})");
    bw::Ref<bw::SceneObject> barrel = objs[0];
    // Also a Ref, since the child is expected to be destroyed and is tested after that.
    bw::Ref<bw::SceneObject> boom = &barrel->transform().Find("Boom")->gameObject();
    // Negative means not hit yet; game time itself is never below zero here.
    double hitAt = -1;
    // Stepping single frames finds the hit to within a frame, which the 0.05 s margins below rely
    // on. The bound of 120 frames ends the wait if the ball misses.
    for (int i = 0; i < 120 && hitAt < 0; ++i) {
        engine.stepFrames(1);
        if (boom->activeSelf()) hitAt = engine.time().time;
    }
    ASSERT_GE(hitAt, 0) << "the ball reached the barrel";
    // 0.45 s is just short of the barrel's 0.5 s and the next 0.1 s passes it, so the delay is
    // pinned from both sides.
    engine.stepSeconds(0.45);
    EXPECT_TRUE(barrel);
    engine.stepSeconds(0.1);
    EXPECT_FALSE(barrel);
    EXPECT_FALSE(boom) << "the explosion goes with it";
}

TEST_F(ExplosionTest, TestRayTintsWhatItHitsOnlyWhenSwitchedOn) {
    // The target starts white and the tint is #FF00FF, so a hit that tints shows as green falling
    // from 1 to 0.
    struct Case {
        bool on;
        bw::Color expect;
    } cases[] = {{false, {1, 1, 1, 1}}, {true, {1, 0, 1, 1}}};
    for (auto c : cases) {
        SCOPED_TRACE(c.on);
        // The ray's object sits at the origin and the target 8 m along +z. The switch is written
        // into the scene, so it is set from the component's first frame.
        auto objs = scene(std::string(R"({"objects": [
            {"name": "Target", "position": [0, 0, 8], "components": [{"type": "BoxCollider"},
             {"type": "MeshRenderer", "color": "#FFFFFF"}]},
            {"name": "Ray", "components": [{"type": "testing", "tincolor": "#FF00FF", "colorchange": )") +
                          (c.on ? "true" : "false") + "}]}]}");
        engine.stepFrames(3);
        EXPECT_EQ(objs[0]->GetComponent<bw::MeshRenderer>()->drawnColor(), c.expect);
        // Clears both objects, so that the next row's ray can't meet the old target.
        for (auto* o : objs) engine.DestroyImmediate(o);
    }
}

}  // namespace

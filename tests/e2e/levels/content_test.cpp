// The level templates and the play scene as files: each level has what the level flow needs, laid
// where a driver following the route meets it; the course pieces are spread over the levels; every
// button of the play scene is bound.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level_world.h"
#include "core/GameStatics.h"
#include "play_session.h"
#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "core/level/MissionController.h"
#include "core/pieces/ObstacleController.h"
#include "core/pieces/SavePoints.h"
#include "platform/content/content.h"
#include "platform/engine/hash.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "traffic/CharacterWalkingManager.h"
#include "traffic/SelfWalk.h"

namespace {

// Shared base of the tests below. It adds one way to put a level into the engine, so that each
// test can look at a level as built rather than as played.
struct ContentWorld : LevelWorld {
    // The level built into the engine, without running a frame (no hooks but Awake and OnEnable).
    bw::SceneObject* level(int index) {
        // The index is turned into the template's path through levelName, so a test counts levels
        // from 0. A template that does not load comes back as null, which is why callers assert
        // the result before using it.
        bw::TemplateRef t = engine.Load("Levels/" + levelName(index));
        return t ? engine.Instantiate(t) : nullptr;
    }
};

// Appends to out without clearing it, so the caller passes an empty list. An object comes before
// its children, and the root is first.
void collect(bw::SceneObject* o, std::vector<bw::SceneObject*>& out) {
    out.push_back(o);
    for (auto* c : o->transform().children()) collect(&c->gameObject(), out);
}

// Looks at the object's own components only. A trigger collider on a child does not count, so the
// collider has to sit on the very object that is named or tagged.
bool isTrigger(const bw::SceneObject* o) {
    for (auto& c : o->components())
        if (auto* col = dynamic_cast<const bw::Collider*>(c.get()); col && col->isTrigger()) return true;
    return false;
}

// Distance along the route of the place closest to p, and how far p is from the route there.
float alongRoute(const LevelRoute& route, bw::Vec3 p, float& off) {
    // project fills in the segment as well, but only the distance along the route is needed here.
    int seg = -1;
    float along = route.project(p, seg);
    bw::Vec3 q = route.pointAt(along);
    // Both heights are set to zero, so off is measured on the ground plane and something hanging
    // above the road still counts as on it. With p at (3, 5, 4) and the route at the origin, off
    // is 5, not about 7.1.
    off = bw::distance(bw::Vec3{p.x, 0, p.z}, bw::Vec3{q.x, 0, q.z});
    return along;
}

// What a build made, bit for bit: every object depth first (name, tag, layer, active flag, world
// placement, local scale), its components (class, enabled) and every field's value; a reference is
// the number of the object or component it points at within the tree.
class BuildPrint {
public:
    // Two passes over the tree: all objects and components get their numbers first, then the
    // values are hashed. In a single pass, a reference to an object further down the tree would
    // find no number yet and look like one that leaves the tree.
    explicit BuildPrint(const bw::SceneObject& root) {
        number(root);
        object(root);
    }
    uint64_t value() const { return h_; }

private:
    void number(const bw::SceneObject& o) {
        // The size is read before the insertion, so numbers run from 0 without gaps. A root with
        // two components takes 0, 1 and 2, and its first child takes 3.
        index_.emplace(&o, index_.size());
        for (auto& c : o.components()) index_.emplace(c.get(), index_.size());
        for (auto* ch : o.transform().children()) number(ch->gameObject());
    }
    // Each call starts from the hash so far, so the order of the values matters as well as the
    // values themselves.
    void bytes(const void* p, size_t n) { h_ = bw::hashBytes(p, n, h_); }
    template <class T>
    void plain(const T& v) {
        // Hashes the value's memory as it lies, so T has to be a plain value without padding or
        // pointers. Floats are compared by their bits: 0.0 and -0.0 give different prints.
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        // The length goes in first to keep neighbouring texts apart. Without it, "ab" followed by
        // "c" would hash like "a" followed by "bc".
        plain(s.size());
        bytes(s.data(), s.size());
    }
    void target(const bw::Object* o) {
        auto it = index_.find(o);
        // Addresses differ from build to build, so they never enter the hash. Null becomes 0,
        // anything outside the tree becomes 1, and the rest are moved up by 2 to stay clear of
        // both: a reference to the root gives 2.
        plain(o == nullptr ? size_t{0} : it == index_.end() ? size_t{1} : it->second + 2);
    }
    void object(const bw::SceneObject& o) {
        text(o.name());
        text(o.tag());
        plain(o.layer());
        plain(o.activeSelf());
        plain(o.transform().position());
        plain(o.transform().rotation());
        plain(o.transform().localScale());
        for (auto& c : o.components()) {
            text(c->type().name);
            plain(c->enabled());
            for (const bw::FieldInfo& f : c->type().fields.all()) {
                text(f.name);
                field(f, f.address(c.get()));
            }
        }
        // The child count records the shape of the tree. A root with children A and B, and a root
        // whose child A holds B, are both walked as root, A, B, but their counts are 2, 0, 0 and
        // 1, 1, 0.
        plain(o.transform().children().size());
        for (auto* ch : o.transform().children()) object(ch->gameObject());
    }
    // at points at the value itself, and f.kind decides which type it is read as, so each case
    // must cast to the type its kind stands for. Lists and structs call back into this method for
    // their parts.
    void field(const bw::FieldInfo& f, void* at) {
        switch (f.kind) {
            case bw::FieldKind::Int:
                plain(*static_cast<int*>(at));
                break;
            case bw::FieldKind::Float:
                plain(*static_cast<float*>(at));
                break;
            case bw::FieldKind::Bool:
                plain(*static_cast<bool*>(at));
                break;
            case bw::FieldKind::String:
                text(*static_cast<std::string*>(at));
                break;
            case bw::FieldKind::Vec2:
                plain(*static_cast<bw::Vec2*>(at));
                break;
            case bw::FieldKind::Vec3:
                plain(*static_cast<bw::Vec3*>(at));
                break;
            case bw::FieldKind::Vec4:
                plain(*static_cast<bw::Vec4*>(at));
                break;
            case bw::FieldKind::Color:
                plain(*static_cast<bw::Color*>(at));
                break;
            case bw::FieldKind::Enum:
                plain(f.getEnum(at));
                break;
            case bw::FieldKind::Template:
                // A template counts by its path alone; what that template holds is not followed.
                text(static_cast<bw::TemplateRef*>(at)->path);
                break;
            case bw::FieldKind::ObjectRef:
            case bw::FieldKind::ComponentRef:
                target(static_cast<bw::RefBase*>(at)->object());
                break;
            case bw::FieldKind::Event:
                for (const auto& t : static_cast<bw::Event*>(at)->targets) {
                    target(t.component.object());
                    // A target without a method is hashed as an empty name, so the null pointer is
                    // not read.
                    text(t.method ? t.method->name : "");
                    plain(t.arg.kind);
                    plain(t.arg.i);
                    plain(t.arg.f);
                    plain(t.arg.b);
                    text(t.arg.s);
                    target(t.arg.object);
                }
                break;
            case bw::FieldKind::List: {
                size_t n = f.listSize(at);
                // The count keeps an empty list visible in the print and shows where one list
                // stops and the next value starts.
                plain(n);
                for (size_t i = 0; i < n; ++i) field(*f.element, f.listAt(at, i));
                break;
            }
            case bw::FieldKind::Struct:
                // Members are addressed from the start of the struct, not from the component that
                // holds it.
                for (const bw::FieldInfo& sf : *f.structFields) field(sf, sf.address(at));
                break;
        }
    }
    std::map<const bw::Object*, size_t> index_;
    uint64_t h_ = bw::kHashStart;
};

// Reads in binary mode so that the bytes reach the parser unchanged. A file that cannot be opened
// gives an empty string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// ContentWorld already brings the test fixture base, so only the parameter interface is added.
// TestWithParam would bring in a second copy of that base.
class LevelFile : public ContentWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LevelFile, HoldsTheCourseTheLevelFlowNeeds) {
    const int index = GetParam();
    bw::SceneObject* root = level(index);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), levelName(index));
    auto* mission = root->GetComponent<MissionController>();
    auto* route = root->GetComponent<LevelRoute>();
    ASSERT_TRUE(mission && route);
    // No frame has run yet, so the controller has to register itself while the level is being
    // built.
    EXPECT_EQ(MissionController::max.get(), mission);
    EXPECT_GE(mission->missionValue, 60);
    ASSERT_TRUE(mission->levelStartPoint && mission->rampLookAtObject && mission->LevelEndPoint);
    EXPECT_TRUE(isTrigger(mission->LevelEndPoint.get()));
    // Asserted rather than expected, because size() - 1 below would wrap around on an empty route.
    ASSERT_GE(route->size(), 10u);

    // The route starts where the bus is placed, heads where it is turned to, and stops at its end.
    bw::Vec3 start = mission->levelStartPoint->transform().position();
    EXPECT_LT(bw::distance(route->worldPoint(0), start), 1.0f);
    float off = 0;
    // The bus is turned towards this object. Lying on the route within its first 40 metres, it
    // makes the bus face the way the route goes.
    EXPECT_LT(alongRoute(*route, mission->rampLookAtObject->transform().position(), off), 40.0f);
    EXPECT_LT(off, 1.0f);
    EXPECT_EQ(route->plannedSpeed(route->size() - 1), 0.0f);
    // Kept for the distance markers further down, which are measured back from this place.
    float end = alongRoute(*route, mission->LevelEndPoint->transform().position(), off);
    // The bonus level ends at the finishing platform's buffer, a few metres short of its end point.
    EXPECT_LT(off, index == 10 ? 6.0f : 3.0f) << "the route misses the end point";
    EXPECT_GT(route->length(), 550.0f);

    std::vector<bw::SceneObject*> all;
    collect(root, all);
    int stars = 0, water = 0, fuelAreas = 0;
    std::vector<float> markers500, markers200;
    for (bw::SceneObject* o : all) {
        bw::Vec3 p = o->transform().position();
        if (o->name() == "star") {
            ++stars;
            EXPECT_TRUE(isTrigger(o));
            alongRoute(*route, p, off);
            EXPECT_LT(off, 1.0f) << "a star off the driving line";
        }
        if (o->name() == "water") {
            ++water;
            EXPECT_TRUE(isTrigger(o));
        }
        if (o->CompareTag("FuelCollider")) {
            ++fuelAreas;
            EXPECT_TRUE(isTrigger(o));
            EXPECT_TRUE(o->GetComponent<bw::RCC_FuelStation>());
        }
        if (o->CompareTag("500mtr")) markers500.push_back(alongRoute(*route, p, off));
        if (o->CompareTag("200mtr")) markers200.push_back(alongRoute(*route, p, off));
    }
    EXPECT_EQ(stars, 3);
    EXPECT_GE(water, 1);
    EXPECT_GE(fuelAreas, 1);
    // The mission's own list has to match the tagged areas in number, so an area added to a level
    // needs an entry in the list too.
    EXPECT_EQ(static_cast<int>(mission->FuelStations.size()), fuelAreas);
    ASSERT_EQ(markers500.size(), 1u);
    ASSERT_EQ(markers200.size(), 1u);
    // Distances are taken along the route, not in a straight line. With the end at 900, this
    // marker may lie from 385 to 415 and the next one from 685 to 715.
    EXPECT_NEAR(end - markers500[0], 500.0f, 15.0f);
    EXPECT_NEAR(end - markers200[0], 200.0f, 15.0f);

    ASSERT_GE(mission->savePoints.size(), 2u);
    for (auto& sp : mission->savePoints) {
        ASSERT_TRUE(sp);
        EXPECT_TRUE(sp->GetComponent<SavePoints>());
        EXPECT_TRUE(isTrigger(sp.get()));
        alongRoute(*route, sp->transform().position(), off);
        EXPECT_LT(off, 3.0f) << "the route misses a save point";
    }

    // Passengers walk in levels 0-9 only.
    CharacterWalkingManager* walk = root->GetComponentInChildren<CharacterWalkingManager>(true);
    if (index < 10) {
        ASSERT_TRUE(walk);
        EXPECT_TRUE(walk->EndPoint);
        EXPECT_FALSE(walk->allCharacters.empty());
        for (auto& p : walk->allCharacters) EXPECT_TRUE(p);
    } else {
        EXPECT_FALSE(walk);
    }
}

// The upper bound is left out of the range, so the indices are 0 to 11. The name function labels
// each case with its level, and those names must differ from one another.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFile, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& caseInfo) {
                             return levelName(caseInfo.param);
                         });

// Content files are read in one pass; a text that pass does not take goes through nlohmann::json. Every
// template of the game (the levels, the buses, ...) builds the same either way. A byte order mark in
// front is what sends a file the second way (nlohmann skips it).
TEST_F(ContentWorld, EveryTemplateBuildsTheSameFromEitherReader) {
    const std::filesystem::path dir = content->dir();
    // Guards against a pass that compared nothing: if the level files were moved or not found, the
    // loop would have no mismatch to report.
    size_t levels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), dir);
        // The first part of the relative path, so a folder excluded below is left out with
        // everything under it.
        const std::string top = rel.begin()->string();
        if (entry.path().extension() != ".json" || top == "scenes" || top == "services" || top == "store")
            continue;
        const std::string text = readText(entry.path());
        const std::string label = rel.string();
        uint64_t prints[2] = {};
        for (int way = 0; way < 2; ++way) {
            auto t = content->templateFromString(way == 0 ? text : "\xEF\xBB\xBF" + text, label);
            ASSERT_TRUE(t) << label;
            bw::SceneObject* root = t->build(engine, nullptr);
            ASSERT_TRUE(root) << label;
            prints[way] = BuildPrint(*root).value();
            // The print is already taken, so the tree can go before the second build. Both ways
            // then start with no earlier copy in the engine.
            engine.DestroyImmediate(root);
        }
        EXPECT_EQ(prints[0], prints[1]) << label;
        // Matches files lying directly in the folder; those in a subfolder are compared but not
        // counted.
        if (rel.parent_path() == "Levels") ++levels;
    }
    EXPECT_EQ(levels, 12u);
}

TEST_F(ContentWorld, EveryCoursePieceIsUsedInSomeLevel) {
    // Gathered over all twelve levels before anything is checked, since a piece need only turn up
    // in one of them.
    std::set<std::string> types, names, tags, obstacles;
    for (int i = 0; i < 12; ++i) {
        bw::SceneObject* root = level(i);
        ASSERT_TRUE(root);
        std::vector<bw::SceneObject*> all;
        collect(root, all);
        for (bw::SceneObject* o : all) {
            names.insert(o->name());
            tags.insert(o->tag());
            for (auto& c : o->components()) {
                types.insert(c->type().name);
                // Types are kept as the text of their number. The comparison below is for
                // equality, so a type outside 0 to 3 fails it just as a missing one does.
                if (auto* ob = dynamic_cast<ObstacleController*>(c.get()))
                    obstacles.insert(std::to_string(static_cast<int>(ob->_obstacleType)));
            }
        }
        // Each level is removed before the next is built, so no two stand in the engine together.
        engine.DestroyImmediate(root);
    }
    for (const char* t : {"SavePoints", "SavePointEffect", "ArrowForTurnings", "CarJump", "MegaJumpTween",
                          "TriggerExplosion", "spawner", "Helicopter_movement", "Ufo", "RotateThisObject",
                          "LookatRotate", "CharacterWalkingManager", "SelfWalk", "GoIntobus_bs"})
        EXPECT_TRUE(types.count(t)) << t << " is used in no level";
    EXPECT_EQ(obstacles, (std::set<std::string>{"0", "1", "2", "3"})) << "not every obstacle type is used";
    EXPECT_TRUE(names.count("holder"));
    EXPECT_TRUE(tags.count("endPlotFarm"));
    EXPECT_TRUE(tags.count("Car"));
}

TEST_F(ContentWorld, ThePlaySceneIsListedAndEveryButtonIsBound) {
    const bw::SceneEntry* scene = engine.sceneByName("Brindlewick");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->buildIndex, 2);
    EXPECT_TRUE(engine.sceneByName("Start") && engine.sceneByName("MainMenu"));
    ASSERT_TRUE(engine.LoadSceneNow("Brindlewick"));
    ASSERT_TRUE(M_GameManager::max);
    // One reward for each level, looked up by level index.
    EXPECT_EQ(M_GameManager::max->levelInfo.rewards.size(), 12u);

    std::vector<bw::Button*> buttons;
    engine.FindObjectsOfType(buttons, true);
    // Keeps the loop below from passing on a scene that came up with few or no buttons.
    EXPECT_GT(buttons.size(), 25u);
    for (bw::Button* b : buttons) {
        // The boost button only ever shows for a while after sharing and does nothing of its own.
        if (b->gameObject()->name() == "BoostButton") continue;
        // Checks only that something is bound to the click; what it does is not tried here.
        EXPECT_GT(b->onClick.count(), 0u) << b->gameObject()->path() << " is bound to nothing";
    }
}

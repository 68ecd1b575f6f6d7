// Lookups of components by class and interface, through children and parents, and of objects by
// name, path and tag, where finds see active objects only.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {

// An interface that components implement, found like a class.
class IRaceCamera {
public:
    virtual ~IRaceCamera() = default;
    virtual int Id() const = 0;
};

class ChaseCamera : public Component, public IRaceCamera {
public:
    int id = 0;
    int Id() const override { return id; }
    void Fields(FieldVisitor& f) override { f("id", id); }
};

class WheelPart : public Component {
public:
    int id = 0;
    void Fields(FieldVisitor& f) override { f("id", id); }
};

class SpecialWheel : public WheelPart {};

}  // namespace vtr::test

VTR_COMPONENT_NAMED(vtr::test::ChaseCamera, "ChaseCamera", 0);
VTR_COMPONENT_NAMED(vtr::test::WheelPart, "WheelPart", 0);
VTR_COMPONENT_NAMED(vtr::test::SpecialWheel, "SpecialWheel", 0);

namespace vtr::test {
namespace {

class LookupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Car
        //   Body (inactive): WheelPart 1
        //   Wheels: WheelPart 2
        //     FL: SpecialWheel 3, WheelPart 4
        //   Camera: ChaseCamera 7
        // Track (inactive): ChaseCamera 8
        // Car: WheelPart 9 (a second object named Car)
        ASSERT_TRUE(Load(R"({"objects": [
          {"name": "Car", "tag": "Player", "children": [
            {"name": "Body", "active": false, "components": [{"type": "WheelPart", "fields": {"id": 1}}]},
            {"name": "Wheels", "components": [{"type": "WheelPart", "fields": {"id": 2}}], "children": [
              {"name": "FL", "components": [{"type": "SpecialWheel", "fields": {"id": 3}},
                                            {"type": "WheelPart", "fields": {"id": 4}}]}]},
            {"name": "Camera", "components": [{"type": "ChaseCamera", "fields": {"id": 7}}]}]},
          {"name": "Track", "active": false, "components": [{"type": "ChaseCamera", "fields": {"id": 8}}]},
          {"name": "Car", "components": [{"type": "WheelPart", "fields": {"id": 9}}]}
        ]})"));
        car = engine->CurrentScene().Roots()[0];
    }
    static std::vector<int> Ids(const std::vector<WheelPart*>& parts) {
        std::vector<int> ids;
        for (const WheelPart* part : parts) ids.push_back(part->id);
        return ids;
    }
    Object* car = nullptr;
};

TEST_F(LookupTest, ComponentsByClassIncludeSubclassesInOrder) {
    Object& fl = car->GetNode().Find("Wheels/FL")->GetObject();
    EXPECT_EQ(fl.GetComponent<WheelPart>()->id, 3);  // the subclass comes first on the object
    EXPECT_EQ(Ids(fl.GetComponents<WheelPart>()), (std::vector<int>{3, 4}));
    EXPECT_EQ(fl.GetComponents<SpecialWheel>().size(), 1u);
    EXPECT_EQ(fl.GetComponent<ChaseCamera>(), nullptr);
}

TEST_F(LookupTest, InterfacesAreFoundLikeClasses) {
    IRaceCamera* camera = car->GetComponentInChildren<IRaceCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Id(), 7);
    EXPECT_EQ(FindObjectOfType<IRaceCamera>()->Id(), 7);  // the inactive Track's is not found
    const Ref<IRaceCamera> ref(camera);
    EXPECT_TRUE(ref);
}

TEST_F(LookupTest, InChildrenIsSelfFirstThenDepthFirstAndSkipsInactiveUnlessAsked) {
    EXPECT_EQ(car->GetComponentInChildren<WheelPart>()->id, 2);
    EXPECT_EQ(car->GetComponentInChildren<WheelPart>(true)->id, 1);
    EXPECT_EQ(Ids(car->GetComponentsInChildren<WheelPart>()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Ids(car->GetComponentsInChildren<WheelPart>(true)), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LookupTest, InParentsIsSelfThenUpwards) {
    Object& fl = car->GetNode().Find("Wheels/FL")->GetObject();
    EXPECT_EQ(fl.GetComponentInParent<WheelPart>()->id, 3);
    EXPECT_EQ(car->GetNode().Find("Camera")->GetObject().GetComponentInParent<WheelPart>(), nullptr);
    Object& body = car->GetNode().Find("Body")->GetObject();
    EXPECT_EQ(body.GetComponentInParent<WheelPart>()->id, 1);
}

TEST_F(LookupTest, FindObjectSeesActiveObjectsOnlyAndWalksPaths) {
    EXPECT_EQ(FindObject("Car"), car);  // the first in scene order
    EXPECT_EQ(FindObject("Track"), nullptr);
    EXPECT_EQ(FindObject("Body"), nullptr);
    EXPECT_EQ(&FindObject("FL")->GetNode(), car->GetNode().Find("Wheels/FL"));
    EXPECT_EQ(&FindObject("Car/Wheels/FL")->GetNode(), car->GetNode().Find("Wheels/FL"));
    EXPECT_EQ(FindObject("Car/Body"), nullptr);
    EXPECT_EQ(FindObject("Wheels/FL"), nullptr);  // a path starts at a root
    EXPECT_EQ(FindObjectWithTag("Player"), car);
    EXPECT_EQ(FindObjectsWithTag("Untagged").size(), 4u);  // Wheels, FL, Camera, the second Car
    EXPECT_EQ(FindObjectsOfType<WheelPart>().size(), 4u);  // 2, 3, 4 and the second Car's 9
}

TEST_F(LookupTest, ActivatingAndDestroyingChangesWhatFindsSee) {
    Object* track = engine->CurrentScene().FindByPath("Track");
    track->SetActive(true);
    EXPECT_EQ(FindObject("Track"), track);
    Destroy(*track);
    EXPECT_EQ(FindObject("Track"), nullptr);  // being destroyed already counts as gone
    engine->RunFrame();
    EXPECT_EQ(engine->CurrentScene().FindByPath("Track"), nullptr);
}

}  // namespace
}  // namespace vtr::test

// Node maths and hierarchy: points with scale, reparenting that keeps the world pose, LookAt in its
// degenerate cases, Find through inactive children and the order of Descendants.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/node.h"
#include "platform/core/world.h"
#include "tests/platform/core/core_test_support.h"

namespace vtr::test {
namespace {

class NodeTest : public EngineTest {};

// Compares one component at a time, so a failure names the axis. The reported line is the one in
// here, not the caller's, so use SCOPED_TRACE or a message when calling it from a loop.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Looks for NaN and infinity as well as the length, since those are what a division by a zero
// length leaves behind in the degenerate LookAt cases.
bool IsUnit(const Quaternion& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return std::isfinite(length) && std::fabs(length - 1.0f) < 1e-4f;
}

TEST_F(NodeTest, PointsUsePositionRotationAndScaleDirectionsRotationOnly) {
    Node& parent = CreateObject("Parent").GetNode();
    Node& child = CreateObject("Child").GetNode();
    // Attached while both nodes are still at their defaults, so the values set below are purely
    // local to the parent.
    child.SetParent(&parent, false);
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::AngleAxis(90, Vector3::up));  // +Z turns to +X
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    // Scale, then rotation, then position: (0,0,1) doubles to (0,0,2), turns to (2,0,0) and moves
    // to (12,0,0).
    ExpectNear(child.Position(), {12, 0, 0});
    // The same path with a part that the turn leaves alone: (0,1,1) becomes (0,2,2), then (2,2,0),
    // then (12,2,0). The inverse below walks it backwards.
    ExpectNear(parent.TransformPoint({0, 1, 1}), {12, 2, 0});
    ExpectNear(parent.InverseTransformPoint({12, 2, 0}), {0, 1, 1});
    // The length stays 1 although the parent's scale is 2, because directions ignore scale and
    // position.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    // Moving the parent moves the cached child pose too.
    parent.SetPosition({0, 5, 0});
    // The child's offset is still (2,0,0) after scale and turn, now added to (0,5,0). The child's
    // position was read above, so a pose kept from then would show up here as (12,0,0).
    ExpectNear(child.Position(), {2, 5, 0});
}

TEST_F(NodeTest, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    Node& parent = CreateObject("Parent").GetNode();
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    // An uneven scale, so that a conversion which applies it to the wrong axis or before the turn
    // gives a visibly wrong position.
    parent.SetLocalScale({2, 1, 1});
    Node& kept = CreateObject("Kept").GetNode();
    kept.SetPosition({1, 2, 3});
    kept.SetRotation(Quaternion::AngleAxis(30, Vector3::right));
    // The local position is worked out anew to hold the world pose. The offset from the parent is
    // (-4,2,3), turned back it is (-3,2,-4), and divided by the scale it is (-1.5,2,-4).
    kept.SetParent(&parent);
    ExpectNear(kept.Position(), {1, 2, 3});
    // Compared by the angle between the two, as the rotation went through the parent's and back
    // and may have picked up rounding.
    EXPECT_LT(Quaternion::Angle(kept.Rotation(), Quaternion::AngleAxis(30, Vector3::right)), 0.01f);

    Node& moved = CreateObject("Moved").GetNode();
    moved.SetPosition({1, 0, 0});
    moved.SetParent(&parent, false);
    ExpectNear(moved.LocalPosition(), {1, 0, 0});
    // Here the local position is what stays, so the world position jumps: (1,0,0) is scaled to
    // (2,0,0), turned to (0,0,-2) and ends at (5,0,-2).
    ExpectNear(moved.Position(), parent.TransformPoint({1, 0, 0}));

    kept.SetParent(nullptr);
    ExpectNear(kept.Position(), {1, 2, 3});
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST_F(NodeTest, WorldVersionChangesWithEveryChangeUpTheChainOnly) {
    Node& root = CreateObject("Root").GetNode();
    Node& parent = CreateObject("Parent").GetNode();
    Node& child = CreateObject("Child").GetNode();
    Node& sibling = CreateObject("Sibling").GetNode();
    Node& other = CreateObject("Other").GetNode();
    parent.SetParent(&root);
    child.SetParent(&parent);
    sibling.SetParent(&parent);
    EXPECT_NE(child.WorldVersion(), sibling.WorldVersion()) << "versions are unique to a node";

    // The cases share one tree and run in order. "An unrelated node moves" has to come before "a
    // new parent", which puts that node above the child.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool changes;
    } cases[] = {
        {"reading the pose", [&] { (void)child.Position(); }, false},
        {"a sibling moves",
         [&] {
             sibling.SetLocalPosition({1, 0, 0});
         },
         false},
        {"an unrelated node moves",
         [&] {
             other.SetPosition({0, 3, 0});
         },
         false},
        {"the node moves",
         [&] {
             child.SetLocalPosition({0, 0, 1});
         },
         true},
        {"the parent turns", [&] { parent.SetLocalRotation(Quaternion::AngleAxis(10, Vector3::up)); }, true},
        {"the root scales",
         [&] {
             root.SetLocalScale({2, 2, 2});
         },
         true},
        {"the simulation moves the root",
         [&] {
             root.SetWorldPoseFromSimulation({1, 1, 1}, Quaternion());
         },
         true},
        {"a new parent", [&] { parent.SetParent(&other); }, true},
        {"a write of the same pose", [&] { child.SetLocalPosition(child.LocalPosition()); }, true},
    };
    for (const auto& c : cases) {
        // Taken again for each case, so the result covers that one change and not those before it.
        const uint64_t before = child.WorldVersion();
        c.apply();
        EXPECT_EQ(child.WorldVersion() != before, c.changes) << c.change;
        // Asking for the version must not move it, or whoever stores it would find a change at
        // every check.
        EXPECT_EQ(child.WorldVersion(), child.WorldVersion()) << c.change << ": stable once read";
    }
}

// Caches that watch a few nodes skip their checks while the notice holds, so every change that
// can reach a watched node must move it, and the busy rest of the scene must leave it alone.
TEST_F(NodeTest, WatchedChangesGrowOnlyWithChangesThatReachAWatchedNode) {
    Object& rootObject = CreateObject("Root");
    Object& watchedObject = CreateObject("Watched");
    Object& childObject = CreateObject("Child");
    Object& otherObject = CreateObject("Other");
    Node& root = rootObject.GetNode();
    Node& watched = watchedObject.GetNode();
    Node& other = otherObject.GetNode();
    watched.SetParent(&root);
    childObject.GetNode().SetParent(&watched);
    Component& component = watchedObject.AddComponent<Recorder>();
    // From here on changes that reach this node are counted, until the matching RemoveWatcher at
    // the end. The component was added before, so it plays no part in the counts.
    watched.AddWatcher();

    // Order matters: some cases depend on whether the pose was read since the last move, and the
    // later ones on "Other" having become the parent.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool notices;
    } cases[] = {
        {"reading the pose", [&] { (void)watched.Position(); }, false},
        {"an unrelated node moves",
         [&] {
             other.SetPosition({0, 3, 0});
         },
         false},
        {"the simulation moves an unrelated node",
         [&] {
             other.SetWorldPoseFromSimulation({1, 0, 0}, {});
         },
         false},
        {"a child of the watched node moves",
         [&] {
             // Changes travel down the tree, not up: a child's move leaves the watched node's own
             // pose as it was.
             childObject.GetNode().SetLocalPosition({1, 0, 0});
         },
         false},
        {"an unrelated object switches off", [&] { otherObject.SetActive(false); }, false},
        {"an unrelated object switches back on", [&] { otherObject.SetActive(true); }, false},
        {"an unrelated object changes layer", [&] { otherObject.SetLayer(5); }, false},
        {"the node moves",
         [&] {
             // Gives a notice because the first case read the pose and nothing has moved the node
             // since.
             watched.SetLocalPosition({0, 0, 1});
         },
         true},
        {"the root moves, the pose unread since the last move",
         [&] {
             // No notice, because the move before already gave one and nobody has read the pose in
             // between. A watcher that has not looked yet is still due to look.
             root.SetLocalPosition({2, 0, 0});
         },
         false},
        {"the root moves after a read",
         [&] {
             (void)watched.Position();
             // The read makes the kept pose current again, so the next move above the node must be
             // announced. This is the same kind of change as in the case before, with the opposite
             // result.
             root.SetLocalScale({2, 2, 2});
         },
         true},
        {"the simulation moves the root",
         [&] {
             (void)watched.Position();
             root.SetWorldPoseFromSimulation({1, 1, 1}, {});
         },
         true},
        {"a new parent",
         [&] {
             (void)watched.Position();
             // "Other" is the parent from here on. Switching it off gave no notice earlier and has
             // to give one in the cases below.
             watched.SetParent(&other);
         },
         true},
        {"its object changes layer", [&] { watchedObject.SetLayer(3); }, true},
        {"its object is given the layer it has", [&] { watchedObject.SetLayer(3); }, false},
        {"its object switches off", [&] { watchedObject.SetActive(false); }, true},
        {"its object switches back on", [&] { watchedObject.SetActive(true); }, true},
        {"the parent switches off", [&] { otherObject.SetActive(false); }, true},
        {"the parent switches back on", [&] { otherObject.SetActive(true); }, true},
        {"a component on it is disabled", [&] { component.SetEnabled(false); }, true},
        {"a component on it is destroyed", [&] { Destroy(component); }, true},
    };
    for (const auto& c : cases) {
        // The counter belongs to the class, not to a node, so a case passes as unnoticed only if
        // no watched node was reached.
        const uint64_t before = Node::WatchedChanges();
        c.apply();
        EXPECT_EQ(Node::WatchedChanges() != before, c.notices) << c.change;
    }

    watched.RemoveWatcher();
    (void)watched.Position();
    // The pose was read just before, so a move would be announced if the node were still watched.
    // Without that read, the silence below would prove nothing about RemoveWatcher.
    const uint64_t before = Node::WatchedChanges();
    watched.SetLocalPosition({5, 0, 0});
    watchedObject.SetLayer(7);
    EXPECT_EQ(Node::WatchedChanges(), before) << "no longer watched";
}

// World matrices are kept between reads and local matrices between writes: after every kind of
// write, to the node or above it, the kept matrix is the product worked out afresh.
TEST_F(NodeTest, KeptWorldMatricesFollowEveryWriteToTheNodeOrAboveIt) {
    Node& root = CreateObject("Root").GetNode();
    Node& parent = CreateObject("Parent").GetNode();
    Node& child = CreateObject("Child").GetNode();
    Node& other = CreateObject("Other").GetNode();
    parent.SetParent(&root);
    child.SetParent(&parent);
    // Off the origin, so that going below it in the later case changes the matrices and not just
    // the parent.
    other.SetPosition({0, 0, 4});
    // Built from the position, rotation and scale each time, so it does not lean on the kept
    // matrices under test.
    auto local = [](const Node& n) {
        return Matrix4x4::TRS(n.LocalPosition(), n.LocalRotation(), n.LocalScale());
    };
    // Multiplies upwards from the node, each ancestor on the left: for child, parent and root that
    // is root * parent * child. The order matters, as matrix products do not commute.
    auto fresh = [&local](const Node& n) {
        Matrix4x4 m = local(n);
        for (const Node* up = n.Parent(); up != nullptr; up = up->Parent()) m = local(*up) * m;
        return m;
    };
    const struct {
        const char* write;
        std::function<void()> apply;
    } cases[] = {
        {"the node's position",
         [&] {
             child.SetLocalPosition({1, 2, 3});
         }},
        {"the node's rotation", [&] { child.SetLocalRotation(Quaternion::Euler(10, 20, 30)); }},
        {"the node's scale",
         [&] {
             child.SetLocalScale({1, 2, 0.5f});
         }},
        {"the node's world pose",
         [&] {
             child.SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
         }},
        {"the parent's position",
         [&] {
             parent.SetLocalPosition({0, -1, 2});
         }},
        {"the root turns",
         [&] {
             root.Rotate({0, 45, 0});
         }},
        {"the simulation moves the root",
         [&] {
             root.SetWorldPoseFromSimulation({3, 1, 2}, Quaternion::Euler(5, 0, 0));
         }},
        {"a new parent, keeping the world pose", [&] { parent.SetParent(&other); }},
        {"a new parent, keeping the local pose", [&] { child.SetParent(&root, false); }},
    };
    for (const auto& c : cases) {
        (void)child.LocalToWorld();  // kept from here
        // The read just before fills the kept matrix. Without it there would be nothing out of
        // date to find, and a write that forgets to mark the matrix would pass.
        c.apply();
        EXPECT_EQ(child.LocalToWorld(), fresh(child)) << c.write;
        const Matrix4x4& world = child.LocalToWorld();
        // Elements 12 to 14 hold the translation, so the position and the matrix must tell the
        // same story.
        EXPECT_EQ(child.Position(), Vector3(world.m[12], world.m[13], world.m[14])) << c.write;
        // Going out and back must give the same point, also under the uneven scale of (1,2,0.5)
        // that the third case sets.
        ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
    }
}

TEST_F(NodeTest, SetParentRefusesACycle) {
    Node& a = CreateObject("A").GetNode();
    Node& b = CreateObject("B").GetNode();
    b.SetParent(&a);
    // A is already above B, so this would close a loop, and walks up the parents would not end.
    // The call changes nothing and raises no error: both links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(NodeTest, LookAtPointsForwardAndStaysValidInDegenerateCases) {
    Node& node = CreateObject("Looker").GetNode();
    node.SetPosition({0, 0, 0});
    node.LookAt({10, 0, 0});
    ExpectNear(node.Forward(), {1, 0, 0});
    ExpectNear(node.Up(), {0, 1, 0});

    // Straight up along the world up: forward still points at the target.
    node.LookAt({0, 10, 0});
    // The direction is parallel to the up vector here, so their cross product is zero and cannot
    // supply the sideways axis. The unit check catches a rotation built from it.
    EXPECT_TRUE(IsUnit(node.Rotation()));
    ExpectNear(node.Forward(), {0, 1, 0});

    // At its own position: the rotation stays as it was.
    const Quaternion before = node.Rotation();
    node.LookAt({0, 0, 0});
    // The rotation kept is the one from the straight-up case, so falling back to no rotation at
    // all would fail here.
    EXPECT_EQ(node.Rotation(), before);

    // A zero up vector still gives a valid rotation.
    node.LookAt({0, 0, 5}, Vector3::zero);
    EXPECT_TRUE(IsUnit(node.Rotation()));
    ExpectNear(node.Forward(), {0, 0, 1});
}

TEST_F(NodeTest, RotateAndTranslateInSelfAndWorldSpace) {
    Node& node = CreateObject("Mover").GetNode();
    // A quarter turn makes own and world axes differ, so the two calls to Translate cannot be
    // mistaken for each other.
    node.SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    node.Translate({0, 0, 1});  // own forward is world +X
    ExpectNear(node.Position(), {1, 0, 0});
    // World space ignores the turn: (0,0,1) is added as it is, giving (1,0,1).
    node.Translate({0, 0, 1}, Space::World);
    ExpectNear(node.Position(), {1, 0, 1});
    // Adds to the 90 degrees already there. At 180 the node faces (0,0,-1), and the half turn back
    // below brings it to (0,0,1).
    node.Rotate({0, 90, 0});
    ExpectNear(node.Forward(), {0, 0, -1});
    node.Rotate(Vector3::up, -180, Space::World);
    ExpectNear(node.Forward(), {0, 0, 1});
}

TEST_F(NodeTest, FindWalksChildPathsIncludingInactiveChildren) {
    Object& car = CreateObject("Car");
    Object& tag = CreateObject("_RacerTag");
    Object& name = CreateObject("Name");
    tag.GetNode().SetParent(&car.GetNode());
    name.GetNode().SetParent(&tag.GetNode());
    // Find goes through the inactive tag to its child, unlike FindObject, which sees active
    // objects only.
    tag.SetActive(false);
    EXPECT_EQ(car.GetNode().Find("_RacerTag/Name"), &name.GetNode());
    EXPECT_EQ(car.GetNode().Find("_RacerTag"), &tag.GetNode());
    EXPECT_EQ(car.GetNode().Find("_RacerTag/Place"), nullptr);
    // A slash at the end asks for one more child, with an empty name, and there is none. A wholly
    // empty path is different and gives the node itself.
    EXPECT_EQ(car.GetNode().Find("_RacerTag/"), nullptr);
    EXPECT_EQ(car.GetNode().Find(""), &car.GetNode());
}

TEST_F(NodeTest, DescendantsArePreOrderAndSkipInactiveSubtreesUnlessAsked) {
    Object& root = CreateObject("Waypoints");
    // Makes an object and attaches it at once, so siblings stand in the order of these calls,
    // which the expected lists rely on.
    auto child = [](Object& parent, const char* name) -> Object& {
        Object& object = CreateObject(name);
        object.GetNode().SetParent(&parent.GetNode());
        return object;
    };
    Object& one = child(root, "1");
    child(one, "1a");
    Object& two = child(root, "2");
    child(two, "2a");
    child(root, "3");
    // Just "2" is switched off. "2a" keeps its own setting, so its absence from the first list
    // shows that the whole subtree is skipped.
    two.SetActive(false);

    auto names = [](const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        for (const Node* node : nodes) out.push_back(node->GetObject().Name());
        return out;
    };
    std::vector<Node*> active;
    root.GetNode().Descendants(active, false);
    // The start node is not part of the result, and "1a" comes before "3": each child is followed
    // by its own subtree.
    EXPECT_EQ(names(active), (std::vector<std::string>{"1", "1a", "3"}));
    std::vector<Node*> all;
    root.GetNode().Descendants(all, true);
    EXPECT_EQ(names(all), (std::vector<std::string>{"1", "1a", "2", "2a", "3"}));
}

}  // namespace
}  // namespace vtr::test

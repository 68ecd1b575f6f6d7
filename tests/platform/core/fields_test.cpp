// Reflection: enums registered at global scope for a type inside namespace vtr, and the field
// kinds the traits give each C++ type.

#include <gtest/gtest.h>

#include "platform/core/fields.h"
#include "platform/core/template.h"

namespace vtr {
// The gaps between the values matter: they tell a lookup by value from one by position, and leave
// 5 without a member.
enum class RaceKindForTest { Sprint = 0, Circuit = 10, TimeAttack = 30 };
// An unscoped enum has to register the same way; its members take the values 0 and 1.
enum eUnscopedForTest { OneTimeEach, AUTOCLOSED };
}  // namespace vtr

VTR_ENUM(vtr::RaceKindForTest, Sprint, Circuit, TimeAttack);
VTR_ENUM(vtr::eUnscopedForTest, OneTimeEach, AUTOCLOSED);

namespace vtr::test {
namespace {

// A plain struct with a Fields method, which is what makes it count as a nested block of fields.
struct Block {
    float radius = 0.3f;
    void Fields(FieldVisitor& f) { f("radius", radius); }
};

// Has no relation to Component, yet a Ref to it is expected to be a component reference, so
// components can be referred to by an interface they implement.
class SomeInterface {
public:
    virtual ~SomeInterface() = default;
};

TEST(FieldsTest, EnumsRegisteredAtGlobalScopeKnowTheirMembers) {
    const EnumInfo& info = EnumTraits<RaceKindForTest>::info;
    // The registered name leaves out the namespace, although the macro was given the qualified
    // type.
    EXPECT_EQ(info.typeName, "RaceKindForTest");
    EXPECT_EQ(info.NameOf(30), "TimeAttack");
    EXPECT_EQ(info.NameOf(5), "");
    // Starts at a value no member has, so the 10 below can only come from the lookup. ValueOf
    // reports success by its result and hands the number back through this argument.
    int64_t value = -1;
    EXPECT_TRUE(info.ValueOf("Circuit", value));
    EXPECT_EQ(value, 10);
    // Member names are matched with case.
    EXPECT_FALSE(info.ValueOf("circuit", value));
    EXPECT_EQ(info.AllowedNames(), "Sprint, Circuit, TimeAttack");
    EXPECT_EQ(EnumTraits<eUnscopedForTest>::info.NameOf(1), "AUTOCLOSED");

    RaceKindForTest field = RaceKindForTest::Sprint;
    // The reference pairs the address of the variable with a description of its type. Writing 30
    // through the type's setter must therefore change the local itself, and the getter must read
    // it back as a plain number.
    const FieldRef ref = MakeFieldRef(field);
    EXPECT_EQ(ref.Kind(), FieldKind::Enum);
    ref.type->setEnum(ref.field, 30);
    EXPECT_EQ(field, RaceKindForTest::TimeAttack);
    EXPECT_EQ(ref.type->getEnum(ref.field), 30);
}

TEST(FieldsTest, EachFieldTypeMapsToItsKind) {
    struct Case {
        FieldKind actual;
        FieldKind expected;
    };
    // Several of these are left uninitialised: the test is about the kind that follows from each
    // C++ type, not about values.
    bool b;
    int i;
    int64_t l;
    float f;
    double d;
    std::string s;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Color c;
    Rect r;
    AnimationCurve curve;
    LayerMask mask;
    RaceKindForTest e;
    ObjectRef object;
    NodeRef node;
    Ref<Component> component;
    Ref<SomeInterface> interface;
    std::shared_ptr<Template> asset;
    std::vector<Ref<Object>> list;
    Block block;
    const Case cases[] = {
        {MakeFieldRef(b).Kind(), FieldKind::Bool},
        {MakeFieldRef(i).Kind(), FieldKind::Int},
        {MakeFieldRef(l).Kind(), FieldKind::Int64},
        {MakeFieldRef(f).Kind(), FieldKind::Float},
        {MakeFieldRef(d).Kind(), FieldKind::Double},
        {MakeFieldRef(s).Kind(), FieldKind::String},
        {MakeFieldRef(v2).Kind(), FieldKind::Vector2},
        {MakeFieldRef(v3).Kind(), FieldKind::Vector3},
        {MakeFieldRef(v4).Kind(), FieldKind::Vector4},
        {MakeFieldRef(q).Kind(), FieldKind::Quaternion},
        {MakeFieldRef(c).Kind(), FieldKind::Color},
        {MakeFieldRef(r).Kind(), FieldKind::Rect},
        {MakeFieldRef(curve).Kind(), FieldKind::Curve},
        {MakeFieldRef(mask).Kind(), FieldKind::LayerMask},
        {MakeFieldRef(e).Kind(), FieldKind::Enum},
        {MakeFieldRef(object).Kind(), FieldKind::ObjectRef},
        {MakeFieldRef(node).Kind(), FieldKind::NodeRef},
        {MakeFieldRef(component).Kind(), FieldKind::ComponentRef},
        {MakeFieldRef(interface).Kind(), FieldKind::ComponentRef},
        {MakeFieldRef(asset).Kind(), FieldKind::Asset},
        {MakeFieldRef(list).Kind(), FieldKind::List},
        {MakeFieldRef(block).Kind(), FieldKind::Struct},
    };
    // The rows have no names, so the index is printed to find the one that failed.
    for (size_t n = 0; n < std::size(cases); ++n)
        EXPECT_EQ(cases[n].actual, cases[n].expected) << "case " << n;
    // Both kinds of reference also carry the name of their target type, without the namespace.
    EXPECT_EQ(MakeFieldRef(interface).type->typeName, "SomeInterface");
    EXPECT_EQ(MakeFieldRef(asset).type->assetKind, "Template");
}

TEST(FieldsTest, LayerMaskContainsOnlyItsLayers) {
    // Bit n stands for layer n. The unsigned literals keep the shift into bit 31 clear of the sign
    // bit of an int.
    const LayerMask mask{(1u << 8) | (1u << 31)};
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(9));
    // Layers outside 0 to 31 must be turned down before any shift, because shifting a 32-bit value
    // by -1 or 32 is undefined in C++.
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));
}

}  // namespace
}  // namespace vtr::test

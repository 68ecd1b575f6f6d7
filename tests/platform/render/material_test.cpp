/*
 * Checks that materials are shared until someone asks for their own, and that bad files are
 * reported. The fixture puts one lamp file in the test's resources; a scene with two renderers
 * naming it then shows which calls reach the shared asset and which reach a renderer's own
 * instance. The tests without the fixture work on materials built in code or parsed from text, so
 * they need no resource folder.
 */
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/render/render_test_support.h"

namespace vtr {
namespace {

class MaterialTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Written before a test loads its scene, because the renderers there refer to the file by
        // name. Its _Intensity of 0 is the value the tests expect to survive in the asset.
        resources.Write("materials/lamp.json",
                        R"({"shader": "Lamp", "color": [1, 0.5, 0], "floats": {"_Intensity": 0}})");
    }
};

// Two cars' lamps share one material file.
constexpr std::string_view kTwoLamps = R"({"objects": [
  {"name": "LampA", "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:sphere"}},
                                   {"type": "MeshRenderer", "fields": {"materials": ["materials/lamp"]}}]},
  {"name": "LampB", "components": [{"type": "MeshFilter", "fields": {"mesh": "primitive:sphere"}},
                                   {"type": "MeshRenderer", "fields": {"materials": ["materials/lamp"]}}]}
]})";

TEST_F(MaterialTest, RendererInstancesAreIndependent) {
    ASSERT_TRUE(Load(kTwoLamps));
    auto* a = FindObject("LampA")->GetComponent<MeshRenderer>();
    auto* b = FindObject("LampB")->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial()) << "one asset for one file";
    EXPECT_EQ(a->SharedMaterial()->GetShader().Kind(), ShaderKind::Lamp);

    // The first GetMaterial gives this renderer an instance of its own, so the 3 lands there; the
    // asset that both renderers share keeps the 0 from the file.
    a->GetMaterial()->SetFloat("_Intensity", 3.0f);
    EXPECT_FLOAT_EQ(a->Materials()[0]->GetFloat("_Intensity"), 3.0f);
    EXPECT_FLOAT_EQ(b->Materials()[0]->GetFloat("_Intensity"), 0.0f) << "the other car stays dark";
    EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_Intensity"), 0.0f) << "the asset is untouched";
    EXPECT_EQ(a->GetMaterial(), a->Materials()[0].get()) << "the instance is made once";
    EXPECT_EQ(a->DrawnMaterials()[0].get(), a->GetMaterial()) << "and drawn from then on";
    EXPECT_EQ(b->DrawnMaterials()[0].get(), b->GetMaterial());

    // SetMaterials uses the given material as it is.
    auto own = std::make_shared<Material>(*a->SharedMaterial());
    // Once a renderer has been handed a material, GetMaterial returns that very object: no further
    // copy is made, so the caller's pointer still controls what is set.
    a->SetMaterials({own});
    EXPECT_EQ(a->GetMaterial(), own.get());
}

TEST(Material, CopiesAndShaders) {
    ASSERT_NE(Shader::Find("Diffuse"), nullptr);
    EXPECT_EQ(Shader::Find("Diffuse")->Kind(), ShaderKind::Diffuse);
    EXPECT_EQ(Shader::Find("Transparent")->Kind(), ShaderKind::Transparent);
    // An unknown name gives null, not a fallback shader; only a Material built without a shader
    // falls back to Diffuse.
    EXPECT_EQ(Shader::Find("Bumped"), nullptr);

    Material original(Shader::Find("Unlit"));
    EXPECT_EQ(Material().GetShader().Kind(), ShaderKind::Diffuse) << "no shader means Diffuse";
    original.SetColor(Color::red);
    original.SetFloat("_Intensity", 2.0f);
    original.SetMainTextureOffset({0.25f, 0});
    // The copy takes colour, offset and floats as they stand now. Later writes to it must not
    // reach back: the original keeps its 2 and does not gain _Other.
    Material copy(original);
    copy.SetFloat("_Intensity", 1.0f);
    copy.SetFloat("_Other", 5.0f);
    EXPECT_EQ(copy.GetColor(), Color::red);
    EXPECT_EQ(copy.MainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_FLOAT_EQ(original.GetFloat("_Intensity"), 2.0f);
    EXPECT_FALSE(original.HasFloat("_Other"));
    // The second argument is what an absent float reads as, which tells "not set" apart from a
    // stored 0.
    EXPECT_FLOAT_EQ(original.GetFloat("_Missing", -1.0f), -1.0f);
    EXPECT_EQ(copy.PassCount(), 1);
    EXPECT_TRUE(copy.SetPass(0));
    // With a single pass, 0 is the only index accepted; 1 is refused through the return value.
    EXPECT_FALSE(copy.SetPass(1));
}

TEST(Material, FileErrorsAreReported) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule, from a wrong value under a known key to a root that is no object
    // and text that ends too early.
    const Case cases[] = {
        {"{\"shader\": \"Bumped\"}", "\"shader\" must be one of"},
        {"{\"color\": [1, 0]}", "\"color\" must be"},
        {"{\"mainTextureScale\": \"big\"}", "\"mainTextureScale\" must be [x, y]"},
        {"{\"floats\": {\"_Intensity\": \"hot\"}}", "float \"_Intensity\" must be a number"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"shader\": ", "does not parse"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the counts of exactly 1 are not raised by the
        // warnings of earlier cases.
        Log::Capture log;
        EXPECT_EQ(Material::FromJson(c.text, "materials/bad"), nullptr) << c.text;
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.message), 1) << c.text;
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "materials/bad"), 1) << c.text;
    }
    const auto good = Material::FromJson(
        R"({"shader": "Transparent", "color": [0, 0, 0, 0.5], "mainTextureScale": [2, 3], "floats": {"_X": 1.5}})",
        "materials/good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetShader().Kind(), ShaderKind::Transparent);
    EXPECT_EQ(good->GetColor(), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(good->MainTextureScale(), Vector2(2, 3));
    EXPECT_FLOAT_EQ(good->GetFloat("_X"), 1.5f);
}

TEST_F(MaterialTest, MissingFileShowsMagentaOnce) {
    Log::Capture log;
    const auto first = Material::Load("materials/none");
    // The failed load is remembered under its name: the second call returns the same magenta
    // material and adds no second warning, so a file used by many renderers does not flood the
    // log.
    const auto second = Material::Load("materials/none");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetColor(), Color::magenta);
    EXPECT_EQ(first->Name(), "materials/none");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "materials/none"), 1);
}

}  // namespace
}  // namespace vtr

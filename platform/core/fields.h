#pragma once
// Reflection of scene-settable fields. A component lists its fields once, under their scene names:
//
//   void Race_Manager::Fields(FieldVisitor& f) {
//       f("Waypoints", Waypoints);        // Ref<Object>: a scene path in files
//       f("RaceType", RaceType);          // an enum registered with VTR_ENUM: by member name
//       f("RaceLaps", RaceLaps);
//       f("AIRacerPrefab", AIRacerPrefab);  // std::vector<std::shared_ptr<Template>>
//   }
//
// The same visitor serves loading, saving, printing, the --set switch and the inspector. Each C++
// field type maps to a FieldKind through FieldTraits; nested data blocks are structs with their own
// `void Fields(FieldVisitor&)`; lists are std::vector of any supported type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace vtr {

class Object;
class Component;
class FieldVisitor;

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,  // Euler degrees in files
    Color,
    Rect,
    Curve,
    Enum,       // by member name in files
    LayerMask,  // a list of layer names, or a number, in files
    ObjectRef,  // a scene path in files
    NodeRef,
    ComponentRef,  // the path of the object carrying it; the first component of the field's type
    Asset,         // a resource name in files (textures, clips, materials, skins, templates)
    List,
    Struct,
};

// A 32-bit set of layers (bit i = layer i).
struct LayerMask {
    uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0; }
    static LayerMask All() { return {0xFFFFFFFFu}; }
    bool operator==(const LayerMask&) const = default;
};

// Names and values of an enum, registered with VTR_ENUM.
struct EnumEntry {
    std::string_view name;
    int64_t value;
};
struct EnumInfo {
    std::string_view typeName;
    const EnumEntry* entries;
    size_t count;
    // The member name of VALUE, or "" when it is none of them.
    std::string_view NameOf(int64_t value) const;
    bool ValueOf(std::string_view name, int64_t& value) const;
    // "Sprint, Circuit, TimeAttack, ..." for error messages.
    std::string AllowedNames() const;
};
template <class E>
struct EnumTraits;  // specialised by VTR_ENUM

struct FieldRef;

// What the visitors need to know of one C++ field type beyond its kind.
struct FieldType {
    constexpr FieldType(FieldKind k, std::string_view name) : kind(k), typeName(name) {}
    FieldKind kind;
    std::string_view typeName;  // for messages: "float", "RaceTypeEnum", "Texture", ...
    // Enum
    const EnumInfo* enumInfo = nullptr;
    int64_t (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int64_t value) = nullptr;
    // List
    size_t (*listSize)(const void* field) = nullptr;
    void (*listResize)(void* field, size_t size) = nullptr;
    FieldRef (*listElement)(void* field, size_t index) = nullptr;
    // Struct
    void (*visitStruct)(void* field, FieldVisitor& visitor) = nullptr;
    // ObjectRef, NodeRef, ComponentRef: point the reference at OBJECT (or clear it with nullptr);
    // false when OBJECT has no component of the field's type.
    bool (*assignObject)(void* field, Object* object) = nullptr;
    Object* (*referencedObject)(const void* field) = nullptr;
    // Asset: load by resource name ("" clears); false when the resource cannot be found.
    std::string_view assetKind;
    bool (*assignAsset)(void* field, std::string_view name) = nullptr;
    // The asset's name, valid while the field holds the asset; empty when it holds none.
    std::string_view (*assetName)(const void* field) = nullptr;
};

struct FieldRef {
    const FieldType* type;
    void* field;
    FieldKind Kind() const { return type->kind; }
    template <class T>
    T& As() const {
        return *static_cast<T*>(field);
    }
};

template <class T, class Enable = void>
struct FieldTraits;  // maps a C++ type to its FieldType; see the specialisations below

template <class T>
FieldRef MakeFieldRef(T& field) {
    return FieldRef{&FieldTraits<T>::type, &field};
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    template <class T>
    void operator()(const char* name, T& field) {
        Visit(name, MakeFieldRef(field));
    }
    virtual void Visit(const char* name, const FieldRef& field) = 0;
};

// ---- Asset kinds. A module that defines an asset type registers its loader:
//   template <> struct AssetTraits<Texture> { static constexpr std::string_view kind = "Texture"; };
//   AssetLoaders::Register<Texture>([](std::string_view name) { return LoadTexture(name); });
// and the type provides `const std::string& Name() const`.
template <class T>
struct AssetTraits;

namespace AssetLoaders {
using LoadFn = std::shared_ptr<void> (*)(std::string_view name);
void RegisterErased(std::string_view kind, LoadFn load);
bool HasLoader(std::string_view kind);
// Nothing when the resource cannot be loaded; LastError() then says why.
std::shared_ptr<void> LoadErased(std::string_view kind, std::string_view name);
// A loader that fails says why here (one line, e.g. "no file textures/x.png"); cleared by each load.
void SetLastError(std::string text);
const std::string& LastError();
template <class T>
void Register(std::shared_ptr<T> (*load)(std::string_view)) {
    // The erased loader keeps the typed one in a per-type slot.
    static std::shared_ptr<T> (*typed)(std::string_view) = nullptr;
    typed = load;
    RegisterErased(AssetTraits<T>::kind,
                   [](std::string_view name) -> std::shared_ptr<void> { return typed(name); });
}
template <class T>
std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(LoadErased(AssetTraits<T>::kind, name));
}
}  // namespace AssetLoaders

// ---- Specialisations.
namespace detail {
template <class T>
constexpr FieldType PlainFieldType(FieldKind kind, std::string_view name) {
    FieldType t{kind, name};
    return t;
}
inline Object* ObjectOfNode(const Node* node) {
    return node != nullptr ? &node->GetObject() : nullptr;
}
inline Node* NodeOfObject(Object* object) {
    return object != nullptr ? &object->GetNode() : nullptr;
}
// The class name of TYPE for messages, without namespaces ("IVtrUI", "Race_Manager").
std::string_view TypeDisplayName(const std::type_info& type);
}  // namespace detail

#define VTR_DETAIL_PLAIN_FIELD(CppType, Kind, Name)                                       \
    template <>                                                                           \
    struct FieldTraits<CppType> {                                                         \
        static inline const FieldType type = detail::PlainFieldType<CppType>(Kind, Name); \
    }
VTR_DETAIL_PLAIN_FIELD(bool, FieldKind::Bool, "bool");
VTR_DETAIL_PLAIN_FIELD(int32_t, FieldKind::Int, "int");
VTR_DETAIL_PLAIN_FIELD(int64_t, FieldKind::Int64, "int64");
VTR_DETAIL_PLAIN_FIELD(float, FieldKind::Float, "float");
VTR_DETAIL_PLAIN_FIELD(double, FieldKind::Double, "double");
VTR_DETAIL_PLAIN_FIELD(std::string, FieldKind::String, "string");
VTR_DETAIL_PLAIN_FIELD(Vector2, FieldKind::Vector2, "Vector2");
VTR_DETAIL_PLAIN_FIELD(Vector3, FieldKind::Vector3, "Vector3");
VTR_DETAIL_PLAIN_FIELD(Vector4, FieldKind::Vector4, "Vector4");
VTR_DETAIL_PLAIN_FIELD(Quaternion, FieldKind::Quaternion, "Quaternion");
VTR_DETAIL_PLAIN_FIELD(Color, FieldKind::Color, "Color");
VTR_DETAIL_PLAIN_FIELD(Rect, FieldKind::Rect, "Rect");
VTR_DETAIL_PLAIN_FIELD(AnimationCurve, FieldKind::Curve, "AnimationCurve");
VTR_DETAIL_PLAIN_FIELD(LayerMask, FieldKind::LayerMask, "LayerMask");
#undef VTR_DETAIL_PLAIN_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::Enum, EnumTraits<E>::info.typeName};
        t.enumInfo = &EnumTraits<E>::info;
        t.getEnum = [](const void* f) { return static_cast<int64_t>(*static_cast<const E*>(f)); };
        t.setEnum = [](void* f, int64_t v) { *static_cast<E*>(f) = static_cast<E>(v); };
        return t;
    }();
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::List, "list"};
        t.listSize = [](const void* f) { return static_cast<const std::vector<T>*>(f)->size(); };
        t.listResize = [](void* f, size_t n) { static_cast<std::vector<T>*>(f)->resize(n); };
        t.listElement = [](void* f, size_t i) { return MakeFieldRef((*static_cast<std::vector<T>*>(f))[i]); };
        return t;
    }();
};

// A nested data block: any class with `void Fields(FieldVisitor&)` that is not a component.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                                       std::is_invocable_v<decltype(&T::Fields), T&, FieldVisitor&>>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::Struct, "struct"};
        t.visitStruct = [](void* f, FieldVisitor& v) { static_cast<T*>(f)->Fields(v); };
        return t;
    }();
};

template <>
struct FieldTraits<Ref<Object>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::ObjectRef, "Object"};
        t.assignObject = [](void* f, Object* o) {
            *static_cast<Ref<Object>*>(f) = Ref<Object>(o);
            return true;
        };
        t.referencedObject = [](const void* f) { return static_cast<const Ref<Object>*>(f)->Get(); };
        return t;
    }();
};

template <>
struct FieldTraits<Ref<Node>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::NodeRef, "Node"};
        t.assignObject = [](void* f, Object* o) {
            *static_cast<Ref<Node>*>(f) = Ref<Node>(detail::NodeOfObject(o));
            return true;
        };
        t.referencedObject = [](const void* f) {
            return detail::ObjectOfNode(static_cast<const Ref<Node>*>(f)->Get());
        };
        return t;
    }();
};

// A reference to a component class or to an interface that components implement.
template <class T>
Object* ObjectOfComponentOrInterface(T* target) {
    if (target == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        return &target->GetObject();
    } else {
        const auto* component = dynamic_cast<const Component*>(target);
        return component != nullptr ? &component->GetObject() : nullptr;
    }
}
template <class T>
T* FindComponentOn(Object* object) {
    return object->GetComponent<T>();
}

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, Object> && !std::is_same_v<T, Node>>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::ComponentRef, detail::TypeDisplayName(typeid(T))};
        t.assignObject = [](void* f, Object* o) {
            T* found = o != nullptr ? FindComponentOn<T>(o) : nullptr;
            *static_cast<Ref<T>*>(f) = Ref<T>(found);
            return o == nullptr || found != nullptr;
        };
        t.referencedObject = [](const void* f) {
            return ObjectOfComponentOrInterface<T>(static_cast<const Ref<T>*>(f)->Get());
        };
        return t;
    }();
};

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static inline const FieldType type = [] {
        FieldType t{FieldKind::Asset, AssetTraits<T>::kind};
        t.assetKind = AssetTraits<T>::kind;
        t.assignAsset = [](void* f, std::string_view name) {
            auto& slot = *static_cast<std::shared_ptr<T>*>(f);
            if (name.empty()) {
                slot.reset();
                return true;
            }
            slot = AssetLoaders::Load<T>(name);
            return slot != nullptr;
        };
        t.assetName = [](const void* f) -> std::string_view {
            const auto& slot = *static_cast<const std::shared_ptr<T>*>(f);
            return slot ? std::string_view(slot->Name()) : std::string_view();
        };
        return t;
    }();
};

}  // namespace vtr

// ---- VTR_ENUM(Type, Member, Member, ...): registers the member names of an enum for scene files
// and messages. Up to 24 members.
#define VTR_DETAIL_ENUM_ENTRY(E, m) ::vtr::EnumEntry{#m, static_cast<int64_t>(E::m)},
#define VTR_DETAIL_FE_1(E, m) VTR_DETAIL_ENUM_ENTRY(E, m)
#define VTR_DETAIL_FE_2(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_1(E, __VA_ARGS__)
#define VTR_DETAIL_FE_3(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_2(E, __VA_ARGS__)
#define VTR_DETAIL_FE_4(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_3(E, __VA_ARGS__)
#define VTR_DETAIL_FE_5(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_4(E, __VA_ARGS__)
#define VTR_DETAIL_FE_6(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_5(E, __VA_ARGS__)
#define VTR_DETAIL_FE_7(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_6(E, __VA_ARGS__)
#define VTR_DETAIL_FE_8(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_7(E, __VA_ARGS__)
#define VTR_DETAIL_FE_9(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_8(E, __VA_ARGS__)
#define VTR_DETAIL_FE_10(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_9(E, __VA_ARGS__)
#define VTR_DETAIL_FE_11(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_10(E, __VA_ARGS__)
#define VTR_DETAIL_FE_12(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_11(E, __VA_ARGS__)
#define VTR_DETAIL_FE_13(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_12(E, __VA_ARGS__)
#define VTR_DETAIL_FE_14(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_13(E, __VA_ARGS__)
#define VTR_DETAIL_FE_15(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_14(E, __VA_ARGS__)
#define VTR_DETAIL_FE_16(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_15(E, __VA_ARGS__)
#define VTR_DETAIL_FE_17(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_16(E, __VA_ARGS__)
#define VTR_DETAIL_FE_18(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_17(E, __VA_ARGS__)
#define VTR_DETAIL_FE_19(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_18(E, __VA_ARGS__)
#define VTR_DETAIL_FE_20(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_19(E, __VA_ARGS__)
#define VTR_DETAIL_FE_21(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_20(E, __VA_ARGS__)
#define VTR_DETAIL_FE_22(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_21(E, __VA_ARGS__)
#define VTR_DETAIL_FE_23(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_22(E, __VA_ARGS__)
#define VTR_DETAIL_FE_24(E, m, ...) VTR_DETAIL_ENUM_ENTRY(E, m) VTR_DETAIL_FE_23(E, __VA_ARGS__)
#define VTR_DETAIL_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                           _19, _20, _21, _22, _23, _24, NAME, ...)                                         \
    NAME
#define VTR_DETAIL_FE(E, ...)                                                                               \
    VTR_DETAIL_FE_PICK(__VA_ARGS__, VTR_DETAIL_FE_24, VTR_DETAIL_FE_23, VTR_DETAIL_FE_22, VTR_DETAIL_FE_21, \
                       VTR_DETAIL_FE_20, VTR_DETAIL_FE_19, VTR_DETAIL_FE_18, VTR_DETAIL_FE_17,              \
                       VTR_DETAIL_FE_16, VTR_DETAIL_FE_15, VTR_DETAIL_FE_14, VTR_DETAIL_FE_13,              \
                       VTR_DETAIL_FE_12, VTR_DETAIL_FE_11, VTR_DETAIL_FE_10, VTR_DETAIL_FE_9,               \
                       VTR_DETAIL_FE_8, VTR_DETAIL_FE_7, VTR_DETAIL_FE_6, VTR_DETAIL_FE_5, VTR_DETAIL_FE_4, \
                       VTR_DETAIL_FE_3, VTR_DETAIL_FE_2, VTR_DETAIL_FE_1)                                   \
    (E, __VA_ARGS__)

// Call it at global scope, after the enum's namespace is closed, with the enum's qualified name:
//   VTR_ENUM(vtr::RaceTypeEnum, Sprint, Circuit, TimeAttack, LapKnockout, Speedtrap);
#define VTR_ENUM(QualifiedType, ...)                                                                      \
    template <>                                                                                           \
    struct vtr::EnumTraits<QualifiedType> {                                                               \
        static constexpr ::vtr::EnumEntry entries[] = {VTR_DETAIL_FE(QualifiedType, __VA_ARGS__)};        \
        static inline const ::vtr::EnumInfo info{::vtr::detail::UnqualifiedName(#QualifiedType), entries, \
                                                 sizeof(entries) / sizeof(entries[0])};                   \
    }

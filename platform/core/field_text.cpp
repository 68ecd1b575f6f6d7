/*
 * Turns a field into compact JSON-like text by switching on its kind and appending to the caller's
 * string. Scalars, vectors and names are written directly, while lists and data blocks recurse
 * into the same switch for their elements. Only the outermost value can go unquoted, since the
 * recursion always asks for quotes. All helpers share the one output string and only add to its
 * end, except that a layer mask may take back what it has just written.
 */
#include "platform/core/field_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/node.h"
#include "platform/core/object.h"
#include "platform/core/project_settings.h"
#include "platform/math/animation_curve.h"

namespace vtr {
namespace {

// The shortest text that reads back as the same number, with ".0" on whole numbers as in JSON.
template <class Number>
void AppendReal(Number value, std::string& out) {
    // JSON has no literal for these. Infinities carry their quotes even where the caller asked for
    // an unquoted top value, and NaN becomes a bare null.
    if (!std::isfinite(value)) {
        if (std::isnan(value))
            out += "null";
        else
            out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308.
    // to_chars writes no terminator, so the length must come from the returned end pointer.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    const std::string_view written(text, static_cast<size_t>(end - text));
    out += written;
    // Only digits and a minus sign means the number would read as an integer: 3 becomes 3.0 and -0
    // becomes -0.0, while 0.5 and 1e+20 already hold another character and stay as they are.
    if (written.find_first_not_of("-0123456789") == std::string_view::npos) out += ".0";
}

template <class Integer>
void AppendInteger(Integer value, std::string& out) {
    // The longest value, the lowest int64_t, takes 20 characters with its sign.
    char text[24];
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    out.append(text, static_cast<size_t>(end - text));
}

void AppendQuoted(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; as unsigned they are 0x80 or more and are
        // copied unchanged.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\b') {
            out += "\\b";
        } else if (c == '\f') {
            out += "\\f";
        } else if (code < 0x20) {
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendText(std::string_view text, std::string& out, bool quoted) {
    if (quoted)
        AppendQuoted(text, out);
    else
        out += text;
}

void AppendReals(std::initializer_list<float> values, std::string& out) {
    out += '[';
    bool first = true;
    for (const float value : values) {
        if (!first) out += ',';
        first = false;
        AppendReal(value, out);
    }
    out += ']';
}

// The scene path of OBJECT, root first, built without a list of the way up.
void AppendPath(const Object& object, std::string& out) {
    // The parents are written before the object's own name, so the recursion goes as deep as the
    // object sits in the tree. An object without a parent ends it and gets no leading slash.
    if (const Node* parent = object.GetNode().Parent()) {
        AppendPath(parent->GetObject(), out);
        out += '/';
    }
    out += object.Name();
}

// Declared ahead because data blocks make BlockWriter::Visit and AppendValue call each other.
void AppendValue(const FieldRef& field, std::string& out, bool quoted);

// Writes the members of one data block as "name":value pairs; the caller adds the braces. The
// comma state belongs to a single block, so each nested block needs a writer of its own.
class BlockWriter : public FieldVisitor {
public:
    explicit BlockWriter(std::string& out) : out_(out) {}
    void Visit(const char* name, const FieldRef& field) override {
        if (!first_) out_ += ',';
        first_ = false;
        AppendQuoted(name, out_);
        out_ += ':';
        AppendValue(field, out_, true);
    }

private:
    std::string& out_;
    bool first_ = true;
};

void AppendValue(const FieldRef& field, std::string& out, bool quoted) {
    switch (field.Kind()) {
        case FieldKind::Bool:
            out += field.As<bool>() ? "true" : "false";
            return;
        case FieldKind::Int:
            AppendInteger(field.As<int32_t>(), out);
            return;
        case FieldKind::Int64:
            AppendInteger(field.As<int64_t>(), out);
            return;
        case FieldKind::Float:
            AppendReal(field.As<float>(), out);
            return;
        case FieldKind::Double:
            AppendReal(field.As<double>(), out);
            return;
        case FieldKind::String:
            AppendText(field.As<std::string>(), out, quoted);
            return;
        case FieldKind::Vector2: {
            const Vector2& v = field.As<Vector2>();
            AppendReals({v.x, v.y}, out);
            return;
        }
        case FieldKind::Vector3: {
            const Vector3& v = field.As<Vector3>();
            AppendReals({v.x, v.y, v.z}, out);
            return;
        }
        case FieldKind::Vector4: {
            const Vector4& v = field.As<Vector4>();
            AppendReals({v.x, v.y, v.z, v.w}, out);
            return;
        }
        case FieldKind::Quaternion: {
            const Vector3 e = field.As<Quaternion>().EulerAngles();
            AppendReals({e.x, e.y, e.z}, out);
            return;
        }
        case FieldKind::Color: {
            const Color& c = field.As<Color>();
            AppendReals({c.r, c.g, c.b, c.a}, out);
            return;
        }
        case FieldKind::Rect: {
            const Rect& r = field.As<Rect>();
            AppendReals({r.x, r.y, r.width, r.height}, out);
            return;
        }
        case FieldKind::Curve: {
            out += '[';
            bool first = true;
            for (const Keyframe& key : field.As<AnimationCurve>().keys()) {
                if (!first) out += ',';
                first = false;
                // An infinite tangent comes out as a string among numbers, for example
                // [0.0,1.0,"Infinity",0.0].
                AppendReals({key.time, key.value, key.inTangent, key.outTangent}, out);
            }
            out += ']';
            return;
        }
        case FieldKind::Enum: {
            const int64_t value = field.type->getEnum(field.field);
            const std::string_view name = field.type->enumInfo->NameOf(value);
            // A value that matches no registered member is kept as its bare number, without quotes
            // even inside a list.
            if (name.empty())
                AppendInteger(value, out);
            else
                AppendText(name, out, quoted);
            return;
        }
        case FieldKind::LayerMask: {
            const uint32_t bits = field.As<LayerMask>().bits;
            const ProjectSettings& project = ProjectSettings::Current();
            // Marks where this mask begins, so that falling back to the number removes only the
            // partial list and not the text before it. With bits 0 and 2 set and layer 2 unnamed,
            // the list already holds the name of layer 0 when it is cut back and replaced by 5. An
            // empty mask gives [].
            const size_t start = out.size();
            out += '[';
            for (int layer = 0; layer < 32; ++layer) {
                if ((bits & (1u << layer)) == 0) continue;
                const std::string_view name = project.IndexToName(layer);
                if (name.empty()) {  // an unnamed layer: only the number says it
                    out.resize(start);
                    AppendInteger(bits, out);
                    return;
                }
                // Anything beyond the opening bracket means a name has been written; a quoted name
                // adds at least its two quotes, so the size is enough to tell.
                if (out.size() > start + 1) out += ',';
                AppendQuoted(name, out);
            }
            out += ']';
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef: {
            // For a node or component reference this is the object that carries it, so the text is
            // that object's path and does not name the component.
            const Object* target = field.type->referencedObject(field.field);
            if (target == nullptr) {
                out += "null";
                return;
            }
            if (quoted) out += '"';
            AppendPath(*target, out);
            if (quoted) out += '"';
            return;
        }
        case FieldKind::Asset: {
            const std::string_view name = field.type->assetName(field.field);
            if (name.empty())
                out += "null";
            else
                AppendText(name, out, quoted);
            return;
        }
        case FieldKind::List: {
            out += '[';
            const size_t count = field.type->listSize(field.field);
            for (size_t i = 0; i < count; ++i) {
                if (i > 0) out += ',';
                AppendValue(field.type->listElement(field.field, i), out, true);
            }
            out += ']';
            return;
        }
        case FieldKind::Struct: {
            out += '{';
            BlockWriter writer(out);
            field.type->visitStruct(field.field, writer);
            out += '}';
            return;
        }
    }
}

}  // namespace

// Appends without clearing, so a caller that reuses its string must empty it first.
void AppendFieldText(const FieldRef& field, std::string& out, bool quoteTop) {
    AppendValue(field, out, quoteTop);
}

}  // namespace vtr

/*
 * Lists each object from its constructor to its destructor, so All() hands out just the existing
 * ones, and passes four members by name to a field visitor.
 */
#include "platform/render/text_mesh_3d.h"

#include "platform/core/fields.h"
#include "platform/render/detail/live_list.h"

namespace vtr {

VTR_COMPONENT(TextMesh3D);

TextMesh3D::TextMesh3D() {
    detail::LiveList<TextMesh3D>::Add(this);
}
TextMesh3D::~TextMesh3D() {
    detail::LiveList<TextMesh3D>::Remove(this);
}

void TextMesh3D::Fields(FieldVisitor& f) {
    f("text", text);
    f("color", color);
    f("characterSize", characterSize);
    f("faceCamera", faceCamera);
}

const std::vector<TextMesh3D*>& TextMesh3D::All() {
    return detail::LiveList<TextMesh3D>::All();
}

}  // namespace vtr

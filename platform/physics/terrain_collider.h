#pragma once
// A static height field built from a terrain's height grid. The grid's corner (0, 0) sits at the
// node's position; x and z run along the node's axes over the terrain's size.

#include <memory>

#include "platform/geometry/terrain_data.h"
#include "platform/physics/collider.h"

namespace vtr {

class TerrainCollider : public Collider {
public:
    void Fields(FieldVisitor& f) override;

    const std::shared_ptr<TerrainData>& GetTerrainData() const { return terrainData_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data);

protected:
    void BuildShape(detail::ShapeBuild& build) const override;

private:
    std::shared_ptr<TerrainData> terrainData_;
};

}  // namespace vtr

// A shading (ISO 32000 8.7.4.5): a smooth colour transition over an area, of one of seven types.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "colour/color_space.hpp"
#include "colour/function.hpp"
#include "colour/part_handles.hpp"
#include "runtime/geometry.hpp"

namespace corvan {

class Shading {
public:
    /// The shading that object `handle` (a dictionary, or a stream for the mesh types) describes.
    static std::shared_ptr<Shading> FromObject(ZDL_Obj handle);
    /// The shading of `tree`, read at `place` (a shading pattern holds one).
    static std::shared_ptr<Shading> Read(const ObjectPlace& place, const engine::ObjTree& tree);

    ZDL_ShadingType Type() const { return m_type; }
    const ObjectPlace& Place() const { return m_place; }
    const std::shared_ptr<ColorSpace>& Space() const { return m_space; }
    const std::optional<Box>& BBox() const { return m_bbox; }
    const std::optional<ColorPt>& Background() const { return m_background; }
    bool AntiAlias() const { return m_antialias; }

    /// Of axial and radial shadings: the parameter's domain t0 to t1, and whether the shading goes on past each.
    double ParamStart() const;
    double ParamEnd() const;
    bool ExtendStart() const;
    bool ExtendEnd() const;
    /// x0 y0 x1 y1 of an axial shading; x0 y0 r0 x1 y1 r1 of a radial one.
    const std::vector<double>& Coords(ZDL_ShadingType type) const;
    /// xmin xmax ymin ymax and the matrix of a function-based shading.
    const std::vector<double>& Domain() const;
    const Matrix& FunctionMatrix() const;

    /// The colour at parameter `t` (axial, radial, or a mesh coloured through a function), held to the domain.
    ColorPt ColorAt(double t) const;
    /// The colour of a function-based shading at (x, y), held to its domain.
    ColorPt ColorAt(double x, double y) const;

    PartHandles& Handles() const { return m_parts; }

private:
    Shading() = default;
    void RequireType(ZDL_ShadingType type, const char* what) const;
    bool IsAxialOrRadial() const { return m_type == ZDL_ShadingType_Axial || m_type == ZDL_ShadingType_Radial; }

    ZDL_ShadingType m_type = ZDL_ShadingType_Axial;
    ObjectPlace m_place;
    std::shared_ptr<ColorSpace> m_space;
    std::optional<Box> m_bbox;
    std::optional<ColorPt> m_background;
    bool m_antialias = false;
    std::vector<double> m_coords;
    std::vector<double> m_domain;  // t0 t1, or xmin xmax ymin ymax
    bool m_extend[2] = {false, false};
    Matrix m_matrix;
    FunctionSet m_function;
    mutable PartHandles m_parts;
};

template <>
struct HandleObject<ZDL_Shading> {
    using type = Shading;
};

}  // namespace corvan

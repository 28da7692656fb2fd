// A pattern (ISO 32000 8.7): a tiling pattern, whose cell is drawn again and again, or a shading pattern.
#pragma once

#include <memory>

#include "colour/shading.hpp"

namespace corvan {

class PatternColor {
public:
    /// The pattern that object `handle` (a tiling pattern's stream or a shading pattern's dictionary) describes.
    static std::shared_ptr<PatternColor> FromObject(ZDL_Obj handle);

    ZDL_PatternType Type() const { return m_type; }
    const ObjectPlace& Place() const { return m_place; }
    const Matrix& PatternMatrix() const { return m_matrix; }
    /// Of a shading pattern.
    const std::shared_ptr<Shading>& PatternShading() const;
    /// Of a tiling pattern.
    ZDL_TilingType Tiling() const;
    const Box& BBox() const;
    double XStep() const;
    double YStep() const;

    PartHandles& Handles() const { return m_parts; }

private:
    PatternColor() = default;
    void RequireTiling(const char* what) const;

    ZDL_PatternType m_type = ZDL_PatternType_Tiling;
    ObjectPlace m_place;
    Matrix m_matrix;
    std::shared_ptr<Shading> m_shading;
    ZDL_TilingType m_tiling = ZDL_TilingType_ConstantSpacing;
    Box m_bbox;
    double m_xstep = 0, m_ystep = 0;
    mutable PartHandles m_parts;
};

template <>
struct HandleObject<ZDL_PatternColor> {
    using type = PatternColor;
};

}  // namespace corvan

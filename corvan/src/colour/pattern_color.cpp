/*
 * Reads a tiling or shading pattern into a PatternColor and gives out its values according to its
 * type. FromObject takes the pattern's own entries from a shallow tree, and reads a deeper one
 * only for a shading pattern, whose /Shading goes on to Shading::Read. The accessors that belong
 * to one type throw when called on the other.
 */
#include "colour/pattern_color.hpp"

#include "colour/tree_values.hpp"

namespace corvan {

namespace {
constexpr int kTreeDepth = 40;
}

std::shared_ptr<PatternColor> PatternColor::FromObject(ZDL_Obj handle) {
    const ObjectPlace place = ObjectPlace::Of(handle);
    // A tiling pattern's resources may reach anywhere in the file; only its own entries matter here.
    const engine::ObjTree tree = TreeOf(*place.root, 2);
    const EntryReader entries(tree, "The pattern");
    if (!tree.IsDictLike()) entries.Refuse("it is neither a dictionary nor a stream");
    std::shared_ptr<PatternColor> pattern(new PatternColor());
    pattern->m_place = place;
    pattern->m_type = ZDL_PatternType(entries.Code("PatternType", {1, 2}));
    const auto m = entries.Numbers("Matrix", 6, {1, 0, 0, 1, 0, 0});
    pattern->m_matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
    if (pattern->m_type == ZDL_PatternType_Shading) {
        if (!entries.Has("Shading")) entries.Refuse("a shading pattern needs /Shading");
        // Two levels are too few for what a shading contains, so the object is read again. The
        // dereference below relies on Has having just found /Shading in this same object.
        const engine::ObjTree whole = TreeOf(*place.root, kTreeDepth);
        pattern->m_shading = Shading::Read(place, *whole.Find("Shading"));
        return pattern;
    }
    if (tree.kind != engine::ObjKind::Stream) entries.Refuse("a tiling pattern must be a stream");
    // Checked but not kept.
    entries.Code("PaintType", {1, 2});  // a tiling pattern paints its colours or is painted in one
    pattern->m_tiling = ZDL_TilingType(entries.Code("TilingType", {1, 2, 3}));
    const auto box = entries.Numbers("BBox", 4);
    pattern->m_bbox = Box{box[0], box[1], box[2], box[3]}.Normalized();
    pattern->m_xstep = entries.Number("XStep");
    pattern->m_ystep = entries.Number("YStep");
    // A step of 0 would put cells on top of one another without end; negative steps are accepted.
    if (pattern->m_xstep == 0 || pattern->m_ystep == 0) entries.Refuse("/XStep and /YStep must not be 0");
    return pattern;
}

// Keeps the tiling members, which FromObject does not fill for a shading pattern, from being taken
// for real values.
void PatternColor::RequireTiling(const char* what) const {
    if (m_type != ZDL_PatternType_Tiling) throw Error(std::string("A shading pattern has no ") + what);
}

const std::shared_ptr<Shading>& PatternColor::PatternShading() const {
    if (m_type != ZDL_PatternType_Shading) throw Error("A tiling pattern has no shading");
    return m_shading;
}

ZDL_TilingType PatternColor::Tiling() const {
    RequireTiling("tiling type");
    return m_tiling;
}

const Box& PatternColor::BBox() const {
    RequireTiling("cell box");
    return m_bbox;
}

double PatternColor::XStep() const {
    RequireTiling("horizontal step");
    return m_xstep;
}

double PatternColor::YStep() const {
    RequireTiling("vertical step");
    return m_ystep;
}

}  // namespace corvan

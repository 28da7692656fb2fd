/*
 * Turns a PDF shading object into a Shading and answers questions about it. Read checks the
 * entries that the types share, then those of the type at hand, and throws at the first that does
 * not fit, so a Shading that a caller receives holds the numbers its type needs. The getters and
 * ColorAt rely on this: they check the type and then index the stored vectors without looking at
 * their size.
 */
#include "colour/shading.hpp"

#include <algorithm>

#include "colour/tree_values.hpp"

namespace corvan {

namespace {

constexpr int kTreeDepth = 40;

// Holds `value` between two bounds given in either order, since std::clamp is undefined when the
// low bound exceeds the high one and Read does not compare the two. With a domain of 1 to 0, a
// value of 3 gives 1. NaN would pass through std::clamp unchanged, so it becomes `low`.
double Clamp(double value, double low, double high) {
    return std::isnan(value) ? low : std::clamp(value, std::min(low, high), std::max(low, high));
}

}  // namespace

std::shared_ptr<Shading> Shading::FromObject(ZDL_Obj handle) {
    const ObjectPlace place = ObjectPlace::Of(handle);
    return Read(place, TreeOf(*place.root, kTreeDepth));
}

std::shared_ptr<Shading> Shading::Read(const ObjectPlace& place, const engine::ObjTree& tree) {
    const EntryReader entries(tree, "The shading");
    if (!tree.IsDictLike()) entries.Refuse("it is neither a dictionary nor a stream");
    std::shared_ptr<Shading> shading(new Shading());
    shading->m_place = place.Part(tree);
    shading->m_type = ZDL_ShadingType(entries.Code("ShadingType", {1, 2, 3, 4, 5, 6, 7}));
    // Counts on the mesh types being the enumerators from FreeForm upwards. Their vertex data lies
    // in the stream's body, so a plain dictionary cannot hold one.
    if (shading->m_type >= ZDL_ShadingType_FreeForm && tree.kind != engine::ObjKind::Stream) {
        entries.Refuse("a mesh shading must be a stream");
    }
    const engine::ObjTree* space = tree.Find("ColorSpace");
    if (!space) entries.Refuse("it has no /ColorSpace");
    shading->m_space = ColorSpace::Read(place, *space);
    // The count sets how many numbers /Background must have, and it is handed to each FunctionSet
    // below.
    const int components = shading->m_space->ComponentCount();
    if (shading->m_space->Type() == ZDL_ColorSpaceType_Pattern)
        entries.Refuse("its /ColorSpace cannot be a pattern space");

    if (entries.Has("Background")) shading->m_background = ColorPt(entries.Numbers("Background", size_t(components)));
    if (entries.Has("BBox")) {
        const auto box = entries.Numbers("BBox", 4);
        shading->m_bbox = Box{box[0], box[1], box[2], box[3]}.Normalized();
    }
    shading->m_antialias = entries.Bool("AntiAlias", false);

    const engine::ObjTree* function = tree.Find("Function");
    switch (shading->m_type) {
        case ZDL_ShadingType_Function: {
            // The defaults stand in for a missing entry only; a /Domain that is present but
            // malformed is still refused.
            shading->m_domain = entries.Numbers("Domain", 4, {0, 1, 0, 1});
            const auto m = entries.Numbers("Matrix", 6, {1, 0, 0, 1, 0, 0});
            shading->m_matrix = {m[0], m[1], m[2], m[3], m[4], m[5]};
            if (!function) entries.Refuse("a function-based shading needs /Function");
            // The 2 matches the two values that ColorAt(x, y) passes to Evaluate; the other types
            // use 1, for the single parameter t.
            shading->m_function = FunctionSet(place, *function, 2, components);
            break;
        }
        case ZDL_ShadingType_Axial:
        case ZDL_ShadingType_Radial: {
            const bool axial = shading->m_type == ZDL_ShadingType_Axial;
            shading->m_coords = entries.Numbers("Coords", axial ? 4 : 6);
            // Radial coordinates run x0 y0 r0 x1 y1 r1, so the radii are at 2 and 5.
            if (!axial && (shading->m_coords[2] < 0 || shading->m_coords[5] < 0))
                entries.Refuse("a radius is negative");
            shading->m_domain = entries.Numbers("Domain", 2, {0, 1});
            const engine::ObjTree* extend = tree.Find("Extend");
            if (extend) {
                if (extend->kind != engine::ObjKind::Array || extend->items.size() != 2 ||
                    extend->items[0].kind != engine::ObjKind::Bool || extend->items[1].kind != engine::ObjKind::Bool) {
                    entries.Refuse("/Extend must be an array of two booleans");
                }
                shading->m_extend[0] = extend->items[0].flag;
                shading->m_extend[1] = extend->items[1].flag;
            }
            if (!function) entries.Refuse("an axial or radial shading needs /Function");
            shading->m_function = FunctionSet(place, *function, 1, components);
            break;
        }
        default:
            // For a mesh /Function is optional. Without it m_function stays empty, and ColorAt(t)
            // tests for that before evaluating.
            if (function) {
                if (shading->m_space->Type() == ZDL_ColorSpaceType_Indexed) {
                    entries.Refuse("a mesh coloured through /Function cannot have an Indexed space");
                }
                shading->m_function = FunctionSet(place, *function, 1, components);
            }
            break;
    }
    return shading;
}

void Shading::RequireType(ZDL_ShadingType type, const char* what) const {
    if (m_type != type) {
        throw Error("A shading of type " + std::to_string(int(m_type)) + " has no " + what + "; only one of type " +
                    std::to_string(int(type)) + " has");
    }
}

double Shading::ParamStart() const {
    if (!IsAxialOrRadial()) throw Error("Only an axial or radial shading has a parameter domain");
    return m_domain[0];
}

double Shading::ParamEnd() const {
    if (!IsAxialOrRadial()) throw Error("Only an axial or radial shading has a parameter domain");
    return m_domain[1];
}

bool Shading::ExtendStart() const {
    if (!IsAxialOrRadial()) throw Error("Only an axial or radial shading extends");
    return m_extend[0];
}

bool Shading::ExtendEnd() const {
    if (!IsAxialOrRadial()) throw Error("Only an axial or radial shading extends");
    return m_extend[1];
}

// Axial and radial shadings share m_coords, with 4 and 6 numbers, so the caller names the type it
// expects and a mismatch throws before a wrong layout can be read.
const std::vector<double>& Shading::Coords(ZDL_ShadingType type) const {
    RequireType(type, type == ZDL_ShadingType_Axial ? "axial coordinates" : "radial coordinates");
    return m_coords;
}

const std::vector<double>& Shading::Domain() const {
    RequireType(ZDL_ShadingType_Function, "domain of two parameters");
    return m_domain;
}

const Matrix& Shading::FunctionMatrix() const {
    RequireType(ZDL_ShadingType_Function, "matrix");
    return m_matrix;
}

ColorPt Shading::ColorAt(double t) const {
    if (m_type == ZDL_ShadingType_Function) throw Error("A function-based shading takes two parameters");
    if (m_function.Empty()) throw Error("The shading's colours are not parameters of a function");
    // Only axial and radial shadings have a two-number domain here: with 0 to 1, a `t` of 1.5 is
    // evaluated at 1. A mesh leaves m_domain empty, so indexing it would run out of bounds, and
    // `t` goes to the function as it is.
    const double held = IsAxialOrRadial() ? Clamp(t, m_domain[0], m_domain[1]) : t;
    return ColorPt(m_function.Evaluate(std::vector<double>{held}));
}

ColorPt Shading::ColorAt(double x, double y) const {
    RequireType(ZDL_ShadingType_Function, "colour at two parameters");
    // The domain is laid out xmin xmax ymin ymax, so x is held by the first pair and y by the
    // second.
    const std::vector<double> point = {Clamp(x, m_domain[0], m_domain[1]), Clamp(y, m_domain[2], m_domain[3])};
    return ColorPt(m_function.Evaluate(point));
}

}  // namespace corvan

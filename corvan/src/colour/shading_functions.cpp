// The flat interface of shadings.
#include "colour/shading.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::Shading;

namespace {

// The slot under which a shading's PartHandles files the handle of its colour space.
enum Part { kSpace };

/// Writes the numbers of `values` to the outputs, all of them checked first.
ZDL_Exception Spread(ZDL_Shading s, const std::vector<double>& (*values)(const Shading&),
                     std::initializer_list<std::pair<double*, const char*>> outputs) {
    return Guard([&] {
        // Every pointer is checked before the first write, so a bad one leaves the other outputs
        // untouched.
        for (const auto& [pointer, name] : outputs) Out(pointer, name);
        const auto shading = Resolve(s);
        // A shading of the wrong type throws here, still before anything is written.
        const std::vector<double>& numbers = values(*shading);
        size_t i = 0;
        // Outputs are filled by position, so their order must match the vector's, and the vector
        // must hold at least as many numbers. Shading::Read sees to the sizes: 4 for axial
        // coordinates, 6 for radial ones and 4 for the domain of a function-based shading.
        for (const auto& output : outputs) *output.first = numbers[i++];
    });
}

}  // namespace

ZDL_Exception ZDL_ShadingCreate(ZDL_Obj shading_dict, ZDL_Shading* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto shading = Shading::FromObject(shading_dict);
        // Taken before the move below, which leaves `shading` empty. The document's handle is
        // registered as the owner of the new one.
        const ZDL_PDFDoc owner = shading->Place().root->Doc()->Handle();
        out = corvan::Register<ZDL_Shading>(std::move(shading), owner);
    });
}

ZDL_Exception ZDL_ShadingDestroy(ZDL_Shading auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Parses the whole shading, colour space and functions included, and then drops it. An object with
// a good /ShadingType but a bad entry elsewhere therefore gives an error and not a type.
ZDL_Exception ZDL_ShadingGetTypeFromObj(ZDL_Obj shading_dict, ZDL_ShadingType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Shading::FromObject(shading_dict)->Type();
    });
}

ZDL_Exception ZDL_ShadingGetType(ZDL_Shading s, ZDL_ShadingType* result) {
    return Query(s, result, [](const Shading& shading) { return shading.Type(); });
}

ZDL_Exception ZDL_ShadingGetSDFObj(ZDL_Shading s, ZDL_Obj* result) {
    return Query(s, result, [](const Shading& shading) { return shading.Place().Handle(); });
}

// Needs the handle `s` itself to file the colour space under its shading, which is why Resolve is
// called here instead of Query.
ZDL_Exception ZDL_ShadingGetBaseColorSpace(ZDL_Shading s, ZDL_ColorSpace* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto shading = Resolve(s);
        out = shading->Handles().Get<ZDL_ColorSpace>(kSpace, s, shading->Space());
    });
}

ZDL_Exception ZDL_ShadingHasBBox(ZDL_Shading s, bool* result) {
    return Query(s, result, [](const Shading& shading) { return shading.BBox().has_value(); });
}

// A missing /BBox is an error and not an empty box, so callers ask ZDL_ShadingHasBBox first. The
// corners come out normalized, as Read stored them, while the handle leads to the entry in the
// document.
ZDL_Exception ZDL_ShadingGetBBox(ZDL_Shading s, ZDL_Rect* result) {
    return Query(s, result, [](const Shading& shading) {
        if (!shading.BBox()) throw Error("The shading has no /BBox");
        const corvan::Box& box = *shading.BBox();
        return ZDL_Rect{box.x1, box.y1, box.x2, box.y2, corvan::EntryHandle(shading.Place(), "BBox")};
    });
}

ZDL_Exception ZDL_ShadingHasBackground(ZDL_Shading s, bool* result) {
    return Query(s, result, [](const Shading& shading) { return shading.Background().has_value(); });
}

// There is no default colour: without /Background this throws, so ZDL_ShadingHasBackground comes
// first.
ZDL_Exception ZDL_ShadingGetBackground(ZDL_Shading s, ZDL_ColorPt* result) {
    return Query(s, result, [](const Shading& shading) {
        if (!shading.Background()) throw Error("The shading has no /Background");
        return corvan::NewColorPt(*shading.Background());
    });
}

ZDL_Exception ZDL_ShadingGetAntialias(ZDL_Shading s, bool* result) {
    return Query(s, result, [](const Shading& shading) { return shading.AntiAlias(); });
}

// This and the next three calls throw for any shading that is neither axial nor radial. Without a
// /Domain the parameter runs from 0 to 1.
ZDL_Exception ZDL_ShadingGetParamStart(ZDL_Shading s, double* result) {
    return Query(s, result, [](const Shading& shading) { return shading.ParamStart(); });
}

ZDL_Exception ZDL_ShadingGetParamEnd(ZDL_Shading s, double* result) {
    return Query(s, result, [](const Shading& shading) { return shading.ParamEnd(); });
}

// False when the shading has no /Extend.
ZDL_Exception ZDL_ShadingIsExtendStart(ZDL_Shading s, bool* result) {
    return Query(s, result, [](const Shading& shading) { return shading.ExtendStart(); });
}

ZDL_Exception ZDL_ShadingIsExtendEnd(ZDL_Shading s, bool* result) {
    return Query(s, result, [](const Shading& shading) { return shading.ExtendEnd(); });
}

// A `t` outside the domain of an axial or radial shading gives the colour at the nearer end and no
// error, whatever the extend flags say. A function-based shading throws, and so does a mesh
// without /Function.
ZDL_Exception ZDL_ShadingGetColor(ZDL_Shading s, double t, ZDL_ColorPt* result) {
    return Query(s, result, [&](const Shading& shading) { return corvan::NewColorPt(shading.ColorAt(t)); });
}

// For axial shadings only. A radial one throws, so its first four numbers x0 y0 r0 x1 are never
// taken for two points.
ZDL_Exception ZDL_ShadingGetCoords(ZDL_Shading s, double* x0, double* y0, double* x1, double* y1) {
    return Spread(
        s, [](const Shading& shading) -> const std::vector<double>& { return shading.Coords(ZDL_ShadingType_Axial); },
        {{x0, "x0"}, {y0, "y0"}, {x1, "x1"}, {y1, "y1"}});
}

ZDL_Exception ZDL_ShadingGetCoordsRadial(ZDL_Shading s, double* x0, double* y0, double* r0, double* x1, double* y1,
                                         double* r1) {
    return Spread(
        s, [](const Shading& shading) -> const std::vector<double>& { return shading.Coords(ZDL_ShadingType_Radial); },
        {{x0, "x0"}, {y0, "y0"}, {r0, "r0"}, {x1, "x1"}, {y1, "y1"}, {r1, "r1"}});
}

// The outputs go by axis and not by corner: a /Domain of [0 2 0 1] gives xmin 0, xmax 2, ymin 0
// and ymax 1. Shadings that are not function-based throw.
ZDL_Exception ZDL_ShadingGetDomain(ZDL_Shading s, double* xmin, double* xmax, double* ymin, double* ymax) {
    return Spread(s, [](const Shading& shading) -> const std::vector<double>& { return shading.Domain(); },
                  {{xmin, "xmin"}, {xmax, "xmax"}, {ymin, "ymin"}, {ymax, "ymax"}});
}

// The identity matrix when a function-based shading has no /Matrix; an error for the other types.
ZDL_Exception ZDL_ShadingGetMatrix(ZDL_Shading s, ZDL_Matrix2D* result) {
    return Query(s, result, [](const Shading& shading) { return shading.FunctionMatrix().ToRecord(); });
}

// Each parameter is held to its own range, so in the default domain (2, -1) gives the colour at
// (1, 0).
ZDL_Exception ZDL_ShadingGetColorForFunction(ZDL_Shading s, double t1, double t2, ZDL_ColorPt* result) {
    return Query(s, result, [&](const Shading& shading) { return corvan::NewColorPt(shading.ColorAt(t1, t2)); });
}

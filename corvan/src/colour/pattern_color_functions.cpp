// The flat interface of patterns.
#include "colour/pattern_color.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::PatternColor;
using corvan::Query;
using corvan::Resolve;

namespace {

// The slot under which a pattern's PartHandles files the handle of its shading.
enum Part { kShading };

}  // namespace

// The object is read in full before anything is registered, so one that FromObject refuses never
// gets a handle.
ZDL_Exception ZDL_PatternColorCreate(ZDL_Obj pattern, ZDL_PatternColor* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto made = PatternColor::FromObject(pattern);
        // The owning document is fetched first because the next line moves `made` away, after
        // which Place() could no longer be reached through it.
        const ZDL_PDFDoc owner = made->Place().root->Doc()->Handle();
        out = corvan::Register<ZDL_PatternColor>(std::move(made), owner);
    });
}

ZDL_Exception ZDL_PatternColorDestroy(ZDL_PatternColor auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Reads the whole pattern just to learn its type, so an object that ZDL_PatternColorCreate would
// refuse fails here too. Nothing is registered: the pattern is dropped on return and there is no
// handle to destroy.
ZDL_Exception ZDL_PatternColorGetTypeFromObj(ZDL_Obj pattern, ZDL_PatternType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PatternColor::FromObject(pattern)->Type();
    });
}

ZDL_Exception ZDL_PatternColorGetType(ZDL_PatternColor pc, ZDL_PatternType* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.Type(); });
}

ZDL_Exception ZDL_PatternColorGetSDFObj(ZDL_PatternColor pc, ZDL_Obj* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.Place().Handle(); });
}

ZDL_Exception ZDL_PatternColorGetMatrix(ZDL_PatternColor pc, ZDL_Matrix2D* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.PatternMatrix().ToRecord(); });
}

// Written with Guard instead of Query because the call needs the handle `pc` as well as the
// pattern behind it: Handles() gets it along with the shading.
ZDL_Exception ZDL_PatternColorGetShading(ZDL_PatternColor pc, ZDL_Shading* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto pattern = Resolve(pc);
        out = pattern->Handles().Get<ZDL_Shading>(kShading, pc, pattern->PatternShading());
    });
}

ZDL_Exception ZDL_PatternColorGetTilingType(ZDL_PatternColor pc, ZDL_TilingType* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.Tiling(); });
}

ZDL_Exception ZDL_PatternColorGetBBox(ZDL_PatternColor pc, ZDL_Rect* result) {
    return Query(pc, result, [](const PatternColor& pattern) {
        const corvan::Box& box = pattern.BBox();
        // Besides the four numbers, the record carries a handle to the /BBox entry at the
        // pattern's place.
        return ZDL_Rect{box.x1, box.y1, box.x2, box.y2, corvan::EntryHandle(pattern.Place(), "BBox")};
    });
}

ZDL_Exception ZDL_PatternColorGetXStep(ZDL_PatternColor pc, double* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.XStep(); });
}

ZDL_Exception ZDL_PatternColorGetYStep(ZDL_PatternColor pc, double* result) {
    return Query(pc, result, [](const PatternColor& pattern) { return pattern.YStep(); });
}

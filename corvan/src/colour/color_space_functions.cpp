// The flat interface of colour spaces.
#include "colour/color_space.hpp"
#include "colour/profile_bytes.hpp"
#include "filters/filter.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::ColorSpace;
using corvan::DeviceFamily;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;

namespace {

// Each value is a slot key in the space's PartHandles, where spaces and the tint function share
// one store. The values must stay distinct, or one part's handle could be looked up under
// another's key.
enum Part { kAlternate, kBase, kTint };

ZDL_Exception Device(ZDL_ColorSpaceType type, ZDL_ColorSpace* result) {
    return Guard([&] {
        // `out` is bound before any work and assigned last, so when making or publishing the space
        // throws, the assignment below is not reached.
        auto& out = Out(result, "result");
        out = corvan::PublishColorSpace(ColorSpace::Device(type));
    });
}

ZDL_Exception Convert(ZDL_ColorSpace cs, ZDL_ColorPt in_color, DeviceFamily family, ZDL_ColorPt* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Both handles are resolved inside Guard, and the colour needs one value per component of
        // `cs`, for example four for a DeviceCMYK space. The result is a new colour with its own
        // handle; `in_color` is only read.
        out = corvan::NewColorPt(Resolve(cs)->Convert(*Resolve(in_color), family));
    });
}

/// A new ICCBased space in `doc` of the profile that `bytes` reads; `done` runs once the space is made.
template <class Bytes>
ZDL_Exception Icc(ZDL_PDFDoc doc, Bytes&& bytes, ZDL_ColorSpace* result, void (*done)(ZDL_Filter) = nullptr,
                  ZDL_Filter filter = nullptr) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // `bytes` runs here rather than in the caller, so that what it throws passes through Guard
        // like every other error, and nothing is read until `doc` has resolved.
        auto space = ColorSpace::NewIcc(*document, bytes());
        // This must come after NewIcc: if reading the bytes or making the space throws, `done` has
        // not run and the filter keeps its handle. The file and buffer callers leave `done` null.
        if (done) done(filter);
        out = corvan::PublishColorSpace(std::move(space));
    });
}

/// A related space, handed out once and ended with `cs`.
ZDL_Exception Related(ZDL_ColorSpace cs, Part part, ZDL_ColorSpace* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto space = Resolve(cs);
        // Only the chosen accessor is called, so asking for the base never touches Alternate().
        // Any part other than kAlternate ends up at Base(), so a new Part needs its own case here.
        out = space->Handles().Get<ZDL_ColorSpace>(part, cs, part == kAlternate ? space->Alternate() : space->Base());
    });
}

}  // namespace

ZDL_Exception ZDL_ColorSpaceCreateDeviceGray(ZDL_ColorSpace* result) {
    return Device(ZDL_ColorSpaceType_DeviceGray, result);
}

ZDL_Exception ZDL_ColorSpaceCreateDeviceRGB(ZDL_ColorSpace* result) {
    return Device(ZDL_ColorSpaceType_DeviceRGB, result);
}

ZDL_Exception ZDL_ColorSpaceCreateDeviceCMYK(ZDL_ColorSpace* result) {
    return Device(ZDL_ColorSpaceType_DeviceCMYK, result);
}

ZDL_Exception ZDL_ColorSpaceCreatePattern(ZDL_ColorSpace* result) {
    return Device(ZDL_ColorSpaceType_Pattern, result);
}

ZDL_Exception ZDL_ColorSpaceCreate(ZDL_Obj color_space, ZDL_ColorSpace* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::PublishColorSpace(ColorSpace::FromObject(color_space));
    });
}

ZDL_Exception ZDL_ColorSpaceCreateICCFromFile(ZDL_PDFDoc doc, ZDL_UString filepath, ZDL_ColorSpace* result) {
    return Icc(
        doc, [&] { return corvan::ProfileFromFile(corvan::TextOf(filepath, "filepath")); }, result);
}

ZDL_Exception ZDL_ColorSpaceCreateICCFromFilter(ZDL_PDFDoc doc, ZDL_Filter no_own_filter, ZDL_ColorSpace* result) {
    // Nothing is checked or read at this point; Icc calls the lambda later, within its Guard.
    const auto read = [&] {
        // The owner check comes before the read, so a filter attached to another one is refused
        // with none of its data consumed.
        if (Resolve(no_own_filter)->HasOwner()) throw Error("The filter is attached to another one");
        return corvan::ProfileFromFilter(no_own_filter);
    };
    // The filter is the library's now, and it is used up.
    return Icc(
        doc, read, result, [](ZDL_Filter filter) { corvan::Unregister(filter); }, no_own_filter);
}

ZDL_Exception ZDL_ColorSpaceCreateICCFromBuffer(ZDL_PDFDoc doc, ZDL_Bytes buf, ZDL_ColorSpace* result) {
    return Icc(
        doc,
        [&] {
            // A null pointer with a count of 0 passes and yields an empty profile, which is left
            // to NewIcc to judge.
            if (buf.items == nullptr && buf.count > 0) throw Error("The profile's bytes are missing");
            // The string copies the bytes, so the caller's buffer is not needed after the call.
            // Giving the count keeps zero bytes inside the profile, where a plain C string would
            // stop at the first.
            return std::string(reinterpret_cast<const char*>(buf.items), buf.count);
        },
        result);
}

ZDL_Exception ZDL_ColorSpaceDestroy(ZDL_ColorSpace auto_dealloc_obj) {
    // Handles obtained for the alternate, the base or the tint function end along with this one,
    // so callers must not use them afterwards.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ColorSpaceGetComponentNumFromObj(ZDL_ColorSpaceType cs_type, ZDL_Obj cs_obj, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto space = ColorSpace::FromObject(cs_obj);
        // `cs_type` is only a cross-check, since the count comes from the object itself. Passing
        // DeviceRGB for an object that describes DeviceCMYK gives an error, not 4.
        if (space->Type() != cs_type) {
            // For a `cs_type` outside the known families, FamilyNameOf refuses it while the
            // message is being built, and that error is the one raised.
            throw Error(std::string("The object describes a ") + space->FamilyName() + " space, not a " +
                        corvan::FamilyNameOf(cs_type) + " one");
        }
        out = space->ComponentCount();
    });
}

ZDL_Exception ZDL_ColorSpaceGetTypeFromObj(ZDL_Obj cs_obj, ZDL_ColorSpaceType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The space is a temporary that is never published, so the caller has no handle to
        // destroy.
        out = ColorSpace::FromObject(cs_obj)->Type();
    });
}

ZDL_Exception ZDL_ColorSpaceGetType(ZDL_ColorSpace cs, ZDL_ColorSpaceType* result) {
    return Query(cs, result, [](const ColorSpace& space) { return space.Type(); });
}

ZDL_Exception ZDL_ColorSpaceGetSDFObj(ZDL_ColorSpace cs, ZDL_Obj* result) {
    // A device space has no place, so the result is a null object rather than an error.
    return Query(cs, result,
                 [](const ColorSpace& space) { return space.Place() ? space.Place()->Handle() : ZDL_Obj(nullptr); });
}

ZDL_Exception ZDL_ColorSpaceGetComponentNum(ZDL_ColorSpace cs, int32_t* result) {
    return Query(cs, result, [](const ColorSpace& space) { return int32_t(space.ComponentCount()); });
}

ZDL_Exception ZDL_ColorSpaceInitColor(ZDL_ColorSpace cs, ZDL_ColorPt* result) {
    return Query(cs, result, [](const ColorSpace& space) { return corvan::NewColorPt(space.InitialColor()); });
}

ZDL_Exception ZDL_ColorSpaceInitComponentRanges(ZDL_ColorSpace cs, int32_t num_comps, ZDL_DoubleList* decode_low,
                                                ZDL_DoubleList* decode_range) {
    return Guard([&] {
        auto& low = Out(decode_low, "decode_low");
        auto& range = Out(decode_range, "decode_range");
        const auto space = Resolve(cs);
        // The caller states the count it expects, and a mismatch is refused before either list is
        // built.
        if (num_comps != space->ComponentCount()) {
            throw Error("A colour of the " + std::string(space->FamilyName()) + " space has " +
                        std::to_string(space->ComponentCount()) + " components, not " + std::to_string(num_comps));
        }
        std::vector<double> lows, widths;
        for (const auto& [first, last] : space->Ranges()) {
            lows.push_back(first);
            // The second list holds widths, not upper limits: a component running from -100 to 100
            // gives a low of -100 and a range of 200.
            widths.push_back(last - first);
        }
        // Both lists are filled locally before either output is set, so a failure in the second
        // FillList cannot leave the caller with only one of them.
        ZDL_DoubleList made_low{}, made_range{};
        corvan::FillList(made_low, std::move(lows));
        corvan::FillList(made_range, std::move(widths));
        low = made_low;
        range = made_range;
    });
}

ZDL_Exception ZDL_ColorSpaceConvert2Gray(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result) {
    return Convert(cs, in_color, DeviceFamily::Gray, result);
}

ZDL_Exception ZDL_ColorSpaceConvert2RGB(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result) {
    return Convert(cs, in_color, DeviceFamily::Rgb, result);
}

ZDL_Exception ZDL_ColorSpaceConvert2CMYK(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result) {
    return Convert(cs, in_color, DeviceFamily::Cmyk, result);
}

ZDL_Exception ZDL_ColorSpaceGetAlternateColorSpace(ZDL_ColorSpace cs, ZDL_ColorSpace* result) {
    return Related(cs, kAlternate, result);
}

ZDL_Exception ZDL_ColorSpaceGetBaseColorSpace(ZDL_ColorSpace cs, ZDL_ColorSpace* result) {
    return Related(cs, kBase, result);
}

ZDL_Exception ZDL_ColorSpaceGetHighVal(ZDL_ColorSpace cs, int32_t* result) {
    // This is the last valid index, not the number of entries: a high value of 15 means a table of
    // 16 colours.
    return Query(cs, result, [](const ColorSpace& space) { return int32_t(space.HighValue()); });
}

ZDL_Exception ZDL_ColorSpaceGetBaseColor(ZDL_ColorSpace cs, uint8_t color_idx, ZDL_ColorPt* result) {
    // The parameter's type limits the index to 255, but a table may end sooner, at the value
    // ZDL_ColorSpaceGetHighVal gives.
    return Query(cs, result, [&](const ColorSpace& space) { return corvan::NewColorPt(space.BaseColor(color_idx)); });
}

ZDL_Exception ZDL_ColorSpaceGetTintFunction(ZDL_ColorSpace cs, ZDL_Function* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto space = Resolve(cs);
        // This uses the same store as Related but with a function handle, under its own key, so
        // repeated calls do not register the function anew.
        out = space->Handles().Get<ZDL_Function>(kTint, cs, space->TintFunction());
    });
}

ZDL_Exception ZDL_ColorSpaceIsAll(ZDL_ColorSpace cs, bool* result) {
    return Query(cs, result, [](const ColorSpace& space) { return space.IsAll(); });
}

ZDL_Exception ZDL_ColorSpaceIsNone(ZDL_ColorSpace cs, bool* result) {
    return Query(cs, result, [](const ColorSpace& space) { return space.IsNone(); });
}

// Colour: colour values, colour spaces, functions, shadings and patterns, and the library's colour settings.
//
// A colour value (ColorPt) holds up to 32 colorants, of which a count are in use. Every function that gives a
// colour value makes a new one, which the caller frees with ZDL_ColorPtDestroy. Colour spaces, functions, shadings
// and patterns made from a document's objects are read when they are made, and end with the document; the related
// objects that they hand out (an alternate space, a tint function, a pattern's shading) end with them.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(Function);
ZDL_HANDLE(Shading);
ZDL_HANDLE(PatternColor);

/// The colour space families, in the order of ISO 32000.
ZDL_ENUM(ZDL_ColorSpaceType){
    ZDL_ColorSpaceType_DeviceGray = 0, ZDL_ColorSpaceType_DeviceRGB = 1, ZDL_ColorSpaceType_DeviceCMYK = 2,
    ZDL_ColorSpaceType_CalGray = 3,    ZDL_ColorSpaceType_CalRGB = 4,    ZDL_ColorSpaceType_Lab = 5,
    ZDL_ColorSpaceType_ICCBased = 6,   ZDL_ColorSpaceType_Indexed = 7,   ZDL_ColorSpaceType_Pattern = 8,
    ZDL_ColorSpaceType_Separation = 9, ZDL_ColorSpaceType_DeviceN = 10,
};

/// The /FunctionType of ISO 32000.
ZDL_ENUM(ZDL_FunctionType){
    ZDL_FunctionType_Sampled = 0,
    ZDL_FunctionType_Exponential = 2,
    ZDL_FunctionType_Stitching = 3,
    ZDL_FunctionType_PostScript = 4,
};

/// The /ShadingType of ISO 32000.
ZDL_ENUM(ZDL_ShadingType){
    ZDL_ShadingType_Function = 1, ZDL_ShadingType_Axial = 2, ZDL_ShadingType_Radial = 3, ZDL_ShadingType_FreeForm = 4,
    ZDL_ShadingType_Lattice = 5,  ZDL_ShadingType_Coons = 6, ZDL_ShadingType_Tensor = 7,
};

/// The /PatternType and /TilingType of ISO 32000.
ZDL_ENUM(ZDL_PatternType){ZDL_PatternType_Tiling = 1, ZDL_PatternType_Shading = 2};
ZDL_ENUM(ZDL_TilingType){
    ZDL_TilingType_ConstantSpacing = 1,
    ZDL_TilingType_NoDistortion = 2,
    ZDL_TilingType_ConstantSpacingFaster = 3,
};

/// How device colours convert: by ISO 32000's simple formulas, or through the default ICC profiles.
ZDL_ENUM(ZDL_ColorManagement){ZDL_ColorManagement_Off = 0, ZDL_ColorManagement_ICC = 1};

// ---- Colour values

/// A new value of the four colorants x, y, z and w.
ZDL_API ZDL_Exception ZDL_ColorPtInit(double x, double y, double z, double w, ZDL_ColorPt* result);
/// Whether two values have the same colorants.
ZDL_API ZDL_Exception ZDL_ColorPtCompare(ZDL_ColorPt left, ZDL_ColorPt right, bool* result);
/// Destroys the colour value.
ZDL_API ZDL_Exception ZDL_ColorPtDestroy(ZDL_ColorPt auto_dealloc_obj);
/// Sets the first four colorants; a value of fewer gets four.
ZDL_API ZDL_Exception ZDL_ColorPtSet(ZDL_ColorPt cp, double x, double y, double z, double w);
/// Sets colorant `colorant_index` to `colorant_value`; the index must lie below the value's count of colorants.
ZDL_API ZDL_Exception ZDL_ColorPtSetByIndex(ZDL_ColorPt cp, int32_t colorant_index, double colorant_value);
/// Colorant `colorant_index` (from 0) of the value; an index at or past the count is refused.
ZDL_API ZDL_Exception ZDL_ColorPtGet(ZDL_ColorPt cp, int32_t colorant_index, double* result);
/// The count of colorants, 0 to 32: new ones are 0, and those beyond the count are dropped.
ZDL_API ZDL_Exception ZDL_ColorPtSetColorantNum(ZDL_ColorPt cp, int32_t num);
/// The count of colorants.
ZDL_API ZDL_Exception ZDL_ColorPtGetColorantNum(ZDL_ColorPt cp, int32_t* result);

// ---- Colour spaces

/// The DeviceGray space.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateDeviceGray(ZDL_ColorSpace* result);
/// The DeviceRGB space.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateDeviceRGB(ZDL_ColorSpace* result);
/// The DeviceCMYK space.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateDeviceCMYK(ZDL_ColorSpace* result);
/// The pattern space without an underlying space: colours that are patterns alone.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreatePattern(ZDL_ColorSpace* result);
/// The space that a colour space object describes: a family name or an array.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreate(ZDL_Obj color_space, ZDL_ColorSpace* result);
/// An ICCBased space in `doc` of the profile in a file, a filter (read to its end, and then freed) or bytes. The
/// space's object is a new indirect array, its stream Flate-encoded. A profile that lcms2 cannot read is refused.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateICCFromFile(ZDL_PDFDoc doc, ZDL_UString filepath, ZDL_ColorSpace* result);
/// As ZDL_ColorSpaceCreateICCFromFile, for the profile that the filter reads; the library takes the filter over and
/// frees it, and refuses one attached to another filter.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateICCFromFilter(ZDL_PDFDoc doc, ZDL_Filter no_own_filter,
                                                        ZDL_ColorSpace* result);
/// As ZDL_ColorSpaceCreateICCFromFile, for the profile in `buf`, which is copied.
ZDL_API ZDL_Exception ZDL_ColorSpaceCreateICCFromBuffer(ZDL_PDFDoc doc, ZDL_Bytes buf, ZDL_ColorSpace* result);
/// Destroys the colour space handle; its object stays in the document.
ZDL_API ZDL_Exception ZDL_ColorSpaceDestroy(ZDL_ColorSpace auto_dealloc_obj);
/// The components of the space that `cs_obj` describes, which must be of the family `cs_type`.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetComponentNumFromObj(ZDL_ColorSpaceType cs_type, ZDL_Obj cs_obj, int32_t* result);
/// The family of the space that `cs_obj` describes.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetTypeFromObj(ZDL_Obj cs_obj, ZDL_ColorSpaceType* result);
/// The family of the space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetType(ZDL_ColorSpace cs, ZDL_ColorSpaceType* result);
/// The object the space was read from or made as; null for a device or plain pattern space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetSDFObj(ZDL_ColorSpace cs, ZDL_Obj* result);
/// The components of a colour in the space; a pattern space counts those of its underlying space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetComponentNum(ZDL_ColorSpace cs, int32_t* result);
/// A new value of the space's initial colour (ISO 32000 8.6.5 and on).
ZDL_API ZDL_Exception ZDL_ColorSpaceInitColor(ZDL_ColorSpace cs, ZDL_ColorPt* result);
/// The lowest value of each component and the width of its range. `num_comps` must be the space's count.
ZDL_API ZDL_Exception ZDL_ColorSpaceInitComponentRanges(ZDL_ColorSpace cs, int32_t num_comps,
                                                        ZDL_DoubleList* decode_low, ZDL_DoubleList* decode_range);
/// A new value of `in_color`, a colour of the space, in DeviceGray, DeviceRGB or DeviceCMYK. Colour management
/// on, device colours go through the default profiles; CIE-based and ICC colours always go through lcms2.
ZDL_API ZDL_Exception ZDL_ColorSpaceConvert2Gray(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result);
/// As ZDL_ColorSpaceConvert2Gray, into DeviceRGB.
ZDL_API ZDL_Exception ZDL_ColorSpaceConvert2RGB(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result);
/// As ZDL_ColorSpaceConvert2Gray, into DeviceCMYK.
ZDL_API ZDL_Exception ZDL_ColorSpaceConvert2CMYK(ZDL_ColorSpace cs, ZDL_ColorPt in_color, ZDL_ColorPt* result);
/// The alternate space of a Separation, DeviceN or ICCBased space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetAlternateColorSpace(ZDL_ColorSpace cs, ZDL_ColorSpace* result);
/// The base of an Indexed space, or the underlying space of a pattern space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetBaseColorSpace(ZDL_ColorSpace cs, ZDL_ColorSpace* result);
/// The highest index of an Indexed space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetHighVal(ZDL_ColorSpace cs, int32_t* result);
/// A new value, in the base space, of entry `color_idx` of an Indexed space's table.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetBaseColor(ZDL_ColorSpace cs, uint8_t color_idx, ZDL_ColorPt* result);
/// The tint transform of a Separation or DeviceN space.
ZDL_API ZDL_Exception ZDL_ColorSpaceGetTintFunction(ZDL_ColorSpace cs, ZDL_Function* result);
/// A Separation space of the colorant All; one of None, or a DeviceN space whose colorants are all None.
ZDL_API ZDL_Exception ZDL_ColorSpaceIsAll(ZDL_ColorSpace cs, bool* result);
/// A Separation space of the colorant None, or a DeviceN space whose colorants are all None.
ZDL_API ZDL_Exception ZDL_ColorSpaceIsNone(ZDL_ColorSpace cs, bool* result);

// ---- Functions

/// The function that `funct_dict`, a function dictionary or stream of a document, describes.
ZDL_API ZDL_Exception ZDL_FunctionCreate(ZDL_Obj funct_dict, ZDL_Function* result);
/// Destroys the function handle; its object stays in the document.
ZDL_API ZDL_Exception ZDL_FunctionDestroy(ZDL_Function auto_dealloc_obj);
/// /FunctionType: sampled, exponential, stitching or PostScript calculator.
ZDL_API ZDL_Exception ZDL_FunctionGetType(ZDL_Function f, ZDL_FunctionType* result);
/// The number of inputs the function takes.
ZDL_API ZDL_Exception ZDL_FunctionGetInputCardinality(ZDL_Function f, int32_t* result);
/// The number of outputs the function gives.
ZDL_API ZDL_Exception ZDL_FunctionGetOutputCardinality(ZDL_Function f, int32_t* result);
/// The function's dictionary or stream.
ZDL_API ZDL_Exception ZDL_FunctionGetSDFObj(ZDL_Function f, ZDL_Obj* result);
/// The outputs for `inputs`, one value for each input.
ZDL_API ZDL_Exception ZDL_FunctionEval(ZDL_Function f, ZDL_DoubleList inputs, ZDL_DoubleList* result);

// ---- Shadings

/// The shading that `shading_dict`, a shading dictionary or stream of a document, describes.
ZDL_API ZDL_Exception ZDL_ShadingCreate(ZDL_Obj shading_dict, ZDL_Shading* result);
/// Destroys the shading handle; its object stays in the document.
ZDL_API ZDL_Exception ZDL_ShadingDestroy(ZDL_Shading auto_dealloc_obj);
/// The /ShadingType of the shading that `shading_dict` describes.
ZDL_API ZDL_Exception ZDL_ShadingGetTypeFromObj(ZDL_Obj shading_dict, ZDL_ShadingType* result);
/// The shading's /ShadingType.
ZDL_API ZDL_Exception ZDL_ShadingGetType(ZDL_Shading s, ZDL_ShadingType* result);
/// The shading's dictionary or stream.
ZDL_API ZDL_Exception ZDL_ShadingGetSDFObj(ZDL_Shading s, ZDL_Obj* result);
/// The shading's /ColorSpace.
ZDL_API ZDL_Exception ZDL_ShadingGetBaseColorSpace(ZDL_Shading s, ZDL_ColorSpace* result);
/// Whether the shading has a /BBox.
ZDL_API ZDL_Exception ZDL_ShadingHasBBox(ZDL_Shading s, bool* result);
/// The shading's /BBox; refused when it has none.
ZDL_API ZDL_Exception ZDL_ShadingGetBBox(ZDL_Shading s, ZDL_Rect* result);
/// Whether the shading has a /Background.
ZDL_API ZDL_Exception ZDL_ShadingHasBackground(ZDL_Shading s, bool* result);
/// A new value of the /Background colour; refused when there is none.
ZDL_API ZDL_Exception ZDL_ShadingGetBackground(ZDL_Shading s, ZDL_ColorPt* result);
/// The shading's /AntiAlias; false when missing.
ZDL_API ZDL_Exception ZDL_ShadingGetAntialias(ZDL_Shading s, bool* result);
/// t0 of the /Domain of an axial or radial shading.
ZDL_API ZDL_Exception ZDL_ShadingGetParamStart(ZDL_Shading s, double* result);
/// t1 of the /Domain of an axial or radial shading.
ZDL_API ZDL_Exception ZDL_ShadingGetParamEnd(ZDL_Shading s, double* result);
/// The first value of the /Extend of an axial or radial shading.
ZDL_API ZDL_Exception ZDL_ShadingIsExtendStart(ZDL_Shading s, bool* result);
/// The second value of the /Extend of an axial or radial shading.
ZDL_API ZDL_Exception ZDL_ShadingIsExtendEnd(ZDL_Shading s, bool* result);
/// A new value, in the shading's space, of the colour at `t`: of an axial or radial shading, with `t` held to
/// its /Domain, or of a mesh whose colours are parameters of a function.
ZDL_API ZDL_Exception ZDL_ShadingGetColor(ZDL_Shading s, double t, ZDL_ColorPt* result);
/// The /Coords of an axial shading, and of a radial one.
ZDL_API ZDL_Exception ZDL_ShadingGetCoords(ZDL_Shading s, double* x0, double* y0, double* x1, double* y1);
/// The /Coords of a radial shading: the centres and radii of its two circles.
ZDL_API ZDL_Exception ZDL_ShadingGetCoordsRadial(ZDL_Shading s, double* x0, double* y0, double* r0, double* x1,
                                                 double* y1, double* r1);
/// The /Domain and /Matrix of a function-based shading.
ZDL_API ZDL_Exception ZDL_ShadingGetDomain(ZDL_Shading s, double* xmin, double* xmax, double* ymin, double* ymax);
/// The /Matrix of a function-based shading, the identity when it has none.
ZDL_API ZDL_Exception ZDL_ShadingGetMatrix(ZDL_Shading s, ZDL_Matrix2D* result);
/// A new value, in the shading's space, of a function-based shading's colour at (t1, t2), held to its /Domain.
ZDL_API ZDL_Exception ZDL_ShadingGetColorForFunction(ZDL_Shading s, double t1, double t2, ZDL_ColorPt* result);

// ---- Patterns

/// The pattern that `pattern`, a pattern dictionary or stream of a document, describes.
ZDL_API ZDL_Exception ZDL_PatternColorCreate(ZDL_Obj pattern, ZDL_PatternColor* result);
/// Destroys the pattern handle; its object stays in the document.
ZDL_API ZDL_Exception ZDL_PatternColorDestroy(ZDL_PatternColor auto_dealloc_obj);
/// The /PatternType of the pattern that `pattern` describes: tiling or shading.
ZDL_API ZDL_Exception ZDL_PatternColorGetTypeFromObj(ZDL_Obj pattern, ZDL_PatternType* result);
/// The pattern's /PatternType: tiling or shading.
ZDL_API ZDL_Exception ZDL_PatternColorGetType(ZDL_PatternColor pc, ZDL_PatternType* result);
/// The pattern's dictionary or stream.
ZDL_API ZDL_Exception ZDL_PatternColorGetSDFObj(ZDL_PatternColor pc, ZDL_Obj* result);
/// The pattern's /Matrix, the identity when it has none.
ZDL_API ZDL_Exception ZDL_PatternColorGetMatrix(ZDL_PatternColor pc, ZDL_Matrix2D* result);
/// The shading of a shading pattern.
ZDL_API ZDL_Exception ZDL_PatternColorGetShading(ZDL_PatternColor pc, ZDL_Shading* result);
/// The /TilingType, /BBox, /XStep and /YStep of a tiling pattern.
ZDL_API ZDL_Exception ZDL_PatternColorGetTilingType(ZDL_PatternColor pc, ZDL_TilingType* result);
/// The /BBox of a tiling pattern; `mp_rect` is its array.
ZDL_API ZDL_Exception ZDL_PatternColorGetBBox(ZDL_PatternColor pc, ZDL_Rect* result);
/// The /XStep of a tiling pattern.
ZDL_API ZDL_Exception ZDL_PatternColorGetXStep(ZDL_PatternColor pc, double* result);
/// The /YStep of a tiling pattern.
ZDL_API ZDL_Exception ZDL_PatternColorGetYStep(ZDL_PatternColor pc, double* result);

// ---- Library-wide colour settings

/// Turns colour management on (as at start) or off for every conversion that follows.
ZDL_API ZDL_Exception ZDL_CorvanSetColorManagement(ZDL_ColorManagement t);
/// The ICC profile that DeviceRGB colours mean, from a file or read from a filter, which stays the caller's. A
/// profile of other colours than RGB is refused, and the setting stays.
ZDL_API ZDL_Exception ZDL_CorvanSetDefaultDeviceRGBProfile(ZDL_UString icc_filename);
/// As ZDL_CorvanSetDefaultDeviceRGBProfile, for the profile that the filter `stream` reads; the filter stays the
/// caller's.
ZDL_API ZDL_Exception ZDL_CorvanSetDefaultDeviceRGBProfileFromFilter(ZDL_Filter stream);
/// The same for DeviceCMYK.
ZDL_API ZDL_Exception ZDL_CorvanSetDefaultDeviceCMYKProfile(ZDL_UString icc_filename);
/// As ZDL_CorvanSetDefaultDeviceCMYKProfile, for the profile that the filter `stream` reads; the filter stays the
/// caller's.
ZDL_API ZDL_Exception ZDL_CorvanSetDefaultDeviceCMYKProfileFromFilter(ZDL_Filter stream);

// A colour space (ISO 32000 8.6): what the components of a colour mean, and how they become device colours.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "colour/color_pt.hpp"
#include "colour/function.hpp"
#include "colour/icc.hpp"
#include "colour/object_place.hpp"
#include "colour/part_handles.hpp"
#include "corvan/colour.h"
#include "open_document/document.hpp"

namespace corvan {

/// The family's name, as a space's array begins; an unknown type is refused.
const char* FamilyNameOf(ZDL_ColorSpaceType type);

/// The device spaces that colours convert to.
enum class DeviceFamily { Gray, Rgb, Cmyk };

class ColorSpace {
public:
    /// DeviceGray, DeviceRGB, DeviceCMYK, or the pattern space without an underlying one.
    static std::shared_ptr<ColorSpace> Device(ZDL_ColorSpaceType type);
    /// The space that object `handle` describes: a family name, or an array.
    static std::shared_ptr<ColorSpace> FromObject(ZDL_Obj handle);
    /// The space of `tree`, read at `place` (as a shading or an image holds one).
    static std::shared_ptr<ColorSpace> Read(const ObjectPlace& place, const engine::ObjTree& tree);
    /// A new ICCBased space in `document`, of a profile that lcms2 reads.
    static std::shared_ptr<ColorSpace> NewIcc(Document& document, std::string profile);

    ZDL_ColorSpaceType Type() const { return m_type; }
    /// The name of the family, as the space's array begins.
    const char* FamilyName() const { return FamilyNameOf(m_type); }
    int ComponentCount() const { return m_components; }
    /// Where the space's object is; none for a device space.
    const std::optional<ObjectPlace>& Place() const { return m_place; }
    ColorPt InitialColor() const;
    /// The lowest and highest value of each component.
    std::vector<std::pair<double, double>> Ranges() const;

    /// `color` as a colour of `family`; it must have a value for each component of this space.
    ColorPt Convert(const ColorPt& color, DeviceFamily family) const;

    /// The alternate of a Separation, DeviceN or ICCBased space; the base of an Indexed or pattern space.
    const std::shared_ptr<ColorSpace>& Alternate() const;
    const std::shared_ptr<ColorSpace>& Base() const;
    int HighValue() const;
    /// Entry `index` of an Indexed space's table, in the base space.
    ColorPt BaseColor(int index) const;
    const std::shared_ptr<Function>& TintFunction() const;
    /// The colorants of a Separation or DeviceN space.
    const std::vector<std::string>& Colorants() const { return m_colorants; }
    bool IsAll() const;
    bool IsNone() const;

    /// The handles this space hands out for its parts, ended with the space's own.
    PartHandles& Handles() const { return m_parts; }

private:
    ColorSpace() = default;
    static std::shared_ptr<ColorSpace> Read(const ObjectPlace& place, const engine::ObjTree& tree, int depth);
    void ReadCie(const engine::ObjTree& dict);
    void ReadIcc(const ObjectPlace& place, const engine::ObjTree& stream, int depth);
    void ReadIndexed(const ObjectPlace& place, const engine::ObjTree& array, int depth);
    void ReadSeparation(const ObjectPlace& place, const engine::ObjTree& array, int depth);
    std::vector<double> ToDevice(std::vector<double> values, DeviceFamily family) const;
    std::vector<double> CieToXyz(const std::vector<double>& values) const;

    ZDL_ColorSpaceType m_type = ZDL_ColorSpaceType_DeviceGray;
    int m_components = 1;
    std::optional<ObjectPlace> m_place;
    std::vector<std::pair<double, double>> m_ranges;  // of Lab and ICCBased spaces
    // CIE-based spaces.
    double m_white[3] = {0.9642, 1, 0.8249};
    double m_gamma[3] = {1, 1, 1};
    double m_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    icc::ProfilePtr m_profile;  // of an ICCBased space
    std::shared_ptr<ColorSpace> m_alternate;
    std::shared_ptr<ColorSpace> m_base;
    int m_high = 0;
    std::string m_lookup;  // an Indexed space's table
    std::shared_ptr<Function> m_tint;
    std::vector<std::string> m_colorants;
    mutable PartHandles m_parts;
};

template <>
struct HandleObject<ZDL_ColorSpace> {
    using type = ColorSpace;
};

/// Registers a space, owned by the document it was read from, if any.
ZDL_ColorSpace PublishColorSpace(std::shared_ptr<ColorSpace> space);
/// The device space that the JPEG 2000 data of image XObject `number` gives, when its dictionary names none
/// (ISO 32000, table 89); null for any other image.
ZDL_ColorSpace DataColorSpace(Document& document, int number);

}  // namespace corvan

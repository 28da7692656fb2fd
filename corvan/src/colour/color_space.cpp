/*
 * Reads PDF colour spaces from objects and converts their colours to gray, RGB or CMYK. Read
 * checks the family and its parameters, calling itself for base and alternate spaces, so that
 * conversion can rely on counts and table sizes. ToDevice then works down the same structure:
 * Indexed looks up its base, Separation and DeviceN run their tint transform into the alternate
 * space, and CIE and ICC spaces go through a profile. Device spaces convert by profile under
 * colour management and otherwise by the formulas of ISO 32000.
 */
#include "colour/color_space.hpp"

#include "engine/image_pixels.hpp"

#include "filters/codec.hpp"
#include "runtime/settings.hpp"

#include <algorithm>
#include <cmath>

namespace corvan {

namespace {

using engine::ObjKind;
using engine::ObjTree;

constexpr int kTreeDepth = 40;  // spaces nest a few levels; their functions nest further
constexpr int kSpaceDepth = 8;  // spaces within spaces

[[noreturn]] void Refuse(const std::string& what) {
    throw Error("The colour space is not valid: " + what);
}

double Clamp(double value, double low, double high) {
    // NaN needs its own test, because std::clamp would return it unchanged.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

/// `count` numbers under `key`, or `fallback` when there is no such entry.
std::vector<double> NumbersOf(const ObjTree& dict, const char* key, size_t count, std::vector<double> fallback) {
    const ObjTree* entry = dict.Find(key);
    // Only a missing entry takes the fallback. One of the wrong length or with a non-number in it
    // is refused, not replaced.
    if (!entry) return fallback;
    if (entry->kind != ObjKind::Array || entry->items.size() != count) {
        Refuse("/" + std::string(key) + " must hold " + std::to_string(count) + " numbers");
    }
    std::vector<double> numbers;
    for (const ObjTree& item : entry->items) {
        if (!item.IsNumber() || !std::isfinite(item.number)) Refuse("/" + std::string(key) + " holds a non-number");
        numbers.push_back(item.number);
    }
    return numbers;
}

std::vector<std::pair<double, double>> Pairs(const std::vector<double>& numbers, const char* key) {
    std::vector<std::pair<double, double>> pairs;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        // A range may have equal ends; only a reversed one is refused.
        if (numbers[i] > numbers[i + 1]) Refuse("/" + std::string(key) + " holds a range that ends before it starts");
        pairs.emplace_back(numbers[i], numbers[i + 1]);
    }
    return pairs;
}

// Any count other than 1 and 3 comes out as CMYK, so callers must have limited it to 1, 3 or 4.
ZDL_ColorSpaceType DeviceOf(int components) {
    return components == 1   ? ZDL_ColorSpaceType_DeviceGray
           : components == 3 ? ZDL_ColorSpaceType_DeviceRGB
                             : ZDL_ColorSpaceType_DeviceCMYK;
}

// The families that may not serve as an alternate space.
bool IsSpecial(ZDL_ColorSpaceType type) {
    return type == ZDL_ColorSpaceType_Indexed || type == ZDL_ColorSpaceType_Pattern ||
           type == ZDL_ColorSpaceType_Separation || type == ZDL_ColorSpaceType_DeviceN;
}

size_t ComponentsOf(DeviceFamily family) {
    return family == DeviceFamily::Gray ? 1 : family == DeviceFamily::Rgb ? 3 : 4;
}

/// The profile that a device space means, or null when there is none to use.
icc::ProfilePtr DeviceProfile(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Gray:
            return icc::Gray();
        case DeviceFamily::Rgb:
            return icc::DefaultRgb();
        case DeviceFamily::Cmyk:
            return icc::DefaultCmyk();
    }
    return nullptr;
}

std::optional<DeviceFamily> FamilyOf(ZDL_ColorSpaceType type) {
    switch (type) {
        case ZDL_ColorSpaceType_DeviceGray:
            return DeviceFamily::Gray;
        case ZDL_ColorSpaceType_DeviceRGB:
            return DeviceFamily::Rgb;
        case ZDL_ColorSpaceType_DeviceCMYK:
            return DeviceFamily::Cmyk;
        default:
            return std::nullopt;
    }
}

/// ISO 32000 10.4: the conversions between device spaces without colour management.
std::vector<double> Formula(DeviceFamily from, const std::vector<double>& v, DeviceFamily to) {
    std::vector<double> rgb;
    switch (from) {
        case DeviceFamily::Gray:
            rgb = {v[0], v[0], v[0]};
            break;
        case DeviceFamily::Rgb:
            rgb = v;
            break;
        case DeviceFamily::Cmyk:
            // Goes straight to gray, as the way through RGB would clip each ink separately: (1, 0,
            // 0, 0.5) gives 1 - 0.8 = 0.2 here, but 0.35 by way of RGB.
            if (to == DeviceFamily::Gray) return {1 - std::min(1.0, 0.3 * v[0] + 0.59 * v[1] + 0.11 * v[2] + v[3])};
            rgb = {1 - std::min(1.0, v[0] + v[3]), 1 - std::min(1.0, v[1] + v[3]), 1 - std::min(1.0, v[2] + v[3])};
            break;
    }
    switch (to) {
        case DeviceFamily::Gray:
            return {0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]};
        case DeviceFamily::Rgb:
            return rgb;
        case DeviceFamily::Cmyk: {
            // Black ink alone carries a gray: 0.25 becomes 0, 0, 0, 0.75.
            if (from == DeviceFamily::Gray) return {0, 0, 0, 1 - v[0]};
            const double c = 1 - rgb[0], m = 1 - rgb[1], y = 1 - rgb[2];
            // Black takes over what the three inks share: RGB (0.2, 0.5, 0.6) has inks 0.8, 0.5,
            // 0.4 and becomes 0.4, 0.1, 0, 0.4.
            const double k = std::min({c, m, y});
            return {c - k, m - k, y - k, k};
        }
    }
    return rgb;
}

std::vector<double> Transformed(const icc::ProfilePtr& from, const std::vector<double>& values, DeviceFamily family) {
    const bool managed = icc::ColorManagement();
    // The default device profiles count only under colour management. Without it the values go to
    // sRGB, whatever the family.
    const icc::ProfilePtr target = managed ? DeviceProfile(family) : icc::Srgb();
    std::vector<double> out(ComponentsOf(target ? family : DeviceFamily::Rgb), 0.0);
    icc::Convert(from, target ? target : icc::Srgb(), values, out);
    for (double& value : out) value = Clamp(value, 0, 1);
    if (!managed || !target) return family == DeviceFamily::Rgb ? out : Formula(DeviceFamily::Rgb, out, family);
    return out;
}

std::vector<double> DeviceToDevice(DeviceFamily from, std::vector<double> values, DeviceFamily to) {
    // Formula expects values from 0 to 1 and does not check them.
    for (double& value : values) value = Clamp(value, 0, 1);
    // The same family needs no conversion, so no profile can alter the clamped values.
    if (from == to) return values;
    if (icc::ColorManagement()) {
        const icc::ProfilePtr source = DeviceProfile(from);
        const icc::ProfilePtr target = DeviceProfile(to);
        // Both profiles are needed; if one is missing the formulas below take over.
        if (source && target) {
            std::vector<double> out(ComponentsOf(to), 0.0);
            icc::Convert(source, target, values, out);
            for (double& value : out) value = Clamp(value, 0, 1);
            return out;
        }
    }
    return Formula(from, values, to);
}

std::string Family(const ObjTree& name) {
    if (name.kind != ObjKind::Name) Refuse("it does not begin with the name of a family");
    const std::string& family = name.text;
    // The abbreviations of inline images mean the same.
    if (family == "G") return "DeviceGray";
    if (family == "RGB") return "DeviceRGB";
    if (family == "CMYK") return "DeviceCMYK";
    if (family == "I") return "Indexed";
    // Other names pass as they are, and Read refuses those it does not know.
    return family;
}

}  // namespace

// Makes a space that lies in no document, so its Place stays unset and PublishColorSpace registers
// it without an owner. A pattern space starts with 0 components; Read raises that when there is an
// underlying space.
std::shared_ptr<ColorSpace> ColorSpace::Device(ZDL_ColorSpaceType type) {
    std::shared_ptr<ColorSpace> space(new ColorSpace());
    space->m_type = type;
    switch (type) {
        case ZDL_ColorSpaceType_DeviceGray:
            space->m_components = 1;
            break;
        case ZDL_ColorSpaceType_DeviceRGB:
            space->m_components = 3;
            break;
        case ZDL_ColorSpaceType_DeviceCMYK:
            space->m_components = 4;
            break;
        case ZDL_ColorSpaceType_Pattern:
            space->m_components = 0;
            break;
        default:
            throw Error("Only a device or pattern space is made without parameters");
    }
    return space;
}

std::shared_ptr<ColorSpace> ColorSpace::FromObject(ZDL_Obj handle) {
    const ObjectPlace place = ObjectPlace::Of(handle);
    return Read(place, TreeOf(*place.root, kTreeDepth), kSpaceDepth);
}

std::shared_ptr<ColorSpace> ColorSpace::Read(const ObjectPlace& place, const ObjTree& tree) {
    return Read(place, tree, kSpaceDepth);
}

// The depth falls by one for each space inside another and starts at 8, so a ninth level is
// refused. This also ends the recursion when a space refers back to itself.
std::shared_ptr<ColorSpace> ColorSpace::Read(const ObjectPlace& place, const ObjTree& tree, int depth) {
    if (depth <= 0) Refuse("its spaces nest too deeply");
    if (tree.kind != ObjKind::Name && (tree.kind != ObjKind::Array || tree.items.empty())) {
        Refuse("it is neither a family name nor an array that begins with one");
    }
    const std::string family = Family(tree.kind == ObjKind::Name ? tree : tree.items.front());
    // A bare name counts as an array of one, so /DeviceRGB and [/DeviceRGB] are read alike.
    const size_t length = tree.kind == ObjKind::Name ? 1 : tree.items.size();
    std::shared_ptr<ColorSpace> space;
    if (family == "DeviceGray" || family == "DeviceRGB" || family == "DeviceCMYK" || family == "Pattern") {
        space = Device(family == "DeviceGray"  ? ZDL_ColorSpaceType_DeviceGray
                       : family == "DeviceRGB" ? ZDL_ColorSpaceType_DeviceRGB
                       : family == "Pattern"   ? ZDL_ColorSpaceType_Pattern
                                               : ZDL_ColorSpaceType_DeviceCMYK);
        // The second item is the underlying space that gives an uncoloured pattern its colour, so
        // the components are those of that space.
        if (family == "Pattern" && length == 2) {
            space->m_base = Read(place, tree.items[1], depth - 1);
            if (space->m_base->Type() == ZDL_ColorSpaceType_Pattern) Refuse("a pattern space cannot underlie one");
            space->m_components = space->m_base->ComponentCount();
        } else if (length != 1) {
            Refuse("/" + family + " takes no parameters");
        }
    } else if (tree.kind == ObjKind::Name) {
        // A bare name gets here when it is a family that needs parameters or the name of a
        // resource. Resources are not looked up here.
        Refuse("/" + tree.text + " is not a family that needs no parameters; a page names its spaces in its resources");
    } else {
        space.reset(new ColorSpace());
        if (family == "CalGray" || family == "CalRGB" || family == "Lab") {
            // The type must be set before ReadCie, which chooses the entries to read by it.
            space->m_type = family == "CalGray"  ? ZDL_ColorSpaceType_CalGray
                            : family == "CalRGB" ? ZDL_ColorSpaceType_CalRGB
                                                 : ZDL_ColorSpaceType_Lab;
            if (length != 2 || tree.items[1].kind != ObjKind::Dict) Refuse("/" + family + " takes one dictionary");
            space->ReadCie(tree.items[1]);
        } else if (family == "ICCBased") {
            if (length != 2 || tree.items[1].kind != ObjKind::Stream) Refuse("/ICCBased takes one stream");
            space->ReadIcc(place, tree.items[1], depth);
        } else if (family == "Indexed") {
            space->ReadIndexed(place, tree, depth);
        } else if (family == "Separation" || family == "DeviceN") {
            // ReadSeparation tells the two families apart by this type, so it is set first.
            space->m_type = family == "Separation" ? ZDL_ColorSpaceType_Separation : ZDL_ColorSpaceType_DeviceN;
            space->ReadSeparation(place, tree, depth);
        } else {
            Refuse("/" + family + " is not a colour space family");
        }
    }
    // Each space records its own part of the object, so a base or alternate space has a place of
    // its own.
    space->m_place = place.Part(tree);
    return space;
}

void ColorSpace::ReadCie(const ObjTree& dict) {
    // The empty fallback makes a missing /WhitePoint show up in the check below; unlike the other
    // entries it has no default.
    const std::vector<double> white = NumbersOf(dict, "WhitePoint", 3, {});
    if (white.empty() || white[0] <= 0 || white[1] <= 0 || white[2] <= 0)
        Refuse("its /WhitePoint is missing or not positive");
    std::copy(white.begin(), white.end(), m_white);
    // The black point is checked but not kept, and the conversion does not use it.
    for (double black : NumbersOf(dict, "BlackPoint", 3, {0, 0, 0})) {
        if (black < 0) Refuse("its /BlackPoint is negative");
    }
    switch (m_type) {
        case ZDL_ColorSpaceType_CalGray: {
            m_components = 1;
            const ObjTree* gamma = dict.Find("Gamma");
            if (gamma && (!gamma->IsNumber() || gamma->number <= 0)) Refuse("its /Gamma must be positive");
            // CalGray has a single exponent, so only the first place is used.
            m_gamma[0] = gamma ? gamma->number : 1;
            break;
        }
        case ZDL_ColorSpaceType_CalRGB: {
            m_components = 3;
            const std::vector<double> gamma = NumbersOf(dict, "Gamma", 3, {1, 1, 1});
            for (size_t i = 0; i < 3; ++i) {
                if (gamma[i] <= 0) Refuse("its /Gamma must be positive");
                m_gamma[i] = gamma[i];
            }
            // The default is the identity. The first three numbers are the X, Y and Z of the first
            // component, the order in which CieToXyz reads them.
            const std::vector<double> matrix = NumbersOf(dict, "Matrix", 9, {1, 0, 0, 0, 1, 0, 0, 0, 1});
            std::copy(matrix.begin(), matrix.end(), m_matrix);
            break;
        }
        // Lab is the one type left, since Read calls this for CalGray, CalRGB and Lab alone.
        default: {
            m_components = 3;
            const auto range = Pairs(NumbersOf(dict, "Range", 4, {-100, 100, -100, 100}), "Range");
            // Lightness has a fixed range that is put in front, so that an index into the ranges
            // is also the index of the component.
            m_ranges = {{0, 100}, range[0], range[1]};
            break;
        }
    }
}

void ColorSpace::ReadIcc(const ObjectPlace& place, const ObjTree& stream, int depth) {
    m_type = ZDL_ColorSpaceType_ICCBased;
    const ObjTree* n = stream.Find("N");
    if (!n || !n->IsNumber() || (n->number != 1 && n->number != 3 && n->number != 4)) {
        Refuse("the /N of an ICC profile must be 1, 3 or 4");
    }
    m_components = int(n->number);
    m_profile = icc::Profile::FromBytes(stream.data);
    // The values handed to the profile are counted by /N, so the two must agree.
    if (m_profile->Channels() != m_components) {
        Refuse("the ICC profile has " + std::to_string(m_profile->Channels()) + " components, but /N says " +
               std::to_string(m_components));
    }
    const ObjTree* alternate = stream.Find("Alternate");
    // Without an /Alternate the device space of the same size stands in. It is kept for
    // Alternate(); ToDevice converts with the profile itself.
    m_alternate = alternate ? Read(place, *alternate, depth - 1) : Device(DeviceOf(m_components));
    if (m_alternate->ComponentCount() != m_components || IsSpecial(m_alternate->Type())) {
        Refuse("the /Alternate of an ICC profile must be a plain space of as many components");
    }
    std::vector<double> unit;
    // The default range is 0 to 1 for each component, so three components expect six numbers in
    // /Range.
    for (int i = 0; i < m_components; ++i) unit.insert(unit.end(), {0.0, 1.0});
    m_ranges = Pairs(NumbersOf(stream, "Range", unit.size(), unit), "Range");
}

// The table holds one base colour after another, one byte to each component of the base.
void ColorSpace::ReadIndexed(const ObjectPlace& place, const ObjTree& array, int depth) {
    m_type = ZDL_ColorSpaceType_Indexed;
    if (array.items.size() != 4) Refuse("/Indexed takes a base space, a highest index and a table");
    m_base = Read(place, array.items[1], depth - 1);
    // An Indexed base would make a table of indexes, and a pattern is not a colour that bytes can
    // spell out.
    if (m_base->Type() == ZDL_ColorSpaceType_Indexed || m_base->Type() == ZDL_ColorSpaceType_Pattern) {
        Refuse("the base of an Indexed space cannot be an Indexed or pattern space");
    }
    const ObjTree& high = array.items[2];
    if (!high.IsNumber() || high.number != std::trunc(high.number) || high.number < 0 || high.number > 255) {
        Refuse("the highest index of an Indexed space must be a whole number from 0 to 255");
    }
    m_high = int(high.number);
    const ObjTree& lookup = array.items[3];
    if (lookup.kind != ObjKind::String && lookup.kind != ObjKind::Stream)
        Refuse("the table of an Indexed space must be a string or a stream");
    m_lookup = lookup.kind == ObjKind::String ? lookup.text : lookup.data;
    // Indexes run from 0 to the highest one, hence the plus one: 255 over an RGB base needs 256 *
    // 3 = 768 bytes.
    const size_t needed = size_t(m_high + 1) * size_t(m_base->ComponentCount());
    if (m_lookup.size() < needed) {
        Refuse("the table of the Indexed space holds " + std::to_string(m_lookup.size()) + " bytes, and " +
               std::to_string(needed) + " are needed");
    }
    // Extra bytes at the end are dropped; with the check above, every index up to the highest has
    // its full colour.
    m_lookup.resize(needed);
    // A colour of this space is one number, the index, however many components the base has.
    m_components = 1;
}

void ColorSpace::ReadSeparation(const ObjectPlace& place, const ObjTree& array, int depth) {
    const bool separation = m_type == ZDL_ColorSpaceType_Separation;
    // Separation takes exactly four items, while DeviceN may have a fifth for its attributes.
    if (array.items.size() != 4 && (separation || array.items.size() != 5)) {
        Refuse(separation ? "/Separation takes a colorant, an alternate space and a tint transform"
                          : "/DeviceN takes colorants, an alternate space, a tint transform and attributes");
    }
    const ObjTree& names = array.items[1];
    if (separation) {
        if (names.kind != ObjKind::Name) Refuse("the colorant of a Separation space must be a name");
        m_colorants = {names.text};
    } else {
        // A ColorPt holds the tints, so there can be no more names than it has places.
        if (names.kind != ObjKind::Array || names.items.empty() ||
            names.items.size() > size_t(ColorPt::kMaxColorants)) {
            Refuse("the colorants of a DeviceN space must be an array of 1 to 32 names");
        }
        for (const ObjTree& name : names.items) {
            if (name.kind != ObjKind::Name) Refuse("the colorants of a DeviceN space must be names");
            m_colorants.push_back(name.text);
        }
        // The attributes are checked to be a dictionary but not read further.
        if (array.items.size() == 5 && !array.items[4].IsDictLike())
            Refuse("the attributes of a DeviceN space must be a dictionary");
    }
    m_components = int(m_colorants.size());
    m_alternate = Read(place, array.items[2], depth - 1);
    if (IsSpecial(m_alternate->Type())) Refuse("the alternate space must be a device, CIE-based or ICC space");
    const ObjTree& tint = array.items[3];
    m_tint = Function::Read(place.Part(tint), tint);
    // ToDevice passes the tints to the function and its results to the alternate space without
    // counting them again, so both counts are settled here.
    if (m_tint->Inputs() != m_components || m_tint->Outputs() != m_alternate->ComponentCount()) {
        Refuse("the tint transform must take " + std::to_string(m_components) + " inputs and give " +
               std::to_string(m_alternate->ComponentCount()) + " outputs");
    }
}

// Parses the profile and checks its channels before creating any object, so a refused profile
// leaves the document unchanged. It then writes two objects, the compressed stream and the array
// that refers to it.
std::shared_ptr<ColorSpace> ColorSpace::NewIcc(Document& document, std::string profile) {
    const auto read = icc::Profile::FromBytes(profile);
    const int channels = read->Channels();
    if (channels != 1 && channels != 3 && channels != 4) {
        throw Error("A PDF can hold ICC profiles of 1, 3 or 4 components, and this one has " +
                    std::to_string(channels));
    }
    filters::Bytes packed;
    const auto flate = filters::NewFlateEncoder(settings::FlateLevel());
    flate->Feed({reinterpret_cast<const uint8_t*>(profile.data()), profile.size()}, packed);
    // The encoder may hold data back until Finish, so the packed bytes are complete only after it.
    flate->Finish(packed);
    auto& file = document.File();
    const int stream = file.CreateObject(engine::Value::Dict());
    file.Visit(engine::ObjAddress{stream, {}}, [&](engine::ObjCursor& c) {
        c.Put("N", engine::Value::Number(channels));
        // Names the device space of the same size, for readers that do not use the profile.
        c.Put("Alternate", engine::Value::Name(Device(DeviceOf(channels))->FamilyName()));
        c.SetStreamData(packed.data(), packed.size(), {"FlateDecode"});
    });
    const int array = file.CreateObject(engine::Value::Array());
    file.Visit(engine::ObjAddress{array, {}}, [&](engine::ObjCursor& c) {
        c.Insert(0, engine::Value::Name("ICCBased"));
        c.Insert(1, engine::Value::Reference(stream));
    });
    // Reading the new array back applies the same checks as for any file and gives the space its
    // place in the document.
    return FromObject(ObjNode::HandleOf(document, array));
}

const char* FamilyNameOf(ZDL_ColorSpaceType type) {
    // The type is the index, so the names must stay in the order of the enumeration.
    static constexpr const char* kNames[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray",    "CalRGB", "Lab",
                                             "ICCBased",   "Indexed",   "Pattern",    "Separation", "DeviceN"};
    if (type < 0 || size_t(type) >= std::size(kNames))
        throw Error("Unknown colour space type " + std::to_string(int(type)));
    return kNames[type];
}

// Gives one pair for each component. BaseColor and InitialColor take their number of values from
// this list, and a pattern space without a base has none.
std::vector<std::pair<double, double>> ColorSpace::Ranges() const {
    switch (m_type) {
        case ZDL_ColorSpaceType_Lab:
        case ZDL_ColorSpaceType_ICCBased:
            return m_ranges;
        case ZDL_ColorSpaceType_Indexed:
            // An index is not a fraction: its range ends at the highest index and not at 1.
            return {{0, m_high}};
        case ZDL_ColorSpaceType_Pattern:
            return m_base ? m_base->Ranges() : std::vector<std::pair<double, double>>{};
        default:
            return std::vector<std::pair<double, double>>(size_t(m_components), {0.0, 1.0});
    }
}

ColorPt ColorSpace::InitialColor() const {
    switch (m_type) {
        case ZDL_ColorSpaceType_DeviceCMYK:
            // CMYK starts as black, which here means full black ink; the zeros of the other device
            // spaces are black in gray and RGB.
            return ColorPt({0, 0, 0, 1});
        case ZDL_ColorSpaceType_Separation:
        case ZDL_ColorSpaceType_DeviceN:
            // Tints start at 1, the full amount of each colorant.
            return ColorPt(std::vector<double>(size_t(m_components), 1.0));
        case ZDL_ColorSpaceType_Pattern:
            return m_base ? m_base->InitialColor() : ColorPt();
        default: {
            std::vector<double> values;
            // Takes 0, or the nearest value that the range allows: a range from 10 to 50 starts at
            // 10.
            for (const auto& [low, high] : Ranges()) values.push_back(Clamp(0, low, high));
            return ColorPt(values);
        }
    }
}

// A colour may have more colorants than the space needs, and the extra ones are ignored: an RGB
// space takes the first three of four. Too few are refused.
ColorPt ColorSpace::Convert(const ColorPt& color, DeviceFamily family) const {
    if (color.Count() < m_components) {
        throw Error("The colour has " + std::to_string(color.Count()) + " colorants, and a colour of the " +
                    FamilyName() + " space needs " + std::to_string(m_components));
    }
    std::vector<double> values = color.Values();
    values.resize(size_t(m_components));
    return ColorPt(ToDevice(std::move(values), family));
}

// Calls itself on the base, alternate or underlying space until it reaches a space that converts
// directly. The values must number as many as the components, which Convert sees to for the
// outermost space.
std::vector<double> ColorSpace::ToDevice(std::vector<double> values, DeviceFamily family) const {
    if (const auto device = FamilyOf(m_type)) return DeviceToDevice(*device, std::move(values), family);
    switch (m_type) {
        case ZDL_ColorSpaceType_CalGray:
        case ZDL_ColorSpaceType_CalRGB:
        case ZDL_ColorSpaceType_Lab:
            // CieToXyz has already adapted its result to D50, the white that this source profile
            // stands for.
            return Transformed(icc::XyzD50(), CieToXyz(values), family);
        case ZDL_ColorSpaceType_ICCBased:
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = Clamp(values[i], m_ranges[i].first, m_ranges[i].second);
            return Transformed(m_profile, values, family);
        case ZDL_ColorSpaceType_Indexed: {
            // Clamping comes before rounding, so an index that is too high picks the last entry
            // and a negative one the first. A half rounds up: 2.5 picks 3.
            const int index = int(std::lround(Clamp(values[0], 0, m_high)));
            return m_base->ToDevice(BaseColor(index).Values(), family);
        }
        case ZDL_ColorSpaceType_Separation:
        case ZDL_ColorSpaceType_DeviceN: {
            // A colorant of None paints nothing: the page's white shows.
            if (IsNone())
                return family == DeviceFamily::Cmyk ? std::vector<double>(4, 0.0)
                                                    : std::vector<double>(ComponentsOf(family), 1.0);
            for (double& value : values) value = Clamp(value, 0, 1);
            // The function's outputs are colorants of the alternate space, which does its own
            // clamping and conversion.
            return m_alternate->ToDevice(m_tint->Evaluate(values), family);
        }
        case ZDL_ColorSpaceType_Pattern:
            // The components colour an uncoloured pattern, so the underlying space interprets
            // them.
            if (m_base) return m_base->ToDevice(std::move(values), family);
            throw Error("A colour of a pattern space without an underlying space is a pattern, not components");
        default:
            break;
    }
    throw Error("The colour space cannot be converted");
}

// Decodes a CalGray, CalRGB or Lab colour into XYZ relative to the space's own white point, then
// adapts it to D50.
std::vector<double> ColorSpace::CieToXyz(const std::vector<double>& values) const {
    double xyz[3];
    if (m_type == ZDL_ColorSpaceType_CalGray) {
        const double level = std::pow(Clamp(values[0], 0, 1), m_gamma[0]);
        for (int i = 0; i < 3; ++i) xyz[i] = m_white[i] * level;
    } else if (m_type == ZDL_ColorSpaceType_CalRGB) {
        double abc[3];
        for (int i = 0; i < 3; ++i) abc[i] = std::pow(Clamp(values[size_t(i)], 0, 1), m_gamma[i]);
        // Reads the matrix by columns: X is the sum of numbers 0, 3 and 6, weighted by the three
        // components after their gamma.
        for (int i = 0; i < 3; ++i) xyz[i] = m_matrix[i] * abc[0] + m_matrix[3 + i] * abc[1] + m_matrix[6 + i] * abc[2];
    } else {
        const double l = Clamp(values[0], 0, 100);
        const double a = Clamp(values[1], m_ranges[1].first, m_ranges[1].second);
        const double b = Clamp(values[2], m_ranges[2].first, m_ranges[2].second);
        // Undoes the Lab curve: a cube above 6/29 and a straight line below, which meet there at
        // 216/24389.
        const auto g = [](double x) { return x >= 6.0 / 29 ? x * x * x : 108.0 / 841 * (x - 4.0 / 29); };
        // Lightness 100 gives 1 and so the full Y of the white point; lightness 0 gives 4/29,
        // which the line turns into 0.
        const double m = (l + 16) / 116;
        xyz[0] = m_white[0] * g(m + a / 500);
        xyz[1] = m_white[1] * g(m);
        xyz[2] = m_white[2] * g(m - b / 200);
    }
    // Changes xyz in place, so the return below gives the adapted values.
    icc::AdaptToD50(m_white, xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

// Present for ICCBased, Separation and DeviceN spaces; for others this is an error and not a null
// pointer.
const std::shared_ptr<ColorSpace>& ColorSpace::Alternate() const {
    if (!m_alternate) throw Error(std::string("A ") + FamilyName() + " space has no alternate space");
    return m_alternate;
}

// An Indexed space has one, and a pattern space only if it was read with an underlying space.
const std::shared_ptr<ColorSpace>& ColorSpace::Base() const {
    if (!m_base) throw Error(std::string("A ") + FamilyName() + " space has no base space");
    return m_base;
}

int ColorSpace::HighValue() const {
    if (m_type != ZDL_ColorSpaceType_Indexed)
        throw Error(std::string("A ") + FamilyName() + " space has no highest index");
    return m_high;
}

ColorPt ColorSpace::BaseColor(int index) const {
    // HighValue refuses spaces other than Indexed, so past this check the base and the table are
    // there.
    if (index < 0 || index > HighValue()) {
        throw Error("The index " + std::to_string(index) + " is above the space's highest, " + std::to_string(m_high));
    }
    const auto ranges = m_base->Ranges();
    std::vector<double> values;
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Entry 2 over an RGB base starts at byte 6. The cast matters because char may be signed,
        // which would turn bytes above 127 negative.
        const auto byte = uint8_t(m_lookup[size_t(index) * ranges.size() + i]);
        // Spreads 0 to 255 over the component's range: byte 51 is 0.2, which in a range from 0 to
        // 100 gives 20.
        values.push_back(ranges[i].first + byte / 255.0 * (ranges[i].second - ranges[i].first));
    }
    return ColorPt(values);
}

const std::shared_ptr<Function>& ColorSpace::TintFunction() const {
    if (!m_tint) throw Error(std::string("A ") + FamilyName() + " space has no tint transform");
    return m_tint;
}

bool ColorSpace::IsAll() const {
    return m_type == ZDL_ColorSpaceType_Separation && m_colorants.front() == "All";
}

bool ColorSpace::IsNone() const {
    // Without the test for an empty list, all_of would hold for spaces that have no colorants, and
    // they would count as None.
    return !m_colorants.empty() &&
           std::all_of(m_colorants.begin(), m_colorants.end(), [](const std::string& name) { return name == "None"; });
}

ZDL_ColorSpace PublishColorSpace(std::shared_ptr<ColorSpace> space) {
    // The owner is read before the space is moved into Register. A space made without an object
    // has no place and therefore no owner.
    const ZDL_PDFDoc owner = space->Place() ? space->Place()->root->Doc()->Handle() : nullptr;
    return Register<ZDL_ColorSpace>(std::move(space), owner);
}

// Gives null for a number that names no indirect object and for an image whose description has no
// data space. A name other than DeviceGray and DeviceRGB is taken as DeviceCMYK.
ZDL_ColorSpace DataColorSpace(Document& document, int number) {
    if (number <= 0) return nullptr;
    const std::string space = engine::DescribeImage(document.File(), number).data_space;
    if (space.empty()) return nullptr;
    return PublishColorSpace(ColorSpace::Device(space == "DeviceGray"  ? ZDL_ColorSpaceType_DeviceGray
                                                : space == "DeviceRGB" ? ZDL_ColorSpaceType_DeviceRGB
                                                                       : ZDL_ColorSpaceType_DeviceCMYK));
}

}  // namespace corvan

/*
 * Tests colour values, colour spaces, functions, shadings, patterns and the colour settings
 * through the flat calls. Most document-based tests write a PDF object as text, let Doc wrap it in
 * a small file, create the library object from it and compare its answers with numbers worked out
 * by hand. Converted carries a colour through one conversion and frees both colour values on the
 * way. Colour management and the default profiles are state shared by the whole process, so tests
 * that change them put them back before they end. Several tests also read ICC profiles from a
 * system directory, which must be installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/colour.h"
#include "corvan/filters.h"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "corvan/settings.h"
#include "fixtures.hpp"

namespace {

// The trailing slash matters, because file names are appended directly.
constexpr char kProfiles[] = "/usr/share/color/icc/ghostscript/";

// A file that cannot be opened gives an empty string and no error, since the stream iterator is
// then at its end from the start.
std::string ProfileBytes(const std::string& name) {
    std::ifstream file(kProfiles + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The result points into `bytes` and owns nothing, so the string must outlive the call that takes
// it. A temporary argument lives until the end of the full expression, which is long enough for a
// direct call.
ZDL_Bytes BytesOf(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr};
}

/// A document whose catalog names object 2 under /Res; `objects` are numbered from 2.
class Doc {
public:
    explicit Doc(std::vector<std::string> objects) {
        // The catalog goes in front and becomes object 1, which moves the caller's first object to
        // number 2, the one /Res refers to. A second entry is therefore written as 3 0 R in the
        // tests below.
        objects.insert(objects.begin(), "<< /Type /Catalog /Res 2 0 R >>");
        const std::string bytes = fixtures::Pdf(objects);
        Ok(ZDL_PDFDocCreateFromBuffer(BytesOf(bytes), &m_doc));
    }
    ~Doc() { ZDL_PDFDocDestroy(m_doc); }
    // A copy would hold the same handle and destroy the document a second time.
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    ZDL_PDFDoc get() const { return m_doc; }
    /// The object under /Res, or under a key of it.
    ZDL_Obj Res(const char* key = nullptr) const {
        // One variable walks down the document: it holds the root, then the object under /Res,
        // then, when a key is given, the object under that key.
        ZDL_Obj obj = nullptr;
        Ok(ZDL_PDFDocGetRoot(m_doc, &obj));
        Ok(ZDL_ObjFindObj(obj, "Res", &obj));
        if (key) Ok(ZDL_ObjFindObj(obj, key, &obj));
        return obj;
    }

private:
    ZDL_PDFDoc m_doc = nullptr;
};

/// Turns colour management off for one test, and on again after it.
struct Unmanaged {
    // Tying the switch to a scope restores it even when an ASSERT leaves the test early. The
    // destructor sets ICC rather than the earlier mode, so it expects ICC to have been in force
    // before.
    Unmanaged() { Ok(ZDL_CorvanSetColorManagement(ZDL_ColorManagement_Off)); }
    ~Unmanaged() { Ok(ZDL_CorvanSetColorManagement(ZDL_ColorManagement_ICC)); }
};

// The count is set before the values because an index at or beyond the count is refused. A new
// value starts with four colorants, so shorter and longer lists both need this step; an empty list
// gives a colour without colorants. The caller destroys the result.
ZDL_ColorPt Color(const std::vector<double>& values) {
    ZDL_ColorPt cp = nullptr;
    Ok(ZDL_ColorPtInit(0, 0, 0, 0, &cp));
    Ok(ZDL_ColorPtSetColorantNum(cp, int32_t(values.size())));
    for (size_t i = 0; i < values.size(); ++i) Ok(ZDL_ColorPtSetByIndex(cp, int32_t(i), values[i]));
    return cp;
}

/// The colorants of a value, which is destroyed.
std::vector<double> Take(ZDL_ColorPt cp) {
    int32_t count = 0;
    Ok(ZDL_ColorPtGetColorantNum(cp, &count));
    std::vector<double> values(static_cast<size_t>(count), 0.0);
    for (int32_t i = 0; i < count; ++i) Ok(ZDL_ColorPtGet(cp, i, &values[size_t(i)]));
    Ok(ZDL_ColorPtDestroy(cp));
    return values;
}

using Convert = ZDL_Exception (*)(ZDL_ColorSpace, ZDL_ColorPt, ZDL_ColorPt*);

// The error text is taken before `color` is destroyed, so the input is freed on both paths. After
// a failure `out` holds no colour to read, so the function records the failure and returns an
// empty vector. Callers that index the result must check its size first.
std::vector<double> Converted(ZDL_ColorSpace cs, const std::vector<double>& in, Convert convert) {
    const ZDL_ColorPt color = Color(in);
    ZDL_ColorPt out = nullptr;
    const std::string error = ErrorOf(convert(cs, color, &out));
    Ok(ZDL_ColorPtDestroy(color));
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return {};
    }
    return Take(out);
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
    // The size check keeps the loop from reading past the end of `expected`. A failed ASSERT
    // leaves this helper alone, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Without a key the space is read from object 2 itself. The caller destroys the space, and has to
// do so before `doc` goes, because a space ends with its document.
ZDL_ColorSpace SpaceOf(const Doc& doc, const char* key = nullptr) {
    ZDL_ColorSpace cs = nullptr;
    Ok(ZDL_ColorSpaceCreate(doc.Res(key), &cs));
    return cs;
}

// Takes the creating call as a pointer, so one helper serves the gray, RGB, CMYK and pattern
// spaces. The caller destroys the result.
ZDL_ColorSpace Device(ZDL_Exception (*make)(ZDL_ColorSpace*)) {
    ZDL_ColorSpace cs = nullptr;
    Ok(make(&cs));
    return cs;
}

// ---- Colour values

TEST(ColorPt, HoldsItsColorantsAndRefusesIndicesOutsideItsCount) {
    ZDL_ColorPt cp = nullptr;
    Ok(ZDL_ColorPtInit(0.1, 0.2, 0.3, 0.4, &cp));
    double value = 0;
    Ok(ZDL_ColorPtGet(cp, 2, &value));
    // Exact comparison fits here, as the number is stored and read back without arithmetic.
    EXPECT_EQ(value, 0.3);
    EXPECT_TRUE(
        FailsWith(ZDL_ColorPtGet(cp, 4, &value), "The colorant index 4 is outside the 4 colorants of the colour"));
    // A negative index must be refused as such and not wrap round to a large unsigned one.
    EXPECT_TRUE(
        FailsWith(ZDL_ColorPtGet(cp, -1, &value), "The colorant index -1 is outside the 4 colorants of the colour"));
    EXPECT_TRUE(
        FailsWith(ZDL_ColorPtSetByIndex(cp, 4, 1), "The colorant index 4 is outside the 4 colorants of the colour"));
    // Growing from four to six keeps the first four values and fills the new places with 0: index
    // 4 is never set and reads 0 below.
    Ok(ZDL_ColorPtSetColorantNum(cp, 6));
    Ok(ZDL_ColorPtSetByIndex(cp, 5, 0.9));
    EXPECT_EQ(Take(cp), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0, 0.9}));
}

TEST(ColorPt, RefusesCountsBeyondThirtyTwoAndDropsColorantsBeyondANewCount) {
    const ZDL_ColorPt cp = Color({0.1, 0.2, 0.3, 0.4, 0.5});
    EXPECT_TRUE(FailsWith(ZDL_ColorPtSetColorantNum(cp, 33), "A colour has 0 to 32 colorants, not 33"));
    EXPECT_TRUE(FailsWith(ZDL_ColorPtSetColorantNum(cp, -1), "A colour has 0 to 32 colorants, not -1"));
    // Shrinking to two and growing again to three shows that the dropped 0.3 does not come back:
    // the third colorant reads 0.
    Ok(ZDL_ColorPtSetColorantNum(cp, 2));
    Ok(ZDL_ColorPtSetColorantNum(cp, 3));
    EXPECT_EQ(Take(cp), (std::vector<double>{0.1, 0.2, 0}));
}

TEST(ColorPt, ComparesCountsAndValues) {
    const ZDL_ColorPt a = Color({0.5, 0.25});
    const ZDL_ColorPt b = Color({0.5, 0.25});
    // Differs from `a` by a trailing zero alone, so the comparison has to look at the count as
    // well as the values.
    const ZDL_ColorPt c = Color({0.5, 0.25, 0});
    bool same = false;
    Ok(ZDL_ColorPtCompare(a, b, &same));
    EXPECT_TRUE(same);
    Ok(ZDL_ColorPtCompare(a, c, &same));
    EXPECT_FALSE(same);
    for (auto cp : {a, b, c}) Ok(ZDL_ColorPtDestroy(cp));
}

TEST(ColorPt, AcceptsOnlyLiveHandlesOfItsOwnClass) {
    ZDL_ColorPt cp = nullptr;
    Ok(ZDL_ColorPtInit(0, 0, 0, 0, &cp));
    Ok(ZDL_ColorPtDestroy(cp));
    // The second destroy must come back as an error, which means the library still recognises a
    // handle whose object has ended.
    EXPECT_TRUE(FailsWith(ZDL_ColorPtDestroy(cp), "The handle's object has been destroyed"));
    double value = 0;
    EXPECT_TRUE(FailsWith(ZDL_ColorPtGet(cp, 0, &value), "The handle's object has been destroyed"));
    // A number that the library never gave out as a handle has to be reported too, with a message
    // that differs from the one for a destroyed object.
    EXPECT_TRUE(FailsWith(ZDL_ColorPtDestroy(reinterpret_cast<ZDL_ColorPt>(uintptr_t(0x5eed0badf00d))),
                          "The handle is not one of the library's: a ColorPt is needed"));
    const ZDL_ColorSpace rgb = Device(ZDL_ColorSpaceCreateDeviceRGB);
    EXPECT_TRUE(FailsWith(ZDL_ColorPtDestroy(reinterpret_cast<ZDL_ColorPt>(rgb)),
                          "The handle is a ColorSpace where a ColorPt is needed"));
    Ok(ZDL_ColorSpaceGetComponentNum(rgb, reinterpret_cast<int32_t*>(&value)));
    // The refused destroy above must have left the space alive, or this call would fail.
    Ok(ZDL_ColorSpaceDestroy(rgb));
}

// ---- Device spaces

struct DeviceCase {
    // One conversion: `space` makes the source space, `in` is the colour in it, and `convert`
    // picks the target, which sets how many numbers `expected` holds.
    const char* name;
    ZDL_Exception (*space)(ZDL_ColorSpace*);
    std::vector<double> in;
    Convert convert;
    std::vector<double> expected;
};

TEST(ColorSpace, ConvertsDeviceColoursByIsoFormulasWithoutColourManagement) {
    // Must stand before the conversions, since with ICC management on they would go through the
    // default profiles and miss these exact values.
    const Unmanaged off;
    // For RGB 0.2 0.4 0.6 the complements are 0.8 0.6 0.4; the smallest, 0.4, becomes black and is
    // taken off the others, giving 0.4 0.2 0 0.4. Back from CMYK 0.2 0.3 0.4 0.1, black is added
    // to each ink and the sum taken from 1: 0.7 0.6 0.5. Red weighs 0.3 in gray. The last case has
    // components outside 0 to 1, which are clipped first.
    const std::vector<DeviceCase> cases = {
        {"red to gray", ZDL_ColorSpaceCreateDeviceRGB, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray, {0.3}},
        {"rgb to cmyk", ZDL_ColorSpaceCreateDeviceRGB, {0.2, 0.4, 0.6}, ZDL_ColorSpaceConvert2CMYK, {0.4, 0.2, 0, 0.4}},
        {"cmyk to rgb",
         ZDL_ColorSpaceCreateDeviceCMYK,
         {0.2, 0.3, 0.4, 0.1},
         ZDL_ColorSpaceConvert2RGB,
         {0.7, 0.6, 0.5}},
        {"cmyk to gray", ZDL_ColorSpaceCreateDeviceCMYK, {0, 0, 0, 0.25}, ZDL_ColorSpaceConvert2Gray, {0.75}},
        {"gray to cmyk", ZDL_ColorSpaceCreateDeviceGray, {0.75}, ZDL_ColorSpaceConvert2CMYK, {0, 0, 0, 0.25}},
        {"gray to rgb", ZDL_ColorSpaceCreateDeviceGray, {0.5}, ZDL_ColorSpaceConvert2RGB, {0.5, 0.5, 0.5}},
        {"clipped", ZDL_ColorSpaceCreateDeviceRGB, {1.5, -1, 0.5}, ZDL_ColorSpaceConvert2RGB, {1, 0, 0.5}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZDL_ColorSpace cs = Device(c.space);
        // The tolerance leaves room for floating-point rounding and nothing else.
        ExpectNear(Converted(cs, c.in, c.convert), c.expected, 1e-12);
        Ok(ZDL_ColorSpaceDestroy(cs));
    }
}

TEST(ColorSpace, ConvertsDeviceColoursThroughTheDefaultProfiles) {
    const ZDL_ColorSpace gray = Device(ZDL_ColorSpaceCreateDeviceGray);
    const ZDL_ColorSpace rgb = Device(ZDL_ColorSpaceCreateDeviceRGB);
    const ZDL_ColorSpace cmyk = Device(ZDL_ColorSpaceCreateDeviceCMYK);
    // Profile conversions are compared with a much wider tolerance than the formulas, as their
    // results are not exact.
    ExpectNear(Converted(gray, {0.5}, ZDL_ColorSpaceConvert2RGB), {0.5, 0.5, 0.5}, 0.01);
    // sRGB's red has a luminance of 0.2225 under D50, 0.51 on sRGB's tone curve; the formula would give 0.3.
    ExpectNear(Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray), {0.51}, 0.02);
    ExpectNear(Converted(cmyk, {0, 0, 0, 0}, ZDL_ColorSpaceConvert2RGB), {1, 1, 1}, 0.02);
    // A printing cyan is no RGB cyan: green and blue fall short of full.
    const std::vector<double> cyan = Converted(cmyk, {1, 0, 0, 0}, ZDL_ColorSpaceConvert2RGB);
    // Converted returns an empty vector on failure, so the size is checked before the elements are
    // read.
    ASSERT_EQ(cyan.size(), 3u);
    EXPECT_LT(cyan[0], 0.2);
    EXPECT_GT(cyan[1], 0.5);
    EXPECT_LT(cyan[1], 0.85);
    EXPECT_GT(cyan[2], 0.8);
    for (auto cs : {gray, rgb, cmyk}) Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, GivesTheInitialColourAndRangesOfEachFamily) {
    const ZDL_ColorSpace cmyk = Device(ZDL_ColorSpaceCreateDeviceCMYK);
    ZDL_ColorPt initial = nullptr;
    Ok(ZDL_ColorSpaceInitColor(cmyk, &initial));
    // CMYK starts as black, which is full black ink and not four zeros.
    EXPECT_EQ(Take(initial), (std::vector<double>{0, 0, 0, 1}));
    ZDL_DoubleList low{}, range{};
    // The caller states how many components it expects, and a count other than the space's own is
    // an error.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceInitComponentRanges(cmyk, 3, &low, &range),
                          "A colour of the DeviceCMYK space has 4 components, not 3"));
    Ok(ZDL_ColorSpaceInitComponentRanges(cmyk, 4, &low, &range));
    // The numbers are copied out of the lists while their storage is still there; it is freed
    // further down, once for each list.
    EXPECT_EQ(std::vector<double>(low.items, low.items + low.count), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<double>(range.items, range.items + range.count), (std::vector<double>{1, 1, 1, 1}));
    ZDL_VectorDestroy(low.storage);
    ZDL_VectorDestroy(range.storage);
    Ok(ZDL_ColorSpaceDestroy(cmyk));
}

TEST(ColorSpace, RefusesAColourWithTooFewColorants) {
    const ZDL_ColorSpace rgb = Device(ZDL_ColorSpaceCreateDeviceRGB);
    const ZDL_ColorPt two = Color({0.1, 0.2});
    ZDL_ColorPt out = nullptr;
    // The two given values are not padded with a zero. The call fails and leaves `out` null, so
    // there is no result to destroy.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceConvert2Gray(rgb, two, &out),
                          "The colour has 2 colorants, and a colour of the DeviceRGB space needs 3"));
    EXPECT_EQ(out, nullptr);
    Ok(ZDL_ColorPtDestroy(two));
    Ok(ZDL_ColorSpaceDestroy(rgb));
}

// ---- CIE-based and ICC spaces

struct CieCase {
    // `space` is the PDF text of the colour space, which becomes object 2 of a document; `in` is a
    // colour in it and `rgb` the expected result.
    const char* name;
    std::string space;
    std::vector<double> in;
    std::vector<double> rgb;
};

TEST(ColorSpace, ConvertsCieBasedColoursToKnownSrgbValues) {
    // Two of the values by hand: Lab lightness 50 is a luminance of ((50 + 16) / 116) cubed, about
    // 0.184, which the sRGB curve turns into 0.466. CalGray 0.5 with gamma 2.2 is 0.5 to the power
    // 2.2, about 0.218, and the same curve gives 0.504.
    const std::vector<CieCase> cases = {
        // Lab 50 0 0 is sRGB 119 119 119.
        {"mid gray Lab", "[/Lab << /WhitePoint [0.9642 1 0.8249] >>]", {50, 0, 0}, {0.4663, 0.4663, 0.4663}},
        {"white Lab", "[/Lab << /WhitePoint [0.9642 1 0.8249] >>]", {100, 0, 0}, {1, 1, 1}},
        {"sRGB red as Lab",
         "[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-128 127 -128 127] >>]",
         {54.29, 80.80, 69.89},
         {1, 0, 0}},
        {"CalGray", "[/CalGray << /WhitePoint [0.9642 1 0.8249] /Gamma 2.2 >>]", {0.5}, {0.504, 0.504, 0.504}},
        {"CalRGB white",
         "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] "
         "/Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] >>]",
         {1, 1, 1},
         {1, 1, 1}},
        {"CalRGB green",
         "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] "
         "/Matrix [0.4124 0.2126 0.0193 0.3576 0.7152 0.1192 0.1805 0.0722 0.9505] >>]",
         {0, 1, 0},
         {0, 1, 0}},
    };
    for (const CieCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the space, so the document lives until the space has been destroyed.
        const Doc doc({c.space});
        const ZDL_ColorSpace cs = SpaceOf(doc);
        ExpectNear(Converted(cs, c.in, ZDL_ColorSpaceConvert2RGB), c.rgb, 0.02);
        Ok(ZDL_ColorSpaceDestroy(cs));
    }
}

TEST(ColorSpace, ReadsAnIccProfileOfTheDocument) {
    const std::string profile = ProfileBytes("srgb.icc");
    // Stops here when the profile is not installed, before an empty stream can cause a less
    // telling error.
    ASSERT_FALSE(profile.empty());
    const Doc doc({"[/ICCBased 3 0 R]", fixtures::Stream("/N 3", profile)});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    ZDL_ColorSpaceType type{};
    Ok(ZDL_ColorSpaceGetType(cs, &type));
    EXPECT_EQ(type, ZDL_ColorSpaceType_ICCBased);
    // The profile in the document and the RGB target are both sRGB, so the colour should come back
    // nearly unchanged.
    ExpectNear(Converted(cs, {0.2, 0.5, 0.8}, ZDL_ColorSpaceConvert2RGB), {0.2, 0.5, 0.8}, 0.02);
    ZDL_ColorSpace alternate = nullptr, again = nullptr;
    Ok(ZDL_ColorSpaceGetAlternateColorSpace(cs, &alternate));
    Ok(ZDL_ColorSpaceGetAlternateColorSpace(cs, &again));
    // Asking twice gives the same handle, not a second object. The test does not destroy it,
    // because it belongs to `cs`.
    EXPECT_EQ(alternate, again);
    Ok(ZDL_ColorSpaceGetType(alternate, &type));
    // The stream names no /Alternate, so the device space follows from its three components.
    EXPECT_EQ(type, ZDL_ColorSpaceType_DeviceRGB);
    Ok(ZDL_ColorSpaceDestroy(cs));
    // The alternate ends with the space that handed it out.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetType(alternate, &type), "The handle's object has been destroyed"));
}

TEST(ColorSpace, RefusesGarbageProfilesAndCountsThatDisagree) {
    const std::string profile = ProfileBytes("srgb.icc");
    const std::vector<std::pair<const char*, Doc*>> none;
    // The 400 bytes are long enough to get past the check for data too short to be a profile,
    // which has a message of its own and is tested further down.
    const Doc garbage({"[/ICCBased 3 0 R]", fixtures::Stream("/N 3", std::string(400, 'x'))});
    const Doc disagreeing({"[/ICCBased 3 0 R]", fixtures::Stream("/N 4", profile)});
    const Doc odd({"[/ICCBased 3 0 R]", fixtures::Stream("/N 2", profile)});
    // The pairs hold pointers because Doc cannot be copied.
    for (const auto& [doc, error] : {std::pair{&garbage, "The data is not a valid ICC profile"},
                                     {&disagreeing, "the ICC profile has 3 components, but /N says 4"},
                                     {&odd, "the /N of an ICC profile must be 1, 3 or 4"}}) {
        ZDL_ColorSpace cs = nullptr;
        EXPECT_TRUE(FailsWith(ZDL_ColorSpaceCreate(doc->Res(), &cs), error));
        EXPECT_EQ(cs, nullptr);
    }
    ZDL_ColorSpace cs = nullptr;
    // The same checks on the path that takes a buffer. The document is merely where the space
    // would be made, so its bad profile plays no part here.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceCreateICCFromBuffer(garbage.get(), BytesOf("not a profile"), &cs),
                          "The ICC profile is too short to be one"));
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceCreateICCFromBuffer(garbage.get(), BytesOf(""), &cs),
                          "The ICC profile is too short to be one"));
    EXPECT_EQ(cs, nullptr);
}

// Makes a space from profile bytes, reads a second space from the PDF array the first one wrote,
// then compares the embedded stream with the input byte for byte.
TEST(ColorSpace, MakesAnIccSpaceInTheDocumentThatReadsBackTheSame) {
    const Doc doc({"<< >>"});
    const std::string profile = ProfileBytes("default_cmyk.icc");
    ZDL_ColorSpace cs = nullptr;
    Ok(ZDL_ColorSpaceCreateICCFromBuffer(doc.get(), BytesOf(profile), &cs));
    ZDL_Obj array = nullptr;
    Ok(ZDL_ColorSpaceGetSDFObj(cs, &array));
    ZDL_ColorSpace read = nullptr;
    Ok(ZDL_ColorSpaceCreate(array, &read));
    int32_t count = 0;
    Ok(ZDL_ColorSpaceGetComponentNum(read, &count));
    EXPECT_EQ(count, 4);
    ZDL_Obj stream = nullptr;
    // Element 0 of the array is the family name and element 1 the profile's stream.
    Ok(ZDL_ObjGetAt(array, 1, &stream));
    ZDL_Bytes data{};
    ZDL_Filter decoded = nullptr;
    Ok(ZDL_ObjGetDecodedStream(stream, &decoded));
    ZDL_Filter memory = nullptr;
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &memory));
    ZDL_FilterWriter writer = nullptr;
    ZDL_FilterReader reader = nullptr;
    Ok(ZDL_FilterWriterCreate(memory, &writer));
    Ok(ZDL_FilterReaderCreate(decoded, &reader));
    // Copies all the decoded data into the memory filter: the reader pulls from `decoded` and the
    // writer pushes into `memory`.
    Ok(ZDL_FilterWriterWriteFilter(writer, reader));
    Ok(ZDL_FilterMemoryFilterGetBuffer(memory, &data));
    // The byte count goes into the string's constructor because profile data contains zero bytes,
    // which would end a C string early.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.items), data.count), profile);
    ZDL_VectorDestroy(data.storage);
    for (auto h : {reader}) Ok(ZDL_FilterReaderDestroy(h));
    // The reader and writer go before the filters they were made on.
    Ok(ZDL_FilterWriterDestroy(writer));
    Ok(ZDL_FilterDestroy(decoded));
    Ok(ZDL_FilterDestroy(memory));
    ExpectNear(Converted(read, {0, 0, 0, 0}, ZDL_ColorSpaceConvert2RGB), {1, 1, 1}, 0.02);
    // Both spaces rest on the same array, yet they are separate objects, and each needs its own
    // destroy.
    Ok(ZDL_ColorSpaceDestroy(read));
    Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, EndsWithItsDocument) {
    // Held by pointer so that the document can end in the middle of the test while the space's
    // handle is still at hand.
    auto doc = std::make_unique<Doc>(std::vector<std::string>{"/DeviceRGB"});
    const ZDL_ColorSpace cs = SpaceOf(*doc);
    doc.reset();
    int32_t count = 0;
    // The space went with its document, so there is nothing left for the test to destroy.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetComponentNum(cs, &count), "The handle's object has been destroyed"));
}

// ---- Special spaces

TEST(ColorSpace, LooksColoursUpInAnIndexedTable) {
    // The highest index is 1, so the table has two entries of three bytes: FF0000, red, at 0 and
    // 00FF00, green, at 1.
    const Doc doc({"[/Indexed /DeviceRGB 1 <FF000000FF00>]"});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    int32_t high = 0;
    Ok(ZDL_ColorSpaceGetHighVal(cs, &high));
    EXPECT_EQ(high, 1);
    ZDL_ColorPt entry = nullptr;
    Ok(ZDL_ColorSpaceGetBaseColor(cs, 1, &entry));
    EXPECT_EQ(Take(entry), (std::vector<double>{0, 1, 0}));
    // The highest index is itself allowed; the first one refused is 2.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetBaseColor(cs, 2, &entry), "The index 2 is above the space's highest, 1"));
    ExpectNear(Converted(cs, {1}, ZDL_ColorSpaceConvert2RGB), {0, 1, 0}, 1e-12);
    ZDL_DoubleList low{}, range{};
    Ok(ZDL_ColorSpaceInitComponentRanges(cs, 1, &low, &range));
    EXPECT_EQ(range.items[0], 1);
    ZDL_VectorDestroy(low.storage);
    ZDL_VectorDestroy(range.storage);
    Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, RefusesMalformedSpaces) {
    // In the first case a highest index of 1 means two entries of three bytes, so 6 are needed and
    // 3 are there. The Separation's /C1 has three numbers, but its CMYK alternate takes four. In
    // the last case the array contains object 2, which is the array itself, and reading must stop
    // with an error instead of going round for ever.
    const std::vector<std::pair<std::string, const char*>> spaces = {
        {"[/Indexed /DeviceRGB 1 <FF0000>]", "the table of the Indexed space holds 3 bytes, and 6 are needed"},
        {"[/Indexed /DeviceRGB 256 <00>]",
         "the highest index of an Indexed space must be a whole number from 0 to 255"},
        {"[/Indexed /Pattern 0 <00>]", "the base of an Indexed space cannot be an Indexed or pattern space"},
        {"/CS0", "/CS0 is not a family that needs no parameters"},  // a resource name, not a family
        {"[/Lab << >>]", "its /WhitePoint is missing or not positive"},
        {"[/CalRGB << /WhitePoint [1 1 1] /Matrix [1 2 3] >>]", "/Matrix must hold 9 numbers"},
        {"[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [1 0 0] /N 1 >>]",
         "the tint transform must take 1 inputs and give 4 outputs"},
        {"[/DeviceN [] /DeviceRGB 3 0 R]", "the colorants of a DeviceN space must be an array of 1 to 32 names"},
        {"[/Fancy]", "/Fancy is not a colour space family"},
        {"[2 0 R]", "The object refers to itself"},
    };
    for (const auto& [space, error] : spaces) {
        SCOPED_TRACE(space);
        // The malformed space is object 2. Object 3 is a valid function for the DeviceN case, so
        // that its empty list of names is what gets refused.
        const Doc doc({space, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"});
        ZDL_ColorSpace cs = nullptr;
        EXPECT_TRUE(FailsWith(ZDL_ColorSpaceCreate(doc.Res(), &cs), error));
    }
}

TEST(ColorSpace, TintsASeparationThroughItsFunction) {
    const Doc doc(
        {"[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0 0] /N 1 >>]"});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    // With /N 1 the function runs straight from /C0 to /C1, so a tint of 0.5 gives half of the
    // magenta 1. The target is the alternate space's own family, and the result is the function's
    // output as it stands.
    ExpectNear(Converted(cs, {0.5}, ZDL_ColorSpaceConvert2CMYK), {0, 0.5, 0, 0}, 1e-6);
    ZDL_Function tint = nullptr;
    Ok(ZDL_ColorSpaceGetTintFunction(cs, &tint));
    int32_t outputs = 0;
    Ok(ZDL_FunctionGetOutputCardinality(tint, &outputs));
    EXPECT_EQ(outputs, 4);
    ZDL_Obj object = nullptr;
    Ok(ZDL_FunctionGetSDFObj(tint, &object));
    bool dict = false;
    Ok(ZDL_ObjIsDict(object, &dict));
    EXPECT_TRUE(dict);
    // Both start as true, the opposite of what is expected, so a call that left its output alone
    // would be caught.
    bool all = true, none = true;
    Ok(ZDL_ColorSpaceIsAll(cs, &all));
    Ok(ZDL_ColorSpaceIsNone(cs, &none));
    EXPECT_FALSE(all);
    EXPECT_FALSE(none);
    ZDL_ColorPt initial = nullptr;
    Ok(ZDL_ColorSpaceInitColor(cs, &initial));
    // A Separation starts at full tint, 1.
    EXPECT_EQ(Take(initial), (std::vector<double>{1}));
    Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, PaintsNothingWithTheColorantNone) {
    const Doc doc({"[/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]"});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    bool none = false;
    Ok(ZDL_ColorSpaceIsNone(cs, &none));
    EXPECT_TRUE(none);
    // The zero tolerance asks for no ink at all, exactly.
    ExpectNear(Converted(cs, {1}, ZDL_ColorSpaceConvert2CMYK), {0, 0, 0, 0}, 0);
    Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, MixesSixInksOfADeviceNSpaceThroughACalculatorFunction) {
    // The calculator keeps the last ink as gray: the other five are dropped.
    const Doc doc({"[/DeviceN [/A /B /C /D /E /F] /DeviceGray 3 0 R]",
                   fixtures::Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1]",
                                    "{ 6 1 roll pop pop pop pop pop }")});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    int32_t count = 0;
    Ok(ZDL_ColorSpaceGetComponentNum(cs, &count));
    EXPECT_EQ(count, 6);
    // Declared after the count has been read, and in force until the test ends, so the gray value
    // is not passed through a profile.
    const Unmanaged off;
    // The roll takes the top value, 0.25, under the other five: the stack becomes 0.25 0.1 0.2 0.3
    // 0.4 0.5. The five pops then remove 0.5 down to 0.1 and leave 0.25.
    ExpectNear(Converted(cs, {0.1, 0.2, 0.3, 0.4, 0.5, 0.25}, ZDL_ColorSpaceConvert2Gray), {0.25}, 1e-6);
    Ok(ZDL_ColorSpaceDestroy(cs));
}

TEST(ColorSpace, GivesThePatternSpaceItsUnderlyingSpace) {
    const Doc doc({"[/Pattern /DeviceRGB]"});
    const ZDL_ColorSpace cs = SpaceOf(doc);
    ZDL_ColorSpace base = nullptr;
    // Here the base is the space an uncoloured pattern is painted in, DeviceRGB, hence the three
    // components below.
    Ok(ZDL_ColorSpaceGetBaseColorSpace(cs, &base));
    int32_t count = 0;
    Ok(ZDL_ColorSpaceGetComponentNum(base, &count));
    EXPECT_EQ(count, 3);
    Ok(ZDL_ColorSpaceDestroy(cs));
    const ZDL_ColorSpace plain = Device(ZDL_ColorSpaceCreatePattern);
    ZDL_ColorPt out = nullptr;
    // A colour without colorants; the error must speak of the missing underlying space and not of
    // a wrong count.
    const ZDL_ColorPt color = Color({});
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceConvert2RGB(plain, color, &out),
                          "A colour of a pattern space without an underlying space is a pattern, not components"));
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetBaseColorSpace(plain, &base), "A Pattern space has no base space"));
    Ok(ZDL_ColorPtDestroy(color));
    Ok(ZDL_ColorSpaceDestroy(plain));
}

TEST(ColorSpace, TellsTypesAndCountsOfObjects) {
    const Doc doc({"[/DeviceN [/A /B] /DeviceCMYK 3 0 R]",
                   fixtures::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 }")});
    ZDL_ColorSpaceType type{};
    // Type and count are read from the PDF object directly, without making a space that would have
    // to be destroyed.
    Ok(ZDL_ColorSpaceGetTypeFromObj(doc.Res(), &type));
    EXPECT_EQ(type, ZDL_ColorSpaceType_DeviceN);
    int32_t count = 0;
    Ok(ZDL_ColorSpaceGetComponentNumFromObj(ZDL_ColorSpaceType_DeviceN, doc.Res(), &count));
    // The count is that of the two names, A and B, not of the four CMYK outputs their function
    // gives.
    EXPECT_EQ(count, 2);
    // The type passed in has to agree with the object; it does not override what the object says.
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetComponentNumFromObj(ZDL_ColorSpaceType_Indexed, doc.Res(), &count),
                          "The object describes a DeviceN space, not a Indexed one"));
    EXPECT_TRUE(FailsWith(ZDL_ColorSpaceGetComponentNumFromObj(ZDL_ColorSpaceType(99), doc.Res(), &count),
                          "Unknown colour space type 99"));
}

// ---- Functions

std::vector<double> Evaluated(ZDL_Function f, const std::vector<double>& in) {
    ZDL_DoubleList out{};
    // The input list borrows the vector's memory, and its null storage says there is nothing to
    // free. The result comes with storage of its own, which is destroyed after the values are
    // copied.
    Ok(ZDL_FunctionEval(f, {in.data(), in.size(), nullptr}, &out));
    std::vector<double> values(out.items, out.items + out.count);
    ZDL_VectorDestroy(out.storage);
    return values;
}

// `object` is the function's PDF text; `inputs` and `outputs` are the counts the library must
// report, and match the lengths of `in` and `out`.
struct FunctionCase {
    const char* name;
    std::string object;
    ZDL_FunctionType type;
    int inputs, outputs;
    std::vector<double> in, out;
};

TEST(Function, EvaluatesEachType) {
    // By hand: the sampled function runs from 0 to 1, so 0.25 stays 0.25. The exponential squares
    // 0.5 to 0.25, which gives 0.25 on the way from 0 to 1 and 0.75 from 1 to 0. For the stitching
    // one, 0.75 lies halfway through the second part, whose reversed /Encode still gives 0.5. The
    // calculator averages 0.2 and 0.6. In the last case 3 is clipped to 1.
    const std::vector<FunctionCase> cases = {
        {"sampled",
         fixtures::Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
                          std::string("\x00\xff", 2)),
         ZDL_FunctionType_Sampled,
         1,
         1,
         {0.25},
         {0.25}},
        {"exponential",
         "<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 2 >>",
         ZDL_FunctionType_Exponential,
         1,
         2,
         {0.5},
         {0.25, 0.75}},
        {"stitching",
         "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 1 0] /Functions [3 0 R 3 0 R] >>",
         ZDL_FunctionType_Stitching,
         1,
         1,
         {0.75},
         {0.5}},
        {"calculator",
         fixtures::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }"),
         ZDL_FunctionType_PostScript,
         2,
         1,
         {0.2, 0.6},
         {0.4}},
        {"clipped to the domain",
         "<< /FunctionType 2 /Domain [0 1] /N 1 >>",
         ZDL_FunctionType_Exponential,
         1,
         1,
         {3},
         {1}},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Object 3 is the identity function, x to the power 1 from 0 to 1, which the stitching
        // case uses for both of its parts.
        const Doc doc({c.object, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"});
        ZDL_Function f = nullptr;
        Ok(ZDL_FunctionCreate(doc.Res(), &f));
        ZDL_FunctionType type{};
        int32_t inputs = 0, outputs = 0;
        Ok(ZDL_FunctionGetType(f, &type));
        Ok(ZDL_FunctionGetInputCardinality(f, &inputs));
        Ok(ZDL_FunctionGetOutputCardinality(f, &outputs));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(outputs, c.outputs);
        ExpectNear(Evaluated(f, c.in), c.out, 1e-6);
        ZDL_Obj object = nullptr;
        Ok(ZDL_FunctionGetSDFObj(f, &object));
        // The function hands back the very object it was made from, so the handles themselves can
        // be compared.
        EXPECT_EQ(object, doc.Res());
        Ok(ZDL_FunctionDestroy(f));
    }
}

TEST(Function, RefusesWhatIsoDoesNotAllow) {
    // Some counts behind the errors: a /Size of 4 at 8 bits needs four bytes and the stream has
    // two; two stitched functions need four /Encode numbers and get two. The stitching case that
    // names 2 0 R contains itself, as object 2 is the function under test.
    const std::vector<std::pair<std::string, const char*>> objects = {
        {"<< /FunctionType 5 /Domain [0 1] >>", "/FunctionType must be 0, 2, 3 or 4"},
        {"<< /FunctionType 2 /N 1 >>", "/Domain must hold 1 to 32 pairs of numbers"},
        {"<< /FunctionType 2 /Domain [1 0] /N 1 >>", "/Domain holds an interval that ends before it starts"},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0 1] /N 1 >>", "/C0 and /C1 differ in length"},
        {fixtures::Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", "ab"),
         "its samples are shorter than /Size and /BitsPerSample need"},
        {fixtures::Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 7", "ab"),
         "/BitsPerSample must be 1, 2, 4, 8, 12, 16, 24 or 32"},
        {fixtures::Stream("/FunctionType 4 /Domain [0 1]", "{ }"), "a PostScript calculator function needs /Range"},
        {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [2 0 R] >>",
         "The object refers to itself"},
        {"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1] /Functions [3 0 R 3 0 R] >>",
         "/Encode must hold two numbers for each of /Functions"},
        {fixtures::Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 2 3 nonsense }"),
         "unknown operator: 'nonsense'"},
        {"[1 2 3]", "it is neither a dictionary nor a stream"},
    };
    for (const auto& [object, error] : objects) {
        SCOPED_TRACE(object);
        const Doc doc({object, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"});
        ZDL_Function f = nullptr;
        EXPECT_TRUE(FailsWith(ZDL_FunctionCreate(doc.Res(), &f), error));
        // A refused function leaves the handle null, so the loop has nothing to destroy.
        EXPECT_EQ(f, nullptr);
    }
}

// ---- Shadings

TEST(Shading, ReadsAnAxialShadingAndItsColours) {
    const Doc doc(
        {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true false] "
         "/BBox [0 0 100 50] /Background [0 1 0] /AntiAlias true "
         "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"});
    ZDL_Shading s = nullptr;
    Ok(ZDL_ShadingCreate(doc.Res(), &s));
    ZDL_ColorPt color = nullptr;
    // Halfway from red to blue is 0.5 0 0.5.
    Ok(ZDL_ShadingGetColor(s, 0.5, &color));
    ExpectNear(Take(color), {0.5, 0, 0.5}, 1e-6);
    // A parameter of 7 lies beyond the function's domain and is clipped to 1, the blue end.
    Ok(ZDL_ShadingGetColor(s, 7, &color));
    ExpectNear(Take(color), {0, 0, 1}, 1e-6);
    double x0, y0, x1, y1, r0, r1;
    Ok(ZDL_ShadingGetCoords(s, &x0, &y0, &x1, &y1));
    EXPECT_EQ(x1, 100);
    // The coordinate calls depend on the shading's type: an axial one has no radii, and the call
    // fails instead of giving zeros. The variables it would fill are not read afterwards.
    EXPECT_TRUE(FailsWith(ZDL_ShadingGetCoordsRadial(s, &x0, &y0, &r0, &x1, &y1, &r1),
                          "A shading of type 2 has no radial coordinates; only one of type 3 has"));
    // One flag serves three calls whose expected answers alternate: true, false, true. Each
    // differs from the value left before it, so a call that wrote nothing would show.
    bool flag = false;
    Ok(ZDL_ShadingIsExtendStart(s, &flag));
    EXPECT_TRUE(flag);
    Ok(ZDL_ShadingIsExtendEnd(s, &flag));
    EXPECT_FALSE(flag);
    Ok(ZDL_ShadingGetAntialias(s, &flag));
    EXPECT_TRUE(flag);
    ZDL_Rect box{};
    Ok(ZDL_ShadingGetBBox(s, &box));
    EXPECT_EQ(box.y2, 50);
    // The rectangle was read from the document, and in that case its `mp_rect` is set.
    EXPECT_NE(box.mp_rect, nullptr);
    Ok(ZDL_ShadingGetBackground(s, &color));
    EXPECT_EQ(Take(color), (std::vector<double>{0, 1, 0}));
    ZDL_ColorSpace space = nullptr;
    Ok(ZDL_ShadingGetBaseColorSpace(s, &space));
    ZDL_ColorSpaceType type{};
    Ok(ZDL_ColorSpaceGetType(space, &type));
    EXPECT_EQ(type, ZDL_ColorSpaceType_DeviceRGB);
    Ok(ZDL_ShadingDestroy(s));
}

TEST(Shading, ReadsAFunctionBasedShading) {
    const Doc doc(
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 2 0 1] /Matrix [2 0 0 2 5 5] /Function 3 0 R >>",
         fixtures::Stream("/FunctionType 4 /Domain [0 2 0 1] /Range [0 1]", "{ add 3 div }")});
    ZDL_Shading s = nullptr;
    Ok(ZDL_ShadingCreate(doc.Res(), &s));
    ZDL_ColorPt color = nullptr;
    // The function adds its two inputs and divides by 3: 1.4 + 0.1 = 1.5, which gives 0.5. The
    // point is in the shading's own domain, so /Matrix does not enter into it.
    Ok(ZDL_ShadingGetColorForFunction(s, 1.4, 0.1, &color));
    ExpectNear(Take(color), {0.5}, 1e-6);
    EXPECT_TRUE(FailsWith(ZDL_ShadingGetColor(s, 0.5, &color), "A function-based shading takes two parameters"));
    ZDL_Matrix2D m{};
    Ok(ZDL_ShadingGetMatrix(s, &m));
    EXPECT_EQ(m.m_h, 5);
    double xmin, xmax, ymin, ymax;
    // The limits come in pairs, x before y, in the order of the /Domain array 0 2 0 1.
    Ok(ZDL_ShadingGetDomain(s, &xmin, &xmax, &ymin, &ymax));
    EXPECT_EQ(xmax, 2);
    double t = 0;
    // Two variables mean two intervals, so there is no single start to report.
    EXPECT_TRUE(FailsWith(ZDL_ShadingGetParamStart(s, &t), "Only an axial or radial shading has a parameter domain"));
    Ok(ZDL_ShadingDestroy(s));
}

TEST(Shading, RefusesShadingsThatDoNotFitTheirSpace) {
    // In the first case /C1 holds one number, so the function gives one output for a space of
    // three components. In the second the coordinates are x, y and radius for each circle, and the
    // first radius is -1. The mesh is refused for being a plain dictionary, as its vertices would
    // be in the stream's data.
    const std::vector<std::pair<std::string, const char*>> objects = {
        {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
         "/Function << /FunctionType 2 /Domain [0 1] /C1 [1] /N 1 >> >>",
         "it gives 1 outputs where 3 are needed"},
        {"<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 -1 0 0 1] "
         "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>",
         "a radius is negative"},
        {"<< /ShadingType 4 /ColorSpace /DeviceGray >>", "a mesh shading must be a stream"},
        {"<< /ShadingType 9 /ColorSpace /DeviceGray >>", "/ShadingType must be one of 1, 2, 3, 4, 5, 6, 7"},
        {"<< /ShadingType 2 /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>",
         "it has no /ColorSpace"},
    };
    for (const auto& [object, error] : objects) {
        SCOPED_TRACE(object);
        const Doc doc({object});
        ZDL_Shading s = nullptr;
        EXPECT_TRUE(FailsWith(ZDL_ShadingCreate(doc.Res(), &s), error));
    }
}

// ---- Patterns

TEST(PatternColor, ReadsATilingPattern) {
    const Doc doc(
        {fixtures::Stream("/PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 10 10] /XStep 10 "
                          "/YStep 12.5 /Matrix [1 0 0 1 3 4] /Resources << >>",
                          "0 0 5 5 re f")});
    ZDL_PatternColor pc = nullptr;
    Ok(ZDL_PatternColorCreate(doc.Res(), &pc));
    ZDL_PatternType type{};
    Ok(ZDL_PatternColorGetType(pc, &type));
    EXPECT_EQ(type, ZDL_PatternType_Tiling);
    ZDL_TilingType tiling{};
    Ok(ZDL_PatternColorGetTilingType(pc, &tiling));
    EXPECT_EQ(tiling, ZDL_TilingType_NoDistortion);
    double step = 0;
    Ok(ZDL_PatternColorGetYStep(pc, &step));
    // The vertical step differs from the horizontal one, 10, so a mix-up of the two would show.
    EXPECT_EQ(step, 12.5);
    ZDL_Matrix2D m{};
    Ok(ZDL_PatternColorGetMatrix(pc, &m));
    // The last number of /Matrix; the one before it is 3, which tells the two offsets apart.
    EXPECT_EQ(m.m_v, 4);
    ZDL_Shading s = nullptr;
    EXPECT_TRUE(FailsWith(ZDL_PatternColorGetShading(pc, &s), "A tiling pattern has no shading"));
    Ok(ZDL_PatternColorDestroy(pc));
}

TEST(PatternColor, HandsOutTheShadingOfAShadingPatternOnce) {
    const Doc doc({"<< /PatternType 2 /Shading 3 0 R >>",
                   "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 0 0 0 10] "
                   "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>"});
    ZDL_PatternColor pc = nullptr;
    Ok(ZDL_PatternColorCreate(doc.Res(), &pc));
    ZDL_Shading s = nullptr, again = nullptr;
    Ok(ZDL_PatternColorGetShading(pc, &s));
    Ok(ZDL_PatternColorGetShading(pc, &again));
    // The pattern keeps the shading it made and returns that handle again, so the test has one
    // shading to think about, not two.
    EXPECT_EQ(s, again);
    double x0, y0, r0, x1, y1, r1;
    Ok(ZDL_ShadingGetCoordsRadial(s, &x0, &y0, &r0, &x1, &y1, &r1));
    // The last of the six coordinates is the radius of the second circle.
    EXPECT_EQ(r1, 10);
    double step = 0;
    EXPECT_TRUE(FailsWith(ZDL_PatternColorGetXStep(pc, &step), "A shading pattern has no horizontal step"));
    // Ends the shading as well, since the pattern owns it. That is why the test does not destroy
    // `s` and expects its handle to be dead below.
    Ok(ZDL_PatternColorDestroy(pc));
    ZDL_ShadingType type{};
    EXPECT_TRUE(FailsWith(ZDL_ShadingGetType(s, &type), "The handle's object has been destroyed"));
}

// ---- Settings

/// A path as the library takes it; the caller destroys it.
ZDL_UString PathOf(const std::string& path) {
    ZDL_UString out = nullptr;
    Ok(ZDL_UStringCreateFromCharString(path.data(), uint32_t(path.size()), ZDL_TextEncoding_UTF8, &out));
    return out;
}

TEST(ColorSettings, RefusesAProfileOfTheWrongColoursAndKeepsTheOldOne) {
    const ZDL_ColorSpace rgb = Device(ZDL_ColorSpaceCreateDeviceRGB);
    const ZDL_ColorSpace cmyk = Device(ZDL_ColorSpaceCreateDeviceCMYK);
    // The value under the built-in profile, taken before any setting changes, to measure the new
    // profile against.
    const std::vector<double> srgb_red = Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray);
    const ZDL_UString wide = PathOf(std::string(kProfiles) + "a98.icc");
    // Set after `rgb` was made: a device space that already exists is expected to follow the new
    // profile too.
    Ok(ZDL_CorvanSetDefaultDeviceRGBProfile(wide));
    // What the set profiles make of red and of cyan; sRGB, the built-in one, makes red darker.
    const std::vector<double> red = Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray);
    const std::vector<double> cyan = Converted(cmyk, {1, 0, 0, 0}, ZDL_ColorSpaceConvert2RGB);
    ASSERT_EQ(red.size(), 1u);
    // Proves that the new profile took effect. Without this, the later check that a refused
    // profile changes nothing would pass even if no setting had ever worked.
    ASSERT_GT(red[0], srgb_red.at(0) + 0.05);

    const ZDL_UString press = PathOf(std::string(kProfiles) + "default_cmyk.icc");
    // Each profile is offered for the other kind of colour: the CMYK one as RGB, then the RGB one
    // as CMYK.
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultDeviceRGBProfile(press), "is not a RGB profile"));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultDeviceCMYKProfile(wide), "is not a CMYK profile"));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetColorManagement(ZDL_ColorManagement(2)), "Unknown colour management 2"));
    // Equality is exact because the same conversion through the same profile must repeat its
    // numbers.
    EXPECT_EQ(Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray), red) << "the RGB profile changed";
    EXPECT_EQ(Converted(cmyk, {1, 0, 0, 0}, ZDL_ColorSpaceConvert2RGB), cyan) << "the CMYK profile changed";

    // Puts the built-in profiles back. They are shared by the process, so tests that run later
    // would otherwise convert through the profile set here.
    Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Settings));
    ZDL_UStringDestroy(press);
    ZDL_UStringDestroy(wide);
    Ok(ZDL_ColorSpaceDestroy(cmyk));
    Ok(ZDL_ColorSpaceDestroy(rgb));
}

/// An input filter of `bytes`; the caller destroys it.
ZDL_Filter FilterOf(const std::string& bytes) {
    ZDL_Filter memory = nullptr;
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &memory));
    ZDL_FilterWriter writer = nullptr;
    Ok(ZDL_FilterWriterCreate(memory, &writer));
    uint64_t written = 0;
    Ok(ZDL_FilterWriterWriteBuffer(writer, BytesOf(bytes), &written));
    Ok(ZDL_FilterWriterDestroy(writer));
    // The filter is created for writing. Once the writer is gone it is switched to input, so that
    // the library can read the bytes back from it.
    Ok(ZDL_FilterMemoryFilterSetAsInputFilter(memory));
    return memory;
}

TEST(ColorSettings, TakesTheRgbProfileFromAFilterUntilTheSettingsEnd) {
    const ZDL_ColorSpace rgb = Device(ZDL_ColorSpaceCreateDeviceRGB);
    const std::vector<double> before = Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray);
    const ZDL_Filter wide = FilterOf(ProfileBytes("a98.icc"));
    Ok(ZDL_CorvanSetDefaultDeviceRGBProfileFromFilter(wide));
    // The red of that profile is lighter: a luminance of 0.297 against sRGB's 0.213.
    const std::vector<double> after = Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray);
    // Guards the read of element 0 below, as a failed conversion gives an empty vector.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0], before[0] + 0.05);
    Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Settings));
    // Ending the settings brings the built-in profile back, while `rgb` stays usable, so the first
    // result must return exactly.
    EXPECT_EQ(Converted(rgb, {1, 0, 0}, ZDL_ColorSpaceConvert2Gray), before);
    Ok(ZDL_FilterDestroy(wide));
    Ok(ZDL_ColorSpaceDestroy(rgb));
}

TEST(ColorSettings, RefusesAProfileThatOnlyPrints) {
    // This CMYK profile converts to ink alone and cannot tell what a CMYK colour looks like.
    const ZDL_Filter output_only = FilterOf(ProfileBytes("ps_cmyk.icc"));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultDeviceCMYKProfileFromFilter(output_only),
                          "The ICC profile does not describe the colours of a device or space"));
    // The refused call does not take the filter over, so the test still destroys it.
    Ok(ZDL_FilterDestroy(output_only));
}

}  // namespace

/*
 * Answers questions about a PDF font (type, widths, codes, embedded program) and turns Unicode
 * text into the bytes that show it. DictReader follows paths of steps from one object and gives
 * plain values back, so the font code above it seldom handles cursors itself. For a Type0 font the
 * widths and the descriptor come from the descendant CIDFont, and Metrics makes that choice for
 * the methods built on it. Program settles on the embedded or the standard program and keeps the
 * result under a mutex, while dictionary entries are read again at each call. Encode makes codes,
 * Advance measures them by Width, and LearnText records in /ToUnicode what the glyphs of a Type0
 * font stand for.
 */
#include "fonts/font.hpp"

#include <algorithm>
#include <cstdio>

#include "content/object_reading.hpp"
#include "engine/font_metrics.hpp"
#include "engine/standard_fonts.hpp"
#include "fonts/to_unicode.hpp"
#include "objects/obj.hpp"

namespace corvan::fonts {

namespace {

using engine::ObjCursor;
using engine::ObjKind;
using engine::ObjStep;

// The position of a name is its ZDL_StandardType1Font value, and ZDL_StandardType1Font_None serves
// as the end of the table. Standard, Program and StandardFontName all index by it, so the order
// here must stay that of the enum.
constexpr const char* kStandardNames[] = {"Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                                          "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                          "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                                          "Symbol",      "ZapfDingbats"};

/// The characters of WinAnsi codes 128 to 159.
constexpr uint16_t kWinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// A subset's name begins with six capitals and a plus sign.
std::string WithoutSubsetTag(const std::string& name) {
    // The size must exceed 7 so that something is left after the tag: "ABCDEF+Courier" becomes
    // "Courier", while a bare "ABCDEF+" stays whole. This test also comes first because it makes
    // name[6] and the six characters before it valid to read.
    const bool tagged = name.size() > 7 && name[6] == '+' &&
                        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
    return tagged ? name.substr(7) : name;
}

// A negative index means the entry itself; otherwise a second step leads into the array under the
// key. An array step carries an empty key and its index.
std::vector<ObjStep> StepsOf(const std::string& key, int index) {
    std::vector<ObjStep> steps{ObjStep{key}};
    if (index >= 0) steps.push_back(ObjStep{"", index});
    return steps;
}

}  // namespace

// The steps are added to a copy of the base, so one reader serves for any number of lookups.
engine::ObjAddress DictReader::At(const std::vector<ObjStep>& steps) const {
    engine::ObjAddress address = m_base;
    address.steps.insert(address.steps.end(), steps.begin(), steps.end());
    return address;
}

// The parent is asked first whether it has the child at all, and the child is visited only then.
// The result therefore tells a missing entry (nothing) from a present one of whatever kind.
// `steps` must not be empty, since its last step is taken off to find the parent.
std::optional<ObjKind> DictReader::KindAt(const std::vector<ObjStep>& steps) const {
    const engine::ObjAddress parent = At({steps.begin(), steps.end() - 1});
    bool present = false;
    m_file.Visit(parent, [&](ObjCursor& c) {
        const ObjKind own = c.Kind();
        present = (own == ObjKind::Dict || own == ObjKind::Stream || own == ObjKind::Array) &&
                  c.ChildAt(steps.back()).has_value();
    });
    if (!present) return std::nullopt;
    ObjKind kind = ObjKind::Null;
    m_file.Visit(At(steps), [&](ObjCursor& child) { kind = child.Kind(); });
    return kind;
}

// An entry of any kind counts here, unlike in the typed readers below. Callers use this to tell an
// entry that is absent from one that is there but is, say, a stream instead of a name.
bool DictReader::Has(const std::string& key) const {
    return KindAt({ObjStep{key}}).has_value();
}

std::optional<double> DictReader::NumberAt(const std::string& key) const {
    // A missing entry gives an empty optional, which also differs from Number, so this one test
    // covers both absence and a wrong kind. The name and text readers work the same way.
    if (KindAt({ObjStep{key}}) != ObjKind::Number) return std::nullopt;
    double value = 0;
    m_file.Visit(At({ObjStep{key}}), [&](ObjCursor& c) { value = c.Number(); });
    return value;
}

std::optional<std::string> DictReader::NameAt(const std::string& key) const {
    if (KindAt({ObjStep{key}}) != ObjKind::Name) return std::nullopt;
    std::string value;
    m_file.Visit(At({ObjStep{key}}), [&](ObjCursor& c) { value = c.Name(); });
    return value;
}

std::optional<std::string> DictReader::TextAt(const std::string& key) const {
    if (KindAt({ObjStep{key}}) != ObjKind::String) return std::nullopt;
    std::string value;
    m_file.Visit(At({ObjStep{key}}), [&](ObjCursor& c) { value = c.Text(); });
    return value;
}

std::vector<double> DictReader::NumbersAt(const std::string& key) const {
    std::vector<double> numbers;
    if (KindAt({ObjStep{key}}) != ObjKind::Array) return numbers;
    size_t count = 0;
    m_file.Visit(At({ObjStep{key}}), [&](ObjCursor& c) { count = c.Size(); });
    for (size_t i = 0; i < count; ++i) {
        // An element that is no number still takes its place as 0. Dropping it would shift the
        // later ones, and Font::Width finds a width by its position.
        m_file.Visit(At({ObjStep{key}, ObjStep{"", int(i)}}),
                     [&](ObjCursor& item) { numbers.push_back(item.Kind() == ObjKind::Number ? item.Number() : 0); });
    }
    return numbers;
}

int DictReader::RefAt(const std::string& key, int index) const {
    const auto steps = StepsOf(key, index);
    if (!KindAt(steps)) return 0;
    const engine::ObjAddress parent = At({steps.begin(), steps.end() - 1});
    int number = 0;
    // The parent is visited because the object number belongs to the reference it holds for the
    // child. A child written directly in its parent is not indirect and gives 0, the same as a
    // missing one.
    m_file.Visit(parent, [&](ObjCursor& c) {
        const auto child = c.ChildAt(steps.back());
        if (child && child->indirect) number = child->number;
    });
    return number;
}

// Reads both forms in one pass, stopping at the first malformed entry and keeping what came
// before. With one number per CID, [10 [500 600] 20 22 700] gives 10: 500 and 11: 600 from the
// list, then 700 for each of 20, 21 and 22. When a CID is named twice, the later entry wins.
std::map<uint32_t, std::vector<double>> DictReader::CidMetrics(const std::string& key, size_t per_cid) const {
    std::map<uint32_t, std::vector<double>> metrics;
    if (KindAt({ObjStep{key}}) != ObjKind::Array) return metrics;
    // The numbers of one element of the array, or of the array inside it. Visits do not nest.
    auto numbers = [&](size_t i, bool* list) {
        std::vector<double> values;
        size_t inner = 0;
        bool array = false;
        m_file.Visit(At({ObjStep{key}, ObjStep{"", int(i)}}), [&](ObjCursor& c) {
            if (c.Kind() == ObjKind::Number) values.push_back(c.Number());
            array = c.Kind() == ObjKind::Array;
            inner = array ? c.Size() : 0;
        });
        for (size_t k = 0; k < inner; ++k) {
            m_file.Visit(At({ObjStep{key}, ObjStep{"", int(i)}, ObjStep{"", int(k)}}),
                         [&](ObjCursor& v) { values.push_back(v.Kind() == ObjKind::Number ? v.Number() : 0); });
        }
        if (list) *list = array;
        return values;
    };
    size_t count = 0;
    m_file.Visit(At({ObjStep{key}}), [&](ObjCursor& c) { count = c.Size(); });
    for (size_t i = 0; i + 1 < count;) {
        const auto first = numbers(i, nullptr);
        // CIDs are held to 0 to 0xFFFF, which keeps the conversions to uint32_t below in range and
        // bounds the range loop further down.
        if (first.size() != 1 || first[0] < 0 || first[0] > 0xFFFF) break;
        bool list = false;
        const auto second = numbers(i + 1, &list);
        if (list) {
            // Each full group of `per_cid` numbers belongs to the next CID. An incomplete group at
            // the end of the list is dropped, so every stored vector has exactly `per_cid` values.
            for (size_t k = 0; k + per_cid <= second.size(); k += per_cid) {
                metrics[uint32_t(first[0]) + uint32_t(k / per_cid)] =
                    std::vector<double>(second.begin() + long(k), second.begin() + long(k + per_cid));
            }
            i += 2;
            continue;
        }
        // The last value of a range entry sits at i + 1 + per_cid, which must lie inside the
        // array. For W2, with three numbers, an entry at 0 takes elements 0 to 4 and so needs a
        // count of at least 5.
        if (second.size() != 1 || second[0] < first[0] || second[0] > 0xFFFF || i + 1 + per_cid >= count) break;
        std::vector<double> values;
        for (size_t k = 0; k < per_cid; ++k) {
            const auto value = numbers(i + 2 + k, nullptr);
            if (value.size() != 1) return metrics;
            values.push_back(value[0]);
        }
        for (uint32_t cid = uint32_t(first[0]); cid <= uint32_t(second[0]); ++cid) metrics[cid] = values;
        i += 2 + per_cid;
    }
    return metrics;
}

std::map<uint32_t, double> DictReader::CidWidths() const {
    std::map<uint32_t, double> widths;
    // values[0] exists for every CID because CidMetrics stores vectors of exactly the size asked
    // for, here 1.
    for (const auto& [cid, values] : CidMetrics("W", 1)) widths[cid] = values[0];
    return widths;
}

std::map<uint32_t, std::vector<double>> DictReader::CidVerticalMetrics() const {
    return CidMetrics("W2", 3);
}

ZDL_FontType Font::TypeOf(engine::PdfFile& file, const engine::ObjAddress& font) {
    DictReader dict(file, font);
    const auto type = dict.NameAt("Type");
    const auto subtype = dict.NameAt("Subtype");
    // /Type may be left out but must be Font when it is a name; /Subtype is required, since it
    // alone decides the result.
    if (!subtype || (type && *type != "Font")) throw Error("The object is no font dictionary");
    static const std::pair<const char*, ZDL_FontType> kTypes[] = {
        {"Type1", ZDL_FontType_Type1},          {"TrueType", ZDL_FontType_TrueType},
        {"MMType1", ZDL_FontType_MMType1},      {"Type3", ZDL_FontType_Type3},
        {"Type0", ZDL_FontType_Type0},          {"CIDFontType0", ZDL_FontType_CIDType0},
        {"CIDFontType2", ZDL_FontType_CIDType2}};
    for (const auto& [name, kind] : kTypes) {
        if (*subtype == name) return kind;
    }
    throw Error("The font dictionary has the unknown subtype /" + *subtype);
}

ZDL_Font Font::Publish(const std::shared_ptr<Document>& document, const engine::ObjAddress& font) {
    // Called for its exception alone: an object that is no font dictionary is refused before a
    // handle is registered for it.
    TypeOf(document->File(), font);
    return Register<ZDL_Font>(std::make_shared<Font>(document, font), document->Handle());
}

// Starts at the numbered object and goes down one step at a time, each handle being resolved to
// reach its child. A font that is an indirect object has no steps, so its first handle is the
// answer.
ZDL_Obj Font::DictHandle() const {
    const auto document = Doc();
    ZDL_Obj handle = ObjNode::HandleOf(*document, m_address.number);
    for (const ObjStep& step : m_address.steps) {
        handle = ObjNode::ChildOf(Resolve(handle), step);
        if (!handle) throw Error("The font dictionary is gone");
    }
    return handle;
}

// The font holds its document weakly and so does not keep it alive. Every read goes through here,
// which makes use after the document has ended an error instead of a dangling access.
std::shared_ptr<Document> Font::Doc() const {
    auto document = m_document.lock();
    if (!document) throw Error("The font's document is closed");
    return document;
}

// Takes the first element of /DescendantFonts, and only when it is an indirect reference. With 0,
// Metrics falls back to the font's own dictionary.
int Font::Descendant() const {
    return Type() == ZDL_FontType_Type0 ? Dict().RefAt("DescendantFonts", 0) : 0;
}

DictReader Font::Metrics() const {
    const int descendant = Descendant();
    return descendant ? DictReader(Doc()->File(), descendant) : Dict();
}

int Font::Descriptor() const {
    return Metrics().RefAt("FontDescriptor");
}

std::string Font::BaseFont() const {
    return WithoutSubsetTag(Dict().NameAt("BaseFont").value_or(""));
}

ZDL_StandardType1Font Font::Standard() const {
    // An embedded program rules out a standard font even when the name matches, because the
    // embedded glyphs are then the ones that count. The name is compared without its subset tag.
    if (Type() != ZDL_FontType_Type1 || EmbeddedProgram().first) return ZDL_StandardType1Font_None;
    const std::string name = BaseFont();
    for (int i = 0; i < ZDL_StandardType1Font_None; ++i) {
        if (name == kStandardNames[i]) return ZDL_StandardType1Font(i);
    }
    return ZDL_StandardType1Font_None;
}

uint32_t Font::Flags() const {
    const int descriptor = Descriptor();
    return descriptor ? uint32_t(DictReader(Doc()->File(), descriptor).NumberAt("Flags").value_or(0)) : 0;
}

std::pair<int, std::string> Font::EmbeddedProgram() const {
    const int descriptor = Descriptor();
    if (!descriptor) return {0, ""};
    DictReader dict(Doc()->File(), descriptor);
    // The keys are tried in this order and the first that holds an indirect reference wins; the
    // key is returned with it because it tells the kind of program.
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
        if (const int number = dict.RefAt(key)) return {number, key};
    }
    return {0, ""};
}

// The mutex is not recursive and is held during the whole read, so nothing called from here may
// call Program again. EmbeddedProgram and Standard read dictionaries only.
std::shared_ptr<FontProgram> Font::Program() const {
    std::lock_guard lock(m_mutex);
    if (m_program_read) return m_program;
    if (const int stream = EmbeddedProgram().first) {
        std::string bytes;
        Doc()->File().Visit({stream, {}}, [&](ObjCursor& c) { bytes = c.StreamData(true, true); });
        m_program = std::make_shared<FontProgram>(std::move(bytes), 0, "The embedded font program");
    } else if (const auto standard = Standard(); standard != ZDL_StandardType1Font_None) {
        m_program = std::make_shared<FontProgram>(engine::StandardFontProgram(kStandardNames[standard]), 0,
                                                  "The standard font");
    }
    // Set last, so that a read that throws leaves it false and the next call tries again. It is
    // separate from the pointer because null is also a finished answer, for a font with neither an
    // embedded nor a standard program.
    m_program_read = true;
    return m_program;
}

// The width for codes that the font's width table does not cover. A Type0 font states it as /DW,
// with 1000 as the default; other fonts state it as /MissingWidth in the descriptor, with 0 as the
// default.
double Font::MissingWidth() const {
    const int descriptor = Descriptor();
    const double missing = descriptor ? DictReader(Doc()->File(), descriptor).NumberAt("MissingWidth").value_or(0) : 0;
    return Type() == ZDL_FontType_Type0 ? Metrics().NumberAt("DW").value_or(1000) : missing;
}

// A Type0 code is first turned into a CID, since W is keyed by CID. The whole W array is parsed
// again at each call, which matters to callers that measure long text.
double Font::Width(uint32_t code) const {
    if (Type() == ZDL_FontType_Type0) {
        const auto widths = Metrics().CidWidths();
        const auto it = widths.find(CidOf(code));
        return it == widths.end() ? MissingWidth() : it->second;
    }
    const DictReader dict = Dict();
    const auto widths = dict.NumbersAt("Widths");
    const double first = dict.NumberAt("FirstChar").value_or(0);
    if (!widths.empty()) {
        // The subtraction is done in double so that a code below /FirstChar goes negative instead
        // of wrapping round. With /FirstChar 32, code 65 reads element 33; a code outside the
        // array gets MissingWidth and does not fall through to the program.
        const double at = double(code) - first;
        return at >= 0 && at < double(widths.size()) ? widths[size_t(at)] : MissingWidth();
    }
    // A standard font may leave its widths to the reader.
    const auto program = Program();
    // The limit of 255 keeps the cast to uint8_t below from folding a larger code onto another
    // one, such as 321 onto 65.
    if (!program || code > 255) return MissingWidth();
    const uint32_t glyph = StandardGlyph(*program, uint8_t(code));
    return glyph ? program->Advance(glyph) : MissingWidth();
}

uint32_t Font::StandardGlyph(const FontProgram& program, uint8_t code) const {
    // Symbol and ZapfDingbats have encodings of their own, which /Encoding may replace (ISO 32000, 9.6.6.1).
    const ZDL_StandardType1Font standard = Standard();
    if ((standard == ZDL_StandardType1Font_Symbol || standard == ZDL_StandardType1Font_ZapfDingbats) &&
        !Dict().Has("Encoding")) {
        return program.GlyphOfBuiltInCode(code);
    }
    return GlyphOfCode(program, code);
}

double Font::MaxWidth() const {
    // The descriptor's /MaxWidth is the font's own statement; without one the widest of its widths stands in.
    const int descriptor = Descriptor();
    if (descriptor) {
        if (const auto stated = DictReader(Doc()->File(), descriptor).NumberAt("MaxWidth")) return *stated;
    }
    if (Type() == ZDL_FontType_Type0) {
        double widest = 0;
        for (const auto& [cid, width] : Metrics().CidWidths()) widest = std::max(widest, width);
        // The default width takes part because CIDs that W does not name are set with it: W widths
        // up to 600 with no /DW still give 1000.
        return std::max(widest, MissingWidth());
    }
    const auto widths = Dict().NumbersAt("Widths");
    if (!widths.empty()) return *std::max_element(widths.begin(), widths.end());
    double widest = 0;
    // With no /Widths array, Width takes each advance from the font program, or MissingWidth where
    // there is no glyph.
    for (uint32_t code = 0; code < 256; ++code) widest = std::max(widest, Width(code));
    return widest;
}

bool Font::IsIdentity() const {
    // An embedded CMap is a stream and not a name, so it reads as the empty string here and counts
    // as not Identity.
    const std::string encoding = Dict().NameAt("Encoding").value_or("");
    return encoding == "Identity-H" || encoding == "Identity-V";
}

void Font::RequireIdentity() const {
    if (!IsIdentity()) {
        const auto encoding = Dict().NameAt("Encoding");
        throw Error("The font is not of the Identity encodings but of " +
                    (encoding ? *encoding : std::string("an embedded CMap")));
    }
}

uint32_t Font::CidOf(uint32_t code) const {
    if (IsIdentity()) {
        // Refused here because a larger code could not be the two bytes of an Identity encoding;
        // below the limit the code is the CID itself, so 0x0041 is CID 65.
        if (code > 0xFFFF) throw Error("An Identity code has two bytes: " + std::to_string(code));
        return code;
    }
    // An embedded CMap, or one of the predefined CMaps that the engine holds (ISO 32000, 9.7.5).
    return engine::FontMetrics::Load(Doc()->File(), m_address)->Cid(code);
}

std::vector<int32_t> Font::CharCodes() const {
    std::vector<int32_t> codes;
    const ZDL_FontType type = Type();
    if (type == ZDL_FontType_Type0) {
        // The lists made below are of CIDs. They can stand as codes only because under an Identity
        // encoding the two are equal.
        RequireIdentity();
        const DictReader metrics = Metrics();
        const auto program = Program();
        const auto map = metrics.NameAt("CIDToGIDMap");
        // Without a map, or with the name Identity, CIDs are glyph indices, so the program's glyph
        // count gives the codes, up to the 0x10000 that two bytes can hold. Has is asked
        // separately because a map stored as a stream has no name and would look absent. Otherwise
        // the CIDs named in W stand in, in ascending order.
        if (program && (!metrics.Has("CIDToGIDMap") || map == "Identity")) {
            for (uint32_t cid = 0; cid < std::min<uint32_t>(program->GlyphCount(), 0x10000); ++cid)
                codes.push_back(int32_t(cid));
        } else {
            for (const auto& [cid, width] : metrics.CidWidths()) codes.push_back(int32_t(cid));
        }
        return codes;
    }
    if (type == ZDL_FontType_Type3) {
        const auto document = Doc();
        const auto node = Resolve(DictHandle());
        for (uint32_t code = 0; code < 256; ++code)
            if (content::Type3GlyphProcedure(*document, node, code)) codes.push_back(int32_t(code));
        return codes;
    }
    const DictReader dict = Dict();
    const auto widths = dict.NumbersAt("Widths");
    if (!widths.empty()) {
        const int64_t first = int64_t(dict.NumberAt("FirstChar").value_or(0));
        for (size_t i = 0; i < widths.size(); ++i) {
            const int64_t code = first + int64_t(i);
            // A width of 0 is taken to mean no glyph. Codes past one byte are left out too:
            // /FirstChar 250 with ten widths above 0 gives 250 to 255.
            if (widths[i] > 0 && code >= 0 && code < 256) codes.push_back(int32_t(code));
        }
        return codes;
    }
    if (const auto program = Program()) {
        for (uint32_t code = 0; code < 256; ++code)
            if (StandardGlyph(*program, uint8_t(code))) codes.push_back(int32_t(code));
    }
    return codes;
}

// Encode writes glyph indices straight out as codes. That shows the right glyphs only if code, CID
// and glyph index are all the same number, so both the encoding and /CIDToGIDMap must be
// identities.
void Font::RequireGlyphCodes() const {
    if (Type() != ZDL_FontType_Type0) throw Error("The font is not a font of the Identity encodings");
    RequireIdentity();
    const DictReader metrics = Metrics();
    if (metrics.Has("CIDToGIDMap") && metrics.NameAt("CIDToGIDMap") != "Identity")
        throw Error("The font maps CIDs to glyphs through a table: its codes are not glyph indices");
}

namespace {

std::string Unshowable(char32_t c) {
    char code[16];
    // At least four hex digits, more when needed: U+0041, U+1F600. Sixteen bytes hold the prefix,
    // the eight digits a 32-bit value can have and the final null.
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return std::string("The font cannot show the character ") + code;
}

}  // namespace

std::string Font::Encode(const std::u32string& text, bool learn) const {
    std::string bytes;
    if (Type() == ZDL_FontType_Type0) {
        RequireGlyphCodes();
        const auto program = Program();
        if (!program) throw Error("The font embeds no program to find its glyphs in");
        std::map<uint32_t, std::u32string> learned;
        for (char32_t c : text) {
            const uint32_t glyph = program->GlyphOf(c);
            // Glyph 0 means that the program has no glyph for the character, and an index above
            // 0xFFFF would not fit the two bytes written next. Glyph 0x0123 goes out as 01 23,
            // high byte first, as Advance reads it.
            if (!glyph || glyph > 0xFFFF) throw Error(Unshowable(c));
            bytes.push_back(char(glyph >> 8));
            bytes.push_back(char(glyph & 0xFF));
            // When two characters share a glyph, emplace keeps the first one met.
            learned.emplace(glyph, std::u32string(1, c));
        }
        // Done after the loop, so text that fails on one character leaves /ToUnicode untouched.
        if (learn) LearnText(learned);
        return bytes;
    }
    if (Dict().NameAt("Encoding") != "WinAnsiEncoding")
        throw Error("Unicode text goes only into fonts in WinAnsiEncoding or in the Identity encodings");
    for (char32_t c : text) {
        const auto code = WinAnsiCode(c);
        if (!code) throw Error(Unshowable(c));
        bytes.push_back(char(*code));
    }
    return bytes;
}

// Adds up Width for each code, two bytes at a time for a Type0 font: 01 23 is code 0x0123, or 291.
// An odd byte at the end is ignored.
double Font::Advance(const std::string& bytes) const {
    double advance = 0;
    if (Type() == ZDL_FontType_Type0) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            advance += Width(uint32_t(uint8_t(bytes[i])) << 8 | uint8_t(bytes[i + 1]));
        return advance;
    }
    // The cast to uint8_t matters where char is signed: byte 0xE9 would otherwise become a huge
    // code instead of 233.
    for (char c : bytes) advance += Width(uint8_t(c));
    return advance;
}

bool Font::IsVertical() const {
    return Type() == ZDL_FontType_Type0 && Dict().NameAt("Encoding").value_or("") == "Identity-V";
}

// Has no effect, and raises no error, on a font that is not Type0, that lacks an indirect
// /ToUnicode, or whose CMap ReadToUnicode gives nothing for. The CMap is read, merged in memory
// and written back whole, so entries for other glyphs are carried over.
void Font::LearnText(const std::map<uint32_t, std::u32string>& text_of_glyph) const {
    if (Type() != ZDL_FontType_Type0 || text_of_glyph.empty()) return;
    const int stream = Dict().RefAt("ToUnicode");
    if (!stream) return;
    auto& file = Doc()->File();
    std::string cmap;
    file.Visit({stream, {}}, [&](ObjCursor& c) { cmap = c.StreamData(true, true); });
    auto known = ReadToUnicode(cmap);
    if (!known) return;
    bool added = false;
    // What the text said overrides the font's own guess, such as a presentation form for a ligature.
    for (const auto& [glyph, text] : text_of_glyph) {
        // A glyph not yet known gets an empty entry here, which differs from any text that is not
        // empty and so counts as a change. The comparison has to come before the assignment.
        auto& entry = (*known)[glyph];
        added |= entry != text;
        entry = text;
    }
    // The stream is rewritten only when an entry changed, so encoding the same text again does not
    // modify the file.
    if (!added) return;
    const std::string written = WriteToUnicode(*known, 2);
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.SetStreamData(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    });
}

// Codes from 160 up, and those from 32 to 127, equal their Unicode characters; only 128 to 159
// need the table, where 0x80 gives 0x20AC. Codes below 32 give 0.
uint32_t WinAnsiCharacter(uint8_t code) {
    if (code >= 128 && code < 160) return kWinAnsiHigh[code - 128];
    return code >= 32 ? code : 0;
}

// The lower half maps to itself, and the upper half is searched through WinAnsiCharacter so that
// both directions rest on one table: 0x20AC gives 0x80, and 0xE9 gives 0xE9.
std::optional<uint8_t> WinAnsiCode(char32_t c) {
    if (c >= 0x20 && c < 0x80) return uint8_t(c);
    for (int code = 0x80; code < 0x100; ++code)
        if (WinAnsiCharacter(uint8_t(code)) == c) return uint8_t(code);
    return std::nullopt;
}

uint32_t GlyphOfCode(const FontProgram& program, uint8_t code) {
    const uint32_t character = WinAnsiCharacter(code);
    // A code with no character skips the lookup, so the program is not asked for the glyph of
    // character 0.
    return character ? program.GlyphOf(character) : 0;
}

const char* StandardFontName(ZDL_StandardType1Font font) {
    // The value None is refused as well, since it lies just past the last name in the table.
    if (font < 0 || font >= ZDL_StandardType1Font_None) {
        throw Error("There is no standard font " + std::to_string(int(font)) + ": they are numbered 0 to 13");
    }
    return kStandardNames[font];
}

}  // namespace corvan::fonts

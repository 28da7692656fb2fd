// The flat interface of fonts.
#include <fstream>
#include <iterator>

#include "content/object_reading.hpp"
#include "corvan/fonts.h"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/shaped_text.hpp"
#include "objects/iterator.hpp"
#include "objects/obj.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::fonts::DictReader;
using corvan::fonts::Font;
using corvan::fonts::ShapedText;

namespace {

// Binary mode keeps the bytes as they are, and istreambuf_iterator does not skip white space as
// formatted reading would. The whole file is in memory before a builder sees it.
std::string ReadFontFile(const std::string& path) {
    corvan::RequireFilePath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("The font file \"" + path + "\" cannot be opened");
    // The parentheses round the first iterator keep this from being parsed as the declaration of a
    // function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("The font file \"" + path + "\" cannot be read");
    return bytes;
}

// The common frame of the functions that write a new font: `make` gets the resolved document and
// returns the number of a font dictionary, which Font::Publish turns into the handle. Callers read
// their other arguments inside `make`, so an error in them is raised within Answer, just like one
// from the building.
template <class Make>
ZDL_Exception Create(ZDL_PDFDoc doc, ZDL_Font* result, Make&& make) {
    return corvan::Answer(result, [&] {
        const auto document = Resolve(doc);
        return Font::Publish(document, make(*document));
    });
}

// True when the one bit in `flag` is set. Flags of 98 = 64 + 32 + 2 make a font italic (64) and
// serif (2), but not fixed pitch (1) or symbolic (4).
ZDL_Exception FlagQuery(ZDL_Font font, bool* result, uint32_t flag) {
    return Query(font, result, [&](const Font& f) { return (f.Flags() & flag) != 0; });
}

// Number 0 means that the font has no such object, which the caller sees as a null handle and not
// as an error.
ZDL_Obj HandleOrNull(const Font& font, int number) {
    return number ? ObjNode::HandleOf(*font.Doc(), number) : nullptr;
}

/// The TrueType or OpenType program that the font descriptor of `font` holds; any other is refused.
std::string OutlineProgramOf(const Font& font) {
    const auto [stream, key] = font.EmbeddedProgram();
    std::optional<std::string> subtype;
    if (stream) subtype = DictReader(font.Doc()->File(), stream).NameAt("Subtype");
    // FontFile2 is enough by itself, but FontFile3 also needs the subtype OpenType, because the
    // same key can hold bare CFF, which lacks the tables of a font file. With no stream, `subtype`
    // stays unset.
    if (key != "FontFile2" && !(key == "FontFile3" && subtype == "OpenType")) {
        throw Error("The font's descriptor holds no TrueType or OpenType program to make a font of");
    }
    std::string bytes;
    font.Doc()->File().Visit({stream, {}}, [&](corvan::engine::ObjCursor& c) { bytes = c.StreamData(true, true); });
    return bytes;
}

/// A Type 3 font's dictionary as an object node; any other font is refused.
std::shared_ptr<ObjNode> Type3Node(const Font& font) {
    if (font.Type() != ZDL_FontType_Type3) throw Error("The font is not a Type 3 font");
    return Resolve(font.DictHandle());
}

}  // namespace

// Works on a dictionary that is in the document already, so it goes straight to Font::Publish and
// not through Create, which is for new ones.
ZDL_Exception ZDL_FontCreateFromObj(ZDL_Obj font_dict, ZDL_Font* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(font_dict);
        out = Font::Publish(node->Doc(), node->Address());
    });
}

// Only the dictionary with its widths is written; ZDL_FontCreateAndEmbed differs in the last
// argument, which adds the program and a descriptor.
ZDL_Exception ZDL_FontCreate(ZDL_PDFDoc doc, ZDL_StandardType1Font type, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) { return corvan::fonts::CreateStandardFont(d, type, false); });
}

ZDL_Exception ZDL_FontCreateAndEmbed(ZDL_PDFDoc doc, ZDL_StandardType1Font type, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) { return corvan::fonts::CreateStandardFont(d, type, true); });
}

// Makes a second, composite font from the program inside `from`. The program is passed on as plain
// bytes, so the source font may belong to another document than `doc`. As a subset is asked for,
// CreateCIDFont accepts only TrueType outlines here.
ZDL_Exception ZDL_FontCreateFromFontDescriptor(ZDL_PDFDoc doc, ZDL_Font from, ZDL_UString char_set, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) {
        const auto source = Resolve(from);
        const std::string& kept = corvan::TextOf(char_set, "char_set");
        // Malformed UTF-8 is refused before the text is split into the code points whose glyphs
        // the subset keeps.
        corvan::RequireUtf8(kept, "The character set");
        return corvan::fonts::CreateCIDFont(d, OutlineProgramOf(*source), 0, true, true, ZDL_CIDEncoding_IdentityH,
                                            corvan::CodePointsOf(kept));
    });
}

ZDL_Exception ZDL_FontCreateFromName(ZDL_PDFDoc doc, const char* name, ZDL_UString char_set, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) {
        const std::string wanted = corvan::CStringOf(name, "name");
        const std::string& kept = corvan::TextOf(char_set, "char_set");
        corvan::RequireUtf8(kept, "The character set");
        const auto file = corvan::engine::FindFontFile(wanted);
        if (!file) throw Error("No font named \"" + wanted + "\" is found");
        // CreateCIDFont refuses to embed a face other than the first, so for index 2, say, both
        // `embed` and `subset` are false and the font is written without a program. `char_set` is
        // still checked then, but has no effect, as it only serves a subset.
        const bool whole_file = file->index == 0;
        return corvan::fonts::CreateCIDFont(d, ReadFontFile(file->path), uint32_t(file->index), whole_file, whole_file,
                                            ZDL_CIDEncoding_IdentityH, corvan::CodePointsOf(kept));
    });
}

// The file is read before CreateTrueTypeFont looks at the options, so a file that cannot be read
// is reported ahead of a `subset` without `embed`.
ZDL_Exception ZDL_FontCreateTrueTypeFont(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, bool subset,
                                         ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) {
        return corvan::fonts::CreateTrueTypeFont(d, ReadFontFile(corvan::TextOf(font_path, "font_path")), embed,
                                                 subset);
    });
}

// The empty last argument means that no characters are kept in advance, unlike in
// ZDL_FontCreateFromName. A `ttc_font_index` other than 0 is accepted only with `embed` false.
ZDL_Exception ZDL_FontCreateCIDTrueTypeFont(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, bool subset,
                                            ZDL_CIDEncoding encoding, uint32_t ttc_font_index, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) {
        return corvan::fonts::CreateCIDFont(d, ReadFontFile(corvan::TextOf(font_path, "font_path")), ttc_font_index,
                                            embed, subset, encoding, {});
    });
}

// Takes the segmented PFB form only: a Type 1 file in plain text form does not begin with 0x80,
// and CreateType1Font refuses it.
ZDL_Exception ZDL_FontCreateType1Font(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, ZDL_Font* result) {
    return Create(doc, result, [&](corvan::Document& d) {
        return corvan::fonts::CreateType1Font(d, ReadFontFile(corvan::TextOf(font_path, "font_path")), embed);
    });
}

// Gives up the handle alone; nothing here touches the font's dictionary in the document.
ZDL_Exception ZDL_FontDestroy(ZDL_Font font) {
    return Guard([&] { corvan::Unregister(font); });
}

ZDL_Exception ZDL_FontGetType(ZDL_Font font, ZDL_FontType* result) {
    return Query(font, result, [](const Font& f) { return f.Type(); });
}

// Everything but Type0 counts as simple, so a Type 3 font does too.
ZDL_Exception ZDL_FontIsSimple(ZDL_Font font, bool* result) {
    return Query(font, result, [](const Font& f) { return f.Type() != ZDL_FontType_Type0; });
}

// Reads the type straight from the dictionary without publishing a Font, so the caller has no
// handle to destroy afterwards.
ZDL_Exception ZDL_FontGetTypeFromObj(ZDL_Obj font_dict, ZDL_FontType* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(font_dict);
        out = Font::TypeOf(node->Doc()->File(), node->Address());
    });
}

ZDL_Exception ZDL_FontGetSDFObj(ZDL_Font font, ZDL_Obj* result) {
    return Query(font, result, [](const Font& f) { return f.DictHandle(); });
}

ZDL_Exception ZDL_FontGetDescriptor(ZDL_Font font, ZDL_Obj* result) {
    return Query(font, result, [](const Font& f) { return HandleOrNull(f, f.Descriptor()); });
}

ZDL_Exception ZDL_FontGetName(ZDL_Font font, const char** result) {
    return Query(font, result, [](const Font& f) { return corvan::LendText(f.BaseFont()); });
}

// Looks in three places, the most explicit first: /FontFamily in the descriptor, the family name
// inside the program, and last the front part of the base font's name. An empty family name in the
// program counts as none.
ZDL_Exception ZDL_FontGetFamilyName(ZDL_Font font, const char** result) {
    return Query(font, result, [](const Font& f) {
        const int descriptor = f.Descriptor();
        if (descriptor) {
            if (auto family = DictReader(f.Doc()->File(), descriptor).TextAt("FontFamily")) {
                return corvan::LendText(*family);
            }
        }
        if (const auto program = f.Program(); program && !program->FamilyName().empty()) {
            return corvan::LendText(program->FamilyName());
        }
        const std::string name = f.BaseFont();
        // Styles follow a hyphen or a comma: "Courier-Bold" gives "Courier" and "Arial,Bold" gives
        // "Arial". With neither, find_first_of returns npos and substr takes the whole name.
        return corvan::LendText(name.substr(0, name.find_first_of("-,")));
    });
}

ZDL_Exception ZDL_FontIsFixedWidth(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 1);
}

ZDL_Exception ZDL_FontIsSerif(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 2);
}

ZDL_Exception ZDL_FontIsSymbolic(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 4);
}

ZDL_Exception ZDL_FontIsItalic(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 64);
}

// Bit 17 of the flags, as PDF counts them from 1, hence the shift by 16; ForceBold is bit 19 in
// the same way.
ZDL_Exception ZDL_FontIsAllCap(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 1u << 16);
}

ZDL_Exception ZDL_FontIsForceBold(ZDL_Font font, bool* result) {
    return FlagQuery(font, result, 1u << 18);
}

ZDL_Exception ZDL_FontIsHorizontalMode(ZDL_Font font, bool* result) {
    return Query(font, result, [](const Font& f) { return !f.IsVertical(); });
}

ZDL_Exception ZDL_FontGetWidth(ZDL_Font font, uint32_t char_code, double* result) {
    return Query(font, result, [&](const Font& f) { return f.Width(char_code); });
}

ZDL_Exception ZDL_FontGetMaxWidth(ZDL_Font font, double* result) {
    return Query(font, result, [](const Font& f) { return f.MaxWidth(); });
}

ZDL_Exception ZDL_FontGetMissingWidth(ZDL_Font font, double* result) {
    return Query(font, result, [](const Font& f) { return f.MissingWidth(); });
}

ZDL_Exception ZDL_FontIsEmbedded(ZDL_Font font, bool* result) {
    return Query(font, result, [](const Font& f) { return f.EmbeddedProgram().first != 0; });
}

ZDL_Exception ZDL_FontGetEmbeddedFontName(ZDL_Font font, const char** result) {
    return Query(font, result, [](const Font& f) {
        // Has to come first, because the next line uses Program() without a test for null.
        if (!f.EmbeddedProgram().first) throw Error("The font embeds no program");
        return corvan::LendText(f.Program()->PostScriptName());
    });
}

ZDL_Exception ZDL_FontGetEmbeddedFont(ZDL_Font font, ZDL_Obj* result) {
    return Query(font, result, [](const Font& f) { return HandleOrNull(f, f.EmbeddedProgram().first); });
}

// Gives the size of the bytes that the FontProgram holds, or 0 without an embedded program. Unlike
// the query for its name, this one treats a missing program as an ordinary answer.
ZDL_Exception ZDL_FontGetEmbeddedFontBufSize(ZDL_Font font, int32_t* result) {
    return Query(font, result,
                 [](const Font& f) { return f.EmbeddedProgram().first ? int32_t(f.Program()->Bytes().size()) : 0; });
}

ZDL_Exception ZDL_FontGetUnitsPerEm(ZDL_Font font, uint16_t* result) {
    return Query(font, result, [](const Font& f) {
        const auto program = f.Program();
        // 1000 units is the customary em of Type 1 fonts and stands in when there is no program.
        // The cast keeps both branches uint16_t; a plain 1000 would turn the result into an int.
        return program ? program->UnitsPerEm() : uint16_t(1000);
    });
}

ZDL_Exception ZDL_FontGetBBox(ZDL_Font font, ZDL_Rect* result) {
    return Query(font, result, [](const Font& f) {
        const int descriptor = f.Descriptor();
        std::vector<double> box =
            descriptor ? DictReader(f.Doc()->File(), descriptor).NumbersAt("FontBBox") : std::vector<double>();
        // A box that is missing or has other than four numbers is dropped whole in favour of the
        // program's own. With no program either, this is an error, and no empty box is made up.
        if (box.size() != 4) {
            const auto program = f.Program();
            if (!program) throw Error("The font has no bounding box");
            const auto b = program->BBox();
            box = {b.x1, b.y1, b.x2, b.y2};
        }
        return ZDL_Rect{box[0], box[1], box[2], box[3], nullptr};
    });
}

namespace {
// The descriptor's entry wins over the program even when it is 0, because its presence is what is
// tested. `read` points to the FontProgram member to fall back on, which lets ascent and descent
// share this code, and `key` also names the missing figure in the error.
ZDL_Exception MetricQuery(ZDL_Font font, double* result, const char* key,
                          double (corvan::fonts::FontProgram::*read)() const) {
    return Query(font, result, [&](const Font& f) {
        const int descriptor = f.Descriptor();
        if (descriptor) {
            if (auto value = DictReader(f.Doc()->File(), descriptor).NumberAt(key)) return *value;
        }
        const auto program = f.Program();
        if (!program) throw Error(std::string("The font gives no ") + key);
        return ((*program).*read)();
    });
}
}  // namespace

ZDL_Exception ZDL_FontGetAscent(ZDL_Font font, double* result) {
    return MetricQuery(font, result, "Ascent", &corvan::fonts::FontProgram::Ascent);
}

ZDL_Exception ZDL_FontGetDescent(ZDL_Font font, double* result) {
    return MetricQuery(font, result, "Descent", &corvan::fonts::FontProgram::Descent);
}

ZDL_Exception ZDL_FontGetStandardType1FontType(ZDL_Font font, ZDL_StandardType1Font* result) {
    return Query(font, result, [](const Font& f) { return f.Standard(); });
}

// Decided by the descriptor's key alone, without parsing the program.
ZDL_Exception ZDL_FontIsCFF(ZDL_Font font, bool* result) {
    return Query(font, result, [](const Font& f) { return f.EmbeddedProgram().second == "FontFile3"; });
}

ZDL_Exception ZDL_FontGetDescendant(ZDL_Font font, ZDL_Obj* result) {
    return Query(font, result, [](const Font& f) { return HandleOrNull(f, f.Descendant()); });
}

// A simple font has no CIDs, so its code comes back unchanged.
ZDL_Exception ZDL_FontMapToCID(ZDL_Font font, uint32_t char_code, uint32_t* result) {
    return Query(font, result,
                 [&](const Font& f) { return f.Type() == ZDL_FontType_Type0 ? f.CidOf(char_code) : char_code; });
}

ZDL_Exception ZDL_FontGetCharCodeIterator(ZDL_Font font, ZDL_Iterator* result) {
    return Query(font, result, [](const Font& f) {
        return corvan::Iterator::Publish(std::make_shared<corvan::IntListIterator>(f.CharCodes()));
    });
}

ZDL_Exception ZDL_FontGetType3FontMatrix(ZDL_Font font, ZDL_Matrix2D* result) {
    return Query(font, result, [](const Font& f) {
        // Throws for any other kind of font before the matrix is looked up, since /FontMatrix
        // belongs to Type 3 dictionaries.
        const auto node = Type3Node(f);
        return corvan::content::MatrixAt(*f.Doc(), corvan::content::Below(*node, {{"FontMatrix"}})).ToRecord();
    });
}

ZDL_Exception ZDL_FontGetType3GlyphStream(ZDL_Font font, uint32_t char_code, ZDL_Obj* result) {
    return Query(font, result, [&](const Font& f) {
        return corvan::content::Type3GlyphProcedure(*f.Doc(), Type3Node(f), char_code);
    });
}

// Gives how far a code moves the pen in vertical writing and where its glyph sits against the
// vertical origin. It has three results to fill, so it uses Guard and Out itself where single
// answers go through Query.
ZDL_Exception ZDL_FontGetVerticalAdvance(ZDL_Font font, uint32_t char_code, double* pos_vect_x, double* pos_vect_y,
                                         double* result) {
    return Guard([&] {
        auto& x = Out(pos_vect_x, "pos_vect_x");
        auto& y = Out(pos_vect_y, "pos_vect_y");
        auto& advance = Out(result, "result");
        const auto f = Resolve(font);
        if (f->Type() != ZDL_FontType_Type0) throw Error("Only CID fonts have metrics for vertical writing");
        const uint32_t cid = f->CidOf(char_code);
        const DictReader metrics = f->Metrics();
        // ISO 32000 9.7.4.3: the default position vector is half the width across, DW2[0] up.
        auto defaults = metrics.NumbersAt("DW2");
        // The defaults of the PDF standard: 880 is the upward part of the position vector and
        // -1000 the advance, downward. A /DW2 of another length is replaced as a whole, not filled
        // up.
        if (defaults.size() != 2) defaults = {880, -1000};
        const auto listed = metrics.CidVerticalMetrics();
        // The list goes by CID and not by code, which is why the code was mapped first. Each entry
        // holds the advance, then the x and y of the position vector.
        const auto it = listed.find(cid);
        if (it != listed.end()) {
            advance = it->second[0];
            x = it->second[1];
            y = it->second[2];
            return;
        }
        // For a CID with no entry of its own. With a width of 600 and no /DW2 the advance is -1000
        // and the position vector (300, 880). The advance is the second number of /DW2, the
        // vector's y the first.
        advance = defaults[1];
        x = f->Width(char_code) / 2;
        y = defaults[0];
    });
}

ZDL_Exception ZDL_FontGetShapedText(ZDL_Font font, ZDL_UString text_to_shape, ZDL_ShapedText* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Shaping is finished before the handle is registered, so text that fails to shape leaves
        // no handle behind.
        const auto shaped = corvan::fonts::Shape(*Resolve(font), corvan::TextOf(text_to_shape, "text_to_shape"));
        out = corvan::Register<ZDL_ShapedText>(std::make_shared<ShapedText>(shaped));
    });
}

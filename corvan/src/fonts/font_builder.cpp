/*
 * Turns font bytes into PDF font objects and gives programs to simple fonts that lack one. The
 * creators parse the bytes into a FontProgram, take widths and characters from it, and build from
 * the leaves up (program stream, descriptor, font dictionary), because a reference needs the
 * number of an object that exists already. Object numbers are what the steps hand on, and 0 stands
 * for no program. A subset font is first written with its whole program; engine::KeepSubset comes
 * last, when font and stream both have numbers. EmbedMissingProgram edits a dictionary that is
 * already there, with the same helpers.
 */
#include "fonts/font_builder.hpp"

#include <cstring>
#include <vector>

#include "engine/font_metrics.hpp"
#include "engine/font_subset.hpp"
#include "engine/objects.hpp"
#include "engine/standard_fonts.hpp"
#include "engine/system_fonts.hpp"
#include "filters/codec.hpp"
#include "fonts/font.hpp"
#include "fonts/to_unicode.hpp"
#include "runtime/files.hpp"
#include "runtime/unicode.hpp"

namespace corvan::fonts {

namespace {

using engine::ObjCursor;
using engine::Value;

// Bits of the descriptor's /Flags. Callers of Descriptor pass either symbolic (4) or nonsymbolic
// (32), which exclude each other, and Descriptor adds the rest from the program: a nonsymbolic
// serif italic face comes to 32 + 2 + 64 = 98.
constexpr uint32_t kFlagFixedPitch = 1, kFlagSerif = 2, kFlagSymbolic = 4, kFlagNonsymbolic = 32, kFlagItalic = 64;

// Creates an empty dictionary object, then fills in the entries and the data in one visit. The
// data must come in uncompressed, as it is deflated here and labelled FlateDecode; a /Length1
// passed by a caller therefore counts the bytes before deflation.
int Stream(Document& document, const std::string& data, const std::vector<std::pair<const char*, Value>>& entries) {
    const filters::Bytes deflated = filters::Deflated(data);
    auto& file = document.File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](ObjCursor& c) {
        for (const auto& [key, value] : entries) c.Put(key, value);
        c.SetStreamData(deflated.data(), deflated.size(), {"FlateDecode"});
    });
    return number;
}

int Dict(Document& document, const std::vector<std::pair<const char*, Value>>& entries) {
    auto& file = document.File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](ObjCursor& c) {
        for (const auto& [key, value] : entries) c.Put(key, value);
    });
    return number;
}

/// Six capitals and a plus sign that mark a subset, the same for the same font program.
std::string SubsetTag(const std::string& program) {
    // FNV-1a over all the bytes, which relies on unsigned multiplication wrapping at 32 bits. The
    // cast to uint8_t keeps bytes above 127 from being sign-extended where char is signed, which
    // would make the tag differ between platforms.
    uint32_t hash = 2166136261u;
    for (char c : program) hash = (hash ^ uint8_t(c)) * 16777619u;
    std::string tag;
    // Six base-26 digits, lowest first: a hash of 731 = 1 * 676 + 2 * 26 + 3 gives D, C, B and
    // then A three times, so "DCBAAA+".
    for (int i = 0; i < 6; ++i, hash /= 26) tag += char('A' + hash % 26);
    return tag + "+";
}

/// A name without the characters that a PDF name would have to escape.
std::string CleanName(std::string name, const std::string& fallback) {
    // The NUL byte must fall to the first test, because strchr would also find the terminator of
    // its list. Bytes above 127 go by the first test where char is signed and by the second where
    // it is not. "My Font (1)" becomes "MyFont1".
    std::erase_if(name, [](char c) { return c <= ' ' || c > '~' || std::strchr("()<>[]{}/%#", c); });
    return name.empty() ? fallback : name;
}

// `file` is the number of a program stream written before, or 0 for a font that is not embedded;
// `file_key` then goes unused. The key has to fit the program: FontFile for Type 1, FontFile2 for
// TrueType outlines, FontFile3 for CFF.
int Descriptor(Document& document, const FontProgram& program, const std::string& name, uint32_t flags,
               const char* file_key, int file) {
    const auto box = program.BBox();
    flags |= (program.IsFixedPitch() ? kFlagFixedPitch : 0) | (program.IsSerif() ? kFlagSerif : 0) |
             (program.IsItalic() ? kFlagItalic : 0);
    // /StemV is not measured from the outlines: 120 stands for a bold face and 80 for any other.
    std::vector<std::pair<const char*, Value>> entries = {
        {"Type", Value::Name("FontDescriptor")},
        {"FontName", Value::Name(name)},
        {"Flags", Value::Number(flags)},
        {"FontBBox", Value::Numbers({box.x1, box.y1, box.x2, box.y2})},
        {"ItalicAngle", Value::Number(program.ItalicAngle())},
        {"Ascent", Value::Number(program.Ascent())},
        {"Descent", Value::Number(program.Descent())},
        {"CapHeight", Value::Number(program.CapHeight())},
        {"StemV", Value::Number(program.IsBold() ? 120 : 80)}};
    if (!program.FamilyName().empty()) entries.push_back({"FontFamily", Value::TextString(program.FamilyName())});
    if (file) entries.push_back({file_key, Value::Reference(file)});
    return Dict(document, entries);
}

/// Widths and ToUnicode of WinAnsi codes 32 to 255.
struct SimpleMetrics {
    // Starts at code 32, so code c is at widths[c - 32]; the 224 entries match /FirstChar 32 and
    // /LastChar 255.
    std::vector<double> widths;
    TextOfCode text;
    // Indexed by the code itself, unlike `widths`, hence 256 entries. 0 means that the code has no
    // character or the font no glyph for it.
    std::vector<uint32_t> unicode_of_code = std::vector<uint32_t>(256, 0);
};

SimpleMetrics WinAnsiMetrics(const FontProgram& program, bool symbolic) {
    SimpleMetrics metrics;
    // A symbolic font's codes go through its built-in encoding, to glyphs whose names tell their characters.
    const auto character_of_glyph = symbolic ? program.CharacterOfGlyph() : std::map<uint32_t, uint32_t>{};
    for (uint32_t code = 32; code < 256; ++code) {
        const uint32_t glyph =
            symbolic ? program.GlyphOfBuiltInCode(uint8_t(code)) : GlyphOfCode(program, uint8_t(code));
        const auto named = character_of_glyph.find(glyph);
        const uint32_t character =
            symbolic ? (named == character_of_glyph.end() ? 0 : named->second) : WinAnsiCharacter(uint8_t(code));
        // A width goes in even when there is no glyph: skipping it would shift the widths of all
        // later codes by one place.
        metrics.widths.push_back(glyph ? program.Advance(glyph) : 0);
        if (character && glyph) {
            metrics.text[code] = std::u32string(1, char32_t(character));
            metrics.unicode_of_code[code] = character;
        }
    }
    return metrics;
}

/// A simple font of `subtype` over codes 32 to 255 in WinAnsiEncoding, with its /ToUnicode.
int SimpleFont(Document& document, const char* subtype, const std::string& name, const SimpleMetrics& metrics,
               int descriptor) {
    // The 1 goes with the one-byte codes of a simple font; CreateCIDFont passes 2 for its two-byte
    // codes.
    const int to_unicode = Stream(document, WriteToUnicode(metrics.text, 1), {});
    return Dict(document, {{"Type", Value::Name("Font")},
                           {"Subtype", Value::Name(subtype)},
                           {"BaseFont", Value::Name(name)},
                           {"FirstChar", Value::Number(32)},
                           {"LastChar", Value::Number(255)},
                           {"Widths", Value::Numbers(metrics.widths)},
                           {"Encoding", Value::Name("WinAnsiEncoding")},
                           {"FontDescriptor", Value::Reference(descriptor)},
                           {"ToUnicode", Value::Reference(to_unicode)}});
}

/// "first [w ...]" for runs of differing widths, "first last w" for runs of one width.
void PutCidWidths(Document& document, int number, const FontProgram& program) {
    // The glyph index serves as the CID, which holds because CreateCIDFont writes its fonts with
    // an Identity encoding. Every glyph gets a width here, so /DW matters only for CIDs past the
    // last glyph.
    std::vector<double> widths(program.GlyphCount());
    for (uint32_t glyph = 0; glyph < widths.size(); ++glyph) widths[glyph] = program.Advance(glyph);
    // The empty array has to be in the dictionary before the next visit can step into it by its
    // key.
    document.File().Visit({number, {}}, [&](ObjCursor& c) { c.Put("W", Value::Array()); });
    document.File().Visit({number, {engine::ObjStep{"W"}}}, [&](ObjCursor& w) {
        size_t at = 0;
        std::vector<double> pending;
        uint32_t pending_first = 0;
        auto flush = [&] {
            if (pending.empty()) return;
            w.Insert(at++, Value::Number(pending_first));
            w.Insert(at++, Value::Numbers(pending));
            pending.clear();
        };
        for (uint32_t glyph = 0; glyph < widths.size();) {
            uint32_t end = glyph + 1;
            while (end < widths.size() && widths[end] == widths[glyph]) ++end;
            // Four equal widths are the least that get the short form. Widths 500 600 600 600 600
            // 700 give 0 [500] 1 4 600 5 [700]: the run from 1 to 4 first flushes glyph 0, which
            // keeps the glyphs in ascending order, and 700 waits for the last flush.
            if (end - glyph >= 4) {
                flush();
                w.Insert(at++, Value::Number(glyph));
                w.Insert(at++, Value::Number(end - 1));
                w.Insert(at++, Value::Number(widths[glyph]));
                glyph = end;
                continue;
            }
            // A shorter run is taken one glyph at a time and measured again from the next glyph,
            // so a run of four or more is still met at its start.
            if (pending.empty()) pending_first = glyph;
            pending.push_back(widths[glyph]);
            ++glyph;
        }
        // Without this, glyphs collected after the last long run would lose their widths and fall
        // back to /DW.
        flush();
    });
}

// A null `subtype` means a TrueType program, which needs /Length1, its size before compression;
// programs under FontFile3 carry a /Subtype instead. Type 1 programs need three lengths, so
// CreateType1Font calls Stream itself.
int Program(Document& document, const std::string& bytes, const char* subtype,
            std::vector<std::pair<const char*, Value>> entries = {}) {
    if (subtype) entries.push_back({"Subtype", Value::Name(subtype)});
    if (!subtype) entries.push_back({"Length1", Value::Number(double(bytes.size()))});
    return Stream(document, bytes, entries);
}

}  // namespace

// The widths are written either way, but a descriptor only with `embed`: without it, a reader has
// to know the standard font by its name.
int CreateStandardFont(Document& document, ZDL_StandardType1Font type, bool embed) {
    const std::string name = StandardFontName(type);
    const std::string bytes = engine::StandardFontProgram(name);
    const FontProgram program(bytes, 0, "The standard font");
    const bool symbolic = type == ZDL_StandardType1Font_Symbol || type == ZDL_StandardType1Font_ZapfDingbats;
    const SimpleMetrics metrics = WinAnsiMetrics(program, symbolic);
    std::vector<std::pair<const char*, Value>> entries = {
        {"Type", Value::Name("Font")},    {"Subtype", Value::Name("Type1")},
        {"BaseFont", Value::Name(name)},  {"FirstChar", Value::Number(32)},
        {"LastChar", Value::Number(255)}, {"Widths", Value::Numbers(metrics.widths)}};
    // The symbolic ones keep their own encoding.
    if (!symbolic) entries.push_back({"Encoding", Value::Name("WinAnsiEncoding")});
    if (embed) {
        const int file = Program(document, bytes, "Type1C");
        const int descriptor =
            Descriptor(document, program, name, symbolic ? kFlagSymbolic : kFlagNonsymbolic, "FontFile3", file);
        entries.push_back({"FontDescriptor", Value::Reference(descriptor)});
    }
    return Dict(document, entries);
}

int CreateTrueTypeFont(Document& document, std::string bytes, bool embed, bool subset) {
    // The refusals here and below come before the first object is created, so a refused call
    // leaves no stray objects in the document.
    if (subset && !embed) throw Error("Only an embedded font can be subset");
    const FontProgram program(std::move(bytes), 0, "The font file");
    if (program.Format() != "TrueType") {
        throw Error("A TrueType font needs a file of TrueType outlines, not " + program.Format());
    }
    // /BaseFont and /FontName must agree, tag included, so the name is put together once and
    // handed to both dictionaries.
    const std::string name =
        (subset ? SubsetTag(program.Bytes()) : "") + CleanName(program.PostScriptName(), "TrueTypeFont");
    const SimpleMetrics metrics = WinAnsiMetrics(program, false);
    const int file = embed ? Program(document, program.Bytes(), nullptr) : 0;
    const int descriptor = Descriptor(document, program, name, kFlagNonsymbolic, "FontFile2", file);
    const int font = SimpleFont(document, "TrueType", name, metrics, descriptor);
    // `subset` without `embed` was refused above, so `file` is a real stream number here and not
    // 0.
    if (subset) engine::KeepSubset(document.File(), {font, file, false, metrics.unicode_of_code, {}});
    return font;
}

// Builds a Type0 font over one CIDFont, whose two-byte codes are glyph indices. Text shown with it
// must be written as glyph indices, and /ToUnicode is the way back to characters.
int CreateCIDFont(Document& document, std::string bytes, uint32_t index, bool embed, bool subset,
                  ZDL_CIDEncoding encoding, const std::u32string& kept) {
    if (encoding != ZDL_CIDEncoding_IdentityH && encoding != ZDL_CIDEncoding_IdentityV) {
        throw Error("Unknown CID encoding " + std::to_string(int(encoding)) + ": 0 is Identity-H, 1 Identity-V");
    }
    if (subset && !embed) throw Error("Only an embedded font can be subset");
    const FontProgram program(std::move(bytes), index, "The font file");
    const bool outlines = program.Format() == "TrueType";
    if (!outlines && program.Format() != "CFF") {
        throw Error("A CID font needs a TrueType or OpenType file, not " + program.Format());
    }
    // A face other than the first can still be used without embedding: its name, box and widths
    // are then read from face `index`, and the descriptor names no program.
    if (index != 0 && embed) {
        throw Error("A font of a collection cannot be embedded: only its whole file could be");
    }
    if (subset && !outlines) throw Error("Only TrueType outlines are subset; embed this font whole");
    const std::string name =
        (subset ? SubsetTag(program.Bytes()) : "") + CleanName(program.PostScriptName(), "CIDFont");
    // TrueType outlines go in without a /Subtype, CFF outlines as a whole OpenType file. The
    // descriptor's key is chosen by the same `outlines` below, and the two choices have to stay in
    // step.
    const int file = !embed     ? 0
                     : outlines ? Program(document, program.Bytes(), nullptr)
                                : Program(document, program.Bytes(), "OpenType");
    const int descriptor =
        Descriptor(document, program, name, kFlagSymbolic, outlines ? "FontFile2" : "FontFile3", file);
    std::vector<std::pair<const char*, Value>> cid_entries = {
        {"Type", Value::Name("Font")},
        {"Subtype", Value::Name(outlines ? "CIDFontType2" : "CIDFontType0")},
        {"BaseFont", Value::Name(name)},
        {"FontDescriptor", Value::Reference(descriptor)},
        {"DW", Value::Number(1000)}};
    // CID n is glyph n. Only CIDFontType2 has this entry, so it is left out for CFF outlines.
    if (outlines) cid_entries.push_back({"CIDToGIDMap", Value::Name("Identity")});
    const int cid_font = Dict(document, cid_entries);
    // The nested dictionary goes in empty and is then filled through its path, the same two steps
    // as for /W. Adobe-Identity-0 ties the CIDs to no particular character collection.
    document.File().Visit({cid_font, {}}, [&](ObjCursor& c) { c.Put("CIDSystemInfo", Value::Dict()); });
    document.File().Visit({cid_font, {engine::ObjStep{"CIDSystemInfo"}}}, [&](ObjCursor& c) {
        c.Put("Registry", Value::String("Adobe"));
        c.Put("Ordering", Value::String("Identity"));
        c.Put("Supplement", Value::Number(0));
    });
    PutCidWidths(document, cid_font, program);
    TextOfCode text;
    // Code, CID and glyph index are one number under Identity-H and Identity-V, so a map by glyph
    // serves as the map by code that WriteToUnicode gets.
    for (const auto& [glyph, character] : program.CharacterOfGlyph()) text[glyph] = std::u32string(1, character);
    const int to_unicode = Stream(document, WriteToUnicode(text, 2), {});
    const int font =
        Dict(document, {{"Type", Value::Name("Font")},
                        {"Subtype", Value::Name("Type0")},
                        {"BaseFont", Value::Name(name)},
                        {"Encoding", Value::Name(encoding == ZDL_CIDEncoding_IdentityH ? "Identity-H" : "Identity-V")},
                        {"ToUnicode", Value::Reference(to_unicode)}});
    document.File().Visit({font, {}}, [&](ObjCursor& c) { c.Put("DescendantFonts", Value::Array()); });
    document.File().Visit({font, {engine::ObjStep{"DescendantFonts"}}},
                          [&](ObjCursor& c) { c.Insert(0, Value::Reference(cid_font)); });
    if (subset) {
        std::set<uint32_t> always;
        for (char32_t c : kept) {
            // A character that the font has no glyph for gives 0 and is passed over without an
            // error.
            if (const uint32_t glyph = program.GlyphOf(c)) always.insert(glyph);
        }
        engine::KeepSubset(document.File(), {font, file, true, {}, always});
    }
    return font;
}

// Drops the segment headers, joins the contents into one program, and counts the bytes of the
// three portions that /Length1 to /Length3 describe: clear text, encrypted part and closing text.
int CreateType1Font(Document& document, const std::string& pfb, bool embed) {
    // A PFB file is segments of 0x80, a kind (1 text, 2 binary, 3 end) and a little-endian length.
    std::string program_bytes;
    size_t lengths[3] = {0, 0, 0};
    size_t at = 0;
    int part = 0;
    // Stops at the end marker, at a byte other than 0x80, or with fewer than two bytes left. A
    // file that does not begin with 0x80 skips the loop and is refused below for its empty
    // program.
    while (at + 2 <= pfb.size() && uint8_t(pfb[at]) == 0x80 && pfb[at + 1] != 3) {
        const int kind = uint8_t(pfb[at + 1]);
        if ((kind != 1 && kind != 2) || at + 6 > pfb.size()) throw Error("The Type 1 font file is damaged");
        uint32_t length = 0;
        // The lowest byte comes first: 10 27 00 00 in hexadecimal is 0x2710, so 10000 bytes. The
        // cast to uint8_t keeps a byte above 127 from filling the higher bits.
        for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(pfb[at + 2 + i])) << (8 * i);
        if (at + 6 + length > pfb.size()) throw Error("The Type 1 font file is damaged");
        // The portion moves on only when the kind changes, so binary segments in a row add up:
        // text 2000, binary 30000, binary 500, text 530 gives the lengths 2000, 30500 and 530.
        if (kind == 2 && part == 0) part = 1;
        if (kind == 1 && part == 1) part = 2;
        program_bytes.append(pfb, at + 6, length);
        lengths[part] += length;
        at += 6 + length;
    }
    if (program_bytes.empty() || lengths[1] == 0) throw Error("The file is no Type 1 font in PFB form");
    const FontProgram program(program_bytes, 0, "The Type 1 font file");
    if (program.Format() != "Type 1") throw Error("The file holds a " + program.Format() + " font, not a Type 1 one");
    const std::string name = CleanName(program.PostScriptName(), "Type1Font");
    const SimpleMetrics metrics = WinAnsiMetrics(program, false);
    // The three lengths add up to the size of program_bytes, as the 6-byte headers are in neither.
    const int file = embed ? Stream(document, program_bytes,
                                    {{"Length1", Value::Number(double(lengths[0]))},
                                     {"Length2", Value::Number(double(lengths[1]))},
                                     {"Length3", Value::Number(double(lengths[2]))}})
                           : 0;
    const int descriptor = Descriptor(document, program, name, kFlagNonsymbolic, "FontFile", file);
    return SimpleFont(document, "Type1", name, metrics, descriptor);
}

namespace {

/// Puts /FirstChar 0, /LastChar 255 and the widths the engine draws with, when the dictionary has no /Widths.
void FillWidths(Document& document, int font, const engine::FontMetrics& metrics) {
    // An existing /Widths stays together with its /FirstChar and /LastChar, since the three depend
    // on each other.
    bool has_widths = false;
    document.File().Visit({font, {}}, [&](ObjCursor& c) { has_widths = c.ChildAt({"Widths"}).has_value(); });
    if (has_widths) return;
    std::vector<double> widths;
    widths.reserve(256);
    for (uint32_t code = 0; code < 256; ++code) widths.push_back(metrics.Advance(code));
    document.File().Visit({font, {}}, [&](ObjCursor& c) {
        c.Put("FirstChar", Value::Number(0));
        c.Put("LastChar", Value::Number(255));
        c.Put("Widths", Value::Numbers(std::move(widths)));
    });
}

/// Points the font's descriptor at `program` under `key`, making a descriptor when it has none.
void PutProgram(Document& document, const Font& font, const FontProgram& program, uint32_t flags, const char* key,
                int stream) {
    // An existing descriptor gains just this one entry; `flags` and the program's own figures
    // serve only a new descriptor.
    if (const int descriptor = font.Descriptor()) {
        document.File().Visit({descriptor, {}}, [&](ObjCursor& c) { c.Put(key, Value::Reference(stream)); });
        return;
    }
    const int descriptor = Descriptor(document, program, CleanName(font.BaseFont(), "Font"), flags, key, stream);
    document.File().Visit({font.Number(), {}},
                          [&](ObjCursor& c) { c.Put("FontDescriptor", Value::Reference(descriptor)); });
}

}  // namespace

/// The standard font that the engine draws a simple font with when neither the file nor the system has its
/// program: by the name's family (Arial is Helvetica, Times New Roman Times), else by the descriptor's flags.
ZDL_StandardType1Font StandInFor(const Font& font) {
    const std::string name = font.BaseFont();
    const uint32_t flags = font.Flags();
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("Symbol")) return ZDL_StandardType1Font_Symbol;
    if (has("Dingbats")) return ZDL_StandardType1Font_ZapfDingbats;
    const bool bold = has("Bold") || has("Black") || has("Heavy") || (flags & (1u << 18));
    const bool italic = has("Italic") || has("Oblique") || (flags & kFlagItalic);
    // 0 is plain, 1 bold, 2 italic, 3 both. Adding it to the Courier or Helvetica value needs the
    // four variants to follow in that order in the enum; Times goes through a table.
    // "Arial-BoldItalic" gets 3 and so Helvetica + 3, even if the flags say serif or fixed pitch.
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (has("Courier") || (!has("Arial") && !has("Times") && (flags & kFlagFixedPitch)))
        return ZDL_StandardType1Font(ZDL_StandardType1Font_Courier + style);
    if (has("Times") || (!has("Arial") && !has("Helvetica") && (flags & kFlagSerif))) {
        constexpr ZDL_StandardType1Font kTimes[] = {ZDL_StandardType1Font_TimesRoman, ZDL_StandardType1Font_TimesBold,
                                                    ZDL_StandardType1Font_TimesItalic,
                                                    ZDL_StandardType1Font_TimesBoldItalic};
        return kTimes[style];
    }
    return ZDL_StandardType1Font(ZDL_StandardType1Font_Helvetica + style);
}

/// Embeds the engine's program of a standard font in the simple font `number`, which becomes a Type 1 font.
void EmbedStandardProgram(Document& document, const Font& font, ZDL_StandardType1Font standard,
                          const engine::FontMetrics& metrics) {
    const std::string bytes = engine::StandardFontProgram(StandardFontName(standard));
    const FontProgram program(bytes, 0, "The standard font");
    const bool symbolic = standard == ZDL_StandardType1Font_Symbol || standard == ZDL_StandardType1Font_ZapfDingbats;
    // The widths come from the dictionary or the engine's metrics and not from `program`, so that
    // text keeps its advances whichever glyphs are drawn.
    FillWidths(document, font.Number(), metrics);
    document.File().Visit({font.Number(), {}}, [](ObjCursor& c) { c.Put("Subtype", Value::Name("Type1")); });
    PutProgram(document, font, program, symbolic ? kFlagSymbolic : kFlagNonsymbolic, "FontFile3",
               Program(document, bytes, "Type1C"));
}

bool EmbedMissingProgram(const std::shared_ptr<Document>& document, int number) {
    const Font font(document, number);
    if (font.EmbeddedProgram().first) return true;
    const ZDL_FontType type = font.Type();
    // Loaded before anything is written, so the widths and characters used below are those of the
    // font as it stands.
    const auto metrics = engine::FontMetrics::Load(document->File(), {number, {}});
    if (type == ZDL_FontType_Type1 && font.Standard() != ZDL_StandardType1Font_None) {
        EmbedStandardProgram(*document, font, font.Standard(), *metrics);
        return true;
    }
    if (type != ZDL_FontType_TrueType && type != ZDL_FontType_Type1) return false;
    const auto found = engine::FindFontFile(font.BaseFont());
    if (!found) {
        EmbedStandardProgram(*document, font, StandInFor(font), *metrics);
        return true;
    }
    if (type != ZDL_FontType_TrueType || found->index != 0) return false;
    const FontProgram program(ReadWholeFile(found->path), 0, "The system font");
    if (program.Format() != "TrueType") return false;
    std::vector<uint32_t> unicode_of_code(256, 0);
    for (uint32_t code = 0; code < 256; ++code) {
        const std::u32string text = CodePointsOf(metrics->Unicode(code));
        // There is room for one character a code. A code whose text is empty, several characters
        // long (a ligature spelled out) or U+FFFD, the replacement character, keeps 0.
        if (text.size() == 1 && text[0] != 0xFFFD) unicode_of_code[code] = text[0];
    }
    FillWidths(*document, number, *metrics);
    const int stream = Program(*document, program.Bytes(), nullptr);
    PutProgram(*document, font, program, kFlagNonsymbolic, "FontFile2", stream);
    engine::KeepSubset(document->File(), {number, stream, false, unicode_of_code, {}});
    return true;
}

}  // namespace corvan::fonts

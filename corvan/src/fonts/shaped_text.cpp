/*
 * Turns UTF-8 text into positioned glyphs. Shape gives the font's program to HarfBuzz, adds up the
 * advances into absolute positions and notes whether a glyph was missing. It then works out from
 * HarfBuzz's clusters what text a glyph stands for and hands that to the font through LearnText. A
 * font without a program gets one glyph a character from Unshaped instead.
 */
#include "fonts/shaped_text.hpp"

#include <hb.h>

#include <map>
#include <memory>

#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::fonts {

namespace {

// The destroy function is part of the type, so the handles below need no stored function pointer
// and are released on every way out, exceptions included.
template <class T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* object) const { Destroy(object); }
};
using Blob = std::unique_ptr<hb_blob_t, Deleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Deleter<hb_face_t, hb_face_destroy>>;
using HbFont = std::unique_ptr<hb_font_t, Deleter<hb_font_t, hb_font_destroy>>;
using Buffer = std::unique_ptr<hb_buffer_t, Deleter<hb_buffer_t, hb_buffer_destroy>>;

/// One glyph a character, for a font that HarfBuzz cannot shape with.
ShapedText Unshaped(const Font& font, const std::string& utf8, ZDL_ShapingFailure failure) {
    // The scale is 1 because the widths are added up as the font gives them. The glyph field holds
    // the character's code point here, not an index into a font program.
    ShapedText shaped{utf8, 1, ZDL_ShapingStatus_None, failure, {}};
    double x = 0;
    for (char32_t c : corvan::CodePointsOf(utf8)) {
        shaped.glyphs.push_back({uint32_t(c), x, 0});
        x += font.Width(uint32_t(c));
    }
    return shaped;
}

}  // namespace

const ShapedText::Glyph& ShapedText::At(uint32_t index) const {
    if (index >= glyphs.size()) {
        throw Error("Glyph index " + std::to_string(index) + " is out of range: the text has " +
                    std::to_string(glyphs.size()) + " glyphs");
    }
    return glyphs[index];
}

ShapedText Shape(const Font& font, const std::string& utf8) {
    RequireUtf8(utf8, "The text to shape");
    const auto program = font.Program();
    if (!program) return Unshaped(font, utf8, ZDL_ShapingFailure_NoFontProgram);
    const std::string& bytes = program->Bytes();
    // The blob points into the program's bytes without copying them, so program has to outlive the
    // handles made below.
    Blob blob(hb_blob_create(bytes.data(), unsigned(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    Face face(hb_face_create(blob.get(), program->Index()));
    // No scale is set, so HarfBuzz uses the face's units per em and the positions come out in font
    // units.
    HbFont hb_font(hb_font_create(face.get()));
    Buffer buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), utf8.data(), int(utf8.size()), 0, int(utf8.size()));
    // At this level a mark keeps a cluster apart from its base letter, where the default would
    // merge the two and neither glyph could be given a text.
    hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    // The guess looks at the buffer's text, so it comes after the text is added. A vertical font
    // then overrides the guessed direction.
    hb_buffer_guess_segment_properties(buffer.get());
    if (font.IsVertical()) hb_buffer_set_direction(buffer.get(), HB_DIRECTION_TTB);
    hb_shape(hb_font.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    ShapedText shaped{utf8, 1000.0 / program->UnitsPerEm(), ZDL_ShapingStatus_Full, ZDL_ShapingFailure_None, {}};
    double x = 0, y = 0;
    for (unsigned i = 0; i < count; ++i) {
        // An offset moves this glyph alone, while an advance moves the pen for those after it.
        // With advances of 600 and 500 and an x offset of -20 on the second glyph, the glyphs
        // stand at 0, 580 and 1100.
        shaped.glyphs.push_back({infos[i].codepoint, x + positions[i].x_offset, y + positions[i].y_offset});
        x += positions[i].x_advance;
        y += positions[i].y_advance;
        if (infos[i].codepoint == 0) {
            shaped.status = ZDL_ShapingStatus_Partial;
            shaped.failure = ZDL_ShapingFailure_MissingGlyphs;
        }
    }
    // What each glyph stands for: the characters of its cluster, when it is the cluster's only glyph. A ligature or
    // a contextual form has no character of its own that says so.
    const bool right_to_left = hb_buffer_get_direction(buffer.get()) == HB_DIRECTION_RTL;
    std::map<uint32_t, std::u32string> text_of_glyph;
    std::map<uint32_t, unsigned> glyphs_in_cluster;
    for (unsigned i = 0; i < count; ++i) ++glyphs_in_cluster[infos[i].cluster];
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, and 0 is the missing glyph, which has no
        // text to teach.
        if (glyphs_in_cluster[infos[i].cluster] != 1 || infos[i].codepoint == 0) continue;
        uint32_t end = uint32_t(utf8.size());
        // A cluster is a byte offset into utf8, and its text ends where the next higher one
        // starts. All glyphs are searched because offsets fall in a right-to-left run. In "office"
        // with an ffi ligature the clusters are 0, 1, 4 and 5, so the ligature takes bytes 1 to 3.
        for (unsigned k = 0; k < count; ++k) {
            if (infos[k].cluster > infos[i].cluster) end = std::min(end, infos[k].cluster);
        }
        const auto characters = corvan::CodePointsOf(utf8.substr(infos[i].cluster, end - infos[i].cluster));
        // Readers reorder a right-to-left run character by character, a ligature's characters too, so those are
        // kept in the order that the reordering turns back.
        if (!characters.empty()) {
            text_of_glyph[infos[i].codepoint] =
                right_to_left ? std::u32string(characters.rbegin(), characters.rend()) : characters;
        }
    }
    font.LearnText(text_of_glyph);
    return shaped;
}

}  // namespace corvan::fonts

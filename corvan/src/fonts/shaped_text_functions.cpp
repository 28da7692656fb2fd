// The flat interface of shaped text.
#include "corvan/fonts.h"
#include "fonts/shaped_text.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Query;
using corvan::fonts::ShapedText;

// Multiplying a position by this factor gives 1/1000 em: 1000 / 2048, about 0.488, for a program
// with 2048 units to the em. It is 1 for text that was not shaped.
ZDL_Exception ZDL_ShapedTextGetScale(ZDL_ShapedText self, double* result) {
    return Query(self, result, [](const ShapedText& s) { return s.scale; });
}

ZDL_Exception ZDL_ShapedTextGetShapingStatus(ZDL_ShapedText self, ZDL_ShapingStatus* result) {
    return Query(self, result, [](const ShapedText& s) { return s.status; });
}

// The reason follows the status: none for full shaping, missing glyphs for partial, and no font
// program when nothing was shaped.
ZDL_Exception ZDL_ShapedTextGetFailureReason(ZDL_ShapedText self, ZDL_ShapingFailure* result) {
    return Query(self, result, [](const ShapedText& s) { return s.failure; });
}

ZDL_Exception ZDL_ShapedTextGetText(ZDL_ShapedText self, ZDL_UString* result) {
    return Query(self, result, [](const ShapedText& s) { return corvan::NewUString(s.text); });
}

ZDL_Exception ZDL_ShapedTextGetNumGlyphs(ZDL_ShapedText self, int32_t* result) {
    return Query(self, result, [](const ShapedText& s) { return int32_t(s.glyphs.size()); });
}

// The value is a glyph index in the font program, or the character's code point when the text was
// not shaped. At throws for an index past the last glyph.
ZDL_Exception ZDL_ShapedTextGetGlyph(ZDL_ShapedText self, uint32_t index, uint32_t* result) {
    return Query(self, result, [&](const ShapedText& s) { return s.At(index).glyph; });
}

// The position is measured from the start of the text and is not yet multiplied by the scale.
ZDL_Exception ZDL_ShapedTextGetGlyphXPos(ZDL_ShapedText self, uint32_t index, double* result) {
    return Query(self, result, [&](const ShapedText& s) { return s.At(index).x; });
}

ZDL_Exception ZDL_ShapedTextGetGlyphYPos(ZDL_ShapedText self, uint32_t index, double* result) {
    return Query(self, result, [&](const ShapedText& s) { return s.At(index).y; });
}

ZDL_Exception ZDL_ShapedTextDestroy(ZDL_ShapedText self) {
    return Guard([&] { corvan::Unregister(self); });
}

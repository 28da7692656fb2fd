// Fonts of a document: the standard 14, fonts made from TrueType and Type 1 files or found on the system by name,
// fonts read from font dictionaries, and text shaped with them.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(ShapedText);

/// The fourteen fonts that every reader has, in this order; None for any other font.
ZDL_ENUM(ZDL_StandardType1Font){ZDL_StandardType1Font_TimesRoman,
                                ZDL_StandardType1Font_TimesBold,
                                ZDL_StandardType1Font_TimesItalic,
                                ZDL_StandardType1Font_TimesBoldItalic,
                                ZDL_StandardType1Font_Helvetica,
                                ZDL_StandardType1Font_HelveticaBold,
                                ZDL_StandardType1Font_HelveticaOblique,
                                ZDL_StandardType1Font_HelveticaBoldOblique,
                                ZDL_StandardType1Font_Courier,
                                ZDL_StandardType1Font_CourierBold,
                                ZDL_StandardType1Font_CourierOblique,
                                ZDL_StandardType1Font_CourierBoldOblique,
                                ZDL_StandardType1Font_Symbol,
                                ZDL_StandardType1Font_ZapfDingbats,
                                ZDL_StandardType1Font_None};

/// The /Subtype of a font dictionary, and of the descendant of a Type0 font.
ZDL_ENUM(ZDL_FontType){ZDL_FontType_Type1, ZDL_FontType_TrueType, ZDL_FontType_MMType1, ZDL_FontType_Type3,
                       ZDL_FontType_Type0, ZDL_FontType_CIDType0, ZDL_FontType_CIDType2};

/// How a CID-keyed font maps codes: two bytes a code, the code being the glyph index, written across or down.
ZDL_ENUM(ZDL_CIDEncoding){ZDL_CIDEncoding_IdentityH, ZDL_CIDEncoding_IdentityV};

/// Shaping either worked, or fell back on one glyph a character for a reason below.
ZDL_ENUM(ZDL_ShapingStatus){ZDL_ShapingStatus_Full, ZDL_ShapingStatus_Partial, ZDL_ShapingStatus_None};
ZDL_ENUM(ZDL_ShapingFailure){ZDL_ShapingFailure_None, ZDL_ShapingFailure_NoFontProgram,
                             ZDL_ShapingFailure_MissingGlyphs};

/// A font for the font dictionary `font_dict`, of the document that holds it.
ZDL_API ZDL_Exception ZDL_FontCreateFromObj(ZDL_Obj font_dict, ZDL_Font* result);
/// A new font dictionary of a standard font, with its widths, not embedded.
ZDL_API ZDL_Exception ZDL_FontCreate(ZDL_PDFDoc doc, ZDL_StandardType1Font type, ZDL_Font* result);
/// A new CID-keyed font of the system font named `name` (a PostScript or family name), embedded whole and
/// subset at each save; the glyphs of `char_set` stay in every subset.
ZDL_API ZDL_Exception ZDL_FontCreateFromName(ZDL_PDFDoc doc, const char* name, ZDL_UString char_set, ZDL_Font* result);
/// A new font in `doc` of the TrueType or OpenType program that the font descriptor of `from` holds (`from` may be of
/// another document): a CID font with Identity-H, embedded and subset at each save, whose subsets keep the glyphs
/// of `char_set`. A font whose descriptor holds no such program is refused.
ZDL_API ZDL_Exception ZDL_FontCreateFromFontDescriptor(ZDL_PDFDoc doc, ZDL_Font from, ZDL_UString char_set,
                                                       ZDL_Font* result);
/// As ZDL_FontCreate, with the program that the library draws the font with embedded (CFF, /FontFile3 /Type1C).
ZDL_API ZDL_Exception ZDL_FontCreateAndEmbed(ZDL_PDFDoc doc, ZDL_StandardType1Font type, ZDL_Font* result);
/// A new simple TrueType font of the file at `font_path`, with WinAnsi codes.
ZDL_API ZDL_Exception ZDL_FontCreateTrueTypeFont(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, bool subset,
                                                 ZDL_Font* result);
/// A new Type0 font of a TrueType or OpenType file (font `ttc_font_index` of a collection), whose codes are glyph
/// indices.
ZDL_API ZDL_Exception ZDL_FontCreateCIDTrueTypeFont(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, bool subset,
                                                    ZDL_CIDEncoding encoding, uint32_t ttc_font_index,
                                                    ZDL_Font* result);
/// A new Type 1 font of a PFB file, with WinAnsi codes.
ZDL_API ZDL_Exception ZDL_FontCreateType1Font(ZDL_PDFDoc doc, ZDL_UString font_path, bool embed, ZDL_Font* result);
/// Ends the handle; the font dictionary stays in the document.
ZDL_API ZDL_Exception ZDL_FontDestroy(ZDL_Font font);

/// The font's type, from its /Subtype.
ZDL_API ZDL_Exception ZDL_FontGetType(ZDL_Font font, ZDL_FontType* result);
/// One byte a code: every font but Type0.
ZDL_API ZDL_Exception ZDL_FontIsSimple(ZDL_Font font, bool* result);
/// The type of the font dictionary `font_dict`.
ZDL_API ZDL_Exception ZDL_FontGetTypeFromObj(ZDL_Obj font_dict, ZDL_FontType* result);
/// The font dictionary.
ZDL_API ZDL_Exception ZDL_FontGetSDFObj(ZDL_Font font, ZDL_Obj* result);
/// The font descriptor (the descendant's, for a Type0 font), or null.
ZDL_API ZDL_Exception ZDL_FontGetDescriptor(ZDL_Font font, ZDL_Obj* result);
/// The /BaseFont, without a subset tag.
ZDL_API ZDL_Exception ZDL_FontGetName(ZDL_Font font, const char** result);
/// The descriptor's /FontFamily, else the family of the font program, else the name up to its style.
ZDL_API ZDL_Exception ZDL_FontGetFamilyName(ZDL_Font font, const char** result);
/// The flags of the font descriptor.
ZDL_API ZDL_Exception ZDL_FontIsFixedWidth(ZDL_Font font, bool* result);
/// Whether the descriptor's Serif flag is set.
ZDL_API ZDL_Exception ZDL_FontIsSerif(ZDL_Font font, bool* result);
/// Whether the descriptor's Symbolic flag is set.
ZDL_API ZDL_Exception ZDL_FontIsSymbolic(ZDL_Font font, bool* result);
/// Whether the descriptor's Italic flag is set.
ZDL_API ZDL_Exception ZDL_FontIsItalic(ZDL_Font font, bool* result);
/// Whether the descriptor's AllCap flag is set.
ZDL_API ZDL_Exception ZDL_FontIsAllCap(ZDL_Font font, bool* result);
/// Whether the descriptor's ForceBold flag is set.
ZDL_API ZDL_Exception ZDL_FontIsForceBold(ZDL_Font font, bool* result);
/// False only for a Type0 font written down the page.
ZDL_API ZDL_Exception ZDL_FontIsHorizontalMode(ZDL_Font font, bool* result);
/// The advance of `char_code` in 1/1000 of the text size.
ZDL_API ZDL_Exception ZDL_FontGetWidth(ZDL_Font font, uint32_t char_code, double* result);
/// The descriptor's /MaxWidth; without one the widest advance of the font's widths (a Type0 font's /W and /DW), in
/// 1/1000 of the text size.
ZDL_API ZDL_Exception ZDL_FontGetMaxWidth(ZDL_Font font, double* result);
/// The advance of a code without a width: the descriptor's /MissingWidth (0 without), a Type0 font's /DW (1000
/// without).
ZDL_API ZDL_Exception ZDL_FontGetMissingWidth(ZDL_Font font, double* result);
/// The codes that the font has glyphs for, in order, as an iterator of ZDL_IteratorItem_Int that the caller
/// destroys: a simple font's codes with a width (or, without /Widths, a glyph), a Type 3 font's codes with a glyph
/// procedure, a CID font's CIDs (Identity encodings only).
ZDL_API ZDL_Exception ZDL_FontGetCharCodeIterator(ZDL_Font font, ZDL_Iterator* result);
/// Shapes `text_to_shape` with the font program; the glyphs are the font's codes for a Type0 font.
ZDL_API ZDL_Exception ZDL_FontGetShapedText(ZDL_Font font, ZDL_UString text_to_shape, ZDL_ShapedText* result);
/// Whether the font carries its font program.
ZDL_API ZDL_Exception ZDL_FontIsEmbedded(ZDL_Font font, bool* result);
/// The name inside the embedded font program.
ZDL_API ZDL_Exception ZDL_FontGetEmbeddedFontName(ZDL_Font font, const char** result);
/// The stream of the embedded font program, or null.
ZDL_API ZDL_Exception ZDL_FontGetEmbeddedFont(ZDL_Font font, ZDL_Obj* result);
/// The decoded size of the embedded font program, 0 when there is none.
ZDL_API ZDL_Exception ZDL_FontGetEmbeddedFontBufSize(ZDL_Font font, int32_t* result);
/// The units of the font program's em: 1000 for a font without a program.
ZDL_API ZDL_Exception ZDL_FontGetUnitsPerEm(ZDL_Font font, uint16_t* result);
/// The descriptor's /FontBBox, in 1/1000 of the text size.
ZDL_API ZDL_Exception ZDL_FontGetBBox(ZDL_Font font, ZDL_Rect* result);
/// The descriptor's /Ascent, else the font program's, in 1/1000 of the text size; refused when neither gives one.
ZDL_API ZDL_Exception ZDL_FontGetAscent(ZDL_Font font, double* result);
/// The descriptor's /Descent, else the font program's, in 1/1000 of the text size; refused when neither gives one.
ZDL_API ZDL_Exception ZDL_FontGetDescent(ZDL_Font font, double* result);
/// Which of the 14 standard Type 1 fonts the font is.
ZDL_API ZDL_Exception ZDL_FontGetStandardType1FontType(ZDL_Font font, ZDL_StandardType1Font* result);
/// Whether the embedded program is a CFF one (/FontFile3).
ZDL_API ZDL_Exception ZDL_FontIsCFF(ZDL_Font font, bool* result);
/// The descendant CIDFont of a Type0 font, or null.
/// Type 3 fonts: the /FontMatrix, and the glyph procedure of `char_code` (null when the font has none for it).
ZDL_API ZDL_Exception ZDL_FontGetType3FontMatrix(ZDL_Font font, ZDL_Matrix2D* result);
/// The glyph procedure of `char_code` in a Type 3 font, or null when the font has none for it.
ZDL_API ZDL_Exception ZDL_FontGetType3GlyphStream(ZDL_Font font, uint32_t char_code, ZDL_Obj* result);
/// CID fonts (Identity encodings): for vertical writing, the position vector of the glyph of `char_code` and its
/// vertical advance, in thousandths of text space, from /W2 and /DW2 (ISO 32000 9.7.4.3).
ZDL_API ZDL_Exception ZDL_FontGetVerticalAdvance(ZDL_Font font, uint32_t char_code, double* pos_vect_x,
                                                 double* pos_vect_y, double* result);
/// The descendant CIDFont of a Type0 font, or null.
ZDL_API ZDL_Exception ZDL_FontGetDescendant(ZDL_Font font, ZDL_Obj* result);
/// The CID of `char_code`: the code itself under the Identity encodings, and for a simple font.
ZDL_API ZDL_Exception ZDL_FontMapToCID(ZDL_Font font, uint32_t char_code, uint32_t* result);

/// The glyph positions are in font units; times the scale they are in 1/1000 of the text size.
ZDL_API ZDL_Exception ZDL_ShapedTextGetScale(ZDL_ShapedText self, double* result);
/// Whether the text was shaped in full, in part or not at all.
ZDL_API ZDL_Exception ZDL_ShapedTextGetShapingStatus(ZDL_ShapedText self, ZDL_ShapingStatus* result);
/// Why shaping fell short.
ZDL_API ZDL_Exception ZDL_ShapedTextGetFailureReason(ZDL_ShapedText self, ZDL_ShapingFailure* result);
/// The text that was shaped.
ZDL_API ZDL_Exception ZDL_ShapedTextGetText(ZDL_ShapedText self, ZDL_UString* result);
/// The number of glyphs.
ZDL_API ZDL_Exception ZDL_ShapedTextGetNumGlyphs(ZDL_ShapedText self, int32_t* result);
/// The glyph of position `index`; an index at or past the glyph count is an error.
ZDL_API ZDL_Exception ZDL_ShapedTextGetGlyph(ZDL_ShapedText self, uint32_t index, uint32_t* result);
/// The horizontal position of glyph `index`, in font units.
ZDL_API ZDL_Exception ZDL_ShapedTextGetGlyphXPos(ZDL_ShapedText self, uint32_t index, double* result);
/// The vertical position of glyph `index`, in font units.
ZDL_API ZDL_Exception ZDL_ShapedTextGetGlyphYPos(ZDL_ShapedText self, uint32_t index, double* result);
/// Destroys the shaped text.
ZDL_API ZDL_Exception ZDL_ShapedTextDestroy(ZDL_ShapedText self);

// Web fonts: fonts that documents name but do not embed, fetched from the caller's address while downloads are on,
// kept for the process, and drawn in place of the system's fonts. A name maps to an address as docs/webfonts.md says.

/// Whether fonts can be fetched now: downloads are on and an address has been set.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderIsAvailable(bool* result);
/// Downloads are off until this is called.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderEnableDownloads(void);
/// Turns downloads of web fonts off.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderDisableDownloads(void);
/// Starts fetching, on a thread of its own, every font asked for so far that is not in the cache; an error while
/// downloads are off or no address is set.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderPreCacheAsync(void);
/// Forgets every font fetched and every name the server did not have.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderClearCache(void);
/// The http or https address that fonts are fetched from; an empty one forgets it. A new address empties the cache.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderSetCustomWebFontURL(ZDL_UString url);

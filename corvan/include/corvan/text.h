// Text extraction: the words, lines, paragraphs and flows of a page in reading order, with their places and styles.
//
// Geometry is in the page's user space (y upwards) unless a matrix is given. A quadrilateral runs along the
// writing direction: p1 and p2 start and end its bottom edge, p3 and p4 end and start its top edge, so slanted and
// rotated text keeps its shape. Lines, words and styles are records whose handles belong to one extraction: they
// end with the extractor's next begin or its destruction, and a record that outlives them is refused.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(TextExtractor);
/// The result of one begin.
ZDL_HANDLE(TextPage);
ZDL_HANDLE(TextLine);
ZDL_HANDLE(TextWord);
ZDL_HANDLE(TextStyle);

/// `line` names the line and is all that is read; the rest describes it: `uni` its extraction, `num` its number of
/// words, `cur_num` its place among the page's lines (from 0), `m_direction` the angle of its baseline in degrees,
/// counter-clockwise, and `mp_bld` its extractor. A line whose `line` is null is the end of the page.
typedef struct ZDL_TextExtractorLine {
    ZDL_TextLine line;
    ZDL_TextPage uni;
    int32_t num;
    int32_t cur_num;
    double m_direction;
    ZDL_TextExtractor mp_bld;
} ZDL_TextExtractorLine;

/// `word` names the word and is all that is read; `line` is its line, `uni` its extraction, `num` its number of
/// glyphs, `cur_num` its place among the page's words (from 0) and `mp_bld` its extractor. A null `word` is the end.
typedef struct ZDL_TextExtractorWord {
    ZDL_TextLine line;
    ZDL_TextWord word;
    ZDL_TextPage uni;
    int32_t num;
    int32_t cur_num;
    ZDL_TextExtractor mp_bld;
} ZDL_TextExtractorWord;

/// A font, size and colour of text; null in a style that was only created.
typedef struct ZDL_TextExtractorStyle {
    ZDL_TextStyle mp_imp;
} ZDL_TextExtractorStyle;

/// Flags of ZDL_TextExtractorBegin; any other bit is refused.
ZDL_ENUM(ZDL_TextExtractorFlags){
    /// Ligatures stay one character (U+FB01 and the like) rather than becoming their letters.
    ZDL_TextExtractor_NoLigatureExp = 1,
    /// Tabs and other spaces stay as they are rather than becoming U+0020.
    ZDL_TextExtractor_KeepWhitespace = 2,
    /// No space is put into a wide gap between characters that the content leaves without one.
    ZDL_TextExtractor_NoInventedSpaces = 4,
    /// Paragraphs in the order that the content draws them rather than in reading order.
    ZDL_TextExtractor_ContentOrder = 8,
};

/// Flags of ZDL_TextExtractorGetAsXML; any other bit is refused.
ZDL_ENUM(ZDL_TextExtractorXMLFlags){
    /// Each word an element of its own, rather than the text of each line.
    ZDL_TextExtractor_WordsAsElements = 1,
    /// Boxes of lines and words, as "x1, y1, x2, y2" in user space.
    ZDL_TextExtractor_OutputBBox = 2,
    /// The font, size and colour of lines and words.
    ZDL_TextExtractor_OutputStyleInfo = 4,
};

/// A new extractor that has extracted nothing yet.
ZDL_API ZDL_Exception ZDL_TextExtractorCreate(ZDL_TextExtractor* result);
/// Ends the extractor and every line, word and style of its extraction.
ZDL_API ZDL_Exception ZDL_TextExtractorDestroy(ZDL_TextExtractor te);
/// Extracts the text of `page`; with a clip, only glyphs whose baseline middle lies in it (user space). Ends the
/// previous extraction's records.
ZDL_API ZDL_Exception ZDL_TextExtractorBegin(ZDL_TextExtractor te, ZDL_Page page, const ZDL_Rect* clip_ptr,
                                             uint32_t flags);
/// Extracts only the text of the layers that `ctx` shows, as they are at each begin; null goes back to the
/// document's default configuration.
ZDL_API ZDL_Exception ZDL_TextExtractorSetOCGContext(ZDL_TextExtractor te, ZDL_OCGContext ctx);
/// Reads lines right to left in the next begin; otherwise a line is right to left when most of its letters are.
ZDL_API ZDL_Exception ZDL_TextExtractorSetRightToLeftLanguage(ZDL_TextExtractor te, bool rtl);
/// Whether the next begin reads lines right to left, as set.
ZDL_API ZDL_Exception ZDL_TextExtractorGetRightToLeftLanguage(ZDL_TextExtractor te, bool* result);
/// The number of words of the current extraction; refused before the first begin.
ZDL_API ZDL_Exception ZDL_TextExtractorGetWordCount(ZDL_TextExtractor te, int32_t* result);
/// The number of lines of the current extraction; refused before the first begin.
ZDL_API ZDL_Exception ZDL_TextExtractorGetNumLines(ZDL_TextExtractor te, int32_t* result);
/// Words separated by spaces, lines ended by "\n". With `dehyphen`, a word broken by a hyphen at the end of a line
/// is joined to the rest of it on the next line of the paragraph.
ZDL_API ZDL_Exception ZDL_TextExtractorGetAsText(ZDL_TextExtractor te, bool dehyphen, ZDL_UString* result);
/// The page as <Page>, <Flow>, <Para>, <Line> and <Word> elements, with the text escaped.
ZDL_API ZDL_Exception ZDL_TextExtractorGetAsXML(ZDL_TextExtractor te, uint32_t xml_output_flags, ZDL_UString* result);
/// The text of the extraction that lies under `annot`: under its /QuadPoints when it has them, else its /Rect.
ZDL_API ZDL_Exception ZDL_TextExtractorGetTextUnderAnnot(ZDL_TextExtractor te, ZDL_Annot annot, ZDL_UString* result);
/// The first line; a null line when the page has none.
ZDL_API ZDL_Exception ZDL_TextExtractorGetFirstLine(ZDL_TextExtractor te, ZDL_TextExtractorLine* result);

/// The text of ZDL_TextExtractorGetAsText without de-hyphenation, and for each of its UTF-16 code units the index of
/// the glyph it comes from, or -1 for the spaces and line ends between words.
ZDL_API ZDL_Exception ZDL_TextExtractorGetAsTextWithOffsets(ZDL_TextExtractor te, ZDL_UString* text,
                                                            ZDL_IntList* offsets);
/// Eight numbers for each glyph, in reading order: its quadrilateral p1x, p1y, ..., p4y mapped by `mtx` (user space
/// when null).
ZDL_API ZDL_Exception ZDL_TextExtractorGetQuads(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx, ZDL_DoubleList* result);
/// The lines and words: the number of lines, then for each line its number of words and its box x1, y1, x2, y2,
/// then for each of its words its first glyph, its number of glyphs and its box; boxes mapped by `mtx`.
ZDL_API ZDL_Exception ZDL_TextExtractorCmptSemanticInfo(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx,
                                                        ZDL_DoubleList* result);

/// A line that names nothing.
ZDL_API ZDL_Exception ZDL_TextExtractorLineCreate(ZDL_TextExtractorLine* result);
/// Whether the line names a line of a live extraction.
ZDL_API ZDL_Exception ZDL_TextExtractorLineIsValid(ZDL_TextExtractorLine* line, bool* result);
/// The number of words of the line; a null line is refused.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetNumWords(ZDL_TextExtractorLine* line, int32_t* result);
/// True when the line runs left to right along the x axis in one style.
ZDL_API ZDL_Exception ZDL_TextExtractorLineIsSimpleLine(ZDL_TextExtractorLine* line, bool* result);
/// The line's first word; a null word when it has none.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetFirstWord(ZDL_TextExtractorLine* line, ZDL_TextExtractorWord* result);
/// Word `word_idx` (from 0) of the line.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetWord(ZDL_TextExtractorLine* line, int32_t word_idx,
                                                   ZDL_TextExtractorWord* result);
/// The next line in reading order; a null line after the last.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetNextLine(ZDL_TextExtractorLine* line, ZDL_TextExtractorLine* result);
/// The line's place among the page's lines, from 0.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetCurrentNum(ZDL_TextExtractorLine* line, int32_t* result);
/// The style of the line's first glyph.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetStyle(ZDL_TextExtractorLine* line, ZDL_TextExtractorStyle* result);
/// The paragraph of the line, from 0 in reading order.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetParagraphID(ZDL_TextExtractorLine* line, int32_t* result);
/// The flow (column) of the line, from 0 in reading order.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetFlowID(ZDL_TextExtractorLine* line, int32_t* result);
/// True when the line's last glyph is a hyphen that follows a letter.
ZDL_API ZDL_Exception ZDL_TextExtractorLineEndsWithHyphen(ZDL_TextExtractorLine* line, bool* result);
/// True when both name the same line, or both name none.
ZDL_API ZDL_Exception ZDL_TextExtractorLineCompare(const ZDL_TextExtractorLine* line,
                                                   const ZDL_TextExtractorLine* line2, bool* result);
/// The box around the glyphs of the line, in user space; an empty box when it has none.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetBBox(const ZDL_TextExtractorLine* line, ZDL_Rect* result);
/// The quadrilateral around the glyphs of the line, in user space.
ZDL_API ZDL_Exception ZDL_TextExtractorLineGetQuad(const ZDL_TextExtractorLine* line, ZDL_QuadPoint* result);

/// A word that names nothing.
ZDL_API ZDL_Exception ZDL_TextExtractorWordCreate(ZDL_TextExtractorWord* result);
/// Whether the word names a word of a live extraction; a null, dead or invented one does not.
ZDL_API ZDL_Exception ZDL_TextExtractorWordIsValid(ZDL_TextExtractorWord* tew, bool* result);
/// The number of glyphs, each one character (a code point).
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetNumGlyphs(ZDL_TextExtractorWord* tew, int32_t* result);
/// The length of the word's text in UTF-16 code units: a character beyond U+FFFF counts two.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetStringLen(ZDL_TextExtractorWord* tew, int32_t* result);
/// The text of the word's glyphs.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetString(const ZDL_TextExtractorWord* tew, ZDL_UString* result);
/// The style of the word's first glyph.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetStyle(ZDL_TextExtractorWord* tew, ZDL_TextExtractorStyle* result);
/// The style of glyph `char_idx` (from 0).
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetCharStyle(ZDL_TextExtractorWord* tew, int32_t char_idx,
                                                        ZDL_TextExtractorStyle* result);
/// The next word in reading order, on the next line after the last of a line; a null word after the last.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetNextWord(ZDL_TextExtractorWord* tew, ZDL_TextExtractorWord* result);
/// The word's place among the page's words, from 0.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetCurrentNum(ZDL_TextExtractorWord* tew, int32_t* result);
/// True when both name the same word, or both name none.
ZDL_API ZDL_Exception ZDL_TextExtractorWordCompare(const ZDL_TextExtractorWord* tew, const ZDL_TextExtractorWord* word,
                                                   bool* result);
/// The box around the word's glyphs, in user space.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetBBox(const ZDL_TextExtractorWord* tew, ZDL_Rect* result);
/// The quadrilateral around the word's glyphs, in user space.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetQuad(const ZDL_TextExtractorWord* tew, ZDL_QuadPoint* result);
/// The quadrilateral of the word's glyph `glyph_idx` (from 0); an index outside the word is refused.
ZDL_API ZDL_Exception ZDL_TextExtractorWordGetGlyphQuad(const ZDL_TextExtractorWord* tew, int32_t glyph_idx,
                                                        ZDL_QuadPoint* result);

/// A style that names nothing.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleCreate(ZDL_TextExtractorStyle* result);
/// A copy of the style record, naming the same style; a dead style is refused.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleCopy(ZDL_TextExtractorStyle* s, ZDL_TextExtractorStyle* result);
/// The font dictionary that the style's text is set in, looked up by name among the page's fonts (inherited ones
/// included) and those of its forms.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleGetFont(ZDL_TextExtractorStyle* tes, ZDL_Font* result);
/// The name of the font that draws the text: an embedded font's own, or that of the font put in place of one that
/// is not embedded.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleGetFontName(ZDL_TextExtractorStyle* tes, ZDL_UString* result);
/// The size in points that the text is drawn at.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleGetFontSize(ZDL_TextExtractorStyle* tes, double* result);
/// 700 for a bold font, 400 otherwise.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleGetWeight(ZDL_TextExtractorStyle* tes, int32_t* result);
/// Whether the style's font is italic.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleIsItalic(ZDL_TextExtractorStyle* tes, bool* result);
/// Whether the style's font has serifs.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleIsSerif(ZDL_TextExtractorStyle* tes, bool* result);
/// A new colour value: red, green and blue from 0 to 255, then 0.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleGetColor(const ZDL_TextExtractorStyle* tes, ZDL_ColorPt* result);
/// True when both have the same font, size and colour, or both name none.
ZDL_API ZDL_Exception ZDL_TextExtractorStyleCompare(const ZDL_TextExtractorStyle* tes, const ZDL_TextExtractorStyle* s,
                                                    bool* result);

/// Searches the text of a document, one step at a time. A page's text is read as an extraction reads it, with
/// words and lines joined by single spaces, so that a phrase is found across lines and across the pieces that the
/// content drew it in.
ZDL_HANDLE(TextSearch);
/// Runs of found text, with their pages and quadrilaterals.
ZDL_HANDLE(Highlights);

/// Bits of a search mode; other bits are refused. Mode 0 finds the pattern as it is, without regard to case,
/// anywhere, forwards, without stopping at the end of each page.
ZDL_ENUM(ZDL_TextSearchModes){
    /// The pattern is a regular expression (PCRE2 syntax).
    ZDL_TextSearch_RegExpression = 1,
    ZDL_TextSearch_CaseSensitive = 2,
    /// Only matches that begin and end at the edges of words.
    ZDL_TextSearch_WholeWord = 4,
    /// From the last page and the end of each page backwards.
    ZDL_TextSearch_SearchUp = 8,
    /// A step ends at the end of each page, with the code ZDL_TextSearch_Page.
    ZDL_TextSearch_PageStop = 16,
    /// Each match comes with its highlight.
    ZDL_TextSearch_Highlight = 32,
    /// Each match comes with the text of the lines around it.
    ZDL_TextSearch_AmbientString = 64,
};

/// What a step of a search ended at.
ZDL_ENUM(ZDL_TextSearchResultCode){
    /// Nothing more was found; the texts are empty.
    ZDL_TextSearch_Done = 0,
    /// The end of a page, under ZDL_TextSearch_PageStop.
    ZDL_TextSearch_Page = 1,
    ZDL_TextSearch_Found = 2,
};

/// A new search, not begun.
ZDL_API ZDL_Exception ZDL_TextSearchCreate(ZDL_TextSearch* result);
/// Destroys the search, which lets go of its document.
ZDL_API ZDL_Exception ZDL_TextSearchDestroy(ZDL_TextSearch auto_dealloc_obj);
/// Starts a search of pages `start_page` to `end_page` (from 1; -1 for the last), false when the pattern cannot be
/// searched for (empty, or a regular expression that does not compile); a range that holds no page is refused.
/// The searcher keeps the document open.
ZDL_API ZDL_Exception ZDL_TextSearchBegin(ZDL_TextSearch ts, ZDL_PDFDoc doc, ZDL_UString pattern, uint32_t mode,
                                          int32_t start_page, int32_t end_page, bool* result);
/// A new pattern from the present place on; false when it cannot be searched for.
ZDL_API ZDL_Exception ZDL_TextSearchSetPattern(ZDL_TextSearch ts, ZDL_UString pattern, bool* result);
/// The bits of the search mode (ZDL_TextSearchModes).
ZDL_API ZDL_Exception ZDL_TextSearchGetMode(ZDL_TextSearch ts, uint32_t* result);
/// Sets the bits of the search mode; the page being searched is matched anew from where the search stands. Unknown bits
/// are refused.
ZDL_API ZDL_Exception ZDL_TextSearchSetMode(ZDL_TextSearch ts, uint32_t mode);
/// Reads the lines of the pages read from now on right to left.
ZDL_API ZDL_Exception ZDL_TextSearchSetRightToLeftLanguage(ZDL_TextSearch ts, bool flag);
/// The page being searched (from 1), 0 before the first step.
ZDL_API ZDL_Exception ZDL_TextSearchGetCurrentPage(ZDL_TextSearch ts, int32_t* result);
/// Searches only the text of the layers that `ctx` shows.
ZDL_API ZDL_Exception ZDL_TextSearchSetOCGContext(ZDL_TextSearch te, ZDL_OCGContext ctx);
/// One step: the page, the text found, the lines around it, the highlight of the match added to `hlts`, and what
/// the step ended at.
ZDL_API ZDL_Exception ZDL_TextSearchRun(ZDL_TextSearch ts, int32_t* page_num, ZDL_UString out_str,
                                        ZDL_UString ambient_str, ZDL_Highlights hlts, ZDL_TextSearchResultCode* code);

/// An empty set of highlights.
ZDL_API ZDL_Exception ZDL_HighlightsCreate(ZDL_Highlights* result);
/// Destroys the highlights.
ZDL_API ZDL_Exception ZDL_HighlightsDestroy(ZDL_Highlights auto_dealloc_obj);
/// A new set of highlights holding the same runs as `hlts`.
ZDL_API ZDL_Exception ZDL_HighlightsCopyCtor(ZDL_Highlights hlts, ZDL_Highlights* result);
/// Adds the highlights of `hlts` to those of `hlts2`, the receiver.
ZDL_API ZDL_Exception ZDL_HighlightsAdd(ZDL_Highlights hlts2, ZDL_Highlights hlts);
/// Replaces the highlights with those saved in the file `file_name`.
ZDL_API ZDL_Exception ZDL_HighlightsLoad(ZDL_Highlights hlts, ZDL_UString file_name);
/// Writes the highlights to the file `file_name` as JSON, which ZDL_HighlightsLoad reads; the file is replaced whole or
/// not at all.
ZDL_API ZDL_Exception ZDL_HighlightsSave(ZDL_Highlights hlts, ZDL_UString file_name);
/// The highlights as JSON: {"highlights": [{"page", "start", "length", "quads": [[8 numbers]...]}...]}, pages
/// from 1, characters counted in the page's search text, quadrilaterals in user space.
ZDL_API ZDL_Exception ZDL_HighlightsSaveToString(ZDL_Highlights hlts, ZDL_UString* result);
/// Removes every highlight and ends the walk over them.
ZDL_API ZDL_Exception ZDL_HighlightsClear(ZDL_Highlights hlts);
/// Starts a walk over the highlights, which must lie on pages of `doc`.
ZDL_API ZDL_Exception ZDL_HighlightsBegin(ZDL_Highlights hlts, ZDL_PDFDoc doc);
/// Whether the walk stands on a highlight.
ZDL_API ZDL_Exception ZDL_HighlightsHasNext(ZDL_Highlights hlts, bool* result);
/// Moves the walk to the next highlight; refused before ZDL_HighlightsBegin or past the last.
ZDL_API ZDL_Exception ZDL_HighlightsNext(ZDL_Highlights hlts);
/// The page (from 1) of the highlight the walk stands on; refused outside a walk.
ZDL_API ZDL_Exception ZDL_HighlightsGetCurrentPageNumber(ZDL_Highlights hlts, int32_t* result);
/// The current highlight's characters: the first one in the high 32 bits, their number in the low 32.
ZDL_API ZDL_Exception ZDL_HighlightsGetCurrentTextRange(ZDL_Highlights hlts, uint64_t* result);
/// Eight numbers for each quadrilateral of the current highlight (p1x, p1y ... p4y in user space), lent until
/// the walk moves.
ZDL_API ZDL_Exception ZDL_HighlightsGetCurrentQuads(ZDL_Highlights hlts, const double** quads, int32_t* count);

/// Appends to `doc` a page that sets the text of `page1` (left) beside that of `page2` (right), word by word, with
/// the words that only one of them has highlighted: red on the left, green on the right. The result is the number
/// of such words.
ZDL_API ZDL_Exception ZDL_PDFDocAppendTextDiffPage(ZDL_PDFDoc doc, ZDL_Page page1, ZDL_Page page2, int32_t* result);
/// The same for each pair of pages of `doc1` and `doc2`, in order; a page without a partner is compared with an
/// empty one. `options` must hold no keys.
ZDL_API ZDL_Exception ZDL_PDFDocAppendTextDiffDoc(ZDL_PDFDoc doc, ZDL_PDFDoc doc1, ZDL_PDFDoc doc2,
                                                  const ZDL_DiffOptions* options, int32_t* result);
/// Marks the words that changed between the two documents with highlight annotations: in `doc1` those it alone
/// has, in `doc2` those it alone has. The result is the number of highlighted words.
ZDL_API ZDL_Exception ZDL_PDFDocHighlightTextDiff(ZDL_PDFDoc doc1, ZDL_PDFDoc doc2, const ZDL_DiffOptions* options,
                                                  int32_t* result);
/// Adds a highlight annotation for each highlight of `hilite`, as ZDL_HighlightsSaveToString writes them.
ZDL_API ZDL_Exception ZDL_PDFDocAddHighlights(ZDL_PDFDoc doc, ZDL_UString hilite);

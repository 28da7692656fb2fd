/*
 * Registers the commands for one extracted word, giving its glyph count, string length, styles and
 * position, and the step to the next word.
 */
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"

namespace zandrel {

void RegisterSharedCommandGroup_TextExtractorWord(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("TextExtractorWord.getNumGlyphs", ZDL_TextExtractorWordGetNumGlyphs, {"tew"});
    // Takes a character index because style can change inside a word, for example when only its
    // first letter is bold; getStyle below takes no index.
    group.Add("TextExtractorWord.getCharStyle", ZDL_TextExtractorWordGetCharStyle, {"tew", "char_idx"});
    group.Add("TextExtractorWord.getStyle", ZDL_TextExtractorWordGetStyle, {"tew"});
    // Length is separate from getNumGlyphs because the two can differ: a single ligature glyph may
    // stand for two characters.
    group.Add("TextExtractorWord.getStringLen", ZDL_TextExtractorWordGetStringLen, {"tew"});
    group.Add("TextExtractorWord.getNextWord", ZDL_TextExtractorWordGetNextWord, {"tew"});
    group.Add("TextExtractorWord.getCurrentNum", ZDL_TextExtractorWordGetCurrentNum, {"tew"});
    group.Add("TextExtractorWord.isValid", ZDL_TextExtractorWordIsValid, {"tew"});
    group.Add("TextExtractorWord.compare", ZDL_TextExtractorWordCompare, {"tew", "word"});
    group.Add("textExtractorWordCreate", ZDL_TextExtractorWordCreate);
}

}  // namespace zandrel

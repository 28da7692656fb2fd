// The flat interface of text search and highlights.
#include "corvan/text.h"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "text/text_search.hpp"

using corvan::Guard;
using corvan::Highlights;
using corvan::Out;
using corvan::Resolve;
using corvan::TextSearch;

namespace {

// Runs `read` on the object and stores what it returns. The result is bound before the handle is
// resolved, so an error there comes before the object is touched.
template <class Handle, class Read, class T>
ZDL_Exception Query(Handle handle, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(*Resolve(handle));
    });
}

// The counterpart of Query for calls that return nothing but success or an error.
template <class Handle, class Edit>
ZDL_Exception Change(Handle handle, Edit&& edit) {
    return Guard([&] { edit(*Resolve(handle)); });
}

// The caller supplies the string to be filled, so a null one is an error here and not a request
// for a new string.
ZDL_UStringData& Filled(ZDL_UString text, const char* name) {
    if (!text) throw corvan::Error(std::string("The string \"") + name + "\" is null");
    return *text;
}

}  // namespace

ZDL_Exception ZDL_TextSearchCreate(ZDL_TextSearch* result) {
    return Guard([&] { Out(result, "result") = corvan::Register<ZDL_TextSearch>(std::make_shared<TextSearch>()); });
}

ZDL_Exception ZDL_TextSearchDestroy(ZDL_TextSearch auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// A false result is no exception: it means that the pattern is empty or does not compile. A bad
// mode or page range comes back as an error.
ZDL_Exception ZDL_TextSearchBegin(ZDL_TextSearch ts, ZDL_PDFDoc doc, ZDL_UString pattern, uint32_t mode,
                                  int32_t start_page, int32_t end_page, bool* result) {
    return Query(ts, result, [&](TextSearch& search) {
        return search.Begin(Resolve(doc), corvan::TextOf(pattern, "pattern"), mode, start_page, end_page);
    });
}

// On false, the search goes on with its former pattern.
ZDL_Exception ZDL_TextSearchSetPattern(ZDL_TextSearch ts, ZDL_UString pattern, bool* result) {
    return Query(ts, result, [&](TextSearch& search) { return search.SetPattern(corvan::TextOf(pattern, "pattern")); });
}

ZDL_Exception ZDL_TextSearchGetMode(ZDL_TextSearch ts, uint32_t* result) {
    return Query(ts, result, [](TextSearch& search) { return search.Mode(); });
}

ZDL_Exception ZDL_TextSearchSetMode(ZDL_TextSearch ts, uint32_t mode) {
    return Change(ts, [&](TextSearch& search) { search.SetMode(mode); });
}

ZDL_Exception ZDL_TextSearchSetRightToLeftLanguage(ZDL_TextSearch ts, bool flag) {
    return Change(ts, [&](TextSearch& search) { search.SetRightToLeft(flag); });
}

ZDL_Exception ZDL_TextSearchGetCurrentPage(ZDL_TextSearch ts, int32_t* result) {
    return Query(ts, result, [](TextSearch& search) { return search.CurrentPage(); });
}

// A null context is valid and takes away the one set before.
ZDL_Exception ZDL_TextSearchSetOCGContext(ZDL_TextSearch te, ZDL_OCGContext ctx) {
    return Change(te, [&](TextSearch& search) { search.SetLayers(ctx ? Resolve(ctx) : nullptr); });
}

// All arguments are resolved before the search moves, so a bad handle or string does not cost the
// caller a match.
ZDL_Exception ZDL_TextSearchRun(ZDL_TextSearch ts, int32_t* page_num, ZDL_UString out_str, ZDL_UString ambient_str,
                                ZDL_Highlights hlts, ZDL_TextSearchResultCode* code) {
    return Guard([&] {
        auto& page = Out(page_num, "page_num");
        auto& result = Out(code, "code");
        auto& found = Filled(out_str, "out_str");
        auto& ambient = Filled(ambient_str, "ambient_str");
        const auto highlights = Resolve(hlts);
        TextSearch::Step step = Resolve(ts)->Run();
        // Highlights are added to what the list already holds, so one list can gather a whole
        // search; ZDL_HighlightsClear empties it. Without ZDL_TextSearch_Highlight in the mode
        // there is nothing to add.
        highlights->Add(step.highlights);
        // Both strings are replaced at each call, and become empty when the step carries no match.
        // The ambient string is also empty unless the mode asks for it.
        found.utf8 = std::move(step.found);
        ambient.utf8 = std::move(step.ambient);
        page = step.page;
        result = step.code;
    });
}

ZDL_Exception ZDL_HighlightsCreate(ZDL_Highlights* result) {
    return Guard([&] { Out(result, "result") = corvan::Register<ZDL_Highlights>(std::make_shared<Highlights>()); });
}

ZDL_Exception ZDL_HighlightsDestroy(ZDL_Highlights auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

// Only the items are copied, not the walk, so the copy needs its own ZDL_HighlightsBegin.
ZDL_Exception ZDL_HighlightsCopyCtor(ZDL_Highlights hlts, ZDL_Highlights* result) {
    return Query(hlts, result, [](Highlights& source) {
        auto copy = std::make_shared<Highlights>();
        copy->Add(source.Items());
        return corvan::Register<ZDL_Highlights>(copy);
    });
}

// Appends the items of `hlts` to `hlts2`, keeping duplicates. Items returns a copy and has
// released its lock before Add locks, so both handles may name the same list.
ZDL_Exception ZDL_HighlightsAdd(ZDL_Highlights hlts2, ZDL_Highlights hlts) {
    return Guard([&] {
        const auto receiver = Resolve(hlts2);
        receiver->Add(Resolve(hlts)->Items());
    });
}

// Replaces the list instead of adding to it. If reading or parsing fails, the old highlights
// remain.
ZDL_Exception ZDL_HighlightsLoad(ZDL_Highlights hlts, ZDL_UString file_name) {
    return Change(hlts, [&](Highlights& h) { h.Load(corvan::ReadWholeFile(corvan::TextOf(file_name, "file_name"))); });
}

ZDL_Exception ZDL_HighlightsSave(ZDL_Highlights hlts, ZDL_UString file_name) {
    return Change(
        hlts, [&](Highlights& h) { corvan::WriteFileAtomically(corvan::TextOf(file_name, "file_name"), h.Save()); });
}

// Gives the same JSON text that ZDL_HighlightsSave writes to a file.
ZDL_Exception ZDL_HighlightsSaveToString(ZDL_Highlights hlts, ZDL_UString* result) {
    return Query(hlts, result, [](Highlights& h) { return corvan::NewUString(h.Save()); });
}

ZDL_Exception ZDL_HighlightsClear(ZDL_Highlights hlts) {
    return Change(hlts, [](Highlights& h) { h.Clear(); });
}

// Needed before Next or the GetCurrent functions, and again after a load or clear, both of which
// end the walk. A highlight on a page the document does not have is an error.
ZDL_Exception ZDL_HighlightsBegin(ZDL_Highlights hlts, ZDL_PDFDoc doc) {
    return Change(hlts, [&](Highlights& h) { h.Begin(Resolve(doc)); });
}

ZDL_Exception ZDL_HighlightsHasNext(ZDL_Highlights hlts, bool* result) {
    return Query(hlts, result, [](Highlights& h) { return h.HasNext(); });
}

// Steps past the last highlight once; a further call is an error.
ZDL_Exception ZDL_HighlightsNext(ZDL_Highlights hlts) {
    return Change(hlts, [](Highlights& h) { h.Next(); });
}

ZDL_Exception ZDL_HighlightsGetCurrentPageNumber(ZDL_Highlights hlts, int32_t* result) {
    return Query(hlts, result, [](Highlights& h) { return h.Current().page; });
}

// Packs both numbers into one: the start in the upper 32 bits, the length in the lower. Start 5
// and length 3 give 5 * 2^32 + 3 = 21474836483. The casts to uint32_t keep a sign from spreading
// into the other half.
ZDL_Exception ZDL_HighlightsGetCurrentTextRange(ZDL_Highlights hlts, uint64_t* result) {
    return Query(hlts, result, [](Highlights& h) {
        const auto& current = h.Current();
        return uint64_t(uint32_t(current.start)) << 32 | uint32_t(current.length);
    });
}

// The numbers stay owned by the highlights object; the caller must not free them and should copy
// them before the next call for quads on this list.
ZDL_Exception ZDL_HighlightsGetCurrentQuads(ZDL_Highlights hlts, const double** quads, int32_t* count) {
    return Guard([&] {
        auto& q = Out(quads, "quads");
        auto& n = Out(count, "count");
        const auto& numbers = Resolve(hlts)->CurrentQuads();
        q = numbers.data();
        // Counts quadrilaterals, not numbers: 16 doubles make a count of 2.
        n = int32_t(numbers.size() / 8);
    });
}

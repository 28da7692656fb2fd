// The flat interface of page labels.
#include "corvan/pdfdoc.h"
#include "objects/dict_entries.hpp"
#include "pdfdoc/pagelabel.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Numbering;
using corvan::NumberingOf;
using corvan::ObjNode;
using corvan::Out;
using corvan::PageLabels;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::Value;

namespace {

/// The label argument, whose dictionary handle is checked like any handle argument.
const ZDL_PageLabel& Required(const ZDL_PageLabel* l) {
    // A null label stops here, before it is read. A label whose mp_obj is null passes, so code
    // that needs a dictionary must go through DictOf instead.
    if (l == nullptr) throw Error("The label is null");
    if (l->mp_obj) Resolve(l->mp_obj);
    return *l;
}

// Gives the handle, which is not null, but does not look at the kind of object behind it. Callers
// pass it to NumberingOf, which refuses anything but a dictionary.
ZDL_Obj DictOf(const ZDL_PageLabel* l) {
    const ZDL_PageLabel& label = Required(l);
    if (!label.mp_obj) throw Error("The label has no dictionary");
    return label.mp_obj;
}

// The pair -1 and -1 is what ZDL_PageLabelCreate stores: the label has a dictionary but covers no
// pages yet.
bool Unplaced(const ZDL_PageLabel& l) {
    return l.m_first_page == -1 && l.m_last_page == -1;
}

// Pages count from 1 and both ends belong to the range, so 3 to 3 is one page. An unplaced label
// fails the first test, and 5 to 4 fails the second.
bool Placed(const ZDL_PageLabel& l) {
    return l.m_first_page >= 1 && l.m_last_page >= l.m_first_page;
}

// The search covers the whole length of the string, so a zero character in the middle is found too
// and the prefix is refused, not cut short.
std::string PrefixOf(ZDL_UString prefix) {
    std::string text = corvan::TextOf(prefix, "prefix");
    if (text.find('\0') != std::string::npos) throw Error("A label's prefix must not hold a zero character");
    return text;
}

void RequireStart(int32_t start_at) {
    if (start_at < 1) throw Error("A label's numbers start at 1 or above, not at " + std::to_string(start_at));
}

/// Puts `value` under `key` of the label's dictionary, or removes the entry when there is no value.
void Write(ZDL_Obj dict, const char* key, const std::optional<Value>& value) {
    if (value) return corvan::PutEntry(dict, key, *value);
    Resolve(dict)->Visit([&](ObjCursor& c) {
        // The entry is looked up before it is erased, so removing one that is not there leaves the
        // dictionary as it is.
        if (c.ChildAt({key})) c.Erase(key);
    });
}

// Style None has no name and gives no value, which makes Write remove /S. An unknown style throws
// in StyleName, before the dictionary is touched.
std::optional<Value> StyleValue(ZDL_PageLabelStyle style) {
    const char* name = corvan::StyleName(style);
    return name ? std::optional(Value::Name(name)) : std::nullopt;
}

// An empty prefix is expressed by the absence of /P, not by an empty string, so setting one
// removes an earlier prefix.
std::optional<Value> PrefixValue(const std::string& prefix) {
    return prefix.empty() ? std::nullopt : std::optional(Value::TextString(prefix));
}

/// Reads something of the label into `result`.
template <class T, class Read>
ZDL_Exception Query(const ZDL_PageLabel* l, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The reader runs after the label has been accepted, and the result is assigned after the
        // reader returns, so a reader that throws assigns nothing here.
        out = read(Required(l));
    });
}

}  // namespace

ZDL_Exception ZDL_PageLabelCreate(ZDL_PDFDoc doc, ZDL_PageLabelStyle style, ZDL_UString prefix, int32_t start_at,
                                  ZDL_PageLabel* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // Style, prefix and start are all checked before CreateObject, so a wrong argument leaves
        // no stray dictionary in the document.
        const auto s = StyleValue(style);
        const auto p = PrefixValue(PrefixOf(prefix));
        RequireStart(start_at);
        const ZDL_Obj handle = ObjNode::HandleOf(*document, document->File().CreateObject(Value::Dict()));
        Write(handle, "S", s);
        Write(handle, "P", p);
        // /St is written even when it is 1, unlike /S and /P, which are left out when they have
        // nothing to say.
        Write(handle, "St", Value::Number(start_at));
        out = {handle, -1, -1};
    });
}

ZDL_Exception ZDL_PageLabelCreateFromObj(ZDL_Obj l, int32_t first_page, int32_t last_page, ZDL_PageLabel* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The label is put together locally, so that DictOf and Placed can check it before the
        // caller's result is assigned.
        const ZDL_PageLabel label{l, first_page, last_page};
        if (!NumberingOf(DictOf(&label)).valid) throw Error("The dictionary has entries that no page label has");
        // Unlike a label from ZDL_PageLabelCreate, one made from an object must already have its
        // pages: -1 and -1 are refused here.
        if (!Placed(label)) {
            throw Error("A label's pages run from 1 up, not from " + std::to_string(first_page) + " to " +
                        std::to_string(last_page));
        }
        out = label;
    });
}

ZDL_Exception ZDL_PageLabelCompare(ZDL_PageLabel* l, const ZDL_PageLabel* d, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_PageLabel &a = Required(l), &b = Required(d);
        // The last test asks whether both labels have a dictionary or both lack one; it does not
        // compare the handles. Two labels without dictionaries are equal when their pages are.
        bool equal = a.m_first_page == b.m_first_page && a.m_last_page == b.m_last_page &&
                     (a.mp_obj == nullptr) == (b.mp_obj == nullptr);
        // Here both labels have a dictionary, as the test above made sure. The contents are
        // compared, so two separate dictionaries with the same style, prefix and start are equal;
        // whether they are valid plays no part.
        if (equal && a.mp_obj) equal = NumberingOf(DictOf(&a)) == NumberingOf(DictOf(&b));
        out = equal;
    });
}

ZDL_Exception ZDL_PageLabelIsValid(const ZDL_PageLabel* l, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null label is answered with false, not an error, and has to be tested first because
        // the later terms read through it. A dictionary handle that Resolve refuses is still an
        // error.
        if (l == nullptr || Required(l).mp_obj == nullptr || !(Placed(*l) || Unplaced(*l))) {
            out = false;
            return;
        }
        // The kind is checked first because NumberingOf treats anything but a dictionary as an
        // error, while this question should be answered with false.
        bool is_dict = false;
        Resolve(l->mp_obj)->Visit([&](ObjCursor& c) { is_dict = c.Kind() == corvan::engine::ObjKind::Dict; });
        out = is_dict && NumberingOf(l->mp_obj).valid;
    });
}

ZDL_Exception ZDL_PageLabelGetLabelTitle(ZDL_PageLabel* l, int32_t page_num, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // DictOf also refuses a null label, so the lines below may read through the pointer.
        const Numbering numbering = NumberingOf(DictOf(l));
        if (!Placed(*l)) throw Error("The label numbers no pages yet");
        // Both ends are accepted: for a label of pages 5 to 9, pages 5 and 9 have a title, while 4
        // and 10 are errors.
        if (page_num < l->m_first_page || page_num > l->m_last_page) {
            throw Error("Page " + std::to_string(page_num) + " is not among the label's pages, " +
                        std::to_string(l->m_first_page) + " to " + std::to_string(l->m_last_page));
        }
        out = corvan::NewUString(corvan::LabelTitle(numbering, l->m_first_page, page_num));
    });
}

ZDL_Exception ZDL_PageLabelSetStyle(ZDL_PageLabel* l, ZDL_PageLabelStyle style) {
    return Guard([&] {
        const auto dict = DictOf(l);
        NumberingOf(dict);  // a dictionary
        // The style is turned into a value before Write runs, so an unknown style leaves the old
        // /S in place.
        Write(dict, "S", StyleValue(style));
    });
}

ZDL_Exception ZDL_PageLabelGetStyle(const ZDL_PageLabel* l, ZDL_PageLabelStyle* result) {
    // The dictionary is required here, so a label without one is an error and not style None.
    return Query(l, result, [&](const ZDL_PageLabel&) { return NumberingOf(DictOf(l)).style; });
}

ZDL_Exception ZDL_PageLabelGetPrefix(const ZDL_PageLabel* l, ZDL_UString* result) {
    return Query(l, result, [&](const ZDL_PageLabel&) { return corvan::NewUString(NumberingOf(DictOf(l)).prefix); });
}

ZDL_Exception ZDL_PageLabelSetPrefix(ZDL_PageLabel* l, ZDL_UString prefix) {
    return Guard([&] {
        const auto dict = DictOf(l);
        // The prefix is checked before the dictionary is read or changed; an empty one removes /P.
        const auto value = PrefixValue(PrefixOf(prefix));
        NumberingOf(dict);
        Write(dict, "P", value);
    });
}

ZDL_Exception ZDL_PageLabelGetStart(const ZDL_PageLabel* l, int32_t* result) {
    return Query(l, result, [&](const ZDL_PageLabel&) { return NumberingOf(DictOf(l)).start; });
}

ZDL_Exception ZDL_PageLabelSetStart(ZDL_PageLabel* l, int32_t start_at) {
    return Guard([&] {
        const auto dict = DictOf(l);
        RequireStart(start_at);
        NumberingOf(dict);
        Write(dict, "St", Value::Number(start_at));
    });
}

ZDL_Exception ZDL_PageLabelGetFirstPageNum(ZDL_PageLabel* l, int32_t* result) {
    // No dictionary is needed for the page numbers: an unplaced label gives -1 here.
    return Query(l, result, [](const ZDL_PageLabel& label) { return label.m_first_page; });
}

ZDL_Exception ZDL_PageLabelGetLastPageNum(ZDL_PageLabel* l, int32_t* result) {
    return Query(l, result, [](const ZDL_PageLabel& label) { return label.m_last_page; });
}

ZDL_Exception ZDL_PageLabelGetSDFObj(const ZDL_PageLabel* l, ZDL_Obj* result) {
    // A label without a dictionary gives a null handle, not an error.
    return Query(l, result, [](const ZDL_PageLabel& label) { return label.mp_obj; });
}

ZDL_Exception ZDL_PDFDocGetPageLabel(ZDL_PDFDoc doc, int32_t page_num, ZDL_PageLabel* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // PageLabels keeps a reference to the document. What Resolve returns lives until the end
        // of this statement, and so outlasts the PageLabels object.
        out = PageLabels(*Resolve(doc)).Of(page_num);
    });
}

ZDL_Exception ZDL_PDFDocSetPageLabel(ZDL_PDFDoc doc, int32_t page_num, const ZDL_PageLabel* label) {
    return Guard([&] {
        const auto document = Resolve(doc);
        // Just the dictionary is handed on. The page comes from page_num, and the first and last
        // page stored in the label are not consulted.
        PageLabels(*document).Set(page_num, DictOf(label));
    });
}

ZDL_Exception ZDL_PDFDocRemovePageLabel(ZDL_PDFDoc doc, int32_t page_num) {
    return Guard([&] { PageLabels(*Resolve(doc)).Remove(page_num); });
}

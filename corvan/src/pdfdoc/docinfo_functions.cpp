// The flat interface of the information entries.
#include "pdfdoc/docinfo.hpp"

#include "objects/dict_entries.hpp"
#include "runtime/dates.hpp"
#include "runtime/strings.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

// Object number 0 stands for the trailer here, as it does where PageLabels looks up the catalog.
ZDL_PDFDocInfo DocInfo::HandleOf(Document& document) {
    // Made before Inner, which must not be entered twice at once.
    auto trailer = Resolve(ObjNode::HandleOf(document, 0));
    return document.Inner<ZDL_PDFDocInfo>(0, [&] { return std::make_shared<DocInfo>(trailer); });
}

ZDL_PDFDocInfo DocInfo::NewView(std::shared_ptr<ObjNode> trailer) {
    // The owner is fetched in a statement of its own because the next one moves `trailer` away.
    const ZDL_PDFDoc owner = trailer->Doc()->Handle();
    return Register<ZDL_PDFDocInfo>(std::make_shared<DocInfo>(std::move(trailer)), owner);
}

// A new dictionary is made as an indirect object, since PDF wants the trailer's Info to be a
// reference. Readers pass false so that looking at a document does not change it.
ZDL_Obj DocInfo::Dict(bool make) const {
    return DictUnder(m_trailer, "Info", make ? MakeDict::Indirect : MakeDict::No);
}

ZDL_Obj DocInfo::Entry(const std::string& key) const {
    const ZDL_Obj dict = Dict(false);
    return dict ? ObjNode::ChildOf(Resolve(dict), {key}) : nullptr;
}

// The text stays empty unless the visitor meets a string, so a missing entry and an empty one look
// alike. Entry tells them apart.
std::string DocInfo::Text(const std::string& key) const {
    std::string text;
    VisitEntry(Dict(false), key, [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) text = c.Text();
    });
    return text;
}

// Setting the first entry also creates the dictionary. The value goes through TextString because
// it may hold any Unicode text, while SetDate writes its plain ASCII date with String.
void DocInfo::SetText(const std::string& key, const std::string& utf8) const {
    PutEntry(Dict(true), key, Value::TextString(utf8));
}

ZDL_Date DocInfo::Date(const std::string& key) const {
    const ZDL_Obj entry = Entry(key);
    ZDL_Date date{};
    VisitEntry(Dict(false), key, [&](ObjCursor& c) {
        if (c.Kind() == ObjKind::String) date = dates::Parse(c.Text()).value_or(ZDL_Date{});
    });
    // Set last, because the parsed date overwrites the whole struct. An entry that exists but
    // cannot be read gives zeros with the object still attached, so ZDL_DateUpdate can later write
    // a valid date into that same string.
    date.mp_obj = entry;
    return date;
}

void DocInfo::SetDate(const std::string& key, const ZDL_Date* date) const {
    if (!date) {
        // Without a dictionary there is nothing to remove, and none is made just to erase from it.
        if (const ZDL_Obj dict = Dict(false)) Resolve(dict)->Visit([&](ObjCursor& c) { c.Erase(key); });
        return;
    }
    // Checked before Dict(true), so a refused date does not leave a new empty dictionary behind.
    if (!dates::IsValid(*date)) throw Error("The date is not valid");
    PutEntry(Dict(true), key, Value::String(dates::Format(*date)));
}

}  // namespace corvan

using corvan::DocInfo;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

ZDL_Exception GetText(ZDL_PDFDocInfo info, const char* key, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(Resolve(info)->Text(key));
    });
}

// Yields a null object, not an error, when the entry or the whole dictionary is missing.
ZDL_Exception GetEntry(ZDL_PDFDocInfo info, const char* key, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(info)->Entry(key);
    });
}

// `key` is the name in the PDF dictionary, while `name` is the argument's name in the public
// function, such as "Title" and "title". The text is converted before the view is touched, so a
// failed conversion changes nothing in the document.
ZDL_Exception SetText(ZDL_PDFDocInfo info, const char* key, ZDL_UString text, const char* name) {
    return Guard([&] {
        const std::string utf8 = corvan::TextOf(text, name);
        Resolve(info)->SetText(key, utf8);
    });
}

ZDL_Exception GetDate(ZDL_PDFDocInfo info, const char* key, ZDL_Date* result) {
    return Guard([&] {
        auto& out = Out(result, "date");
        out = Resolve(info)->Date(key);
    });
}

// A null date is passed on deliberately: it asks SetDate to remove the entry.
ZDL_Exception SetDate(ZDL_PDFDocInfo info, const char* key, const ZDL_Date* date) {
    return Guard([&] { Resolve(info)->SetDate(key, date); });
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetDocInfo(ZDL_PDFDoc doc, ZDL_PDFDocInfo* info) {
    return Guard([&] {
        auto& out = Out(info, "info");
        // Gives the document's one shared view, unlike ZDL_PDFDocInfoCreate and
        // ZDL_PDFDocInfoCopy, which register a new view on each call.
        out = DocInfo::HandleOf(*Resolve(doc));
    });
}

ZDL_Exception ZDL_PDFDocInfoCreate(ZDL_Obj tr, ZDL_PDFDocInfo* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto trailer = Resolve(tr);
        // Only the kind is checked, so any dictionary is accepted as a trailer. Its Info may be
        // missing; the first setter then makes it.
        trailer->Visit([](corvan::engine::ObjCursor& c) {
            if (c.Kind() != corvan::engine::ObjKind::Dict) throw corvan::Error("The object is not a dictionary");
        });
        out = DocInfo::NewView(trailer);
    });
}

ZDL_Exception ZDL_PDFDocInfoCopy(ZDL_PDFDocInfo info, ZDL_PDFDocInfo* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The copy shares the trailer, not a snapshot of the entries: a title set through one view
        // is read through the other.
        out = DocInfo::NewView(Resolve(info)->Trailer());
    });
}

ZDL_Exception ZDL_PDFDocInfoGetSDFObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // This getter can change the document, because it makes the information dictionary when
        // there is none.
        out = Resolve(info)->Dict(true);
    });
}

// Title, Author, Subject, Keywords, Creator and Producer share one pattern: a getter for the text,
// one for the object behind it, and a setter. They differ only in the key, whose spelling must
// match the lists used for XMP.
ZDL_Exception ZDL_PDFDocInfoGetTitle(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Title", result);
}
ZDL_Exception ZDL_PDFDocInfoGetTitleObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Title", result);
}
ZDL_Exception ZDL_PDFDocInfoSetTitle(ZDL_PDFDocInfo info, ZDL_UString title) {
    return SetText(info, "Title", title, "title");
}

// In XMP the author is dc:creator, which is easily confused with the Creator entry below.
ZDL_Exception ZDL_PDFDocInfoGetAuthor(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Author", result);
}
ZDL_Exception ZDL_PDFDocInfoGetAuthorObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Author", result);
}
ZDL_Exception ZDL_PDFDocInfoSetAuthor(ZDL_PDFDocInfo info, ZDL_UString author) {
    return SetText(info, "Author", author, "author");
}

ZDL_Exception ZDL_PDFDocInfoGetSubject(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Subject", result);
}
ZDL_Exception ZDL_PDFDocInfoGetSubjectObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Subject", result);
}
ZDL_Exception ZDL_PDFDocInfoSetSubject(ZDL_PDFDocInfo info, ZDL_UString subject) {
    return SetText(info, "Subject", subject, "subject");
}

ZDL_Exception ZDL_PDFDocInfoGetKeywords(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Keywords", result);
}
ZDL_Exception ZDL_PDFDocInfoGetKeywordsObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Keywords", result);
}
ZDL_Exception ZDL_PDFDocInfoSetKeywords(ZDL_PDFDocInfo info, ZDL_UString keywords) {
    return SetText(info, "Keywords", keywords, "keywords");
}

// The XMP counterpart of this entry is xmp:CreatorTool, not dc:creator.
ZDL_Exception ZDL_PDFDocInfoGetCreator(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Creator", result);
}
ZDL_Exception ZDL_PDFDocInfoGetCreatorObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Creator", result);
}
ZDL_Exception ZDL_PDFDocInfoSetCreator(ZDL_PDFDocInfo info, ZDL_UString creator) {
    return SetText(info, "Creator", creator, "creator");
}

ZDL_Exception ZDL_PDFDocInfoGetProducer(ZDL_PDFDocInfo info, ZDL_UString* result) {
    return GetText(info, "Producer", result);
}
ZDL_Exception ZDL_PDFDocInfoGetProducerObj(ZDL_PDFDocInfo info, ZDL_Obj* result) {
    return GetEntry(info, "Producer", result);
}
ZDL_Exception ZDL_PDFDocInfoSetProducer(ZDL_PDFDocInfo info, ZDL_UString producer) {
    return SetText(info, "Producer", producer, "producer");
}

// The dates have no separate object getter; the returned date carries its entry in mp_obj, which
// is null when the entry is missing.
ZDL_Exception ZDL_PDFDocInfoGetCreationDate(ZDL_PDFDocInfo info, ZDL_Date* date) {
    return GetDate(info, "CreationDate", date);
}
ZDL_Exception ZDL_PDFDocInfoSetCreationDate(ZDL_PDFDocInfo info, const ZDL_Date* creation_date) {
    return SetDate(info, "CreationDate", creation_date);
}
ZDL_Exception ZDL_PDFDocInfoGetModDate(ZDL_PDFDocInfo info, ZDL_Date* date) {
    return GetDate(info, "ModDate", date);
}
// As with the creation date, null removes the entry and an invalid date is refused before anything
// is written.
ZDL_Exception ZDL_PDFDocInfoSetModDate(ZDL_PDFDocInfo info, const ZDL_Date* mod_date) {
    return SetDate(info, "ModDate", mod_date);
}

// The flat interface of file attachments, screens, movies and sounds.
#include <cmath>
#include <filesystem>

#include "annotations/appearance.hpp"
#include "annotations/colours.hpp"
#include "annotations/typed.hpp"
#include "content/object_reading.hpp"
#include "filters/filter.hpp"
#include "objects/dict_handles.hpp"
#include "runtime/dates.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

constexpr Types kFileAttachment = {ZDL_AnnotType_FileAttachment};
constexpr Types kScreen = {ZDL_AnnotType_Screen};
constexpr Types kMovie = {ZDL_AnnotType_Movie};
constexpr Types kSound = {ZDL_AnnotType_Sound};
constexpr const char* kAttachmentIcons[] = {"Graph", "PushPin", "Paperclip", "Tag"};
constexpr const char* kSoundIcons[] = {"Speaker", "Mic"};
constexpr const char* kScaleTypes[] = {"A", "P"};
constexpr const char* kScaleConditions[] = {"A", "B", "S", "N"};
constexpr double kIconSize = 20;

std::optional<ObjKind> KindOf(ZDL_Obj object) {
    std::optional<ObjKind> kind;
    corvan::Resolve(object)->Visit([&](ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

void RequireSameDocument(const Annot& a, ZDL_Obj object) {
    if (corvan::Resolve(object)->Doc() != a.Doc()) throw Error("The object belongs to another document");
}

void SetIconName(const Annot& a, const std::string& name) {
    if (name.empty()) throw Error("An icon's name cannot be empty");
    a.Put("Name", Value::Name(name));
    RefreshIfGenerated(a);
}

/// A file specification that embeds the file at `path`, which must be there to read.
int EmbeddedFileSpec(corvan::Document& document, const std::string& path) {
    const std::string bytes = corvan::ReadWholeFile(path);
    auto& file = document.File();
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("EmbeddedFile"));
        c.Put("Params", Value::Dict());
    });
    file.Visit({stream, {{"Params"}}}, [&](ObjCursor& c) { c.Put("Size", Value::Number(double(bytes.size()))); });
    corvan::content::StoreCompressed(document, stream, bytes);
    const std::string name = std::filesystem::path(path).filename().string();
    const int spec = file.CreateObject(Value::Dict());
    file.Visit({spec, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Filespec"));
        c.Put("F", Value::TextString(name));
        c.Put("UF", Value::TextString(name));
        c.Put("EF", Value::Dict());
    });
    file.Visit({spec, {{"EF"}}}, [&](ObjCursor& c) { c.Put("F", Value::Reference(stream)); });
    return spec;
}

/// The bytes that the annotation's /FS dictionary embeds under /EF, if it embeds any.
std::optional<std::string> EmbeddedData(const Annot& a) {
    const auto spec = a.Dict("FS", false);
    if (!spec) return std::nullopt;
    const auto embedded = spec->Dict("EF", false);
    if (!embedded) return std::nullopt;
    for (const char* key : {"UF", "F"}) {
        if (embedded->Kind(key) != ObjKind::Stream) continue;
        std::string data;
        corvan::Resolve(embedded->Child(key))->Visit([&](ObjCursor& c) { data = c.StreamData(true, true); });
        return data;
    }
    return std::nullopt;
}

Entries AppearanceCharacteristics(const Annot& a) {
    return *a.Dict("MK", true);
}

std::optional<Entries> IconFit(const Annot& a, bool create) {
    const auto mk = a.Dict("MK", create);
    if (!mk) return std::nullopt;
    return mk->Dict("IF", create);
}

Components MkColour(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    return mk ? ColourOf(*mk, key) : Components{};
}

void SetMkColour(const Annot& a, const char* key, ZDL_ColorPt col, int32_t numcomp) {
    PutColour(AppearanceCharacteristics(a), key, ComponentsOf(col, numcomp));
    RefreshIfGenerated(a);
}

/// A text entry of the screen's /MK.
ZDL_UString MkText(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    return corvan::NewUString(mk ? mk->Text(key).value_or("") : "");
}

void SetMkText(const Annot& a, const char* key, ZDL_UString text) {
    AppearanceCharacteristics(a).Put(key, Value::TextString(corvan::TextOf(text, "contents")));
    RefreshIfGenerated(a);
}

ZDL_Obj MkIcon(const Annot& a, const char* key) {
    const auto mk = a.Dict("MK", false);
    return mk ? mk->Child(key) : nullptr;
}

void SetMkIcon(const Annot& a, const char* key, ZDL_Obj icon) {
    if (!icon) {
        if (const auto mk = a.Dict("MK", false)) mk->Erase(key);
    } else {
        RequireSameDocument(a, icon);
        if (KindOf(icon) != ObjKind::Stream || Entries(corvan::Resolve(icon)).Name("Subtype") != "Form")
            throw Error("An icon is a form XObject");
        AppearanceCharacteristics(a).PutObject(key, icon);
    }
    RefreshIfGenerated(a);
}

ZDL_Rect IconRect(const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    return {point->x, point->y - kIconSize, point->x + kIconSize, point->y, nullptr};
}

}  // namespace

// ---- File attachments

ZDL_Exception ZDL_FileAttachmentAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kFileAttachment); });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateFromAnnot(ZDL_Annot fileatt, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(fileatt, kFileAttachment); });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateWithFileSpec(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_FileSpec spec,
                                                        ZDL_FileAttachmentIcon icon_name, ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        const char* icon = NameOfEnum(icon_name, kAttachmentIcons, "file attachment icon");
        const ZDL_Obj fs = corvan::ObjOf(spec);
        const auto kind = KindOf(fs);
        if (kind != ObjKind::Dict && kind != ObjKind::String) throw Error("The object is not a file specification");
        if (corvan::Resolve(fs)->Doc() != corvan::Resolve(doc))
            throw Error("The file specification belongs to another document");
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_FileAttachment, pos);
        const auto annot = AnnotOf(handle);
        annot->PutObject("FS", fs);
        annot->Put("Name", Value::Name(icon));
        return handle;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateDefault(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString path,
                                                   ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        const std::string& file = corvan::TextOf(path, "path");
        const auto document = corvan::Resolve(doc);
        const int spec = EmbeddedFileSpec(*document, file);
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_FileAttachment, pos);
        AnnotOf(handle)->Put("FS", Value::Reference(spec));
        return handle;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotExport(ZDL_Annot fileatt, ZDL_UString save_as, bool* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [&](const Annot& a) {
        const std::string& path = corvan::TextOf(save_as, "save_as");
        corvan::RequireFilePath(path);
        // Only the embedded data is written, and only where the caller says: a name in the file is no path.
        const auto data = EmbeddedData(a);
        if (!data) return false;
        corvan::WriteFileAtomically(path, *data);
        return true;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [](const Annot& a) -> ZDL_FileSpec {
        const ZDL_Obj fs = a.Child("FS");
        const auto kind = KindOf(fs);
        return kind == ObjKind::Dict || kind == ObjKind::String ? corvan::HandleFor<ZDL_FileSpec>(fs) : nullptr;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec spec) {
    return EditTyped(fileatt, kFileAttachment, [&](const Annot& a) {
        const ZDL_Obj file = corvan::ObjOf(spec);
        RequireSameDocument(a, file);
        const auto kind = KindOf(file);
        if (kind != ObjKind::Dict && kind != ObjKind::String) throw Error("The object is not a file specification");
        a.PutObject("FS", file);
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [](const Annot& a) {
        return EnumOfName(a.Name("Name"), kAttachmentIcons, ZDL_FileAttachmentIcon_Unknown,
                          ZDL_FileAttachmentIcon_PushPin);
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon type) {
    return EditTyped(fileatt, kFileAttachment, [&](const Annot& a) {
        SetIconName(a, NameOfEnum(type, kAttachmentIcons, "file attachment icon"));
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetIconName(ZDL_Annot fileatt, const char** result) {
    return QueryTyped(fileatt, kFileAttachment, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("PushPin")); });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetIconName(ZDL_Annot fileatt, const char* iname) {
    return EditTyped(fileatt, kFileAttachment,
                     [&](const Annot& a) { SetIconName(a, corvan::CStringOf(iname, "iname")); });
}

// ---- Screens

ZDL_Exception ZDL_ScreenAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kScreen); });
}
ZDL_Exception ZDL_ScreenAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kScreen); });
}
ZDL_Exception ZDL_ScreenAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Screen, pos); });
}
ZDL_Exception ZDL_ScreenAnnotGetTitle(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return corvan::NewUString(a.Text("T").value_or("")); });
}
ZDL_Exception ZDL_ScreenAnnotSetTitle(ZDL_Annot s, ZDL_UString title) {
    return EditTyped(s, kScreen,
                     [&](const Annot& a) { a.Put("T", Value::TextString(corvan::TextOf(title, "title"))); });
}
ZDL_Exception ZDL_ScreenAnnotGetAction(ZDL_Annot s, ZDL_Action* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return ActionIn(a); });
}
ZDL_Exception ZDL_ScreenAnnotSetAction(ZDL_Annot s, ZDL_Action handle) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        const ZDL_Obj action = corvan::ObjOf(handle);
        RequireSameDocument(a, action);
        if (!Entries(corvan::Resolve(action)).Name("S")) throw Error("The object is not an action dictionary");
        a.PutObject("A", action);
    });
}
ZDL_Exception ZDL_ScreenAnnotGetBorderColor(ZDL_Annot s, ZDL_ColorPt* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return NewColour(MkColour(a, "BC")); });
}
ZDL_Exception ZDL_ScreenAnnotSetBorderColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkColour(a, "BC", col, numcomp); });
}
ZDL_Exception ZDL_ScreenAnnotGetBorderColorCompNum(ZDL_Annot s, int32_t* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return int32_t(MkColour(a, "BC").size()); });
}
ZDL_Exception ZDL_ScreenAnnotGetBackgroundColorCompNum(ZDL_Annot s, int32_t* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return int32_t(MkColour(a, "BG").size()); });
}
ZDL_Exception ZDL_ScreenAnnotGetBackgroundColor(ZDL_Annot s, ZDL_ColorPt* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return NewColour(MkColour(a, "BG")); });
}
ZDL_Exception ZDL_ScreenAnnotSetBackgroundColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkColour(a, "BG", col, numcomp); });
}
ZDL_Exception ZDL_ScreenAnnotGetStaticCaptionText(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "CA"); });
}
ZDL_Exception ZDL_ScreenAnnotSetStaticCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "CA", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetRolloverCaptionText(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "RC"); });
}
ZDL_Exception ZDL_ScreenAnnotSetRolloverCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "RC", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetMouseDownCaptionText(ZDL_Annot s, ZDL_UString* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkText(a, "AC"); });
}
ZDL_Exception ZDL_ScreenAnnotSetMouseDownCaptionText(ZDL_Annot s, ZDL_UString contents) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkText(a, "AC", contents); });
}
ZDL_Exception ZDL_ScreenAnnotGetStaticIcon(ZDL_Annot s, ZDL_Obj* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "I"); });
}
ZDL_Exception ZDL_ScreenAnnotSetStaticIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "I", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetRolloverIcon(ZDL_Annot s, ZDL_Obj* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "RI"); });
}
ZDL_Exception ZDL_ScreenAnnotSetRolloverIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "RI", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetMouseDownIcon(ZDL_Annot s, ZDL_Obj* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return MkIcon(a, "IX"); });
}
ZDL_Exception ZDL_ScreenAnnotSetMouseDownIcon(ZDL_Annot s, ZDL_Obj icon) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetMkIcon(a, "IX", icon); });
}
ZDL_Exception ZDL_ScreenAnnotGetScaleType(ZDL_Annot s, ZDL_IconScaleType* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        return EnumOfName(fit ? fit->Name("S") : std::nullopt, kScaleTypes, ZDL_IconScaleType_Proportional,
                          ZDL_IconScaleType_Proportional);
    });
}
ZDL_Exception ZDL_ScreenAnnotSetScaleType(ZDL_Annot s, ZDL_IconScaleType st) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        IconFit(a, true)->Put("S", Value::Name(NameOfEnum(st, kScaleTypes, "icon scale type")));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto mk = a.Dict("MK", false);
        return ZDL_IconCaptionRelation(int(mk ? mk->Number("TP").value_or(0) : 0));
    });
}
ZDL_Exception ZDL_ScreenAnnotSetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation icr) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        if (icr < ZDL_IconCaptionRelation_NoIcon || icr > ZDL_IconCaptionRelation_CaptionOver)
            throw Error("Unknown icon caption relation " + std::to_string(icr));
        AppearanceCharacteristics(a).Put("TP", Value::Number(icr));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        return EnumOfName(fit ? fit->Name("SW") : std::nullopt, kScaleConditions, ZDL_IconScaleCondition_Always,
                          ZDL_IconScaleCondition_Always);
    });
}
ZDL_Exception ZDL_ScreenAnnotSetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition sc) {
    return EditTyped(s, kScreen, [&](const Annot& a) {
        IconFit(a, true)->Put("SW", Value::Name(NameOfEnum(sc, kScaleConditions, "icon scale condition")));
    });
}
ZDL_Exception ZDL_ScreenAnnotGetFitFull(ZDL_Annot s, bool* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) {
        const auto fit = IconFit(a, false);
        return fit ? fit->Bool("FB").value_or(false) : false;
    });
}
ZDL_Exception ZDL_ScreenAnnotSetFitFull(ZDL_Annot s, bool ff) {
    return EditTyped(s, kScreen, [&](const Annot& a) { IconFit(a, true)->Put("FB", Value::Bool(ff)); });
}

namespace {

double LeftOver(const Annot& a, size_t which) {
    const auto fit = IconFit(a, false);
    const auto numbers = fit ? fit->Numbers("A") : std::vector<double>{};
    return numbers.size() == 2 ? numbers[which] : 0.5;
}

void SetLeftOver(const Annot& a, size_t which, double value) {
    if (!(value >= 0 && value <= 1)) throw Error("A leftover share lies from 0 to 1");
    const auto fit = IconFit(a, true);
    auto numbers = fit->Numbers("A");
    if (numbers.size() != 2) numbers = {0.5, 0.5};
    numbers[which] = value;
    fit->PutNumbers("A", numbers);
}

}  // namespace

ZDL_Exception ZDL_ScreenAnnotGetHIconLeftOver(ZDL_Annot s, double* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return LeftOver(a, 0); });
}
ZDL_Exception ZDL_ScreenAnnotSetHIconLeftOver(ZDL_Annot s, double hl) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetLeftOver(a, 0, hl); });
}
ZDL_Exception ZDL_ScreenAnnotGetVIconLeftOver(ZDL_Annot s, double* result) {
    return QueryTyped(s, kScreen, result, [](const Annot& a) { return LeftOver(a, 1); });
}
ZDL_Exception ZDL_ScreenAnnotSetVIconLeftOver(ZDL_Annot s, double vl) {
    return EditTyped(s, kScreen, [&](const Annot& a) { SetLeftOver(a, 1, vl); });
}

// ---- Movies

ZDL_Exception ZDL_MovieAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kMovie); });
}
ZDL_Exception ZDL_MovieAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kMovie); });
}
ZDL_Exception ZDL_MovieAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        // A movie annotation has a movie (ISO 32000 Table 192), whose file (Table 295) names nothing yet.
        auto& file = corvan::Resolve(doc)->File();
        const int spec = file.CreateObject(Value::Dict());
        file.Visit({spec, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("Filespec"));
            c.Put("F", Value::String(""));
            c.Put("UF", Value::TextString(""));
        });
        const int movie = file.CreateObject(Value::Dict());
        file.Visit({movie, {}}, [&](ObjCursor& c) { c.Put("F", Value::Reference(spec)); });
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Movie, pos);
        AnnotOf(handle)->Put("Movie", Value::Reference(movie));
        return handle;
    });
}
ZDL_Exception ZDL_MovieAnnotGetTitle(ZDL_Annot movie, ZDL_UString* result) {
    return QueryTyped(movie, kMovie, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("T").value_or("")); });
}
ZDL_Exception ZDL_MovieAnnotSetTitle(ZDL_Annot movie, ZDL_UString title) {
    return EditTyped(movie, kMovie,
                     [&](const Annot& a) { a.Put("T", Value::TextString(corvan::TextOf(title, "title"))); });
}
ZDL_Exception ZDL_MovieAnnotIsToBePlayed(ZDL_Annot movie, bool* result) {
    // /A is true, false, or an activation dictionary, which plays; missing, it plays (ISO 32000, 13.4).
    return QueryTyped(movie, kMovie, result, [](const Annot& a) { return a.Bool("A").value_or(true); });
}
ZDL_Exception ZDL_MovieAnnotSetToBePlayed(ZDL_Annot movie, bool isplay) {
    return EditTyped(movie, kMovie, [&](const Annot& a) {
        if (isplay && a.Kind("A") == ObjKind::Dict) return;  // its activation settings play it already
        a.Put("A", Value::Bool(isplay));
    });
}

// ---- Sounds

ZDL_Exception ZDL_SoundAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapObj(d, kSound); });
}
ZDL_Exception ZDL_SoundAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return GiveAnnot(result, [&] { return WrapAnnot(ann, kSound); });
}
namespace {

/// A sound annotation has a sound (ISO 32000 Table 191): a silent one of no samples until another is set.
void GiveSilence(ZDL_PDFDoc doc, ZDL_Annot handle) {
    auto& file = corvan::Resolve(doc)->File();
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Sound"));
        c.Put("R", Value::Number(8000));
        c.Put("C", Value::Number(1));
        c.Put("B", Value::Number(8));
        c.Put("E", Value::Name("Raw"));
        c.SetStreamData(nullptr, 0);
    });
    AnnotOf(handle)->Put("Sound", Value::Reference(stream));
}

}  // namespace

ZDL_Exception ZDL_SoundAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Sound, pos);
        GiveSilence(doc, handle);
        return handle;
    });
}
ZDL_Exception ZDL_SoundAnnotCreateWithData(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Filter no_own_stream,
                                           int32_t sample_bits, int32_t sample_freq, int32_t num_channels,
                                           ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        if (sample_bits != 8 && sample_bits != 16 && sample_bits != 24 && sample_bits != 32)
            throw Error("A sample has 8, 16, 24 or 32 bits");
        if (sample_freq <= 0) throw Error("The sampling rate is above 0");
        if (num_channels <= 0) throw Error("A sound has one channel or more");
        const auto document = corvan::Resolve(doc);
        const auto filter = corvan::Resolve(no_own_stream);
        if (filter->HasOwner()) throw Error("The filter is attached to another one");
        filter->RequireInput();
        const auto samples = filter->ReadRest();
        // The filter is the library's now, and it is used up.
        corvan::Unregister(no_own_stream);
        auto& file = document->File();
        const int stream = file.CreateObject(Value::Dict());
        file.Visit({stream, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("Sound"));
            c.Put("R", Value::Number(sample_freq));
            c.Put("C", Value::Number(num_channels));
            c.Put("B", Value::Number(sample_bits));
            c.Put("E", Value::Name(sample_bits == 8 ? "Raw" : "Signed"));
        });
        corvan::content::StoreCompressed(*document, stream, std::string(samples.begin(), samples.end()));
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Sound, pos);
        AnnotOf(handle)->Put("Sound", Value::Reference(stream));
        return handle;
    });
}
ZDL_Exception ZDL_SoundAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result) {
    return GiveAnnot(result, [&] {
        const ZDL_Rect rect = IconRect(pos);
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Sound, &rect);
        GiveSilence(doc, handle);
        return handle;
    });
}
ZDL_Exception ZDL_SoundAnnotGetSoundStream(ZDL_Annot sound, ZDL_Obj* result) {
    return QueryTyped(sound, kSound, result, [](const Annot& a) { return a.Child("Sound"); });
}
ZDL_Exception ZDL_SoundAnnotSetSoundStream(ZDL_Annot sound, ZDL_Obj icon) {
    return EditTyped(sound, kSound, [&](const Annot& a) {
        RequireSameDocument(a, icon);
        if (KindOf(icon) != ObjKind::Stream || corvan::Resolve(icon)->Number() <= 0)
            throw Error("A sound is an indirect stream");
        a.PutObject("Sound", icon);
    });
}
ZDL_Exception ZDL_SoundAnnotGetIcon(ZDL_Annot sound, ZDL_SoundIcon* result) {
    return QueryTyped(sound, kSound, result, [](const Annot& a) {
        return EnumOfName(a.Name("Name"), kSoundIcons, ZDL_SoundIcon_Unknown, ZDL_SoundIcon_Speaker);
    });
}
ZDL_Exception ZDL_SoundAnnotSetIcon(ZDL_Annot sound, ZDL_SoundIcon type) {
    return EditTyped(sound, kSound,
                     [&](const Annot& a) { SetIconName(a, NameOfEnum(type, kSoundIcons, "sound icon")); });
}
ZDL_Exception ZDL_SoundAnnotGetIconName(ZDL_Annot sound, const char** result) {
    return QueryTyped(sound, kSound, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Speaker")); });
}
ZDL_Exception ZDL_SoundAnnotSetIconName(ZDL_Annot sound, const char* type) {
    return EditTyped(sound, kSound, [&](const Annot& a) { SetIconName(a, corvan::CStringOf(type, "type")); });
}

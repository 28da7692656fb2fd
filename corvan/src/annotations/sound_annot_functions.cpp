// The flat interface of sound annotations.
#include "annotations/typed.hpp"
#include "content/object_reading.hpp"
#include "filters/filter.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

// Creates sound annotations and reads or changes their sound and icon. The two create functions
// that take no samples pass the new annotation to GiveSilence, so it has a Sound stream from the
// start, while the one that takes a filter builds that stream from the bytes the filter yields.
// Getters run through QueryTyped and setters through EditTyped, with kSound as the accepted type.
// Bad arguments are reported by throwing Error inside the callback.
constexpr Types kSound = {ZDL_AnnotType_Sound};
// One table serves both directions, enum to name and name to enum. No values are listed beside the
// names, so position alone ties a name to its ZDL_SoundIcon value, and reordering the table would
// change which icon is written.
constexpr const char* kSoundIcons[] = {"Speaker", "Mic"};

}  // namespace

ZDL_Exception ZDL_SoundAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kSound); });
}
ZDL_Exception ZDL_SoundAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kSound); });
}
namespace {

/// A sound annotation has a sound (ISO 32000 Table 191): a silent one of no samples until another is set.
void GiveSilence(ZDL_PDFDoc doc, ZDL_Annot handle) {
    auto& file = corvan::Resolve(doc)->File();
    const int stream = file.CreateObject(Value::Dict());
    // The sound must be a stream object of its own, so it is made first and filled in here through
    // its object number. The entries describe 8000 samples a second, one channel and 8 unsigned
    // bits per sample.
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Sound"));
        c.Put("R", Value::Number(8000));
        c.Put("C", Value::Number(1));
        c.Put("B", Value::Number(8));
        c.Put("E", Value::Name("Raw"));
        // Setting data of length 0 is what turns the plain dictionary into a stream; without it
        // Sound would refer to a dictionary.
        c.SetStreamData(nullptr, 0);
    });
    AnnotOf(handle)->Put("Sound", Value::Reference(stream));
}

}  // namespace

ZDL_Exception ZDL_SoundAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Sound, pos);
        GiveSilence(doc, handle);
        return handle;
    });
}
ZDL_Exception ZDL_SoundAnnotCreateWithData(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Filter no_own_stream,
                                           int32_t sample_bits, int32_t sample_freq, int32_t num_channels,
                                           ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        // The three numbers are checked before the filter is touched, so a call refused here
        // leaves the caller's filter unread and still registered.
        if (sample_bits != 8 && sample_bits != 16 && sample_bits != 24 && sample_bits != 32)
            throw Error("A sample has 8, 16, 24 or 32 bits");
        if (sample_freq <= 0) throw Error("The sampling rate is above 0");
        if (num_channels <= 0) throw Error("A sound has one channel or more");
        const auto document = corvan::Resolve(doc);
        const auto filter = corvan::Resolve(no_own_stream);
        // A filter that feeds another one cannot be drained here, since its owner reads from it
        // too.
        if (filter->HasOwner()) throw Error("The filter is attached to another one");
        filter->RequireInput();
        const auto samples = filter->ReadRest();
        // The filter is the library's now, and it is used up.
        corvan::Unregister(no_own_stream);
        auto& file = document->File();
        const int stream = file.CreateObject(Value::Dict());
        // The entries repeat the caller's format as given. Nothing compares it with the number of
        // bytes read, so the caller has to pass the values the samples were recorded with.
        file.Visit({stream, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("Sound"));
            c.Put("R", Value::Number(sample_freq));
            c.Put("C", Value::Number(num_channels));
            c.Put("B", Value::Number(sample_bits));
            // Samples of 8 bits are marked as unsigned, wider ones as two's complement: 8 gives
            // Raw, 16 gives Signed.
            c.Put("E", Value::Name(sample_bits == 8 ? "Raw" : "Signed"));
        });
        corvan::content::StoreCompressed(*document, stream, std::string(samples.begin(), samples.end()));
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Sound, pos);
        AnnotOf(handle)->Put("Sound", Value::Reference(stream));
        return handle;
    });
}
ZDL_Exception ZDL_SoundAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        // The point becomes a rectangle of icon size first, because CreateTyped takes only
        // rectangles.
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
        // The annotation will refer to the stream by object number, which has a meaning only
        // within one document.
        RequireSameDocument(a, icon);
        // Despite its name, `icon` is the sound stream. A direct object has no positive object
        // number and is refused, as PDF streams are always indirect.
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
    // A missing Name reads as "Speaker", in line with the ZDL_SoundIcon_Speaker passed by
    // ZDL_SoundAnnotGetIcon. A name outside kSoundIcons is returned as it stands.
    return QueryTyped(sound, kSound, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("Speaker")); });
}
ZDL_Exception ZDL_SoundAnnotSetIconName(ZDL_Annot sound, const char* type) {
    return EditTyped(sound, kSound, [&](const Annot& a) { SetIconName(a, corvan::CStringOf(type, "type")); });
}

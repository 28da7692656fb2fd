/*
 * Gathers all that one drawing needs into a single DrawSettings value and converts colours between
 * sRGB and CMYK through lcms2. Setters store their values under the rasterizer's mutex;
 * SettingsFor copies them under the same mutex, releases it, and then adds what depends on the
 * page's document: layers, overprint, managed colours and made appearances. A drawing therefore
 * works from its own copy and is not disturbed by later setters. The colour transforms are shared
 * by the whole process, one for each direction, and are replaced when the default CMYK profile
 * changes.
 */
#include "rendering/rasterizer.hpp"

#include <lcms2.h>

#include "colour/icc.hpp"
#include "objects/dict_entries.hpp"
#include "rendering/made_appearances.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;

namespace {

/// Whether the document names a PDF/X output intent, under which overprint is shown.
bool DeclaresPdfX(Document& document) {
    const ZDL_Obj catalog = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, 0)), {"Root"});
    const ZDL_Obj intents = catalog ? ObjNode::ChildOf(Resolve(catalog), {"OutputIntents"}) : nullptr;
    if (!intents) return false;
    size_t count = 0;
    // An entry that is not an array counts as having no intents, so the loop is skipped and the
    // answer is false.
    Resolve(intents)->Visit([&](ObjCursor& c) { count = c.Kind() == ObjKind::Array ? c.Size() : 0; });
    for (size_t i = 0; i < count; ++i) {
        const ZDL_Obj intent = ObjNode::ChildOf(Resolve(intents), {"", int(i)});
        if (intent && NameEntry(intent, "S") == "GTS_PDFX") return true;
    }
    return false;
}

/// One lcms2 transform between sRGB and a CMYK profile, kept while the profile is the default one.
struct CmykTransform {
    icc::ProfilePtr cmyk, rgb;
    cmsHTRANSFORM transform = nullptr;
    CmykTransform(icc::ProfilePtr profile, icc::ProfilePtr srgb, bool to_cmyk)
        : cmyk(std::move(profile)), rgb(std::move(srgb)) {
        // The pair is taken from the members, because the constructor's parameters have already
        // been moved from.
        const auto [from, to] = to_cmyk ? std::pair(rgb, cmyk) : std::pair(cmyk, rgb);
        // The formats set the buffer sizes: 8 bits a channel, so 100 pixels are 400 bytes of CMYK
        // and 300 of RGB. lcms2 returns null on failure, which the destructor and
        // ManagedConversion both test for.
        transform = cmsCreateTransform(from->Handle(), to_cmyk ? TYPE_RGB_8 : TYPE_CMYK_8, to->Handle(),
                                       to_cmyk ? TYPE_CMYK_8 : TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_BLACKPOINTCOMPENSATION);
    }
    ~CmykTransform() {
        if (transform) cmsDeleteTransform(transform);
    }
    // A copy would delete the same transform twice.
    CmykTransform(const CmykTransform&) = delete;
    CmykTransform& operator=(const CmykTransform&) = delete;
};

/// The conversion of one direction, through a transform made once for each default CMYK profile.
std::function<void(const uint8_t*, uint8_t*, size_t)> ManagedConversion(bool to_cmyk) {
    if (!icc::ColorManagement()) return {};
    const icc::ProfilePtr cmyk = icc::DefaultCmyk();
    if (!cmyk) return {};
    static std::mutex mutex;
    static std::shared_ptr<CmykTransform> cached[2];
    std::shared_ptr<CmykTransform> transform;
    {
        std::lock_guard lock(mutex);
        auto& slot = cached[to_cmyk ? 1 : 0];
        // Profiles are compared by pointer, so a new default profile object causes a rebuild. A
        // transform that could not be made stays in its slot too, and is not tried again until the
        // profile changes.
        if (!slot || slot->cmyk != cmyk) slot = std::make_shared<CmykTransform>(cmyk, icc::Srgb(), to_cmyk);
        // This copy keeps the transform alive for conversions already handed out, even after the
        // slot is given a new one.
        transform = slot;
    }
    if (!transform->transform) return {};
    // lcms2 transforms may be shared by threads; each call carries its own buffers.
    return [transform](const uint8_t* in, uint8_t* out, size_t count) {
        cmsDoTransform(transform->transform, in, out, cmsUInt32Number(count));
    };
}

}  // namespace

std::function<void(const uint8_t*, uint8_t*, size_t)> ManagedCmykConversion() {
    return ManagedConversion(false);
}

std::function<void(const uint8_t*, uint8_t*, size_t)> ManagedRgbToCmykConversion() {
    return ManagedConversion(true);
}

void Rasterizer::SetOverprint(ZDL_OverprintPreviewMode mode) {
    if (mode < ZDL_Overprint_Off || mode > ZDL_Overprint_PDFX) {
        throw Error("Unknown overprint mode " + std::to_string(mode));
    }
    std::lock_guard lock(m_mutex);
    m_overprint = mode;
}

void Rasterizer::SetPostProcess(ZDL_ColorPostProcessMode mode) {
    if (mode < ZDL_ColorPostProcess_None || mode > ZDL_ColorPostProcess_Grayscale) {
        throw Error("Unknown colour post-processing mode " + std::to_string(mode));
    }
    std::lock_guard lock(m_mutex);
    // The cast relies on both enumerations giving the same numbers to the same modes; PostProcess
    // casts back the same way.
    m_settings.post_process = engine::ColorPostProcess(mode);
}

ZDL_ColorPostProcessMode Rasterizer::PostProcess() const {
    std::lock_guard lock(m_mutex);
    return ZDL_ColorPostProcessMode(m_settings.post_process);
}

void Rasterizer::SetReport(ZDL_RasterizerErrorReportProc proc, void* data) {
    std::lock_guard lock(m_mutex);
    m_report = proc;
    m_report_data = data;
}

void Rasterizer::SetAppearanceState(const Document& document, int number, ZDL_AnnotViewState state) {
    static constexpr char kKeys[] = {'N', 'R', 'D'};
    if (state < ZDL_AnnotViewState_Normal || state > ZDL_AnnotViewState_Down) {
        throw Error("Unknown annotation view state " + std::to_string(state));
    }
    std::lock_guard lock(m_mutex);
    // States belong to the pages of one document; object numbers of another would name other annotations.
    if (m_states_document != &document) m_appearance_states.clear();
    m_states_document = &document;
    // The state indexes kKeys directly, which is why its range is checked first. N, R and D are
    // the PDF keys for the normal, rollover and down appearances.
    m_appearance_states[number] = kKeys[state];
}

engine::DrawSettings Rasterizer::SettingsFor(const Page& page) const {
    const auto document = page.Doc();
    std::unique_lock lock(m_mutex);
    engine::DrawSettings settings = m_settings;
    const auto layers = m_layers;
    const ZDL_OverprintPreviewMode overprint = m_overprint;
    if (m_states_document == document.get()) settings.appearance_states = m_appearance_states;
    if (m_report) {
        const ZDL_RasterizerErrorReportProc proc = m_report;
        void* const data = m_report_data;
        // The procedure and its data are captured by value, so a drawing keeps the pair it began
        // with even if SetReport is called meanwhile.
        settings.report = [proc, data](const std::string& message) { proc(message.c_str(), data); };
    }
    // The lock ends here because the steps below read the document and may take long; setters need
    // not wait for them. The local layers pointer keeps the context alive if SetLayers replaces
    // it.
    lock.unlock();
    if (layers) settings.layers = layers->Snapshot(*document);
    // The document is searched for a PDF/X intent only in the PDF/X mode.
    settings.overprint = overprint == ZDL_Overprint_On || (overprint == ZDL_Overprint_PDFX && DeclaresPdfX(*document));
    settings.cmyk_to_rgb = ManagedCmykConversion();
    if (settings.annotations) settings.annotations_from = MadeAppearances(page);
    return settings;
}

}  // namespace corvan

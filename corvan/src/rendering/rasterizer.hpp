// A rasterizer: the settings of drawing, kept between pages, and the layers and error report they draw with.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "corvan/rendering.h"
#include "engine/pdf_file.hpp"
#include "layers/layers.hpp"
#include "page/page.hpp"
#include "runtime/handles.hpp"

namespace corvan {

class Rasterizer {
public:
    template <class Change>
    void Update(Change&& change) {
        std::lock_guard lock(m_mutex);
        change(m_settings);
    }
    void SetLayers(std::shared_ptr<LayerContext> context) {
        std::lock_guard lock(m_mutex);
        m_layers = std::move(context);
    }
    void SetOverprint(ZDL_OverprintPreviewMode mode);
    ZDL_OverprintPreviewMode Overprint() const {
        std::lock_guard lock(m_mutex);
        return m_overprint;
    }
    void SetPostProcess(ZDL_ColorPostProcessMode mode);
    ZDL_ColorPostProcessMode PostProcess() const;
    void SetReport(ZDL_RasterizerErrorReportProc proc, void* data);
    /// The appearance to draw for the annotation whose dictionary is object `number` of `document`.
    void SetAppearanceState(const Document& document, int number, ZDL_AnnotViewState state);

    /// What a drawing of a page of `page`'s document uses: the settings, the layers as they are now, the CMYK
    /// profile when colours are managed, the error report, and the overprint mode for that document.
    engine::DrawSettings SettingsFor(const Page& page) const;

private:
    mutable std::mutex m_mutex;
    engine::DrawSettings m_settings;
    std::shared_ptr<LayerContext> m_layers;
    ZDL_OverprintPreviewMode m_overprint = ZDL_Overprint_Off;
    ZDL_RasterizerErrorReportProc m_report = nullptr;
    void* m_report_data = nullptr;
    const Document* m_states_document = nullptr;  // compared only, never followed
    std::map<int, char> m_appearance_states;
};

/// Pixels that the library made for its caller.
struct OwnedBitmap {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> pixels;
};

/// What a chunked drawing into a file has done.
struct ChunkProgress {
    int rows = 0;
    bool complete = false;
};

/// Converts DeviceCMYK pixels through the library's CMYK profile into sRGB, while colours are managed; empty
/// otherwise, or when the profile cannot be read.
std::function<void(const uint8_t*, uint8_t*, size_t)> ManagedCmykConversion();
/// Converts sRGB pixels (3 bytes each) into CMYK ones (4 bytes each) through the library's CMYK profile, while
/// colours are managed; empty otherwise, or when the profile cannot be read.
std::function<void(const uint8_t*, uint8_t*, size_t)> ManagedRgbToCmykConversion();

template <>
struct HandleObject<ZDL_PDFRasterizer> {
    using type = Rasterizer;
};
template <>
struct HandleObject<ZDL_OwnedBitmap> {
    using type = OwnedBitmap;
};
template <>
struct HandleObject<ZDL_ChunkRenderer> {
    using type = ChunkProgress;
};

}  // namespace corvan

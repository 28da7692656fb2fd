// "optimizerOptimize": four settings structures filled from dictionaries, every key read before the call.
#include "corvan/optimizer.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// A number truncated toward zero to 64 bits, as an unsigned pattern: -1 gives every bit set.
uint64_t Unsigned64(const WorkerDictionary& settings, const char* key) {
    return NumberArgument<uint64_t>(settings, key);
}

ZDL_OptimizerImageSettings ImageSettings(const WorkerDictionary& data, const char* key) {
    const WorkerDictionary s = RequireDictionary(data, key);
    ZDL_OptimizerImageSettings out{};
    out.m_max_pixels = Unsigned64(s, "m_max_pixels");
    out.m_compression_mode = ZDL_OptimizerCompression(RequireInt(s, "m_compression_mode"));
    out.m_downsample_mode = ZDL_OptimizerDownsample(RequireInt(s, "m_downsample_mode"));
    out.m_quality = NumberArgument<uint32_t>(s, "m_quality");
    out.m_max_dpi = RequireNumber(s, "m_max_dpi");
    out.m_resample_dpi = RequireNumber(s, "m_resample_dpi");
    out.m_force_recompression = RequireBool(s, "m_force_recompression");
    out.m_force_changes = RequireBool(s, "m_force_changes");
    return out;
}

ZDL_OptimizerMonoImageSettings MonoSettings(const WorkerDictionary& data) {
    const WorkerDictionary s = RequireDictionary(data, "mono_image_settings");
    ZDL_OptimizerMonoImageSettings out{};
    out.m_max_pixels = Unsigned64(s, "m_max_pixels");
    out.m_compression_mode = ZDL_OptimizerCompression(RequireInt(s, "m_compression_mode"));
    out.m_downsample_mode = ZDL_OptimizerDownsample(RequireInt(s, "m_downsample_mode"));
    out.m_max_dpi = RequireNumber(s, "m_max_dpi");
    out.m_resample_dpi = RequireNumber(s, "m_resample_dpi");
    // Sent in tenths of the library's unit.
    out.m_jbig2_threshold = RequireNumber(s, "m_jbig2_threshold") / 10.0;
    out.m_force_recompression = RequireBool(s, "m_force_recompression");
    out.m_force_changes = RequireBool(s, "m_force_changes");
    return out;
}

void Optimize(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(RequireHandle(data, "doc")));
    const ZDL_OptimizerImageSettings colour = ImageSettings(data, "color_image_settings");
    const ZDL_OptimizerImageSettings gray = ImageSettings(data, "grayscale_image_settings");
    const ZDL_OptimizerMonoImageSettings mono = MonoSettings(data);
    const WorkerDictionary t = RequireDictionary(data, "text_settings");
    ZDL_OptimizerTextSettings text{};
    text.m_subset_fonts = RequireBool(t, "m_subset_fonts");
    text.m_embed_fonts = RequireBool(t, "m_embed_fonts");
    const bool remove_custom = RequireBool(data, "remove_custom");
    Common::ThrowOnError(ZDL_OptimizerOptimize(doc, &colour, &gray, &mono, &text, remove_custom));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterHandWrittenCommand_OptimizerOptimize(PDFWorkerInstance& worker) {
    /// Recompresses and resamples the document's images and subsets or embeds its fonts as the settings say.
    /// Keys: `doc`: PDFDoc handle, `color_image_settings`, `grayscale_image_settings`: {m_max_pixels,
    /// m_compression_mode, m_downsample_mode, m_quality, m_max_dpi, m_resample_dpi, m_force_recompression,
    /// m_force_changes}, `mono_image_settings`: {m_max_pixels, m_compression_mode, m_downsample_mode, m_max_dpi,
    /// m_resample_dpi, m_jbig2_threshold (tenths), m_force_recompression, m_force_changes}, `text_settings`:
    /// {m_subset_fonts, m_embed_fonts}, `remove_custom`: boolean. Reply: nothing.
    worker.RegisterLibraryCommand("optimizerOptimize", Optimize);
}

}  // namespace zandrel

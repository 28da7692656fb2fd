// Images made smaller: resampled to the resolution they are placed at, and coded again.
#pragma once

#include <optional>

#include "corvan/optimizer.h"
#include "open_document/document.hpp"

namespace corvan::optimizer {

/// The settings of one kind of image, monochrome ones included.
struct ImageRules {
    uint64_t max_pixels = 0;
    ZDL_OptimizerCompression compression = ZDL_OptimizerCompression_Retain;
    ZDL_OptimizerDownsample downsample = ZDL_OptimizerDownsample_Off;
    int quality = 85;
    double max_dpi = 0, resample_dpi = 0;
    double threshold = 5;  // of monochrome images
    bool force_recompression = false, force_changes = false;
};

ImageRules RulesOf(const ZDL_OptimizerImageSettings& settings);
ImageRules RulesOf(const ZDL_OptimizerMonoImageSettings& settings);

/// Resamples and codes image object `number` again as `rules` ask; `placed` is the resolution of its largest
/// placement, if a page draws it. True when the image changed.
bool OptimizeImage(Document& document, int number, std::optional<double> placed, const ImageRules& colour,
                   const ImageRules& gray, const ImageRules& mono);

}  // namespace corvan::optimizer

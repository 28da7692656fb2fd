// The optimizer: makes a document smaller without changing how it looks, in place.
//
// Images are resampled to the resolution at which the pages place them (the largest placement counts) and
// recompressed; fonts are embedded and subset; unused objects go, and uncompressed streams other than XMP metadata
// are Flate-compressed. A value of 0 in a limit means no limit, so that settings left out change no image.
#pragma once

#include "corvan/core.h"

/// How images are stored.
ZDL_ENUM(ZDL_OptimizerCompression){
    /// As they are, unless they are resampled; then in the same kind (Flate for all but JPEG and Group 4).
    ZDL_OptimizerCompression_Retain,
    ZDL_OptimizerCompression_Flate,
    /// Colour and gray images only.
    ZDL_OptimizerCompression_JPEG,
    /// CCITT Group 4, for monochrome images only.
    ZDL_OptimizerCompression_CCITTG4,
};

ZDL_ENUM(ZDL_OptimizerDownsample){
    /// No image is resampled.
    ZDL_OptimizerDownsample_Off,
    /// Each new pixel is the average of the pixels it covers.
    ZDL_OptimizerDownsample_Average,
};

/// Colour and grayscale images.
typedef struct ZDL_OptimizerImageSettings {
    /// An image of more pixels is resampled to fit; 0: no limit.
    uint64_t m_max_pixels;
    ZDL_OptimizerCompression m_compression_mode;
    ZDL_OptimizerDownsample m_downsample_mode;
    /// JPEG quality from 1 to 100; 0: 85.
    uint32_t m_quality;
    /// An image placed at more dots per inch is resampled to `m_resample_dpi` (0: to this); 0: no limit.
    double m_max_dpi;
    double m_resample_dpi;
    /// Codes an image again even when it is already stored as asked.
    uint8_t m_force_recompression;
    /// Keeps a new coding that is not smaller than the old one.
    uint8_t m_force_changes;
} ZDL_OptimizerImageSettings;

/// Monochrome images: 1 bit a pixel, image masks included.
typedef struct ZDL_OptimizerMonoImageSettings {
    uint64_t m_max_pixels;
    ZDL_OptimizerCompression m_compression_mode;
    ZDL_OptimizerDownsample m_downsample_mode;
    double m_max_dpi;
    double m_resample_dpi;
    /// How readily a resampled pixel turns black, from above 0 to below 10: it does when more than (10 - t) / 10
    /// of what it covers is black; 0 takes one half.
    double m_jbig2_threshold;
    uint8_t m_force_recompression;
    uint8_t m_force_changes;
} ZDL_OptimizerMonoImageSettings;

typedef struct ZDL_OptimizerTextSettings {
    /// Writes embedded TrueType CID fonts as subsets of the glyphs the content shows.
    uint8_t m_subset_fonts;
    /// Embeds the programs of standard fonts, and of TrueType fonts that the system has.
    uint8_t m_embed_fonts;
} ZDL_OptimizerTextSettings;

/// Optimizes `doc`; `remove_custom` also removes application data (/PieceInfo) that viewers do not show.
ZDL_API ZDL_Exception ZDL_OptimizerOptimize(ZDL_PDFDoc doc, const ZDL_OptimizerImageSettings* color_image_settings,
                                            const ZDL_OptimizerImageSettings* grayscale_image_settings,
                                            const ZDL_OptimizerMonoImageSettings* mono_image_settings,
                                            const ZDL_OptimizerTextSettings* text_settings, bool remove_custom);

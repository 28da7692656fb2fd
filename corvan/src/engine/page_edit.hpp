// Reading and changing the attributes of one page: its boxes, rotation, user unit and scale. Edits are recorded
// with Changed.
#pragma once

#include <optional>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// The page boxes, in the order of ISO 32000.
enum class PageBox { Media, Crop, Bleed, Trim, Art };

/// The box as the page is shown: the media box defaults to US Letter, the crop box to the media box and the other
/// three to the crop box; every box lies within the media box.
Box ReadBox(PdfFile& file, int page, PageBox box);
/// Writes the page's own entry for the box; without a box the entry goes, so that the default or an inherited one
/// holds again. The media box cannot go.
void WriteBox(PdfFile& file, int page, PageBox box, const std::optional<Box>& value);
/// Sets /Rotate to `quarter_turns` (0 to 3) times 90.
void WriteRotation(PdfFile& file, int page, int quarter_turns);
/// /UserUnit, 1 when the page has none.
double UserUnit(PdfFile& file, int page);
void WriteUserUnit(PdfFile& file, int page, double unit);
/// Scales the page about the origin: its boxes, its content and the geometry of its annotations.
void ScalePage(PdfFile& file, int page, double factor);

}  // namespace corvan::engine

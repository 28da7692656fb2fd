// What markup annotations share, which the square, circle and free text functions use too.
#pragma once

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"

namespace corvan::annotations {

/// The annotation behind a handle, which must be a markup annotation.
std::shared_ptr<Annot> MarkupOf(ZDL_Annot handle);
/// The insets of /RD, as a rectangle of the four of them.
Box Padding(const Annot& annot);
void SetPadding(const Annot& annot, const ZDL_Rect* rd);
/// The insets as a record, attached to /RD.
ZDL_Rect PaddingRecord(const Annot& annot);
/// The content box (/Rect within the insets) as a record.
ZDL_Rect ContentRecord(const Annot& annot);
void SetContentRect(const Annot& annot, const ZDL_Rect* cr);
Components InteriorOf(const Annot& annot);
void SetInterior(const Annot& annot, ZDL_ColorPt colour, int32_t count);
/// Makes `popup` the pop-up of `parent` (/Popup, when `parent` is a markup annotation) and `parent` its /Parent;
/// a pop-up or parent that either had before lets go of it, so that the two entries always name each other.
/// A null `parent` frees the pop-up.
void PairPopup(const Annot* parent, const Annot& popup);

}  // namespace corvan::annotations

// Stamps: a text, an image or the content of a page placed on chosen pages of a document, in front of their
// content or behind it, or as an annotation, and found and removed again later.
//
// The stamp is drawn by a form XObject of its own. In the page's content it is a content stream of its own, marked
// as the library's stamp so that ZDL_StamperDeleteStamps finds it after a save and a reopen; as an annotation it is
// a /Stamp annotation with the same mark. A stamp that does not show on screen or in print is drawn in an optional
// content group whose usage says so (ISO 32000 8.11.4.4), or, as an annotation, has the matching flags.
#pragma once

#include "corvan/colour.h"
#include "corvan/core.h"
#include "corvan/font.h"

ZDL_HANDLE(Stamper);

/// What the two numbers of a stamp's size mean. A number that is 0 or less follows the other one, so that the
/// stamp keeps its proportions; with both so, the stamp keeps its own size.
ZDL_ENUM(ZDL_StamperSizeType){
    /// `a` and `b`: the stamp's width and height as parts of the page's width and height, as shown.
    ZDL_StamperSizeType_Relative,
    /// `a` and `b`: the width and height in points.
    ZDL_StamperSizeType_Absolute,
    /// `a`: the font size of a text stamp in points; an image or a page keeps its own size.
    ZDL_StamperSizeType_FontSize,
};

ZDL_ENUM(ZDL_StamperHorizontalAlignment){ZDL_StamperHorizontalAlignment_Left, ZDL_StamperHorizontalAlignment_Center,
                                         ZDL_StamperHorizontalAlignment_Right};
ZDL_ENUM(ZDL_StamperVerticalAlignment){ZDL_StamperVerticalAlignment_Bottom, ZDL_StamperVerticalAlignment_Center,
                                       ZDL_StamperVerticalAlignment_Top};
/// How the lines of a text stamp stand to each other.
ZDL_ENUM(ZDL_StamperTextAlignment){ZDL_StamperTextAlignment_Left, ZDL_StamperTextAlignment_Center,
                                   ZDL_StamperTextAlignment_Right};

/// A stamper of the given size. Until the setters say otherwise: Helvetica in black, left-aligned lines, opaque,
/// unturned, centred on the page, in front of the content, shown on screen and in print.
ZDL_API ZDL_Exception ZDL_StamperCreate(ZDL_StamperSizeType size_type, double a, double b, ZDL_Stamper* result);
ZDL_API ZDL_Exception ZDL_StamperDestroy(ZDL_Stamper stamp);
/// Places the stamp on each page of `dest_pages` in `dest_doc`. The image, font and page may be of another
/// document: what they use is copied. Lines of the text are parted by line feeds.
ZDL_API ZDL_Exception ZDL_StamperStampImage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Image img,
                                            ZDL_PageSet dest_pages);
ZDL_API ZDL_Exception ZDL_StamperStampPage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Page page,
                                           ZDL_PageSet dest_pages);
ZDL_API ZDL_Exception ZDL_StamperStampText(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_UString txt,
                                           ZDL_PageSet dest_pages);
/// The font of text stamps: a simple font in WinAnsiEncoding, or a font of the Identity encodings.
ZDL_API ZDL_Exception ZDL_StamperSetFont(ZDL_Stamper stamp, ZDL_Font font);
/// The colour of text stamps: 1 colorant gray, 3 RGB, 4 CMYK.
ZDL_API ZDL_Exception ZDL_StamperSetFontColor(ZDL_Stamper stamp, ZDL_ColorPt font_color);
ZDL_API ZDL_Exception ZDL_StamperSetTextAlignment(ZDL_Stamper stamp, ZDL_StamperTextAlignment text_alignment);
/// From 0 (invisible) to 1 (opaque).
ZDL_API ZDL_Exception ZDL_StamperSetOpacity(ZDL_Stamper stamp, double opacity);
/// Degrees counter-clockwise, about the stamp's centre.
ZDL_API ZDL_Exception ZDL_StamperSetRotation(ZDL_Stamper stamp, double rotation);
ZDL_API ZDL_Exception ZDL_StamperSetAsBackground(ZDL_Stamper stamp, bool background);
ZDL_API ZDL_Exception ZDL_StamperSetAsAnnotation(ZDL_Stamper stamp, bool annotation);
ZDL_API ZDL_Exception ZDL_StamperShowsOnScreen(ZDL_Stamper stamp, bool on_screen);
ZDL_API ZDL_Exception ZDL_StamperShowsOnPrint(ZDL_Stamper stamp, bool on_print);
ZDL_API ZDL_Exception ZDL_StamperSetAlignment(ZDL_Stamper stamp, ZDL_StamperHorizontalAlignment horizontal_alignment,
                                              ZDL_StamperVerticalAlignment vertical_alignment);
/// How far the stamp stands from where its alignment puts it, towards the page's centre (points, or percent of the
/// page's width and height as shown); for a centred stamp, to the right and up.
ZDL_API ZDL_Exception ZDL_StamperSetPosition(ZDL_Stamper stamp, double horizontal_distance, double vertical_distance,
                                             bool use_percentage);
ZDL_API ZDL_Exception ZDL_StamperSetSize(ZDL_Stamper stamp, ZDL_StamperSizeType size_type, double a, double b);
/// Removes every stamp of this library from the pages, in content and as annotations.
ZDL_API ZDL_Exception ZDL_StamperDeleteStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set);
/// Whether any of the pages carries a stamp of this library.
ZDL_API ZDL_Exception ZDL_StamperHasStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set, bool* result);

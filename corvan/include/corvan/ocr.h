// Optical character recognition by Tesseract (the Debian package tesseract-ocr): the words on pages and images,
// found with their boxes, and put over the pages as invisible text that can be selected and searched.
//
// The words travel as JSON, {"pages": [{"number": n, "words": [{"text", "x1", "y1", "x2", "y2", "confidence"}]}]},
// or as XML, <ocr><page number="n"><word x1=".." y1=".." x2=".." y2=".." confidence="..">text</word></page></ocr>;
// boxes are in the page's user space, confidence from 0 to 100. Options (a dictionary, or null): Language (text,
// Tesseract's language codes such as "eng" or "eng+deu"; "eng" to begin with) and DPI (number, 300) at which pages
// are drawn for recognition.
#pragma once

#include "corvan/core.h"

/// Whether the tesseract program is found on PATH.
ZDL_API ZDL_Exception ZDL_OCRModuleIsModuleAvailable(bool* result);
/// Appends a page of the image file `src` to `dst`, with the words recognised on it as invisible text.
ZDL_API ZDL_Exception ZDL_OCRModuleImageToPDF(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options);
/// Puts the words recognised on each page of `dst` over it as invisible text.
ZDL_API ZDL_Exception ZDL_OCRModuleProcessPDF(ZDL_PDFDoc dst, ZDL_Obj options);
/// Appends a page of the image file `src` to `dst`, without text, and gives the words recognised on it.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRJsonFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options,
                                                       ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRXmlFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options,
                                                      ZDL_UString* result);
/// The words recognised on each page of `src`, which does not change.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRJsonFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRXmlFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result);
/// Puts the words of the JSON or XML over the pages that they name, as invisible text; a page that is not in
/// `dst` is an error, and malformed text changes nothing.
ZDL_API ZDL_Exception ZDL_OCRModuleApplyOCRJsonToPDF(ZDL_PDFDoc dst, ZDL_UString json);
ZDL_API ZDL_Exception ZDL_OCRModuleApplyOCRXmlToPDF(ZDL_PDFDoc dst, ZDL_UString xml);

// Layout elements: pages of positioned text, paths and images, in the library's own JSON format
// (docs/layout-elements.md), made into a new document.
#pragma once

#include "corvan/core.h"

/// A new document of the pages that the layout elements `buf` describe; bytes of any other kind are refused.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromLayoutEls(ZDL_Bytes buf, ZDL_PDFDoc* result);

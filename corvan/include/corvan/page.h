// Pages and their geometry.
#pragma once

#include "corvan/core.h"

/// The page boxes of ISO 32000.
ZDL_ENUM(ZDL_PageBox){ZDL_PageBox_Media, ZDL_PageBox_Crop, ZDL_PageBox_Bleed, ZDL_PageBox_Trim, ZDL_PageBox_Art};

/// Quarter turns clockwise.
ZDL_ENUM(ZDL_PageRotate){ZDL_PageRotate_0, ZDL_PageRotate_90, ZDL_PageRotate_180, ZDL_PageRotate_270};

/// False for the null page and for a page that is no longer in its document.
ZDL_API ZDL_Exception ZDL_PageIsValid(ZDL_Page page, bool* result);
ZDL_API ZDL_Exception ZDL_PageGetCropBox(ZDL_Page page, ZDL_Rect* result);
ZDL_API ZDL_Exception ZDL_PageGetMediaBox(ZDL_Page page, ZDL_Rect* result);
/// The page's own /Rotate, normalised to quarter turns.
ZDL_API ZDL_Exception ZDL_PageGetRotation(ZDL_Page page, ZDL_PageRotate* result);
/// Maps `box_type`, turned by the page's rotation plus `angle`, onto [0, W] x [0, H] in points with its
/// top-left corner on the origin; with `flip_y` false, y grows upwards from the bottom-left corner instead.
ZDL_API ZDL_Exception ZDL_PageGetDefaultMatrix(ZDL_Page page, bool flip_y, ZDL_PageBox box_type, ZDL_PageRotate angle,
                                               ZDL_Matrix2D* result);
/// The crop box as the page is shown: its size, with the page's rotation when `apply_rotation` is set, plus
/// `extra_rotation`; the matrix of ZDL_PageGetDefaultMatrix for it; and the rotation of the result.
ZDL_API ZDL_Exception ZDL_PageGetPageInfo(ZDL_Page page, bool flip_y, bool apply_rotation,
                                          ZDL_PageRotate extra_rotation, double* width, double* height,
                                          ZDL_Matrix2D* matrix, ZDL_PageRotate* rotation);
/// The page's dictionary.
ZDL_API ZDL_Exception ZDL_PageGetSDFObj(ZDL_Page page, ZDL_Obj* result);

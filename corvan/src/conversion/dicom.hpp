// DICOM images, as DCMTK's programs turn them into pictures.
#pragma once

#include <string>
#include <vector>

namespace corvan::conversion::dicom {

/// Whether a DCMTK program that reads DICOM images is found on PATH.
bool Available();
/// Each frame of the DICOM file at `path` as a PNG picture, in order; monochrome images windowed from their least to
/// their greatest value. A missing program is an error naming the Debian package to install.
std::vector<std::string> FramesAsPng(const std::string& path);

}  // namespace corvan::conversion::dicom

// Office documents (and the pictures that only an office suite reads, such as EMF) turned into PDF by LibreOffice,
// run headless as a child process.
#pragma once

#include <string>

namespace corvan::conversion::office {

/// Whether LibreOffice is found on PATH.
bool Available();
/// Whether files with `extension` (lower case, no dot) are of a kind that the office conversion reads.
bool IsOfficeKind(const std::string& extension);
/// The PDF that LibreOffice makes of `bytes`; `extension` (lower case, no dot, may be empty) tells their kind,
/// else LibreOffice tells it from the bytes. A missing program or a file it cannot read is an error naming the
/// Debian package that reads that kind.
std::string ToPdf(const std::string& bytes, const std::string& extension);

/// The PDF of one page of `width` x `height` millimetres that shows the picture `bytes` (EMF or WMF) over all of it,
/// as LibreOffice draws it: vectors and text as they are in the picture.
std::string PictureToPdf(const std::string& bytes, double width, double height);

}  // namespace corvan::conversion::office

// What a file says of itself as a table of objects: whether it can take a revision, where it came from, its
// linearization, and the changes made to the table as a whole.
#pragma once

#include <memory>
#include <string>

#include "engine/pdf_file.hpp"

namespace corvan::engine {

/// Whether the next save must be a full one: no revision can be appended to what the file is now.
bool IsFullSaveRequired(PdfFile& file);
/// The path it was opened from, empty for one opened from memory or made new.
std::string PathOf(PdfFile& file);
/// A new file of the same objects, opened from bytes that the writer makes of this one, so that the two share
/// nothing. An encrypted file stays encrypted and opens with the password that opened this one. This file stays
/// as it was, its unsaved changes unsaved.
std::unique_ptr<PdfFile> CopyOf(PdfFile& file);
/// Reads the rest of the file into memory and closes it, so that it can be moved or deleted.
void ReleaseFileHandles(PdfFile& file);
/// With `on`, moves bytes that the file holds in memory into a private file of the disk cache, from which the
/// engine then reads them; without, brings them back into memory. A file read from the caller's path stays so.
void SetDiskCaching(PdfFile& file, bool on);
/// Exchanges the values, stream data included, of two indirect objects.
void Swap(PdfFile& file, int first, int second);
/// The number of the file's linearization dictionary, or 0 when it was not written for viewing while it
/// downloads; and of its hint stream, or 0.
int LinearizationNumber(PdfFile& file);
int HintStreamNumber(PdfFile& file);

}  // namespace corvan::engine

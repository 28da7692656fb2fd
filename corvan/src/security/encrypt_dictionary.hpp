// An encryption dictionary written into a document as an object of its own.
#pragma once

#include <string>

#include "engine/pdf_file.hpp"
#include "security/standard_encryption.hpp"

namespace corvan::security {

/// The first identifier of the file's trailer; a trailer without one gets a new pair.
std::string FirstIdOf(engine::PdfFile& file);

/// Fills the empty dictionary `number` with the entries of `encryption`.
void FillDictionary(engine::PdfFile& file, int number, const StandardEncryption& encryption);

}  // namespace corvan::security

// Documents that the conversions read from files.
#pragma once

#include <memory>
#include <string>

#include "document/document.hpp"

namespace corvan::conversion {

/// A document of its own, no handle, for the file at `path`: a PDF, or a file of a kind that the engine turns into
/// one (told by its extension).
std::shared_ptr<Document> OpenAnyDocument(const std::string& path);

}  // namespace corvan::conversion

// Documents that the conversions read from files, and pages appended from other files.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/objects.hpp"
#include "engine/pdf_file.hpp"
#include "filters/filter.hpp"
#include "open_document/document.hpp"

namespace corvan::conversion {

/// Appends the pages of the file at `path`, its kind told by its extension: a PDF, a kind that the engine draws, a
/// text file, or an office document that LibreOffice converts; any other kind is an error.
void AppendFile(Document& target, const std::string& path);
/// A document of its own, no handle, for the file at `path`: a PDF as it is, or the pages of a file of any other
/// kind that AppendFile takes.
std::shared_ptr<Document> OpenAnyDocument(const std::string& path);

/// Appends every page of `source` to `target`, with what the pages use.
void AppendPages(Document& target, engine::PdfFile& source);
/// Appends the pages of the PDF `bytes`.
void AppendPdf(Document& target, const std::string& bytes);
/// Appends the pages of the document `bytes` of a kind that the engine reads ("xps", "png", ...).
void AppendConverted(Document& target, const std::string& bytes, const std::string& kind);

/// The extension of a file name, lower case and without its dot; empty when it has none.
std::string ExtensionOf(const std::string& path);
/// Where page `page` of `count` goes when each page is a file: `path` itself for a document of one page, else
/// `path` with the page number before its extension (out.svg gives out-1.svg, out-2.svg, ...).
std::string PageFileName(const std::string& path, int page, int count);
/// Refuses options other than null or an empty dictionary, for `conversion`, which defines none.
void RequireNoOptions(ZDL_Obj options, const std::string& conversion);
/// An entry that the options of a conversion may hold, and the kind of its value.
struct KnownOption {
    const char* key;
    engine::ObjKind kind;
};
/// Refuses options other than null or a dictionary of `known` entries, each of its kind, for `conversion`: a
/// misspelt or mistyped option is an error, never passed over.
void RequireKnownOptions(ZDL_Obj options, const std::string& conversion, std::initializer_list<KnownOption> known);
/// Everything that the input filter has left to read.
std::string ReadAll(filters::Filter& filter);

}  // namespace corvan::conversion

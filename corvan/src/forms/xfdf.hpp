// XFDF (ISO 19444-1): the XML form of FDF. Field values and annotations of every markup type, with their replies,
// pop-ups, rich text and attached files. The parser reads no DTD and no external entity.
#pragma once

#include <memory>
#include <string>

#include "forms/fdf_document.hpp"

namespace corvan::forms {

/// What an XFDF export holds.
struct XFDFOptions {
    bool fields = true;
    bool annotations = true;
};
/// Options from their text: empty, or a JSON object {"fields": bool, "annotations": bool}.
XFDFOptions ParseXFDFOptions(const std::string& text);

/// A new FDF document from XFDF text; malformed text is an error.
std::shared_ptr<FDFDocument> FDFFromXFDF(const std::string& xml);
std::string XFDFFromFDF(const FDFDocument& fdf, const XFDFOptions& options);
/// Runs the commands of an XFDF command file on the FDF document's annotations: <add> holds annotations to add,
/// <modify> annotations that replace those of the same name, <delete> the <id> names of those to remove. With a
/// `permitted_user`, only that user's annotations (by /T) may be modified or deleted, and added ones are theirs.
void MergeAnnotCommands(FDFDocument& fdf, const std::string& xml, const std::string& permitted_user);

}  // namespace corvan::forms

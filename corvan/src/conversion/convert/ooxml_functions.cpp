// The flat interface of the conversions out of PDF into office documents.
#include "conversion/documents.hpp"
#include "conversion/ooxml.hpp"
#include "corvan/conversion.h"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;
namespace ooxml = corvan::conversion::ooxml;

namespace {

using Writer = std::string (*)(corvan::Document&, ZDL_Obj);

// Office documents are made from a PDF by choosing a source and a writer. The exported functions
// choose both: FromDocument resolves a handle, FromFile opens a file, and a function pointer names
// the output format. Both then go through Write, which checks the path, runs the writer and stores
// its bytes. Write has no Guard of its own, so it must be called inside one, as both helpers do.
void Write(corvan::Document& document, ZDL_UString output_path, ZDL_Obj options, Writer writer) {
    const std::string path = corvan::TextOf(output_path, "output_path");
    corvan::RequireFilePath(path);
    // The writer runs to its end before WriteFileAtomically is entered, so one that throws leaves
    // the output path untouched.
    corvan::WriteFileAtomically(path, writer(document, options));
}

ZDL_Exception FromDocument(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options, Writer writer) {
    // What Resolve returns is a temporary that lives until the whole statement ends, so the
    // reference passed to Write stays valid throughout.
    return Guard([&] { Write(*Resolve(in_pdfdoc), output_path, options, writer); });
}

ZDL_Exception FromFile(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options, Writer writer) {
    return Guard([&] {
        // Held in a local because Write takes a plain reference and does not keep the document
        // alive.
        const auto document = corvan::conversion::OpenAnyDocument(corvan::TextOf(in_filename, "in_filename"));
        Write(*document, output_path, options, writer);
    });
}

}  // namespace

ZDL_Exception ZDL_ConvertToWord(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options) {
    return FromDocument(in_pdfdoc, output_path, options, ooxml::WordDocument);
}

ZDL_Exception ZDL_ConvertFileToWord(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options) {
    return FromFile(in_filename, output_path, options, ooxml::WordDocument);
}

ZDL_Exception ZDL_ConvertToExcel(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options) {
    return FromDocument(in_pdfdoc, output_path, options, ooxml::Workbook);
}

ZDL_Exception ZDL_ConvertFileToExcel(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options) {
    return FromFile(in_filename, output_path, options, ooxml::Workbook);
}

ZDL_Exception ZDL_ConvertToPowerPoint(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options) {
    return FromDocument(in_pdfdoc, output_path, options, ooxml::Presentation);
}

ZDL_Exception ZDL_ConvertFileToPowerPoint(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options) {
    return FromFile(in_filename, output_path, options, ooxml::Presentation);
}

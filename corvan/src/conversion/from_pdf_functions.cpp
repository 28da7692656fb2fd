// The flat interface of the conversions out of PDF into XPS, EMF and office documents.
#include "conversion/documents.hpp"
#include "conversion/xps.hpp"
#include "corvan/conversion.h"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;
namespace conversion = corvan::conversion;

// Guard runs the whole body, so what the steps throw is handled there. The path is checked before
// the conversion, so a bad one costs no work.
ZDL_Exception ZDL_ConvertToXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(output_filename, "output_filename");
        corvan::RequireFilePath(path);
        // The package is complete in memory before the write begins, so a conversion that throws
        // leaves an existing output file as it was.
        corvan::WriteFileAtomically(path, conversion::xps::Package(*document, options));
    });
}

// Unlike the call above, the document opened here belongs to this call and is let go when the body
// ends.
ZDL_Exception ZDL_ConvertFileToXps(ZDL_UString in_inputFilename, ZDL_UString in_outputFilename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = conversion::OpenAnyDocument(corvan::TextOf(in_inputFilename, "in_inputFilename"));
        const std::string path = corvan::TextOf(in_outputFilename, "in_outputFilename");
        corvan::RequireFilePath(path);
        corvan::WriteFileAtomically(path, conversion::xps::Package(*document, options));
    });
}

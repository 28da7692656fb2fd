// The flat interface of the conversions out of PDF into XPS, EMF and office documents.
#include "conversion/documents.hpp"
#include "conversion/emf.hpp"
#include "conversion/xps.hpp"
#include "corvan/conversion.h"
#include "page/page.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;
namespace conversion = corvan::conversion;

// Each call gets a source (a document or page resolved from its handle, or a document opened from
// a file), checks the output path and writes what the converter returns. The body runs inside
// Guard, which turns a thrown error into the returned ZDL_Exception. The output is built
// completely in memory before WriteFileAtomically is called, so a conversion that fails writes
// nothing for that output.
ZDL_Exception ZDL_ConvertToXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(output_filename, "output_filename");
        corvan::RequireFilePath(path);
        corvan::WriteFileAtomically(path, conversion::xps::Package(*document, options));
    });
}

ZDL_Exception ZDL_ConvertFileToXps(ZDL_UString in_inputFilename, ZDL_UString in_outputFilename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = conversion::OpenAnyDocument(corvan::TextOf(in_inputFilename, "in_inputFilename"));
        const std::string path = corvan::TextOf(in_outputFilename, "in_outputFilename");
        corvan::RequireFilePath(path);
        corvan::WriteFileAtomically(path, conversion::xps::Package(*document, options));
    });
}

ZDL_Exception ZDL_ConvertPageToEmf(ZDL_Page in_page, ZDL_UString in_filename) {
    return Guard([&] {
        const auto page = Resolve(in_page);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        corvan::RequireFilePath(path);
        corvan::WriteFileAtomically(path, conversion::emf::Picture(*page));
    });
}

ZDL_Exception ZDL_ConvertDocToEmf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        corvan::RequireFilePath(path);
        const int count = document->File().PageCount();
        // Without this test an empty document would skip the loop, and the call would report
        // success without having written a file.
        if (count == 0) throw corvan::Error("The document has no pages");
        for (int i = 1; i <= count; ++i) {
            // Pages are numbered from 1 here, so the loop includes count. Each picture is written
            // before the next page is drawn: if page 3 fails, the files of pages 1 and 2 stay.
            const auto page = Resolve(corvan::Page::HandleOf(*document, uint32_t(i)));
            corvan::WriteFileAtomically(conversion::PageFileName(path, i, count), conversion::emf::Picture(*page));
        }
    });
}

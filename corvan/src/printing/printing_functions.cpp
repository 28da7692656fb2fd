// The flat interface of printing.
#include "corvan/printing.h"
#include "open_document/pageset.hpp"
#include "printing/print_job.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;

// A non-empty output file name turns printing into writing the PDF there; the printer name, the
// title and the job options then go unused, though the settings are still checked.
ZDL_Exception ZDL_PrintStartPrintJob(ZDL_PDFDoc doc, ZDL_UString printer_name, ZDL_UString job_name,
                                     ZDL_UString output_file_name, ZDL_PageSet page_set, ZDL_Obj print_settings) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const std::string printer = corvan::TextOf(printer_name, "printer_name");
        const std::string title = corvan::TextOf(job_name, "job_name");
        const std::string output = corvan::TextOf(output_file_name, "output_file_name");
        std::vector<int> pages;
        // A null page set leaves the list empty, which MakePrintJob reads as all pages. A set that
        // yields no page must therefore throw here, or it would print the whole document.
        if (page_set) {
            pages = Resolve(page_set)->Pages(document->File().PageCount());
            if (pages.empty()) throw corvan::Error("The page set holds no page to print");
        }
        const auto job = corvan::printing::MakePrintJob(*document, pages, print_settings);
        if (!output.empty()) {
            corvan::WriteFileAtomically(output, job.pdf);
        } else {
            corvan::printing::SendToPrinter(job, printer, title.empty() ? "Document" : title);
        }
    });
}

// A print job: the PDF that goes to the printer, and the options that go with it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/obj.hpp"
#include "open_document/document.hpp"

namespace corvan::printing {

struct PrintJob {
    std::string pdf;                             // the pages as they are printed
    std::map<std::string, std::string> options;  // job options of the print service, by their IPP names
};

/// The job of the pages `pages` (numbers from 1, in order; empty for all) of `document`, as `settings` (a
/// dictionary, or null) asks.
PrintJob MakePrintJob(Document& document, const std::vector<int>& pages, ZDL_Obj settings);

/// Sends the job to `printer` (a name, an ipp:// or ipps:// address, or empty for the default printer).
void SendToPrinter(const PrintJob& job, const std::string& printer, const std::string& title);

}  // namespace corvan::printing

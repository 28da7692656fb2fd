// The road to the printer: the print service (CUPS) finds the printer and takes the job as IPP.
#include <cups/cups.h>

#include <memory>

#include "printing/print_job.hpp"

namespace corvan::printing {

namespace {

constexpr int kConnectMilliseconds = 30000;
constexpr double kAnswerSeconds = 60;

// The lookup yields a single destination, hence the count of 1; cupsFreeDests releases its name
// and options along with it.
struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct HttpDeleter {
    void operator()(http_t* http) const { httpClose(http); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
// Owns the array that cupsAddOption grows. The count and the pointer belong together, since
// cupsFreeOptions needs both; with no options added it gets 0 and null.
struct OptionsOwner {
    int count = 0;
    cups_option_t* options = nullptr;
    ~OptionsOwner() { cupsFreeOptions(count, options); }
};

bool IsAddress(const std::string& printer) {
    return printer.rfind("ipp://", 0) == 0 || printer.rfind("ipps://", 0) == 0;
}

std::unique_ptr<cups_dest_t, DestDeleter> FindPrinter(const std::string& printer) {
    // An empty name is passed on as null, which asks CUPS for the default destination.
    cups_dest_t* dest = IsAddress(printer)
                            ? cupsGetDestWithURI(nullptr, printer.c_str())
                            : cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(), nullptr);
    if (!dest) {
        if (printer.empty()) throw Error("There is no default printer");
        throw Error("There is no printer \"" + printer + "\"");
    }
    return std::unique_ptr<cups_dest_t, DestDeleter>(dest);
}

/// A printer may leave out or change options it does not support, and still take the job.
bool Failed(ipp_status_t status) {
    // Successful IPP codes lie below the redirection range, among them those for ignored or
    // substituted attributes, so the comparison starts at the first redirection code.
    return status >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

std::string LastError(const std::string& what) {
    const char* text = cupsLastErrorString();
    return what + (text && *text ? std::string(": ") + text : std::string());
}

}  // namespace

// Follows the order that CUPS needs: find the destination, connect, fetch its description, create
// the job, start the document, write the bytes, finish. A failed step throws, and the owners then
// release what was gained in reverse order, the description before the connection it was read
// over.
void SendToPrinter(const PrintJob& job, const std::string& printer, const std::string& title) {
    const auto dest = FindPrinter(printer);
    char resource[1024];
    // A printer named by its address is reached there, not through the local print service.
    const unsigned flags = IsAddress(printer) ? CUPS_DEST_FLAGS_DEVICE : CUPS_DEST_FLAGS_NONE;
    std::unique_ptr<http_t, HttpDeleter> http(
        cupsConnectDest(dest.get(), flags, kConnectMilliseconds, nullptr, resource, sizeof resource, nullptr, nullptr));
    if (!http) throw Error(LastError("The printer \"" + printer + "\" does not answer"));
    // With no callback given, a printer that falls silent ends the wait after this time instead of
    // holding the caller.
    httpSetTimeout(http.get(), kAnswerSeconds, nullptr, nullptr);
    std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info) throw Error(LastError("The printer \"" + printer + "\" gives no description of itself"));
    OptionsOwner options;
    // cupsAddOption may move the array and does not count a replaced name twice, so both its
    // result and the pointer are taken back on each turn.
    for (const auto& [name, value] : job.options)
        options.count = cupsAddOption(name.c_str(), value.c_str(), options.count, &options.options);
    int job_id = 0;
    if (Failed(cupsCreateDestJob(http.get(), dest.get(), info.get(), &job_id, title.c_str(), options.count,
                                 options.options)))
        throw Error(LastError("The printer refused the job"));
    // The final 1 marks this as the last document of the job. CONTINUE is the answer that lets the
    // data follow; another status means that no bytes may be sent.
    if (cupsStartDestDocument(http.get(), dest.get(), info.get(), job_id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                              1) != HTTP_STATUS_CONTINUE)
        throw Error(LastError("The printer does not take the document"));
    if (cupsWriteRequestData(http.get(), job.pdf.data(), job.pdf.size()) != HTTP_STATUS_CONTINUE) {
        cupsFinishDestDocument(http.get(), dest.get(), info.get());
        throw Error(LastError("The document could not be sent to the printer"));
    }
    // Finishing sends the end of the data and reads the answer, so a refusal of the document
    // itself can first show here.
    if (Failed(cupsFinishDestDocument(http.get(), dest.get(), info.get())))
        throw Error(LastError("The printer did not take the document"));
}

}  // namespace corvan::printing

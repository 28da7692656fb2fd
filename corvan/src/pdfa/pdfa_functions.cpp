// The PDF/A checker and converter and their flat interface.
#include <cstring>

#include "corvan/pdfa.h"
#include "open_document/document.hpp"
#include "pdfa/checker.hpp"
#include "pdfa/converter.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

namespace corvan::pdfa {

/// A checked document and what the check found in it. The document is the compliance's own.
struct Compliance {
    // The handle under which `document` is registered; Create makes the compliance its owner, so
    // both go together.
    ZDL_PDFDoc doc = nullptr;
    std::shared_ptr<Document> document;
    // A placeholder that records everything, until Create puts in the caller's exceptions and
    // limits.
    Findings findings{{}, 0, false};
};

}  // namespace corvan::pdfa

namespace corvan {
template <>
struct HandleObject<ZDL_PDFACompliance> {
    using type = pdfa::Compliance;
};
}  // namespace corvan

namespace corvan::pdfa {

namespace {

// Reads the bytes as packed 32-bit codes in the machine's own byte order: 8 bytes give two codes,
// and repeated codes collapse in the set. A null list of size 0 means no exceptions.
std::set<int32_t> CodesOf(ZDL_Bytes excep) {
    if (excep.items == nullptr && excep.count != 0) throw Error("The exception list is null");
    if (excep.count % sizeof(int32_t) != 0)
        throw Error("The exception list holds 32-bit codes, so its size is a multiple of 4 bytes, not " +
                    std::to_string(excep.count));
    std::set<int32_t> codes;
    for (size_t at = 0; at < excep.count; at += sizeof(int32_t)) {
        int32_t code = 0;
        // Copied rather than cast, as the caller's bytes need not be aligned for an int32_t.
        std::memcpy(&code, excep.items + at, sizeof code);
        MessageOf(ZDL_PDFAError(code));  // an unknown code is refused
        codes.insert(code);
    }
    return codes;
}

// Takes the file over and hands it back once it is readable. The password is tried only if the
// file needs one, so a needless password is no error.
std::unique_ptr<engine::PdfFile> Opened(std::unique_ptr<engine::PdfFile> file, const char* password) {
    const std::string given = CStringOf(password, "password");
    if (file->NeedsPassword() && !file->AuthenticateText(given)) throw Error("The password does not open the document");
    return file;
}

// Checks a file and registers the result under a new handle. When converting, it works in two
// rounds: the source is checked, mended and written to memory, then those bytes are opened as a
// new document and checked afresh. The findings kept are thus those of the result, not of the
// source.
ZDL_PDFACompliance Create(bool convert, std::unique_ptr<engine::PdfFile> file, ZDL_PDFAConformance conform,
                          ZDL_Bytes excep, uint32_t max_ref_objs, bool first_stop) {
    const Level level = LevelOf(conform);
    auto compliance = std::make_shared<Compliance>();
    // Done before a document is opened, so a bad exception list throws with no handle to clean up.
    compliance->findings = Findings(CodesOf(excep), max_ref_objs, first_stop);
    if (convert) {
        const ZDL_PDFDoc source = Document::Open(std::move(file));
        std::string written;
        try {
            const auto document = Resolve(source);
            // The conversion has findings of its own, with no exceptions, no object limit and no
            // early stop, because Convert mends what is listed here. The caller's settings apply
            // only to the final check.
            Findings found({}, 0, false);
            const DeviceColours colours = Check(*document, level, found);
            Convert(document, level, found, colours);
            engine::WriteOptions options;
            options.remove_unused = true;
            // ISO 19005 parts 1 to 3 build on PDF 1.x.
            if (document->File().Header().rfind("%PDF-1.", 0) != 0) options.header = "%PDF-1.7";
            written = document->File().Write(options);
        } catch (...) {
            // The source handle is only a means to the conversion, so it is released on failure
            // here and on success below.
            Unregister(source);
            throw;
        }
        Unregister(source);
        // The converted document is checked as it is written, header and all.
        file = engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(written.data()), written.size());
    }
    // From here on `file` is either the caller's file or the converted copy, and both take the
    // same path.
    compliance->doc = Document::Open(std::move(file));
    compliance->document = Resolve(compliance->doc);
    const auto handle = Register<ZDL_PDFACompliance>(compliance);
    // The document ends with the compliance.
    SetOwner(compliance->doc, handle);
    try {
        Check(*compliance->document, level, compliance->findings);
        // A conversion never claims a level that its own check of the result rejects.
        if (convert && !compliance->findings.Codes().empty()) WithdrawClaim(*compliance->document);
    } catch (...) {
        // The caller has not received the handle yet, so a failed check must release it here.
        Unregister(handle);
        throw;
    }
    return handle;
}

// Shared by both ways of saving: one passes `deliver` to take the bytes, the other uses the
// returned string. The document's save security is replaced before Save runs, since that is when
// it takes effect.
std::string Saved(ZDL_PDFACompliance pdfac, bool linearized, const engine::PdfFile::Delivery& deliver = {}) {
    const auto compliance = Resolve(pdfac);
    engine::WriteOptions options;
    options.linearize = linearized;
    // Encryption is never kept: PDF/A forbids it.
    compliance->document->File().SetSaveSecurity(std::make_shared<engine::NoEncryption>(), false);
    return compliance->document->File().Save(options, deliver);
}

}  // namespace

}  // namespace corvan::pdfa

using corvan::Guard;
using corvan::Resolve;

// The path and password are dealt with before Create runs, so a wrong password is reported ahead
// of an unknown conformance or a bad exception list.
ZDL_Exception ZDL_PDFAComplianceCreateFromFile(bool convert, ZDL_UString file_path, const char* password,
                                               ZDL_PDFAConformance conform, ZDL_Bytes excep, uint32_t max_ref_objs,
                                               bool first_stop, ZDL_PDFACompliance* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        const std::string path = corvan::TextOf(file_path, "file_path");
        corvan::RequireFilePath(path);
        out = corvan::pdfa::Create(convert, corvan::pdfa::Opened(corvan::engine::PdfFile::FromPath(path), password),
                                   conform, excep, max_ref_objs, first_stop);
    });
}

ZDL_Exception ZDL_PDFAComplianceCreateFromBuffer(bool convert, ZDL_Bytes buf, const char* password,
                                                 ZDL_PDFAConformance conform, ZDL_Bytes excep, uint32_t max_ref_objs,
                                                 bool first_stop, ZDL_PDFACompliance* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        // Only a null pointer with a size is refused here; an empty buffer goes on to FromBuffer.
        if (buf.items == nullptr && buf.count != 0) throw corvan::Error("The buffer is null");
        auto file = corvan::engine::PdfFile::FromBuffer(buf.items, buf.count);
        out = corvan::pdfa::Create(convert, corvan::pdfa::Opened(std::move(file), password), conform, excep,
                                   max_ref_objs, first_stop);
    });
}

ZDL_Exception ZDL_PDFAComplianceDestroy(ZDL_PDFACompliance pdfac) {
    return Guard([&] { corvan::Unregister(pdfac); });
}

// Counts distinct codes, not places: one error found at twelve objects counts once.
ZDL_Exception ZDL_PDFAComplianceGetErrorCount(ZDL_PDFACompliance pdfac, int32_t* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        out = int32_t(Resolve(pdfac)->findings.Codes().size());
    });
}

ZDL_Exception ZDL_PDFAComplianceGetError(ZDL_PDFACompliance pdfac, int32_t idx, ZDL_PDFAError* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        // Codes come in ascending order of value, not in the order found. The findings stay as
        // Create left them, so an index keeps its meaning between calls.
        const auto codes = Resolve(pdfac)->findings.Codes();
        if (idx < 0 || size_t(idx) >= codes.size())
            throw corvan::Error("No error " + std::to_string(idx) + ": the check found " +
                                std::to_string(codes.size()));
        out = codes[size_t(idx)];
    });
}

ZDL_Exception ZDL_PDFAComplianceGetRefObjCount(ZDL_PDFACompliance pdfac, ZDL_PDFAError id, int32_t* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        // Called only for its range check: an unknown code throws, while a known one that was not
        // found gives 0. So does an error recorded without an object, and the count never exceeds
        // a nonzero max_ref_objs.
        corvan::pdfa::MessageOf(id);
        out = int32_t(Resolve(pdfac)->findings.Objects(id).size());
    });
}

ZDL_Exception ZDL_PDFAComplianceGetRefObj(ZDL_PDFACompliance pdfac, ZDL_PDFAError id, int32_t err_idx,
                                          int32_t* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        corvan::pdfa::MessageOf(id);
        const auto& objects = Resolve(pdfac)->findings.Objects(id);
        // Objects are indexed in the order the check added them, from 0 up to the count less one.
        if (err_idx < 0 || size_t(err_idx) >= objects.size())
            throw corvan::Error("No object " + std::to_string(err_idx) + " of error " + std::to_string(int(id)) + ": " +
                                std::to_string(objects.size()) + " are kept");
        out = objects[size_t(err_idx)];
    });
}

ZDL_Exception ZDL_PDFAComplianceGetPDFAErrorMessage(ZDL_PDFAError id, const char** result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        // The text is a literal that lives as long as the program, so the caller does not free it.
        out = corvan::pdfa::MessageOf(id);
    });
}

// Takes a document handle, not a compliance, and runs no check: the answer is what the file
// declares, not whether it conforms.
ZDL_Exception ZDL_PDFAComplianceGetDeclaredConformance(ZDL_PDFDoc doc, ZDL_PDFAConformance* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        out = corvan::pdfa::DeclaredConformance(Resolve(doc)->File());
    });
}

ZDL_Exception ZDL_PDFAComplianceSaveAsFromFileName(ZDL_PDFACompliance pdfac, ZDL_UString file_path, bool linearized) {
    return Guard([&] {
        const std::string path = corvan::TextOf(file_path, "file_path");
        // The bytes reach the file through the callback, so the returned string is dropped.
        corvan::pdfa::Saved(pdfac, linearized,
                            [&](const std::string& bytes) { corvan::WriteFileAtomically(path, bytes); });
    });
}

ZDL_Exception ZDL_PDFAComplianceSaveAsFromBuffer(ZDL_PDFACompliance pdfac, bool linearized, ZDL_Bytes* result) {
    return Guard([&] {
        // The result pointer is examined first, so a bad one fails before the document is written.
        auto& out = corvan::Out(result, "result");
        const std::string written = corvan::pdfa::Saved(pdfac, linearized);
        corvan::FillList(out, std::vector<uint8_t>(written.begin(), written.end()));
    });
}

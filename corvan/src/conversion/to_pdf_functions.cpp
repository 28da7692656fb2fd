// The flat interface of the conversions into PDF of office documents, pictures, CAD drawings and DICOM images.
#include "content/object_reading.hpp"
#include "conversion/cad.hpp"
#include "conversion/dicom.hpp"
#include "conversion/documents.hpp"
#include "conversion/office.hpp"
#include "corvan/conversion.h"
#include "engine/document_conversion.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;
namespace conversion = corvan::conversion;

namespace {

/// The filter's handle, ended however the call ends: the library owns it from the call on.
struct TakenFilter {
    // Handle to unregister when this object leaves scope, whether the function returns normally or
    // by an exception.
    ZDL_Filter handle;
    ~TakenFilter() {
        // A destructor must not throw, so Guard turns a failure of Unregister into an exception
        // handle, which is destroyed here. Otherwise a second error, raised while a first one
        // unwinds the call, would end the program.
        if (ZDL_Exception error = Guard([&] { corvan::Unregister(handle); })) ZDL_DestroyException(error);
    }
};

}  // namespace

ZDL_Exception ZDL_ConvertOfficeToPdfWithPath(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        conversion::RequireNoOptions(options, "the office conversion");
        const std::string extension = conversion::ExtensionOf(path);
        // The file is read and converted before AppendPdf is entered, so a failure in either
        // leaves the document as it was.
        conversion::AppendPdf(*document, conversion::office::ToPdf(corvan::ReadWholeFile(path), extension));
    });
}

ZDL_Exception ZDL_ConvertOfficeToPdfWithFilter(ZDL_PDFDoc in_pdfdoc, ZDL_Filter no_own_in_stream, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        conversion::RequireNoOptions(options, "the office conversion");
        const auto filter = Resolve(no_own_in_stream);
        if (filter->HasOwner()) throw Error("The filter is attached to another one, and cannot be handed over");
        // Ownership passes at this line. An error thrown above, such as the one for an attached
        // filter, leaves the handle registered; from here on both a normal return and a throw
        // unregister it.
        const TakenFilter taken{no_own_in_stream};
        conversion::AppendPdf(*document, conversion::office::ToPdf(conversion::ReadAll(*filter), ""));
    });
}

ZDL_Exception ZDL_ConvertFromEmf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        // The size tests below must come before compare, which throws std::out_of_range when its
        // start lies past the end: a 10-byte file would fail that way at offset 40 and not reach
        // the message about the wrong kind.
        const std::string bytes = corvan::ReadWholeFile(path);
        // The kind is told by the bytes, whatever the name says: an EMF header record, or a WMF's.
        const bool emf = bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0;
        // The second pattern contains zero bytes, so it needs a string built with an explicit
        // length; as a plain literal it would end after its first byte.
        const bool wmf = bytes.size() >= 4 && (bytes.compare(0, 4, "\xd7\xcd\xc6\x9a") == 0 ||
                                               bytes.compare(0, 4, std::string("\x01\x00\x09\x00", 4)) == 0);
        if (!emf && !wmf) throw Error("The file \"" + path + "\" is not an EMF or WMF picture");
        conversion::AppendPdf(*document, conversion::office::ToPdf(bytes, emf ? "emf" : "wmf"));
    });
}

ZDL_Exception ZDL_ConvertFromCAD(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj opts) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        conversion::RequireNoOptions(opts, "the CAD conversion");
        // Built into a page of its own first, so that a drawing that fails leaves the document as it was.
        const auto drawing = std::make_shared<corvan::Document>(corvan::engine::PdfFile::Empty());
        conversion::cad::AppendDrawing(*drawing, path);
        conversion::AppendPages(*document, drawing->File());
    });
}

ZDL_Exception ZDL_ConvertFromDICOM(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj opts) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        conversion::RequireNoOptions(opts, "the DICOM conversion");
        const auto frames = conversion::dicom::FramesAsPng(path);
        // Every frame is converted before the first is appended. If the third of three frames
        // fails, the two finished ones are dropped with this vector and the document gains no
        // pages.
        std::vector<std::unique_ptr<corvan::engine::PdfFile>> pages;
        for (const std::string& png : frames) pages.push_back(corvan::engine::ConvertToPdf(png, "png"));
        for (const auto& page : pages) conversion::AppendPages(*document, *page);
    });
}

// The flat interface of the conversions into PDF of office documents, pictures, CAD drawings and DICOM images.
#include <cstring>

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
    ZDL_Filter handle;
    ~TakenFilter() {
        if (ZDL_Exception error = Guard([&] { corvan::Unregister(handle); })) ZDL_DestroyException(error);
    }
};

template <class T>
T Read(const std::string& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

/// The size in millimetres that an EMF's frame or a placeable WMF's box gives; 0 when it gives none.
std::pair<double, double> PictureSize(const std::string& bytes) {
    if (bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0) {
        // The frame, in hundredths of a millimetre, follows the record's type, size and bounds.
        const auto left = Read<int32_t>(bytes, 24), top = Read<int32_t>(bytes, 28);
        const auto right = Read<int32_t>(bytes, 32), bottom = Read<int32_t>(bytes, 36);
        return {(double(right) - left) / 100, (double(bottom) - top) / 100};
    }
    if (bytes.size() >= 22 && bytes.compare(0, 4, "\xd7\xcd\xc6\x9a") == 0) {
        const auto left = Read<int16_t>(bytes, 6), top = Read<int16_t>(bytes, 8);
        const auto right = Read<int16_t>(bytes, 10), bottom = Read<int16_t>(bytes, 12);
        const auto per_inch = Read<uint16_t>(bytes, 14);
        if (per_inch == 0) return {0, 0};
        return {(double(right) - left) / per_inch * 25.4, (double(bottom) - top) / per_inch * 25.4};
    }
    return {0, 0};
}

}  // namespace

ZDL_Exception ZDL_ConvertOfficeToPdfWithPath(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        conversion::RequireNoOptions(options, "the office conversion");
        const std::string extension = conversion::ExtensionOf(path);
        conversion::AppendPdf(*document, conversion::office::ToPdf(corvan::ReadWholeFile(path), extension));
    });
}

ZDL_Exception ZDL_ConvertOfficeToPdfWithFilter(ZDL_PDFDoc in_pdfdoc, ZDL_Filter no_own_in_stream, ZDL_Obj options) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        conversion::RequireNoOptions(options, "the office conversion");
        const auto filter = Resolve(no_own_in_stream);
        if (filter->HasOwner()) throw Error("The filter is attached to another one, and cannot be handed over");
        const TakenFilter taken{no_own_in_stream};
        conversion::AppendPdf(*document, conversion::office::ToPdf(conversion::ReadAll(*filter), ""));
    });
}

ZDL_Exception ZDL_ConvertFromEmf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename) {
    return Guard([&] {
        const auto document = Resolve(in_pdfdoc);
        const std::string path = corvan::TextOf(in_filename, "in_filename");
        const std::string bytes = corvan::ReadWholeFile(path);
        // The kind is told by the bytes, whatever the name says: an EMF header record, or a WMF's.
        const bool emf = bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0;
        const bool wmf = bytes.size() >= 4 && (bytes.compare(0, 4, "\xd7\xcd\xc6\x9a") == 0 ||
                                               bytes.compare(0, 4, std::string("\x01\x00\x09\x00", 4)) == 0);
        if (!emf && !wmf) throw Error("The file \"" + path + "\" is not an EMF or WMF picture");
        const auto [width, height] = PictureSize(bytes);
        conversion::AppendPdf(*document, width > 0 ? conversion::office::PictureToPdf(bytes, width, height)
                                                   : conversion::office::ToPdf(bytes, emf ? "emf" : "wmf"));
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
        std::vector<std::unique_ptr<corvan::engine::PdfFile>> pages;
        pages.reserve(frames.size());
        for (const std::string& png : frames) pages.push_back(corvan::engine::ConvertToPdf(png, "png"));
        for (const auto& page : pages) conversion::AppendPages(*document, *page);
    });
}

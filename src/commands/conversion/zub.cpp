// The Zub conversions, the conversion monitor, and the document conversions that take their options as a plain
// dictionary.
#include <cmath>

#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/arguments.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
#include "corvan/objects.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_Zub(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertFileToZub", ZDL_ConvertFileToZub, {"in_filename", "output_filename", "options"});
    group.Add("convertToZub", ZDL_ConvertToZub, {"in_pdfdoc", "output_filename", "options"});
    group.Add("convertFileToZubStream", ZDL_ConvertFileToZubStream, {"in_filename", "options"});
    group.Add("convertToZubStream", ZDL_ConvertToZubStream, {"in_pdfdoc", "options"});
    group.Add("convertToZubWithMonitor", ZDL_ConvertToZubWithMonitor, {"in_pdfdoc", "options"});
    group.Add("ConversionMonitor.next", ZDL_ConversionMonitorNext, {"conversionMonitor"});
    group.Add("ConversionMonitor.ready", ZDL_ConversionMonitorReady, {"conversionMonitor"});
    group.Add("ConversionMonitor.progress", ZDL_ConversionMonitorProgress, {"conversionMonitor"});
    group.Add("ConversionMonitor.filter", ZDL_ConversionMonitorFilter, {"conversionMonitor"});
    group.Add("ConversionMonitor.destroy", ZDL_ConversionMonitorDestroy, {"auto_dealloc_obj"});
}

namespace {

using Common::ThrowOnError;
using ObjSetOwner = Common::ScopeOwner<ZDL_ObjSet, ZDL_ObjSetDestroy>;
using FilterReaderOwner = Common::ScopeOwner<ZDL_FilterReader, ZDL_FilterReaderDestroy>;

/// The low 32 bits of a number truncated toward zero, as an unsigned number.
uint32_t UnsignedOf(const WorkerDictionary& options, std::string_view key) {
    const double number = RequireNumber(options, key);
    if (!std::isfinite(number)) ThrowArgumentError(key, "a finite number");
    return uint32_t(int64_t(std::trunc(number)));
}

/// The option dictionary that the conversion reads, built from "optionsObject"; it lives as long as the owner.
class ZubConversionOptions {
public:
    explicit ZubConversionOptions(const WorkerVar& value) {
        ThrowOnError(ZDL_ObjSetCreate(m_objSet.out()));
        ThrowOnError(ZDL_ObjSetCreateDict(m_objSet.get(), &m_dict));
        if (value.is_dictionary()) Fill(WorkerDictionary(value));
    }
    ZDL_Obj Dict() const { return m_dict; }

private:
    void PutBool(const char* key, bool flag) {
        ZDL_Obj ignored = nullptr;
        ThrowOnError(ZDL_ObjPutBool(m_dict, key, flag, &ignored));
    }
    void PutNumber(const char* key, double number) {
        ZDL_Obj ignored = nullptr;
        ThrowOnError(ZDL_ObjPutNumber(m_dict, key, number, &ignored));
    }
    void PutName(const char* key, const std::string& name) {
        ZDL_Obj ignored = nullptr;
        ThrowOnError(ZDL_ObjPutName(m_dict, key, name.c_str(), &ignored));
    }
    /// A number mapped to a name; one outside the table writes nothing.
    void PutChoice(const WorkerDictionary& options, const char* key, const char* entry,
                   std::initializer_list<const char*> names) {
        if (!options.find(key)) return;
        const int32_t index = RequireInt(options, key);
        if (index >= 0 && size_t(index) < names.size()) PutName(entry, names.begin()[index]);
    }
    void SetThumbSizes(uint32_t thumb, uint32_t large) {
        PutNumber("THUMB_SIZE", thumb);
        PutNumber("LARGE_THUMB_SIZE", large);
    }
    void SetCompatibleZub(bool compatible) { PutBool("COMPATIBLE_ZUB", compatible); }

    void Fill(const WorkerDictionary& options) {
        const auto has = [&](const char* key) { return options.find(key) != nullptr; };
        // The library keeps the key as written: a caller's noThumbs true writes false.
        if (has("noThumbs")) PutBool("NOTHUMBS", !RequireBool(options, "noThumbs"));
        if (has("thumbSize")) {
            const uint32_t thumb = UnsignedOf(options, "thumbSize");
            SetThumbSizes(thumb, has("largeThumbSize") ? UnsignedOf(options, "largeThumbSize") : thumb);
        }
        if (has("elementLimit")) PutNumber("ELEMENTLIMIT", UnsignedOf(options, "elementLimit"));
        if (has("maskRender")) PutBool("MASKRENDER", RequireBool(options, "maskRender"));
        if (has("maxImagePixels")) PutNumber("MAX_IMAGE_PIXELS", UnsignedOf(options, "maxImagePixels"));
        PutChoice(options, "flattenContent", "FLATTEN_CONTENT", {"OFF", "SIMPLE", "FAST", "HIGH_QUALITY"});
        PutChoice(options, "flattenThreshold", "FLATTEN_THRESHOLD",
                  {"VERY_STRICT", "STRICT", "DEFAULT", "KEEP_MOST", "KEEP_ALL"});
        if (has("preferJPEG")) PutBool("PREFER_JPEG", RequireBool(options, "preferJPEG"));
        if (has("JPEGQuality")) PutNumber("JPEG_QUALITY", UnsignedOf(options, "JPEGQuality"));
        if (has("removeRotatedText")) PutBool("REMOVE_ROTATED_TEXT", RequireBool(options, "removeRotatedText"));
        PutChoice(options, "annotationOutput", "ANNOTATION_OUTPUT", {"INTERNAL", "EXTERNAL", "FLATTEN"});
        if (has("externalParts")) PutBool("EXTERNAL_PARTS", RequireBool(options, "externalParts"));
        if (has("encryptPassword")) PutName("ENCRYPT_PASSWORD", RequireCString(options, "encryptPassword"));
        if (has("compatibleZUB")) SetCompatibleZub(RequireBool(options, "compatibleZUB"));
    }

    ObjSetOwner m_objSet;
    ZDL_Obj m_dict = nullptr;
};

/// Every byte that the filter gives, through a memory filter as the library's own copy does.
WorkerArrayBuffer CopyAll(ZDL_Filter converted) {
    Common::FilterOwner memory;
    Common::FilterWriterOwner writer;
    FilterReaderOwner reader;
    constexpr uint32_t kBufferSize = 100000;
    ThrowOnError(ZDL_FilterCreateMemoryFilter(kBufferSize, false, memory.out()));
    ThrowOnError(ZDL_FilterWriterCreate(memory.get(), writer.out()));
    ThrowOnError(ZDL_FilterReaderCreate(converted, reader.out()));
    ThrowOnError(ZDL_FilterWriterWriteFilter(writer.get(), reader.get()));
    ThrowOnError(ZDL_FilterWriterFlushAll(writer.get()));
    ZDL_Bytes bytes{};
    ThrowOnError(ZDL_FilterMemoryFilterGetBuffer(memory.get(), &bytes));
    uint64_t count = 0;
    ThrowOnError(ZDL_FilterCount(memory.get(), &count));
    WorkerArrayBuffer copy(bytes.items, size_t(std::min<uint64_t>(count, bytes.count)));
    Common::IgnoreError(ZDL_VectorDestroy(bytes.storage));
    return copy;
}

void DocConvertToZub(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = HandleArgument<ZDL_PDFDoc>(data, "doc");
    const ZubConversionOptions options(data.get("optionsObject"));
    Common::FilterOwner converted;
    ThrowOnError(ZDL_ConvertToZubStream(doc, options.Dict(), converted.out()));
    worker.PostReply(CopyAll(converted.get()), callbackId);
}

void DocConvertToZubStream(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = HandleArgument<ZDL_PDFDoc>(data, "doc");
    const ZubConversionOptions options(data.get("optionsObject"));
    ZDL_Filter converted = nullptr;
    ThrowOnError(ZDL_ConvertToZubStream(doc, options.Dict(), &converted));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(converted)))), callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Zub(PDFWorkerInstance& worker) {
    /// Converts the document to a Zub file and answers its bytes.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `options`: Obj handle or null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertToZubBuffer",
                                  DocumentConversionToBuffer(ZDL_ConvertToZub, "output_filename"));
    /// Converts the file whose bytes `in_filename` holds to a Zub file and answers its bytes.
    /// Keys: `in_filename`: ArrayBuffer, `in_filename_extension`: string, optional, `options`: Obj handle or null.
    /// Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertFileToZubWithBuffer",
                                  FileConversionToBuffer(ZDL_ConvertFileToZub, "in_filename", "output_filename"));
    /// Converts the document to Zub with the options of `optionsObject` and answers the bytes.
    /// Keys: `doc`: PDFDoc handle, `optionsObject`: {noThumbs, thumbSize, largeThumbSize, elementLimit, maskRender,
    /// maxImagePixels, flattenContent, flattenThreshold, preferJPEG, JPEGQuality, removeRotatedText, annotationOutput,
    /// externalParts, encryptPassword, compatibleZUB}, each optional. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("PDFDoc.convertToZub", DocConvertToZub);
    /// Converts the document to Zub as "PDFDoc.convertToZub" does and answers a filter to read it from.
    /// Keys: `doc`: PDFDoc handle, `optionsObject`: as for "PDFDoc.convertToZub". Reply: Filter handle, the caller's.
    worker.RegisterLibraryCommand("PDFDoc.convertToZubStream", DocConvertToZubStream);
}

}  // namespace zandrel

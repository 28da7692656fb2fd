// "PrintDoc": the document, or chosen pages of it, to a printer or to a PDF file.
#include <stdexcept>

#include "core/arguments.h"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "corvan/printing.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;
using ObjSetOwner = Common::ScopeOwner<ZDL_ObjSet, ZDL_ObjSetDestroy>;
using PageSetOwner = Common::ScopeOwner<ZDL_PageSet, ZDL_PageSetDestroy>;

Common::UString NameOf(const WorkerDictionary& options, const char* key) {
    return Common::UString::FromUtf8(options.find(key) ? RequireCString(options, key) : std::string());
}

/// The pages in the order given; one entry prints that page alone.
void AddPages(const WorkerDictionary& options, PageSetOwner& pages) {
    if (!options.find("pagesToPrint")) return;
    const WorkerArray list = RequireArray(options, "pagesToPrint");
    if (list.size() == 0) throw std::invalid_argument("Argument \"pagesToPrint\" names no page");
    ThrowOnError(ZDL_PageSetCreate(pages.out()));
    for (uint32_t i = 0; i < list.size(); ++i) {
        const WorkerVar page = list.get(i);
        if (!page.is_number() && !page.is_nullish()) ThrowArgumentError("pagesToPrint", "an array of page numbers");
        ThrowOnError(ZDL_PageSetAddPage(pages.get(), page.to_int()));
    }
}

/// The settings dictionary, or null when no setting is given.
ZDL_Obj AddSettings(const WorkerDictionary& options, ObjSetOwner& set) {
    ZDL_Obj settings = nullptr;
    bool given = false;
    const auto dictionary = [&] {
        if (!settings) {
            ThrowOnError(ZDL_ObjSetCreate(set.out()));
            ThrowOnError(ZDL_ObjSetCreateDict(set.get(), &settings));
        }
        given = true;
        return settings;
    };
    const auto put_number = [&](const char* entry, double value) {
        ZDL_Obj ignored = nullptr;
        ThrowOnError(ZDL_ObjPutNumber(dictionary(), entry, value, &ignored));
    };
    const struct {
        const char* key;
        const char* entry;
    } flags[] = {{"autoCenter", "AutoCenter"}, {"autoRotate", "AutoRotate"}, {"collate", "Collation"}};
    for (const auto& flag : flags) {
        if (!options.find(flag.key)) continue;
        ZDL_Obj ignored = nullptr;
        ThrowOnError(ZDL_ObjPutBool(dictionary(), flag.entry, RequireBool(options, flag.key), &ignored));
    }
    const struct {
        const char* key;
        const char* entry;
    } numbers[] = {{"copyCount", "CopyCount"},        {"dpi", "DPI"},
                   {"duplexMode", "Duplexing"},       {"orientation", "Orientation"},
                   {"contentTypes", "PrintContent"},  {"outputColor", "OutputColor"},
                   {"outputQuality", "OutputQuality"}};
    for (const auto& number : numbers) {
        if (options.find(number.key)) put_number(number.entry, RequireInt(options, number.key));
    }
    if (options.find("paperSize")) {
        const int32_t paper = RequireInt(options, "paperSize");
        put_number("PaperSize", paper);
        if (paper != 0) {
            for (const char* entry : {"PaperSizeX1", "PaperSizeX2", "PaperSizeY1", "PaperSizeY2"}) put_number(entry, 0);
        }
    }
    if (options.find("scale")) {
        put_number("ScaleType", -1);
        put_number("ScaleValue", RequireNumber(options, "scale"));
    }
    if (options.find("scaleType")) put_number("ScaleType", RequireInt(options, "scaleType"));
    return given ? settings : nullptr;
}

void PrintDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
              const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const WorkerDictionary options = RequireDictionary(data, "printOptions");
    const Common::UString printer = NameOf(options, "printerName");
    const Common::UString job = NameOf(options, "jobName");
    const Common::UString output = NameOf(options, "outputFileName");
    PageSetOwner pages;
    AddPages(options, pages);
    ObjSetOwner set;
    const ZDL_Obj settings = AddSettings(options, set);
    ThrowOnError(
        ZDL_PrintStartPrintJob(doc->GetHandle(), printer.get(), job.get(), output.get(), pages.get(), settings));
    worker.PostReply(WorkerVar("OK"), callbackId);
}

}  // namespace

void RegisterPrintingCommand(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("PrintDoc", CommandMode::DocumentRead, PrintDoc);
}

}  // namespace zandrel

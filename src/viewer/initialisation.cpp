// Starting the library: "LoadRes" and "LoadResFromPath".
#include "core/arguments.h"
#include "corvan/settings.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

/// The library's options text: "jason_str" when it is a string, else empty.
std::string OptionsText(const WorkerDictionary& data) {
    const WorkerVar text = data.get("jason_str");
    return text.is_string() ? text.to_string() : std::string();
}

/// The library keeps its resources built in, so resources given from outside would go unused: they are refused
/// rather than silently ignored.
void RefuseResources(const WorkerDictionary& data, const char* key) {
    if (!data.get(key).is_nullish()) {
        throw std::invalid_argument(std::string("Argument \"") + key +
                                    "\" is not used: the library's resources are built in");
    }
}

void LoadRes(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    RefuseResources(data, "array");
    Common::ThrowOnError(ZDL_CorvanInitializeEx(OptionsText(data).c_str()));
    worker.PostReply(WorkerDictionary(), callbackId);
}

void LoadResFromPath(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    RefuseResources(data, "path");
    // Options of another kind than a dictionary are ignored. The library keeps no usage log and no cache on disk.
    if (const WorkerVar options = data.get("options"); options.is_dictionary()) {
        const WorkerDictionary settings(options);
        if (RequireBool(settings, "writeAPIUsageLocally")) {
            throw std::invalid_argument("Option \"writeAPIUsageLocally\" is not available: no usage is recorded");
        }
        if (!settings.get("persistentCachePath").is_nullish()) {
            throw std::invalid_argument("Option \"persistentCachePath\" is not available: nothing is cached on disk");
        }
    }
    Common::ThrowOnError(ZDL_CorvanInitializeEx(OptionsText(data).c_str()));
    worker.PostReply(WorkerDictionary(), callbackId);
}

}  // namespace

void RegisterInitialisationCommands(PDFWorkerInstance& worker) {
    worker.RegisterImmediateCommand("LoadRes", LoadRes);
    worker.RegisterImmediateCommand("LoadResFromPath", LoadResFromPath);
}

}  // namespace zandrel

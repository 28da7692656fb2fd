#include "commands/conversion/temporaryfiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/arguments.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"

namespace zandrel {

TemporaryFolder::TemporaryFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = (base / "corvan-conversion-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("Cannot make a temporary folder for the conversion in " + base.string());
    m_folder = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string TemporaryFolder::WriteInput(const WorkerDictionary& data, const std::string& key) {
    const WorkerArrayBuffer bytes = RequireArrayBuffer(data, key);
    std::string name = key;
    const std::string extension_key = key + "_extension";
    if (!data.get(extension_key).is_undefined()) {
        const std::string extension = RequireString(data, extension_key);
        if (extension.find('/') != std::string::npos || extension.find('\0') != std::string::npos)
            throw std::invalid_argument("Argument \"" + extension_key + "\" must not hold a path separator");
        name += extension;
    }
    std::string path = PathOf(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("Cannot write the temporary input file of the conversion");
    return path;
}

std::string TemporaryFolder::PathOf(std::string_view name) const {
    return (m_folder / std::string(name)).string();
}

WorkerArrayBuffer TemporaryFolder::ReadOutput(std::string_view name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) throw std::runtime_error("The conversion wrote no output");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Cannot read the output of the conversion");
    return WorkerArrayBuffer(std::move(bytes));
}

LibraryCommand DocumentConversionToBuffer(DocumentToFile convert, std::string outputKey) {
    return [convert, outputKey = std::move(outputKey)](PDFWorkerInstance& worker, const WorkerDictionary& data,
                                                       const WorkerVar& callbackId) {
        const auto doc = HandleArgument<ZDL_PDFDoc>(data, "in_pdfdoc");
        const auto options = HandleArgument<ZDL_Obj>(data, "options");
        WorkerArrayBuffer bytes;
        {
            TemporaryFolder folder;
            const Common::UString output = Common::UString::FromUtf8(folder.PathOf(outputKey));
            Common::ThrowOnError(convert(doc, output.get(), options));
            bytes = folder.ReadOutput(outputKey);
        }
        worker.PostReply(bytes, callbackId);
    };
}

LibraryCommand FileConversionToBuffer(FileToFile convert, std::string inputKey, std::string outputKey) {
    return [convert, inputKey = std::move(inputKey), outputKey = std::move(outputKey)](
               PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
        const auto options = HandleArgument<ZDL_Obj>(data, "options");
        WorkerArrayBuffer bytes;
        {
            TemporaryFolder folder;
            const Common::UString input = Common::UString::FromUtf8(folder.WriteInput(data, inputKey));
            const Common::UString output = Common::UString::FromUtf8(folder.PathOf(outputKey));
            Common::ThrowOnError(convert(input.get(), output.get(), options));
            bytes = folder.ReadOutput(outputKey);
        }
        worker.PostReply(bytes, callbackId);
    };
}

}  // namespace zandrel

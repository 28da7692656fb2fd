// The temporary files of conversions that take or give bytes where the library reads or writes files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/commands.h"
#include "corvan/core.h"
#include "workervar/workerarraybuffer.h"
#include "workervar/workervar.h"

namespace zandrel {

/// A folder of one command's own, in the system's temporary folder, removed with everything in it when the command
/// ends. Files keep the names of their argument keys, so that the library sees the extension it is given.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// Writes the bytes under `key` to a file named `key` followed by the text under `key`_extension, if there is
    /// one; gives its path. An extension that could leave the folder is refused.
    std::string WriteInput(const WorkerDictionary& data, const std::string& key);
    /// The path of an output file named `name`.
    std::string PathOf(std::string_view name) const;
    /// The bytes of the output file named `name`, which must have been written.
    WorkerArrayBuffer ReadOutput(std::string_view name) const;

private:
    std::filesystem::path m_folder;
};

/// A library function that writes a document, or the file at a path, to the file at a path.
using DocumentToFile = ZDL_Exception (*)(ZDL_PDFDoc document, ZDL_UString output, ZDL_Obj options);
using FileToFile = ZDL_Exception (*)(ZDL_UString input, ZDL_UString output, ZDL_Obj options);

/// The buffer form of a conversion to a file: `convert` writes the document "in_pdfdoc", with the "options"
/// given, to a file named `outputKey` in the command's own folder, and the command answers that file's bytes.
LibraryCommand DocumentConversionToBuffer(DocumentToFile convert, std::string outputKey);
/// As DocumentConversionToBuffer, for the bytes under `inputKey`, which go to a file of that name first.
LibraryCommand FileConversionToBuffer(FileToFile convert, std::string inputKey, std::string outputKey);

}  // namespace zandrel

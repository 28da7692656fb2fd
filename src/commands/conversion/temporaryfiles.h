// The temporary files of conversions that take or give bytes where the library reads or writes files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace zandrel

// Calling the library from tests: failures become test failures, and saved bytes can be shown to qpdf.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"

namespace calls {

using ::ErrorOf;
using ::FailsWith;
using ::Ok;

// The caller owns the document and ends it with ZDL_PDFDocDestroy. The result stays null if
// opening fails.
inline ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

inline std::string Saved(ZDL_SDFDoc doc, uint32_t flags = 0, const char* header = nullptr) {
    ZDL_Bytes bytes{};
    Ok(ZDL_SDFDocSaveMemory(doc, flags, header, &bytes));
    // The bytes are copied out before their storage is destroyed on the next line; the other order
    // would read released memory.
    std::string out(reinterpret_cast<const char*>(bytes.items), bytes.count);
    ZDL_VectorDestroy(bytes.storage);
    return out;
}

inline ZDL_Obj Object(ZDL_SDFDoc doc, uint32_t number) {
    ZDL_Obj obj = nullptr;
    Ok(ZDL_SDFDocGetObj(doc, number, &obj));
    return obj;
}

// A missing key gives null, which tests compare against to show that an entry is absent.
inline ZDL_Obj Find(ZDL_Obj dict, const char* key) {
    ZDL_Obj found = nullptr;
    Ok(ZDL_ObjFindObj(dict, key, &found));
    return found;
}

inline double NumberOf(ZDL_Obj obj) {
    double value = 0;
    Ok(ZDL_ObjGetNumber(obj, &value));
    return value;
}

inline std::string NameOf(ZDL_Obj obj) {
    const char* name = nullptr;
    Ok(ZDL_ObjGetName(obj, &name));
    return name ? name : "";
}

/// A file of this test's own in the temporary folder.
inline std::string TempPath(const std::string& name) {
    // The process id keeps test programs that run side by side apart. Within one process, the same
    // name gives the same path.
    return (std::filesystem::temp_directory_path() / ("corvan-" + std::to_string(::getpid()) + "-" + name)).string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a command reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

/// What a shell command prints to its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    // Closing through the deleter also waits for the command to end; its exit status is dropped.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    std::array<char, 4096> chunk;
    while (size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) out.append(chunk.data(), read);
    return out;
}

/// What a qpdf command prints for the file of `bytes`, with its exit status.
struct Output {
    // What pclose returns: 0 for success, otherwise a wait status and not the plain exit code. It
    // is -1 if the pipe could not be opened.
    int status;
    std::string text;
};
inline Output Qpdf(const std::string& bytes, const std::string& arguments) {
    // One fixed name per process, so calls must not overlap on several threads.
    const std::string path = TempPath("qpdf-input.pdf");
    WriteFile(path, bytes);
    Output output{0, ""};
    // The shell splits the arguments at spaces, which lets one string carry several options. Error
    // output is merged into the text, so a qpdf warning shows up in comparisons.
    FILE* pipe = ::popen(("qpdf " + arguments + " " + path + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        std::filesystem::remove(path);
        return {-1, "cannot run qpdf"};
    }
    std::array<char, 4096> chunk;
    while (size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.text.append(chunk.data(), read);
    output.status = ::pclose(pipe);
    std::filesystem::remove(path);
    return output;
}

}  // namespace calls

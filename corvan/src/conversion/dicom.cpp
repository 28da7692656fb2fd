// DICOM images drawn by DCMTK's dcmj2pnm (or dcm2pnm, which reads no compressed pixel data), run as a child
// process on a copy of the file in a private folder, with a time limit.
#include "conversion/dicom.hpp"

#include <chrono>
#include <filesystem>

#include "runtime/child_process.hpp"
#include "runtime/errors.hpp"
#include "runtime/files.hpp"
#include "runtime/temporary.hpp"

namespace corvan::conversion::dicom {

namespace {

constexpr auto kConversionTime = std::chrono::minutes(2);
constexpr int kMaxFrames = 10000;

std::string Program() {
    for (const char* name : {"dcmj2pnm", "dcm2pnm"}) {
        if (std::string path = FindProgram(name); !path.empty()) return path;
    }
    return "";
}

}  // namespace

bool Available() {
    return !Program().empty();
}

std::vector<std::string> FramesAsPng(const std::string& path) {
    const std::string program = Program();
    if (program.empty()) throw Error("DCMTK is not installed: install the Debian package \"dcmtk\"");
    const std::string bytes = ReadWholeFile(path);
    // A DICOM file has 128 bytes of preamble, then its mark.
    if (bytes.size() < 132 || bytes.compare(128, 4, "DICM") != 0)
        throw Error("The file \"" + path + "\" is not a DICOM file");
    const TemporaryFolder folder("dicom");
    const std::string input = folder / "image.dcm";
    WriteFileAtomically(input, bytes);
    int status = 0;
    {
        ChildProcess child(program, {"+on", "+Fa", "+Wm", input, folder / "frame"},
                           {"PATH=/usr/bin:/bin", "HOME=" + folder.path()});
        status = child.Wait(std::chrono::steady_clock::now() + kConversionTime);
    }
    std::vector<std::string> frames;
    for (int i = 0; i < kMaxFrames; ++i) {
        const std::string frame = folder / ("frame." + std::to_string(i) + ".png");
        std::error_code error;
        if (!std::filesystem::is_regular_file(frame, error)) break;
        frames.push_back(ReadWholeFile(frame));
    }
    if (status != 0 || frames.empty())
        throw Error("DCMTK could not draw the DICOM file \"" + path + "\": it holds no image, or one it cannot read");
    return frames;
}

}  // namespace corvan::conversion::dicom

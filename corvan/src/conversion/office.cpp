// Office documents into PDF through headless LibreOffice. Each conversion runs with a profile of its own in a
// private folder, so that no setting, macro or lock of the user's (or of another conversion) is seen; macros are
// switched off in that profile, the program is stopped when its time is up, and it is given only paths inside the
// folder, whose names cannot be read as options.
#include "conversion/office.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "runtime/child_process.hpp"
#include "runtime/errors.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/temporary.hpp"

namespace corvan::conversion::office {

namespace {

constexpr auto kConversionTime = std::chrono::minutes(3);

struct Kind {
    const char* extension;
    const char* package;  // the Debian package of the LibreOffice part that reads it
};

constexpr std::array kKinds = {
    Kind{"doc", "libreoffice-writer-nogui"},  Kind{"docx", "libreoffice-writer-nogui"},
    Kind{"docm", "libreoffice-writer-nogui"}, Kind{"dot", "libreoffice-writer-nogui"},
    Kind{"dotx", "libreoffice-writer-nogui"}, Kind{"odt", "libreoffice-writer-nogui"},
    Kind{"ott", "libreoffice-writer-nogui"},  Kind{"fodt", "libreoffice-writer-nogui"},
    Kind{"rtf", "libreoffice-writer-nogui"},  Kind{"wpd", "libreoffice-writer-nogui"},
    Kind{"xls", "libreoffice-calc-nogui"},    Kind{"xlsx", "libreoffice-calc-nogui"},
    Kind{"xlsm", "libreoffice-calc-nogui"},   Kind{"ods", "libreoffice-calc-nogui"},
    Kind{"fods", "libreoffice-calc-nogui"},   Kind{"csv", "libreoffice-calc-nogui"},
    Kind{"ppt", "libreoffice-impress-nogui"}, Kind{"pptx", "libreoffice-impress-nogui"},
    Kind{"pps", "libreoffice-impress-nogui"}, Kind{"ppsx", "libreoffice-impress-nogui"},
    Kind{"odp", "libreoffice-impress-nogui"}, Kind{"fodp", "libreoffice-impress-nogui"},
    Kind{"odg", "libreoffice-draw-nogui"},    Kind{"fodg", "libreoffice-draw-nogui"},
    Kind{"vsd", "libreoffice-draw-nogui"},    Kind{"vsdx", "libreoffice-draw-nogui"},
    Kind{"emf", "libreoffice-draw-nogui"},    Kind{"wmf", "libreoffice-draw-nogui"},
};

/// The part of LibreOffice that reads `extension`; the word processor when the kind is unknown.
const char* PackageOf(const std::string& extension) {
    const auto kind =
        std::find_if(kKinds.begin(), kKinds.end(), [&](const Kind& k) { return extension == k.extension; });
    return kind == kKinds.end() ? "libreoffice-writer-nogui" : kind->package;
}

std::string Program() {
    for (const char* name : {"soffice", "libreoffice"}) {
        if (std::string path = FindProgram(name); !path.empty()) return path;
    }
    return "";
}

/// A file: URL of an absolute path, every byte outside the unreserved set and '/' escaped.
std::string FileUrl(const std::string& path) {
    return "file://" + PercentEncoded(path, "/-_.~");
}

/// The profile's settings: macros neither run nor ask, whatever the document holds.
constexpr std::string_view kProfileSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

}  // namespace

bool Available() {
    return !Program().empty();
}

bool IsOfficeKind(const std::string& extension) {
    return std::any_of(kKinds.begin(), kKinds.end(), [&](const Kind& k) { return extension == k.extension; });
}

std::string ToPdf(const std::string& bytes, const std::string& extension) {
    const std::string program = Program();
    if (program.empty())
        throw Error(std::string("LibreOffice is not installed: install the Debian package \"") + PackageOf(extension) +
                    "\"");
    if (!std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c); }))
        throw Error("The extension \"" + extension + "\" is not one of an office document");
    const TemporaryFolder folder("office");
    const std::string profile = folder / "profile";
    std::filesystem::create_directories(profile + "/user");
    WriteFileAtomically(profile + "/user/registrymodifications.xcu", kProfileSettings);
    const std::string input = folder / (extension.empty() ? "document" : "document." + extension);
    const std::string output = folder / "out";
    WriteFileAtomically(input, bytes);
    std::filesystem::create_directory(output);
    {
        ChildProcess child(
            program,
            {"-env:UserInstallation=" + FileUrl(profile), "--headless", "--invisible", "--nologo", "--norestore",
             "--nolockcheck", "--nodefault", "--convert-to", "pdf", "--outdir", output, input},
            {"PATH=/usr/bin:/bin", "HOME=" + folder.path(), "TMPDIR=" + folder.path(), "LANG=C.UTF-8"});
        child.Wait(std::chrono::steady_clock::now() + kConversionTime);
    }
    std::error_code error;
    const std::string result = output + "/document.pdf";
    if (!std::filesystem::is_regular_file(result, error) || std::filesystem::file_size(result, error) == 0)
        throw Error(std::string("LibreOffice could not convert the document") +
                    (extension.empty() ? "" : " of the kind \"" + extension + "\"") +
                    ": it is damaged, of a kind it does not read, or the Debian package \"" + PackageOf(extension) +
                    "\" is missing");
    return ReadWholeFile(result);
}

std::string PictureToPdf(const std::string& bytes, double width, double height) {
    if (!(width > 0 && height > 0 && width < 6000 && height < 6000))
        throw Error("The picture's size is not one of a page");
    char size[128];
    std::snprintf(size, sizeof size, "fo:page-width=\"%.3fmm\" fo:page-height=\"%.3fmm\"", width, height);
    char frame[128];
    std::snprintf(frame, sizeof frame, "svg:width=\"%.3fmm\" svg:height=\"%.3fmm\"", width, height);
    // A drawing of the picture's size with the picture over all of it: opened alone, LibreOffice would put it on a
    // page of its default size.
    const std::string drawing =
        R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
        R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" )"
        R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" )"
        R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" )"
        R"(office:mimetype="application/vnd.oasis.opendocument.graphics"><office:styles/><office:automatic-styles>)"
        R"(<style:page-layout style:name="picture"><style:page-layout-properties fo:margin-top="0mm" )"
        R"(fo:margin-bottom="0mm" fo:margin-left="0mm" fo:margin-right="0mm" )" +
        std::string(size) +
        R"( style:print-orientation="portrait"/></style:page-layout></office:automatic-styles><office:master-styles>)"
        R"(<style:master-page style:name="Default" style:page-layout-name="picture"/></office:master-styles>)"
        R"(<office:body><office:drawing><draw:page draw:name="picture" draw:master-page-name="Default">)"
        R"(<draw:frame svg:x="0mm" svg:y="0mm" )" +
        std::string(frame) + "><draw:image><office:binary-data>" + Base64(bytes) +
        "</office:binary-data></draw:image></draw:frame></draw:page></office:drawing></office:body></office:document>";
    return ToPdf(drawing, "fodg");
}

}  // namespace corvan::conversion::office

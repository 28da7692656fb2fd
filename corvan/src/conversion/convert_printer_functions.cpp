// The conversion printer's name and mode, kept for the process; the printer itself is a Windows driver that this
// system has no place for, so installing it fails and no conversion waits for it.
#include <mutex>
#include <string>

#include "corvan/conversion.h"
#include "runtime/errors.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;

namespace {

// A printer name and a mode are kept for the whole process behind one mutex, and the getters and
// setters read and change them through Settings(). The other functions never touch that state:
// installing throws, uninstalling does nothing, and both yes-or-no questions answer false. Setting
// a name or a mode therefore changes only what the matching getter returns.
struct PrinterSettings {
    std::mutex mutex;
    std::string name = "Corvan Conversion Printer";
    ZDL_ConversionPrinterMode mode = ZDL_ConversionPrinterMode_Auto;
};

PrinterSettings& Settings() {
    // Built on the first call, which the language makes safe between threads; later access to the
    // fields needs the mutex.
    static PrinterSettings settings;
    return settings;
}

}  // namespace

ZDL_Exception ZDL_ConvertRequiresPrinter(ZDL_UString in_filename, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Read, so that a file that is not there is told, though no conversion here goes through the printer.
        corvan::ReadWholeFile(corvan::TextOf(in_filename, "in_filename"));
        out = false;
    });
}

ZDL_Exception ZDL_ConvertPrinterInstall(ZDL_UString in_printerName) {
    return Guard([&] {
        const std::string name = corvan::TextOf(in_printerName, "in_printerName");
        throw Error("The conversion printer \"" + name +
                    "\" cannot be installed: it is a Windows printer driver, and conversions here do not need it");
    });
}

ZDL_Exception ZDL_ConvertPrinterUninstall(void) {
    // Succeeds whether or not an installation was ever tried.
    return Guard([] {});
}

ZDL_Exception ZDL_ConvertPrinterGetPrinterName(ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto& settings = Settings();
        const std::lock_guard lock(settings.mutex);
        // The string is made while the lock is held, since another thread may be replacing the
        // name.
        out = corvan::NewUString(settings.name);
    });
}

ZDL_Exception ZDL_ConvertPrinterSetPrinterName(ZDL_UString in_printerName) {
    return Guard([&] {
        const std::string name = corvan::TextOf(in_printerName, "in_printerName");
        // Checked before the name is stored, so a refused one leaves the earlier name in place.
        corvan::RequireUtf8(name, "The printer name");
        auto& settings = Settings();
        const std::lock_guard lock(settings.mutex);
        settings.name = name;
    });
}

ZDL_Exception ZDL_ConvertPrinterIsInstalled(ZDL_UString in_printerName, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The text is read and then dropped; it has no say in the answer.
        corvan::TextOf(in_printerName, "in_printerName");
        out = false;
    });
}

ZDL_Exception ZDL_ConvertPrinterSetMode(ZDL_ConversionPrinterMode print_mode) {
    return Guard([&] {
        // A C caller can pass any integer as the mode. A value such as 3 is refused here, and the
        // earlier mode stays.
        if (print_mode < ZDL_ConversionPrinterMode_Auto || print_mode > ZDL_ConversionPrinterMode_PrinterOnly)
            throw Error("Unknown conversion printer mode " + std::to_string(int(print_mode)) +
                        ": 0 auto, 1 built-in only, 2 printer only");
        auto& settings = Settings();
        const std::lock_guard lock(settings.mutex);
        settings.mode = print_mode;
    });
}

ZDL_Exception ZDL_ConvertPrinterGetMode(ZDL_ConversionPrinterMode* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto& settings = Settings();
        const std::lock_guard lock(settings.mutex);
        out = settings.mode;
    });
}

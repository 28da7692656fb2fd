// The library-wide colour settings: colour management and the default profiles of the device spaces.
#include "colour/icc.hpp"
#include "colour/profile_bytes.hpp"
#include "corvan/colour.h"
#include "runtime/errors.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;

namespace {

// Loads and parses the profile at once, so an unreadable file or bad profile fails in the setting
// call and not at the first conversion.
corvan::icc::ProfilePtr FromFile(ZDL_UString icc_filename) {
    return corvan::icc::Profile::FromBytes(corvan::ProfileFromFile(corvan::TextOf(icc_filename, "icc_filename")));
}

corvan::icc::ProfilePtr FromFilter(ZDL_Filter stream) {
    return corvan::icc::Profile::FromBytes(corvan::ProfileFromFilter(stream));
}

}  // namespace

ZDL_Exception ZDL_CorvanSetColorManagement(ZDL_ColorManagement t) {
    return Guard([&] {
        // A caller in C can pass any integer as the enumeration, so the value is checked before it
        // is reduced to on or off.
        if (t != ZDL_ColorManagement_Off && t != ZDL_ColorManagement_ICC) {
            throw corvan::Error("Unknown colour management " + std::to_string(int(t)));
        }
        corvan::icc::SetColorManagement(t == ZDL_ColorManagement_ICC);
    });
}

ZDL_Exception ZDL_CorvanSetDefaultDeviceRGBProfile(ZDL_UString icc_filename) {
    // The argument is evaluated before the setter runs, so a failed load leaves the present
    // default as it was.
    return Guard([&] { corvan::icc::SetDefaultRgb(FromFile(icc_filename)); });
}

ZDL_Exception ZDL_CorvanSetDefaultDeviceRGBProfileFromFilter(ZDL_Filter stream) {
    return Guard([&] { corvan::icc::SetDefaultRgb(FromFilter(stream)); });
}

// The conversions of ColorSpace ask for this default only while colour management is on.
ZDL_Exception ZDL_CorvanSetDefaultDeviceCMYKProfile(ZDL_UString icc_filename) {
    return Guard([&] { corvan::icc::SetDefaultCmyk(FromFile(icc_filename)); });
}

ZDL_Exception ZDL_CorvanSetDefaultDeviceCMYKProfileFromFilter(ZDL_Filter stream) {
    return Guard([&] { corvan::icc::SetDefaultCmyk(FromFilter(stream)); });
}

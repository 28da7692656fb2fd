// Whether the conversions of the add-on modules would work now.
#include "conversion/dicom.hpp"
#include "corvan/conversion.h"
#include "runtime/errors.hpp"

using corvan::Guard;
using corvan::Out;

// The answer is fixed: nothing is probed at run time.
ZDL_Exception ZDL_CADModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = true; });
}

ZDL_Exception ZDL_VornexModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = true; });
}

ZDL_Exception ZDL_SorvikModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = true; });
}

// The one answer here that is computed: the DICOM converter is asked on each call, so a caller
// should not assume the constant true of the other modules.
ZDL_Exception ZDL_LumiskModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = corvan::conversion::dicom::Available(); });
}

ZDL_Exception ZDL_TarnwellModuleIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = true; });
}

/*
 * Opens and builds ICC profiles with lcms2 and converts colours between them. Convert fetches the
 * transform for a pair of profiles from a shared cache, and the transform scales one colour to
 * lcms2's units, converts it and scales it back. The cache compares profiles by pointer, so
 * reusing a ProfilePtr is what makes it effective; the same bytes opened twice count as two
 * profiles. The default profiles and the colour management switch sit in a separate static object
 * under its own mutex, with the CMYK default read from disk on first request.
 */
#include "colour/icc.hpp"

#include <lcms2.h>

#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <tuple>
#include <vector>

#include "runtime/errors.hpp"

namespace corvan::icc {

namespace {

/// The CMYK profile that Debian's libgs-common installs.
constexpr char kDefaultCmykPath[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

Kind KindOf(cmsColorSpaceSignature space) {
    switch (space) {
        case cmsSigGrayData:
            return Kind::Gray;
        case cmsSigRgbData:
            return Kind::Rgb;
        case cmsSigCmykData:
            return Kind::Cmyk;
        case cmsSigLabData:
            return Kind::Lab;
        case cmsSigXYZData:
            return Kind::Xyz;
        default:
            return Kind::Other;
    }
}

/// lcms2 takes the colorants of ink spaces in percent.
bool InPercent(cmsHPROFILE profile) {
    switch (cmsGetColorSpace(profile)) {
        case cmsSigCmykData:
        case cmsSigCmyData:
        case cmsSigMCH5Data:
        case cmsSigMCH6Data:
        case cmsSigMCH7Data:
        case cmsSigMCH8Data:
        case cmsSigMCH9Data:
        case cmsSigMCHAData:
        case cmsSigMCHBData:
        case cmsSigMCHCData:
        case cmsSigMCHDData:
        case cmsSigMCHEData:
        case cmsSigMCHFData:
            return true;
        default:
            return false;
    }
}

// Takes over the handle. The empty bytes mark a profile made in memory, which StoredBytes then has
// lcms2 write out.
ProfilePtr Made(cmsHPROFILE handle, const char* what) {
    if (handle == nullptr) throw Error(std::string("The ") + what + " profile cannot be made");
    return std::make_shared<Profile>(handle, std::string());
}

// One lcms2 transform with the profiles it joins. The formatters ask for 0 bytes per sample with
// the float flag, which is how lcms2 spells double, so Apply must pass buffers of double.
class Transform {
public:
    Transform(const ProfilePtr& from, const ProfilePtr& to) : m_from(from), m_to(to) {
        auto* in = static_cast<cmsHPROFILE>(from->Handle());
        auto* out = static_cast<cmsHPROFILE>(to->Handle());
        m_in_percent = InPercent(in);
        m_out_percent = InPercent(out);
        // Without the one-pixel cache a transform can be shared between threads.
        m_transform = cmsCreateTransform(in, cmsFormatterForColorspaceOfProfile(in, 0, TRUE), out,
                                         cmsFormatterForColorspaceOfProfile(out, 0, TRUE), INTENT_RELATIVE_COLORIMETRIC,
                                         cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
        // The destructor does not run after this throw, but there is no transform to delete.
        if (m_transform == nullptr) throw Error("The ICC profiles give no transform between them");
    }
    ~Transform() { cmsDeleteTransform(m_transform); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void Apply(std::span<const double> in, std::span<double> out) const {
        std::vector<double> source(in.begin(), in.end());
        // Missing components become 0 and surplus ones are cut, so lcms2 finds exactly as many
        // values as the profile has channels.
        source.resize(size_t(m_from->Channels()), 0.0);
        if (m_in_percent) {
            // An ink value of 0.25 goes in as 25; on the way out, 40 becomes 0.4.
            for (double& v : source) v *= 100;
        }
        std::vector<double> target(size_t(m_to->Channels()), 0.0);
        cmsDoTransform(m_transform, source.data(), target.data(), 1);
        // Stops at the shorter of the two, leaving further elements of `out` as they were.
        for (size_t i = 0; i < out.size() && i < target.size(); ++i) {
            out[i] = m_out_percent ? target[i] / 100 : target[i];
        }
    }

private:
    ProfilePtr m_from, m_to;  // kept alive while the transform is
    cmsHTRANSFORM m_transform = nullptr;
    bool m_in_percent = false, m_out_percent = false;
};

/// Recently used transforms: making one costs far more than using it.
class TransformCache {
public:
    std::shared_ptr<const Transform> Get(const ProfilePtr& from, const ProfilePtr& to) {
        // Held while a transform is made, so threads asking for the same pair build it once. The
        // caller applies the shared result outside the lock, even if the entry has been dropped
        // meanwhile.
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // Comparing pointers works because an entry keeps its profiles alive, so their
            // addresses cannot pass to other profiles.
            if (std::get<0>(*it) == from && std::get<1>(*it) == to) {
                // Moves the entry to the front without copying it, keeping the list in order of
                // last use.
                m_entries.splice(m_entries.begin(), m_entries, it);
                return std::get<2>(m_entries.front());
            }
        }
        auto made = std::make_shared<const Transform>(from, to);
        m_entries.emplace_front(from, to, made);
        // The 65th entry pushes out the one unused for longest.
        if (m_entries.size() > kEntries) m_entries.pop_back();
        return made;
    }

private:
    static constexpr size_t kEntries = 64;
    std::mutex m_mutex;
    std::list<std::tuple<ProfilePtr, ProfilePtr, std::shared_ptr<const Transform>>> m_entries;
};

TransformCache& Transforms() {
    static TransformCache cache;
    return cache;
}

ProfilePtr ReadDefaultCmyk() {
    std::ifstream file(kDefaultCmykPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set without the end bit, and gives null here.
    if (!file.good() && !file.eof()) return nullptr;
    try {
        auto profile = Profile::FromBytes(std::move(bytes));
        return profile->ColorKind() == Kind::Cmyk ? profile : nullptr;
    } catch (const Error&) {
        // An unusable file means that there is no default CMYK profile, not that the caller's
        // request fails.
        return nullptr;
    }
}

struct Settings {
    std::mutex mutex;
    bool color_management = true;
    ProfilePtr rgb;
    ProfilePtr cmyk;
    // Records that the file was tried, so a failed read is not repeated on each request.
    bool cmyk_read = false;
};

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

void RequireKind(const ProfilePtr& profile, Kind kind, const char* what) {
    if (!profile) throw Error(std::string("No ") + what + " profile was given");
    if (profile->ColorKind() != kind) throw Error(std::string("The profile is not a ") + what + " profile");
}

}  // namespace

Profile::Profile(void* handle, std::string bytes) : m_handle(handle), m_bytes(std::move(bytes)) {
    auto* profile = static_cast<cmsHPROFILE>(handle);
    m_kind = KindOf(cmsGetColorSpace(profile));
    m_channels = int(cmsChannelsOf(cmsGetColorSpace(profile)));
}

Profile::~Profile() {
    cmsCloseProfile(static_cast<cmsHPROFILE>(m_handle));
}

ProfilePtr Profile::FromBytes(std::string bytes) {
    if (bytes.size() < 128) throw Error("The ICC profile is too short to be one");
    // lcms2 keeps its own copy of this block, so the string can be moved into the profile
    // afterwards.
    cmsHPROFILE handle = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    if (handle == nullptr) throw Error("The data is not a valid ICC profile");
    // The profile owns the handle from here on, so the throw below also closes it.
    auto profile = std::make_shared<Profile>(handle, std::move(bytes));
    const auto device_class = cmsGetDeviceClass(handle);
    // Device links and named colour lists cannot serve as one end of a Transform, which also needs
    // the relative colorimetric intent.
    if (device_class == cmsSigLinkClass || device_class == cmsSigNamedColorClass || profile->Channels() < 1 ||
        !cmsIsIntentSupported(handle, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_INPUT)) {
        throw Error("The ICC profile does not describe the colours of a device or space");
    }
    return profile;
}

std::string StoredBytes(const ProfilePtr& profile) {
    if (!profile->Bytes().empty()) return profile->Bytes();
    cmsUInt32Number size = 0;
    // With no buffer, lcms2 only reports the size needed; the second call writes the bytes.
    if (!cmsSaveProfileToMem(profile->Handle(), nullptr, &size) || size == 0)
        throw Error("lcms2 cannot write the profile");
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile->Handle(), bytes.data(), &size)) throw Error("lcms2 cannot write the profile");
    bytes.resize(size);
    return bytes;
}

ProfilePtr Srgb() {
    static const ProfilePtr profile = Made(cmsCreate_sRGBProfile(), "sRGB");
    return profile;
}

ProfilePtr Gray() {
    static const ProfilePtr profile = [] {
        // sRGB's tone curve, so that a gray level matches the same level of red, green and blue.
        const double srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        // Type 4 is a power curve with a linear foot: (a*x + b)^g from x = d upwards and c*x below
        // it, with the parameters in the order g, a, b, c, d. Level 0.5 gives about 0.214, and
        // 0.02 gives about 0.0015.
        cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
        cmsCIExyY white;
        cmsXYZ2xyY(&white, cmsD50_XYZ());
        cmsHPROFILE handle = curve ? cmsCreateGrayProfile(&white, curve) : nullptr;
        // The profile holds its own copy of the curve. If either step failed, the handle is null
        // and Made throws.
        cmsFreeToneCurve(curve);
        return Made(handle, "gray");
    }();
    return profile;
}

ProfilePtr XyzD50() {
    static const ProfilePtr profile = Made(cmsCreateXYZProfile(), "XYZ");
    return profile;
}

void Convert(const ProfilePtr& from, const ProfilePtr& to, std::span<const double> in, std::span<double> out) {
    Transforms().Get(from, to)->Apply(in, out);
}

// Works in place: `xyz` is both input and result. A colour equal to `white` comes out as D50
// white, about 0.9642, 1, 0.8249.
void AdaptToD50(const double white[3], double xyz[3]) {
    const cmsCIEXYZ source{white[0], white[1], white[2]};
    const cmsCIEXYZ value{xyz[0], xyz[1], xyz[2]};
    cmsCIEXYZ adapted = value;
    if (!cmsAdaptToIlluminant(&adapted, &source, cmsD50_XYZ(), &value))
        throw Error("The white point cannot be adapted");
    xyz[0] = adapted.X;
    xyz[1] = adapted.Y;
    xyz[2] = adapted.Z;
}

bool ColorManagement() {
    std::lock_guard lock(TheSettings().mutex);
    return TheSettings().color_management;
}

void SetColorManagement(bool on) {
    std::lock_guard lock(TheSettings().mutex);
    TheSettings().color_management = on;
}

ProfilePtr DefaultRgb() {
    std::lock_guard lock(TheSettings().mutex);
    // Srgb does not take the settings mutex, so it can be called with the lock held.
    return TheSettings().rgb ? TheSettings().rgb : Srgb();
}

ProfilePtr DefaultCmyk() {
    auto& settings = TheSettings();
    std::lock_guard lock(settings.mutex);
    if (!settings.cmyk && !settings.cmyk_read) {
        settings.cmyk = ReadDefaultCmyk();
        settings.cmyk_read = true;
    }
    return settings.cmyk;
}

void SetDefaultRgb(ProfilePtr profile) {
    // Checked before the lock and the assignment, so a refused profile leaves the current default
    // in place.
    RequireKind(profile, Kind::Rgb, "RGB");
    std::lock_guard lock(TheSettings().mutex);
    TheSettings().rgb = std::move(profile);
}

void SetDefaultCmyk(ProfilePtr profile) {
    RequireKind(profile, Kind::Cmyk, "CMYK");
    std::lock_guard lock(TheSettings().mutex);
    TheSettings().cmyk = std::move(profile);
}

void ResetSettings() {
    auto& settings = TheSettings();
    std::lock_guard lock(settings.mutex);
    settings.color_management = true;
    settings.rgb = nullptr;
    settings.cmyk = nullptr;
    // Makes the next DefaultCmyk read the file again.
    settings.cmyk_read = false;
}

}  // namespace corvan::icc

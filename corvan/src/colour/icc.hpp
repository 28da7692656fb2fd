// ICC profiles and the transforms between them, through lcms2, and the library's default profiles.
#pragma once

#include <memory>
#include <span>
#include <string>

namespace corvan::icc {

/// What the colours of a profile are made of, as far as PDF tells them apart.
enum class Kind { Gray, Rgb, Cmyk, Lab, Xyz, Other };

class Profile {
public:
    /// Refuses bytes that are no ICC profile, or one that does not describe colours.
    static std::shared_ptr<const Profile> FromBytes(std::string bytes);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int Channels() const { return m_channels; }
    Kind ColorKind() const { return m_kind; }
    /// The profile as it is stored, empty for a profile made in memory.
    const std::string& Bytes() const { return m_bytes; }
    void* Handle() const { return m_handle; }

    /// Takes over an lcms2 profile.
    Profile(void* handle, std::string bytes);

private:
    void* m_handle;
    std::string m_bytes;
    int m_channels = 0;
    Kind m_kind = Kind::Other;
};

using ProfilePtr = std::shared_ptr<const Profile>;

/// The bytes of a profile as an ICC file holds them: those it was read from, or those lcms2 writes for one made in
/// memory.
std::string StoredBytes(const ProfilePtr& profile);

/// Built-in profiles: sRGB, a gray of sRGB's tone curve, and XYZ relative to D50.
ProfilePtr Srgb();
ProfilePtr Gray();
ProfilePtr XyzD50();

/// Converts colours from one profile to another, relative colorimetric with black point compensation. Values are
/// in PDF's units: 0 to 1 for each colorant, L*a*b* as they are, XYZ with Y 1 for white.
void Convert(const ProfilePtr& from, const ProfilePtr& to, std::span<const double> in, std::span<double> out);

/// XYZ relative to `white` as XYZ relative to D50, by the Bradford transform.
void AdaptToD50(const double white[3], double xyz[3]);

// The library-wide settings.

/// Whether device colours go through the default profiles (true, as at start) or ISO 32000's simple formulas.
bool ColorManagement();
void SetColorManagement(bool on);
/// The profiles that stand for DeviceRGB and DeviceCMYK: sRGB and Debian's default CMYK profile at start. The
/// CMYK one is null when that profile cannot be read.
ProfilePtr DefaultRgb();
ProfilePtr DefaultCmyk();
/// Refuses a profile of another colour kind.
void SetDefaultRgb(ProfilePtr profile);
void SetDefaultCmyk(ProfilePtr profile);
/// Back to the settings at start.
void ResetSettings();

}  // namespace corvan::icc

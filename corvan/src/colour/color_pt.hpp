// A colour value: up to 32 colorant values, of which a count are in use.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "corvan/core.h"
#include "runtime/handles.hpp"

namespace corvan {

class ColorPt {
public:
    /// The most colorants of a DeviceN space that ISO 32000 lets a reader expect.
    static constexpr int kMaxColorants = 32;

    ColorPt() = default;
    /// A value of exactly these colorants.
    explicit ColorPt(const std::vector<double>& values);

    int Count() const { return m_count; }
    /// Refuses an index outside the count.
    double Get(int index) const;
    void Set(int index, double value);
    /// Sets the first four colorants; the count becomes at least four.
    void SetFirstFour(double x, double y, double z, double w);
    /// Refuses a count outside 0 to kMaxColorants. New colorants are 0; those beyond the count are forgotten.
    void SetCount(int count);
    /// The colorants in use.
    std::vector<double> Values() const { return {m_values.begin(), m_values.begin() + m_count}; }

    bool operator==(const ColorPt& other) const;

private:
    void CheckIndex(int index) const;

    std::array<double, kMaxColorants> m_values{};
    int m_count = 0;
};

template <>
struct HandleObject<ZDL_ColorPt> {
    using type = ColorPt;
};

/// Registers a new colour value, which belongs to the caller until ZDL_ColorPtDestroy.
ZDL_ColorPt NewColorPt(const ColorPt& value);
/// A copy of the value behind a handle.
ColorPt ColorPtOf(ZDL_ColorPt handle);

}  // namespace corvan

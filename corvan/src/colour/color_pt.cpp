/*
 * Keeps a colour's values in a fixed array with a count, where the places past the count hold 0 so
 * that raising the count brings in zeros.
 */
#include "colour/color_pt.hpp"

#include <algorithm>

namespace corvan {

ColorPt::ColorPt(const std::vector<double>& values) {
    // Must come before the copy: it refuses more than 32 values, which would overrun the array.
    SetCount(int(values.size()));
    std::copy(values.begin(), values.end(), m_values.begin());
}

void ColorPt::CheckIndex(int index) const {
    if (index < 0 || index >= m_count) {
        throw Error("The colorant index " + std::to_string(index) + " is outside the " + std::to_string(m_count) +
                    " colorants of the colour");
    }
}

double ColorPt::Get(int index) const {
    CheckIndex(index);
    return m_values[size_t(index)];
}

void ColorPt::Set(int index, double value) {
    CheckIndex(index);
    m_values[size_t(index)] = value;
}

void ColorPt::SetFirstFour(double x, double y, double z, double w) {
    m_values[0] = x;
    m_values[1] = y;
    m_values[2] = z;
    m_values[3] = w;
    m_count = std::max(m_count, 4);
}

void ColorPt::SetCount(int count) {
    if (count < 0 || count > kMaxColorants) {
        throw Error("A colour has 0 to " + std::to_string(kMaxColorants) + " colorants, not " + std::to_string(count));
    }
    // Clears from the smaller of the two counts: going from 5 to 3 or from 3 to 5 both clear from
    // place 3 on.
    std::fill(m_values.begin() + std::min(count, m_count), m_values.end(), 0.0);
    m_count = count;
}

bool ColorPt::operator==(const ColorPt& other) const {
    // Compares exactly, without a tolerance, and only the colorants in use.
    return m_count == other.m_count && std::equal(m_values.begin(), m_values.begin() + m_count, other.m_values.begin());
}

ZDL_ColorPt NewColorPt(const ColorPt& value) {
    return Register<ZDL_ColorPt>(std::make_shared<ColorPt>(value));
}

ColorPt ColorPtOf(ZDL_ColorPt handle) {
    return *Resolve(handle);
}

}  // namespace corvan

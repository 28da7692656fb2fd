// A rasterizer: the settings of drawing, kept between pages.
#pragma once

#include <mutex>

#include "engine/pdf_file.hpp"
#include "runtime/handles.hpp"

struct ZDL_PDFRasterizerClass;

namespace corvan {

class Rasterizer {
public:
    engine::DrawSettings Settings() const {
        std::lock_guard lock(m_mutex);
        return m_settings;
    }
    template <class Change>
    void Update(Change&& change) {
        std::lock_guard lock(m_mutex);
        change(m_settings);
    }

private:
    mutable std::mutex m_mutex;
    engine::DrawSettings m_settings;
};

}  // namespace corvan

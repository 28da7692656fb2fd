// PDFDraw: a rasterizer that also chooses the size, box, clip and turn of the drawing, and writes image files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/image_pixels.hpp"
#include "rendering/rasterizer.hpp"

namespace corvan {

/// A drawing of a page: `height` rows of `stride` bytes of B, G, R, A, not premultiplied unless asked.
struct DrawnPage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // B, G, R, A
    bool transparent = false;
};

/// How a drawn page is to be encoded.
struct EncoderParams {
    int quality = 80;
    std::string color_space;  // empty: RGB
};

class PDFDraw {
public:
    explicit PDFDraw(double dpi);

    Rasterizer& Drawer() { return m_rasterizer; }
    void SetDpi(double dpi);
    void SetImageSize(int width, int height, bool preserve_aspect_ratio);
    void SetPageBox(ZDL_PageBox box);
    void SetClip(const std::optional<Box>& clip);
    void SetFlip(bool flip);
    void SetRotate(ZDL_PageRotate angle);
    void SetTransparent(bool transparent);
    void SetPageColor(uint8_t r, uint8_t g, uint8_t b);

    /// Draws `page` as its settings say; `demult` leaves colours not premultiplied by alpha.
    DrawnPage Draw(const Page& page, bool demult);
    std::vector<engine::Plate> Separations(const Page& page);
    /// The resolution that the last drawing had, in pixels an inch.
    double Dpi() const;
    /// Keeps pixels for the caller until the next drawing.
    const std::vector<uint8_t>& Keep(std::vector<uint8_t> pixels);

private:
    struct Layout {
        Matrix device;
        int width, height;
        double dpi;
    };
    Layout LayoutOf(const Page& page) const;

    mutable std::mutex m_mutex;
    Rasterizer m_rasterizer;
    double m_dpi;
    int m_width = 0, m_height = 0;
    bool m_preserve_aspect = false;
    ZDL_PageBox m_box = ZDL_PageBox_Crop;
    std::optional<Box> m_clip;
    bool m_flip = false;
    int m_rotate = 0;
    bool m_transparent = false;
    std::array<uint8_t, 3> m_paper{255, 255, 255};  // B, G, R
    double m_last_dpi = 0;
    std::vector<uint8_t> m_kept;
};

/// The encoder parameters of a dictionary, or the defaults for null.
EncoderParams EncoderParamsOf(ZDL_Obj dict);
/// The bytes of an image file of `format` ("PNG", "JPEG", "TIFF", in any case) holding the drawing.
std::string EncodeDrawing(const DrawnPage& drawing, const std::string& format, const EncoderParams& params);
/// Gray, RGB or CMYK samples of a drawing, with its alpha when the paper lets through.
engine::ImagePixels PixelsOf(const DrawnPage& drawing, engine::PixelSpace space);
/// The format named by a file name's extension; PNG when it names none that is known.
std::string FormatOfPath(const std::string& path);

template <>
struct HandleObject<ZDL_PDFDraw> {
    using type = PDFDraw;
};

}  // namespace corvan

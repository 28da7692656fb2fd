// The one appearance generator of annotations: it draws with the element writer into a form XObject, whose BBox is
// the annotation's /Rect in page space, so that the form needs no matrix and flattening maps it as it is.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotations/annot.hpp"
#include "content/element.hpp"
#include "content/element_builder.hpp"
#include "content/element_writer.hpp"
#include "corvan/fonts.h"
#include "engine/system_fonts.hpp"
#include "fonts/font_program.hpp"

namespace corvan::annotations {

/// A colour of 0 (none), 1, 3 or 4 components, as /C and /IC hold them.
using Components = std::vector<double>;

/// How an annotation's strokes look: from /BS, or from the older /Border.
struct Stroke {
    double width = 1;
    std::vector<double> dashes;  // empty for a solid line
    bool cloudy = false;
    double cloud_intensity = 0;
};

/// Draws one appearance stream.
class Canvas {
public:
    Canvas(const std::shared_ptr<Document>& document, const Box& bbox);
    ~Canvas();

    void StrokeColour(const Components& colour);
    void FillColour(const Components& colour);
    void LineWidth(double width);
    void Dashes(const std::vector<double>& dashes);
    void RoundJoins();
    void Opacity(double opacity);
    void Blend(ZDL_BlendMode mode);

    /// A path is built with these, then painted.
    content::ElementBuilder& Path();
    void Paint(bool fill, bool stroke, bool even_odd = false);
    /// Clips what follows to the rectangle.
    void Clip(const Box& box);

    /// Fonts that the canvas makes go into this font resource dictionary (a form's /DR /Font), and those that it
    /// holds serve again, so that the appearances of one form share their fonts.
    void ShareFonts(ZDL_Obj font_resources);
    /// The standard font of Latin-1 text from now on; Helvetica until set.
    void LatinFont(ZDL_StandardType1Font font);
    /// Text from now on in `font`, a font dictionary of the document (such as one of /DR that /DA names), named
    /// `name` in the form's resources, for every character that it shows; the rest as without it.
    void TextFont(ZDL_Obj font, const std::string& name);
    /// Draws `utf8` with its baseline starting at (x, y), turned by `angle` radians; in the text font what it
    /// shows, Latin-1 text in the standard font, and the rest in a system font shaped by HarfBuzz.
    void Text(const std::string& utf8, double x, double y, double size, bool bold = false, double angle = 0);
    /// The advance of `utf8` at `size`, in the fonts that Text would use.
    double TextWidth(const std::string& utf8, double size, bool bold = false);
    /// The box of a form XObject as its matrix places it.
    Box FormBounds(ZDL_Obj form) const;
    /// Draws a form XObject so that its placed box fills `box`.
    void Form(ZDL_Obj form, const Box& box);
    /// Draws an image XObject into `box`.
    void Image(ZDL_Obj image, const Box& box);
    /// Marked content of `tag` around what is drawn between the two, as /Tx around a field's variable text.
    void BeginMarked(const std::string& tag);
    void EndMarked();
    /// Ends the clip that Clip began last; a clip that is not ended holds to the end of the form.
    void EndClip();

    /// Stores the content and gives the form XObject.
    ZDL_Obj Finish();

private:
    struct FontChoice;
    struct FallbackProgram {
        bool tried = false;
        engine::FontFileRef file;
        std::shared_ptr<fonts::FontProgram> program;
    };
    ZDL_StandardType1Font StandardFor(bool bold) const;
    /// The font of a run of `family`: the text font, a standard one, or a fallback font of the system.
    FontChoice& FontFor(const std::string& utf8, bool bold, int family);
    /// A font dictionary of the shared resources that `fits`; made by `make` and put there when none does.
    int SharedFont(const std::string& name, const std::function<bool(int)>& fits, const std::function<int()>& make);
    std::unique_ptr<FontChoice> Load(int number) const;
    /// The family of a character: kTextFamily, -1 for Latin-1, the first fallback font that has its glyph, or
    /// -2 when none has it.
    int FamilyFor(char32_t c);
    const FallbackProgram* Fallback(int family);
    std::vector<std::pair<FontChoice*, std::string>> Runs(const std::string& utf8, bool bold);
    double RunWidth(FontChoice& choice, const std::string& utf8, double size);
    void Write(content::Element& element);

    std::shared_ptr<Document> m_document;
    Box m_bbox;
    int m_form = 0;
    content::ElementWriter m_writer;
    std::shared_ptr<content::ElementBuilder> m_builder;
    ZDL_ElementBuilder m_owner;
    content::GraphicsState m_state;
    ZDL_StandardType1Font m_latin = ZDL_StandardType1Font_Helvetica;
    ZDL_Obj m_shared = nullptr;
    std::unique_ptr<FontChoice> m_text;
    std::vector<std::unique_ptr<FontChoice>> m_fonts;
    std::vector<FallbackProgram> m_programs;
};

/// How a refresh draws.
struct RefreshSettings {
    /// Whether /Rotate, which ISO 32000 does not give annotations, turns a box-like type's appearance.
    bool use_rotate = true;
};
/// The settings of refresh options, a JSON object of the known ones: UseNonStandardRotation, true or false
/// (true when left out). Empty text is no options; anything else is refused.
RefreshSettings ReadRefreshOptions(const ZDL_RefreshOptions* options);
/// The colour of an entry (/C, /IC), with 0 components when there is none.
Components ColourOf(const Entries& dict, const std::string& key);
/// Where an icon goes inside `area` by the icon fit of /MK /IF (ISO 32000, 12.7.4.3): when it scales (/SW),
/// whether it keeps its proportions (/S), and where the leftover space goes (/A).
Box FitIcon(const Entries& mk, const Box& icon, const Box& area);
/// The corner radii and width that /Border starts with, whether a dash array follows them or not.
std::optional<std::array<double, 3>> OldBorder(const Annot& annot);
/// The annotation's stroke: width, dashes and cloudy effect.
Stroke StrokeOf(const Annot& annot);
/// The appearances of an annotation of this type that the generator makes.
bool HasGenerator(ZDL_AnnotType type);
/// Makes the normal appearance of the annotation from its entries and sets it; false when the type has none to
/// make (a pop-up, a movie, a widget). A custom appearance of a stamp or watermark is kept.
bool Generate(const Annot& annot, RefreshSettings settings = {});
/// Generates the appearance again after an edit of the entries it shows, when the type has a generator.
void RefreshIfGenerated(const Annot& annot);
/// Generates the appearance when there is none, or when the generator's own was made from other entries; an
/// appearance of another writer stays. True when it generated one.
bool RefreshStale(const Annot& annot, RefreshSettings settings);
/// Records that the generator's own appearance, changed in place (turned, say), stands for the entries as they
/// are now, so that a refresh of stale appearances keeps it.
void MarkGenerated(const Annot& annot);
/// Turns counter-clockwise by `degrees` about (cx, cy); a right angle gives exact zeros and ones.
Matrix TurnAbout(double degrees, double cx, double cy);
/// The normal appearance stream, the one of /AS when /N holds states; null when there is none.
ZDL_Obj NormalAppearance(const Annot& annot);
/// Whether the normal appearance is one that this generator made.
bool IsGenerated(const Annot& annot);

}  // namespace corvan::annotations

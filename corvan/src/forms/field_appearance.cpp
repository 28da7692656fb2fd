#include "forms/field_appearance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/font_metrics.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/font_program.hpp"
#include "fonts/shaped_text.hpp"
#include "forms/field_tree.hpp"

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

std::string Num(double value) {
    if (std::fabs(value) < 1e-9) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::vector<double> Numbers(ZDL_Obj array) {
    std::vector<double> numbers;
    for (int i = 0, n = a::Size(array); i < n; ++i) numbers.push_back(a::Number(a::At(array, i)).value_or(0));
    return numbers;
}

/// A colour operator of 1, 3 or 4 components; empty for none.
std::string Colour(const std::vector<double>& c, bool stroke) {
    std::string out;
    for (double v : c) out += Num(v) + " ";
    if (c.size() == 1) return out + (stroke ? "G" : "g");
    if (c.size() == 3) return out + (stroke ? "RG" : "rg");
    if (c.size() == 4) return out + (stroke ? "K" : "k");
    return {};
}

/// What /DA says: the font's resource name, its size, and the colour operator.
struct Appearance {
    std::string font = "Helv";
    double size = 0;
    std::string colour = "0 g";
};

Appearance ParseDA(const std::string& da) {
    Appearance result;
    std::istringstream in(da);
    std::vector<std::string> operands;
    std::string token;
    while (in >> token) {
        if (token == "Tf" && operands.size() >= 2) {
            result.font = operands[operands.size() - 2];
            if (!result.font.empty() && result.font[0] == '/') result.font.erase(0, 1);
            result.size = std::atof(operands.back().c_str());
        } else if ((token == "g" || token == "rg" || token == "k") && !operands.empty()) {
            const size_t n = token == "g" ? 1 : token == "rg" ? 3 : 4;
            if (operands.size() >= n) {
                result.colour.clear();
                for (size_t i = operands.size() - n; i < operands.size(); ++i) result.colour += operands[i] + " ";
                result.colour += token;
            }
        }
        if (token.empty() || std::isalpha(static_cast<unsigned char>(token[0])) == 0 || token[0] == '/') {
            operands.push_back(token);
        } else {
            operands.clear();
        }
    }
    return result;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            len = 2;
        }
        for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

/// The advance of one-byte codes in a simple font, in thousandths of the size; the engine knows the metrics of the
/// standard fonts that a file names without widths.
double CodesWidth(Document& document, ZDL_Obj font, const std::string& bytes) {
    const auto metrics = engine::FontMetrics::Load(document.File(), Resolve(font)->Address());
    double width = 0;
    for (const auto& code : metrics->Split(bytes)) width += metrics->Advance(code.value);
    return width;
}

/// The font a widget's text is drawn in, with what it takes to measure and encode text.
class TextFont {
public:
    TextFont(Document& document, ZDL_Obj dr, const std::string& name) : m_document(document), m_name(name) {
        m_dict = a::Get(a::Get(dr, "Font"), name);
        if (!a::IsDict(m_dict) || a::NumberOf(m_dict) == 0) {
            m_name = "Helv";
            m_dict = StandardFont(document, ZDL_StandardType1Font_Helvetica);
        }
    }

    /// The codes of `text` in this font when it can show all of it: WinAnsi bytes of a simple font.
    std::optional<std::string> Encode(const std::string& text) const {
        if (a::NameAt(m_dict, "Subtype") == "Type0") return std::nullopt;
        std::string bytes;
        for (uint32_t cp : DecodeUtf8(text)) {
            int code = -1;
            for (int c = 32; c < 256 && code < 0; ++c) {
                if (fonts::WinAnsiCharacter(uint8_t(c)) == cp) code = c;
            }
            if (code < 0) return std::nullopt;
            bytes.push_back(char(code));
        }
        return bytes;
    }
    /// Width of codes in thousandths of the size.
    double Width(const std::string& bytes) const { return CodesWidth(m_document, m_dict, bytes); }
    const std::string& Name() const { return m_name; }
    ZDL_Obj Dict() const { return m_dict; }

    static ZDL_Obj StandardFont(Document& document, ZDL_StandardType1Font which) {
        return ObjNode::HandleOf(document, fonts::CreateStandardFont(document, which, false));
    }

private:
    Document& m_document;
    std::string m_name;
    ZDL_Obj m_dict = nullptr;
};

/// A system font for text that the field's own font cannot show, made once in each document.
ZDL_Obj FallbackFont(Document& document, ZDL_Obj dr) {
    if (const ZDL_Obj made = a::Get(a::Get(dr, "Font"), "CorvanUni"); a::IsDict(made)) return made;
    for (const char* family : {"Noto Sans CJK SC", "Noto Sans", "DejaVu Sans", "FreeSans", "Liberation Sans"}) {
        const auto file = engine::FindFontFile(family);
        if (!file) continue;
        std::ifstream in(file->path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) continue;
        const int number =
            fonts::CreateCIDFont(document, bytes, uint32_t(file->index), true, true, ZDL_CIDEncoding_IdentityH, {});
        if (!a::IsDict(a::Get(dr, "Font"))) a::Put(dr, "Font", Value::Dict());
        a::Put(a::Get(dr, "Font"), "CorvanUni", Value::Reference(number));
        return ObjNode::HandleOf(document, number);
    }
    throw Error("No system font can show the field's text");
}

/// One run of text to show: its encoded codes as a PDF string, the font resource it needs, and its width.
struct Run {
    std::string operand;  // (..) or <..>
    std::string font;
    double width = 0;  // thousandths of the size
};

class Writer {
public:
    Writer(Document& document, ZDL_Obj field, ZDL_Obj widget) : m_document(document) {
        m_form = AcroForm(document, true);
        m_dr = a::Get(m_form, "DR");
        if (!a::IsDict(m_dr)) {
            a::Put(m_form, "DR", Value::Dict());
            m_dr = a::Get(m_form, "DR");
        }
        if (!a::IsDict(a::Get(m_dr, "Font"))) a::Put(m_dr, "Font", Value::Dict());
        const ZDL_Obj da = a::Get(widget, "DA") ? a::Get(widget, "DA") : Inherited(field, "DA");
        m_da = ParseDA(a::Text(da).value_or(a::Bytes(da).value_or("/Helv 0 Tf 0 g")));
        m_font.emplace(document, m_dr, m_da.font);
        if (!a::Get(a::Get(m_dr, "Font"), m_font->Name()))
            a::Put(a::Get(m_dr, "Font"), m_font->Name(), Value::Reference(a::NumberOf(m_font->Dict())));
        Use(m_font->Name(), m_font->Dict());
    }

    const Appearance& DA() const { return m_da; }

    Run Measure(const std::string& text) {
        if (auto bytes = m_font->Encode(text)) {
            std::string escaped = "(";
            for (char c : *bytes) {
                if (c == '(' || c == ')' || c == '\\') escaped += '\\';
                escaped += c;
            }
            return {escaped + ")", m_font->Name(), m_font->Width(*bytes)};
        }
        const ZDL_Obj fallback = FallbackFont(m_document, m_dr);
        Use("CorvanUni", fallback);
        const fonts::Font font(m_document.shared_from_this(), a::NumberOf(fallback));
        const auto shaped = fonts::Shape(font, text);
        const auto program = font.Program();
        std::string hex = "<";
        double width = 0;
        char digits[8];
        for (const auto& glyph : shaped.glyphs) {
            std::snprintf(digits, sizeof digits, "%04X", glyph.glyph & 0xFFFF);
            hex += digits;
            width += program ? program->Advance(glyph.glyph) : 500;
        }
        return {hex + ">", "CorvanUni", width};
    }

    ZDL_Obj Resources() {
        const ZDL_Obj resources = a::NewObject(m_document, Value::Dict());
        a::Put(resources, "Font", Value::Dict());
        for (const auto& [name, font] : m_used) a::PutObj(a::Get(resources, "Font"), name, font);
        return resources;
    }
    void Use(const std::string& name, ZDL_Obj font) {
        for (const auto& used : m_used) {
            if (used.first == name) return;
        }
        m_used.emplace_back(name, font);
    }

private:
    Document& m_document;
    ZDL_Obj m_form = nullptr, m_dr = nullptr;
    Appearance m_da;
    std::optional<TextFont> m_font;
    std::vector<std::pair<std::string, ZDL_Obj>> m_used;
};

struct Frame {
    double width = 0, height = 0;
    double border = 1;
    std::string style = "S";
    std::vector<double> background, border_colour;
    int rotation = 0;
};

Frame FrameOf(ZDL_Obj widget) {
    Frame frame;
    const auto rect = Numbers(a::Get(widget, "Rect"));
    if (rect.size() == 4) {
        frame.width = std::fabs(rect[2] - rect[0]);
        frame.height = std::fabs(rect[3] - rect[1]);
    }
    const ZDL_Obj mk = a::Get(widget, "MK");
    frame.background = Numbers(a::Get(mk, "BG"));
    frame.border_colour = Numbers(a::Get(mk, "BC"));
    frame.rotation = ((int(a::NumberAt(mk, "R").value_or(0)) % 360) + 360) % 360;
    if (frame.rotation == 90 || frame.rotation == 270) std::swap(frame.width, frame.height);
    const ZDL_Obj bs = a::Get(widget, "BS");
    frame.border = a::NumberAt(bs, "W").value_or(1);
    if (!a::NameAt(bs, "S").empty()) frame.style = a::NameAt(bs, "S");
    if (frame.border_colour.empty()) frame.border = 0;
    return frame;
}

/// Background and border, as the widget's /MK and /BS say.
std::string Decoration(const Frame& frame) {
    std::string out;
    const std::string w = Num(frame.width), h = Num(frame.height);
    if (!frame.background.empty()) out += Colour(frame.background, false) + " 0 0 " + w + " " + h + " re f\n";
    if (frame.border > 0) {
        const double b = frame.border;
        out += Colour(frame.border_colour, true) + " " + Num(b) + " w\n";
        if (frame.style == "D") out += "[3] 0 d\n";
        if (frame.style == "U") {
            out += "0 " + Num(b / 2) + " m " + w + " " + Num(b / 2) + " l S\n";
        } else {
            out += Num(b / 2) + " " + Num(b / 2) + " " + Num(frame.width - b) + " " + Num(frame.height - b) + " re S\n";
        }
    }
    return out;
}

/// Splits text into lines that fit `width` at `size`, breaking at spaces, and at line ends always.
std::vector<std::string> Wrap(Writer& writer, const std::string& text, double size, double width) {
    std::vector<std::string> lines;
    std::string paragraph;
    std::istringstream in(text);
    std::vector<std::string> paragraphs;
    std::string current;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            paragraphs.push_back(current);
            current.clear();
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        } else {
            current += text[i];
        }
    }
    for (const auto& p : paragraphs) {
        std::string line;
        size_t start = 0;
        while (start <= p.size()) {
            size_t space = p.find(' ', start);
            const std::string word = p.substr(start, space == std::string::npos ? std::string::npos : space - start);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && writer.Measure(candidate).width * size / 1000 > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (space == std::string::npos) break;
            start = space + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string ShowRun(const Run& run, double size) {
    return "/" + run.font + " " + Num(size) + " Tf " + run.operand + " Tj\n";
}

/// The variable text of a text field or a combo box.
std::string TextContent(Writer& writer, ZDL_Obj field, const std::string& value, const Frame& frame) {
    const double pad = frame.border * (frame.style == "B" || frame.style == "I" ? 2 : 1) + 1;
    const double inner_w = std::max(0.0, frame.width - 2 * pad), inner_h = std::max(0.0, frame.height - 2 * pad);
    const bool multiline = HasFlag(field, ZDL_FieldFlag_Multiline);
    const bool comb = HasFlag(field, ZDL_FieldFlag_Comb) && !multiline;
    std::string text = value;
    if (HasFlag(field, ZDL_FieldFlag_Password)) text = std::string(DecodeUtf8(value).size(), '*');
    const int max_len = int(a::Number(Inherited(field, "MaxLen")).value_or(-1));
    const int q = int(a::Number(Inherited(field, "Q")).value_or(0));
    double size = writer.DA().size;

    std::string out = "/Tx BMC\nq\n" + Num(pad) + " " + Num(pad) + " " + Num(inner_w) + " " + Num(inner_h) +
                      " re W n\nBT\n" + writer.DA().colour + "\n";
    if (comb && max_len > 0) {
        const double cell = frame.width / max_len;
        if (size <= 0) size = std::min(frame.height * 0.7, cell * 1.2);
        const double baseline = (frame.height - size * 0.72) / 2;
        double previous_x = 0;
        int index = 0;
        out += "1 0 0 1 0 " + Num(baseline) + " Tm\n";
        for (uint32_t cp : DecodeUtf8(text)) {
            if (index >= max_len) break;
            std::string one;
            if (cp < 0x80) {
                one = char(cp);
            } else {
                one = text.substr(0, 0);
                // Re-encode the one character as UTF-8.
                if (cp < 0x800) {
                    one += char(0xC0 | (cp >> 6));
                } else {
                    if (cp < 0x10000) {
                        one += char(0xE0 | (cp >> 12));
                    } else {
                        one += char(0xF0 | (cp >> 18));
                        one += char(0x80 | ((cp >> 12) & 0x3F));
                    }
                    one += char(0x80 | ((cp >> 6) & 0x3F));
                }
                one += char(0x80 | (cp & 0x3F));
            }
            const Run run = writer.Measure(one);
            const double x = cell * index + (cell - run.width * size / 1000) / 2;
            out += Num(x - previous_x) + " 0 Td " + ShowRun(run, size);
            previous_x = x;
            ++index;
        }
    } else if (multiline) {
        if (size <= 0) {
            // The largest size at which the wrapped text fits the box.
            size = 12;
            while (size > 4) {
                const auto lines = Wrap(writer, text, size, inner_w);
                if (lines.size() * size * 1.15 <= inner_h) break;
                size -= 0.5;
            }
        }
        const auto lines = Wrap(writer, text, size, inner_w);
        const double leading = size * 1.15;
        double y = frame.height - pad - size * 0.9;
        double previous_x = 0, previous_y = 0;
        for (const auto& line : lines) {
            const Run run = writer.Measure(line);
            const double w = run.width * size / 1000;
            const double x = q == 1 ? pad + (inner_w - w) / 2 : q == 2 ? pad + inner_w - w - 1 : pad + 1;
            out += Num(x - previous_x) + " " + Num(y - previous_y) + " Td " + ShowRun(run, size);
            previous_x = x;
            previous_y = y;
            y -= leading;
        }
    } else {
        const Run run = writer.Measure(text);
        if (size <= 0) {
            size = std::min(12.0, inner_h * 0.8);
            if (run.width > 0) size = std::min(size, inner_w * 1000 / run.width);
            size = std::max(size, 4.0);
        }
        const double w = run.width * size / 1000;
        const double x = q == 1 ? pad + (inner_w - w) / 2 : q == 2 ? pad + inner_w - w - 1 : pad + 1;
        const double baseline = (frame.height - size * 0.72) / 2;
        out += Num(x) + " " + Num(baseline) + " Td " + ShowRun(run, size);
    }
    return out + "ET\nQ\nEMC\n";
}

/// A list box: its options from /TI, the selected ones highlighted.
std::string ListContent(Writer& writer, ZDL_Obj field, const Frame& frame) {
    const auto options = Options(field);
    std::vector<std::string> selected;
    const ZDL_Obj v = Inherited(field, "V");
    if (a::IsArray(v)) {
        for (int i = 0; i < a::Size(v); ++i) selected.push_back(ValueText(a::At(v, i)));
    } else if (v) {
        selected.push_back(ValueText(v));
    }
    const double size = writer.DA().size > 0 ? writer.DA().size : 12;
    const double leading = size * 1.15;
    const double pad = frame.border + 1;
    std::string out = "/Tx BMC\nq\n" + Num(pad) + " " + Num(pad) + " " + Num(frame.width - 2 * pad) + " " +
                      Num(frame.height - 2 * pad) + " re W n\n";
    const int top = int(a::Number(a::Get(field, "TI")).value_or(0));
    double y = frame.height - pad;
    for (size_t i = size_t(std::max(0, top)); i < options.size() && y > pad; ++i) {
        const bool chosen = std::find(selected.begin(), selected.end(), options[i].export_value) != selected.end();
        if (chosen)
            out += "0.6 0.75 0.85 rg " + Num(pad) + " " + Num(y - leading) + " " + Num(frame.width - 2 * pad) + " " +
                   Num(leading) + " re f\n";
        const Run run = writer.Measure(options[i].display);
        out += "BT " + writer.DA().colour + " " + Num(pad + 1) + " " + Num(y - size * 0.95) + " Td " +
               ShowRun(run, size) + "ET\n";
        y -= leading;
    }
    return out + "Q\nEMC\n";
}

/// The character of a check box or radio button in ZapfDingbats: /MK /CA, a check or a dot by default.
std::string ButtonMark(ZDL_Obj widget, bool radio) {
    const auto ca = a::TextAt(a::Get(widget, "MK"), "CA");
    return ca && !ca->empty() ? ca->substr(0, 1) : (radio ? "l" : "4");
}

void ButtonAppearances(Document& document, ZDL_Obj field, ZDL_Obj widget, const Frame& frame) {
    const bool radio = TypeOf(field) == ZDL_FieldType_Radio;
    std::string on = OnState(widget);
    if (on.empty()) on = radio ? "Choice" + std::to_string(a::NumberOf(widget)) : "Yes";
    const ZDL_Obj form = AcroForm(document, true);
    if (!a::IsDict(a::Get(form, "DR"))) a::Put(form, "DR", Value::Dict());
    const ZDL_Obj dr = a::Get(form, "DR");
    if (!a::IsDict(a::Get(dr, "Font"))) a::Put(dr, "Font", Value::Dict());
    ZDL_Obj zadb = a::Get(a::Get(dr, "Font"), "ZaDb");
    if (!a::IsDict(zadb) || a::NumberOf(zadb) == 0) {
        zadb = TextFont::StandardFont(document, ZDL_StandardType1Font_ZapfDingbats);
        a::Put(a::Get(dr, "Font"), "ZaDb", Value::Reference(a::NumberOf(zadb)));
    }
    const ZDL_Obj da_entry = a::Get(widget, "DA") ? a::Get(widget, "DA") : Inherited(field, "DA");
    const Appearance da = ParseDA(a::Text(da_entry).value_or("0 g"));
    const std::string mark = ButtonMark(widget, radio);
    double size = da.size > 0 ? da.size : std::min(frame.width, frame.height) * 0.8;
    double advance = CodesWidth(document, zadb, mark.substr(0, 1));
    if (advance <= 0) {
        // ZapfDingbats widths of the marks that check boxes and radio buttons use (check, cross, circle, square,
        // diamond, star), for an engine that gives none for a font without a program.
        static const std::map<char, double> kMarks = {{'4', 760}, {'8', 776}, {'l', 791},
                                                      {'n', 761}, {'u', 759}, {'H', 816}};
        const auto known = kMarks.find(mark[0]);
        advance = known == kMarks.end() ? 800 : known->second;
    }
    const double width = advance * size / 1000;
    const double x = (frame.width - width) / 2, y = (frame.height - size * 0.7) / 2;
    const std::string decoration = Decoration(frame);
    const std::string on_content = decoration + "q BT " + da.colour + " /ZaDb " + Num(size) + " Tf " + Num(x) + " " +
                                   Num(y) + " Td (" + mark + ") Tj ET Q\n";
    const ZDL_Obj resources = a::NewObject(document, Value::Dict());
    a::Put(resources, "Font", Value::Dict());
    a::Put(a::Get(resources, "Font"), "ZaDb", Value::Reference(a::NumberOf(zadb)));
    const ZDL_Obj on_form = MakeForm(document, frame.width, frame.height, on_content, resources);
    const ZDL_Obj off_form = MakeForm(document, frame.width, frame.height, decoration, nullptr);
    a::Put(widget, "AP", Value::Dict());
    const ZDL_Obj ap = a::Get(widget, "AP");
    a::Put(ap, "N", Value::Dict());
    a::Put(a::Get(ap, "N"), on, Value::Reference(a::NumberOf(on_form)));
    a::Put(a::Get(ap, "N"), "Off", Value::Reference(a::NumberOf(off_form)));
    const std::string value = a::Name(Inherited(field, "V"));
    a::Put(widget, "AS", Value::Name(value == on ? on : "Off"));
}

std::string PushButtonContent(Document& document, Writer& writer, ZDL_Obj widget, const Frame& frame,
                              ZDL_Obj resources) {
    std::string out = Decoration(frame);
    const ZDL_Obj mk = a::Get(widget, "MK");
    const std::string caption = a::TextAt(mk, "CA").value_or("");
    const ZDL_Obj icon = a::Get(mk, "I");
    const int relation = int(a::NumberAt(mk, "TP").value_or(0));
    double caption_height = caption.empty() || relation == 1 ? 0 : frame.height;
    if (a::Kind(icon) == ObjKind::Stream && relation != 0) {
        // The icon keeps its proportions and fills what the caption leaves.
        if (!caption.empty()) caption_height = std::min(frame.height / 3, 14.0);
        const auto bbox = Numbers(a::Get(icon, "BBox"));
        const double iw = bbox.size() == 4 ? std::fabs(bbox[2] - bbox[0]) : 1;
        const double ih = bbox.size() == 4 ? std::fabs(bbox[3] - bbox[1]) : 1;
        const double room_h = frame.height - caption_height;
        const double scale = std::min(frame.width / std::max(iw, 1e-6), room_h / std::max(ih, 1e-6));
        const double x = (frame.width - iw * scale) / 2, y = caption_height + (room_h - ih * scale) / 2;
        if (!a::IsDict(a::Get(resources, "XObject"))) a::Put(resources, "XObject", Value::Dict());
        a::PutObj(a::Get(resources, "XObject"), "Icon", icon);
        out += "q " + Num(scale) + " 0 0 " + Num(scale) + " " + Num(x) + " " + Num(y) + " cm /Icon Do Q\n";
    }
    (void)document;
    if (!caption.empty() && relation != 1) {
        const double size = writer.DA().size > 0 ? writer.DA().size : std::min(12.0, caption_height * 0.7);
        const Run run = writer.Measure(caption);
        const double x = (frame.width - run.width * size / 1000) / 2;
        const double y = (caption_height - size * 0.72) / 2;
        out += "BT " + writer.DA().colour + " " + Num(x) + " " + Num(y) + " Td " + ShowRun(run, size) + "ET\n";
    }
    return out;
}

void SetNormal(ZDL_Obj widget, ZDL_Obj form) {
    a::Put(widget, "AP", Value::Dict());
    a::Put(a::Get(widget, "AP"), "N", Value::Reference(a::NumberOf(form)));
}

/// The matrix that turns a form drawn unrotated into a widget of rotation /MK /R.
void Rotate(ZDL_Obj form, const Frame& frame) {
    if (frame.rotation == 0) return;
    const double w = frame.width, h = frame.height;
    std::vector<double> m;
    if (frame.rotation == 90) m = {0, 1, -1, 0, h, 0};
    if (frame.rotation == 180) m = {-1, 0, 0, -1, w, h};
    if (frame.rotation == 270) m = {0, -1, 1, 0, 0, w};
    if (!m.empty()) a::Put(form, "Matrix", Value::Numbers(m));
}

}  // namespace

ZDL_Obj MakeForm(Document& document, double width, double height, const std::string& content, ZDL_Obj resources) {
    const ZDL_Obj form = a::NewObject(document, Value::Dict());
    a::Put(form, "Type", Value::Name("XObject"));
    a::Put(form, "Subtype", Value::Name("Form"));
    a::Put(form, "BBox", Value::Numbers({0, 0, width, height}));
    if (resources) a::Put(form, "Resources", Value::Reference(a::NumberOf(resources)));
    Resolve(form)->Visit([&](engine::ObjCursor& c) {
        c.SetStreamData(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    });
    return form;
}

void RefreshWidget(ZDL_Obj field, ZDL_Obj widget) {
    const auto document = a::DocOf(widget);
    const Frame frame = FrameOf(widget);
    if (frame.width <= 0 || frame.height <= 0) return;
    const ZDL_FieldType type = TypeOf(field);
    if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio) {
        ButtonAppearances(*document, field, widget, frame);
        return;
    }
    if (type == ZDL_FieldType_Signature) {
        // A signed field keeps the appearance its signing gave it.
        if (a::IsDict(Inherited(field, "V")) && a::Get(widget, "AP")) return;
        const ZDL_Obj form = MakeForm(*document, frame.width, frame.height, Decoration(frame), nullptr);
        Rotate(form, frame);
        return SetNormal(widget, form);
    }
    Writer writer(*document, field, widget);
    std::string content = Decoration(frame);
    ZDL_Obj resources = nullptr;
    if (type == ZDL_FieldType_PushButton) {
        resources = a::NewObject(*document, Value::Dict());
        content = PushButtonContent(*document, writer, widget, frame, resources);
        const ZDL_Obj fonts = writer.Resources();
        a::PutObj(resources, "Font", a::Get(fonts, "Font"));
    } else if (type == ZDL_FieldType_Choice && !HasFlag(field, ZDL_FieldFlag_Combo)) {
        content += ListContent(writer, field, frame);
        resources = writer.Resources();
    } else {
        std::string value = ValueText(Inherited(field, "V"));
        if (type == ZDL_FieldType_Choice) {
            // A combo box shows the display text of its chosen option.
            for (const auto& option : Options(field)) {
                if (option.export_value == value) value = option.display;
            }
        }
        content += TextContent(writer, field, value, frame);
        resources = writer.Resources();
    }
    const ZDL_Obj form = MakeForm(*document, frame.width, frame.height, content, resources);
    Rotate(form, frame);
    SetNormal(widget, form);
}

void RefreshAppearance(ZDL_Obj field) {
    for (ZDL_Obj widget : Widgets(field)) RefreshWidget(field, widget);
    // The appearances are drawn here; readers need not draw them again.
    if (const ZDL_Obj form = AcroForm(*a::DocOf(field), false)) a::Erase(form, "NeedAppearances");
}

}  // namespace corvan::forms

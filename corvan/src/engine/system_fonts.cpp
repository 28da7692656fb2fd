/*
 * Answers the engine's requests for fonts by name and the library's own lookups by name or
 * character. One process-wide object holds the fontconfig configuration together with the added
 * files and folders, all under one mutex; the configuration is built at the first lookup that
 * needs it and again after folders change. The engine's hook for ordinary fonts tries a web font
 * first, then a substitution, an exact PostScript name and the family; its hook for CJK fonts
 * looks at substitutions only. Inside the hooks a failed lookup becomes null, while the direct
 * functions let errors reach their caller.
 */
#include "engine/system_fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/engine.hpp"
#include "fonts/web_fonts.hpp"
#include "runtime/errors.hpp"

namespace corvan::engine {

namespace {

// Holds its own copy of the path, so a result stays usable after the lock is released and the
// fontconfig pattern freed.
struct FontFile {
    std::string path;
    int index = 0;
    bool operator==(const FontFile&) const = default;
};

template <class T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* object) const { Destroy(object); }
};
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;
using ObjectSet = std::unique_ptr<FcObjectSet, Deleter<FcObjectSet, FcObjectSetDestroy>>;
using Config = std::unique_ptr<FcConfig, Deleter<FcConfig, FcConfigDestroy>>;

/// The library's own fontconfig configuration, so that added fonts stay the library's, and its substitutions.
class Fonts {
public:
    static Fonts& Instance() {
        // Never destroyed: drawings on detached threads may still look fonts up while the process exits.
        static auto* fonts = new Fonts;
        return *fonts;
    }

    // The file is checked before the lock is taken, since that needs no shared state. The
    // substitution is recorded only once fontconfig has taken the file, so a refusal leaves the
    // map as it was. A second file under the same name replaces the first in the map.
    bool Add(const std::string& name, const std::string& path) {
        if (!HoldsFont(path)) return false;
        std::lock_guard lock(m_mutex);
        if (!FcConfigAppFontAddFile(Loaded(), reinterpret_cast<const FcChar8*>(path.c_str()))) return false;
        m_substitutions[name] = {path, 0};
        return true;
    }

    void AddFolder(const std::string& folder, bool replace_resources) {
        // With an error code, is_directory returns false instead of throwing a filesystem
        // exception, so a path that cannot be examined ends in the same Error as one that is no
        // folder.
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) throw Error("\"" + folder + "\" is no folder");
        std::lock_guard lock(m_mutex);
        (replace_resources ? m_resources : m_folders.emplace_back()) = folder;
        // fontconfig cannot take a folder back, so the configuration is built anew with the folders it has now.
        m_config.reset();
    }

    void Clear() {
        std::lock_guard lock(m_mutex);
        m_substitutions.clear();
        m_folders.clear();
        m_resources.clear();
        m_config.reset();
    }

    std::string List() {
        std::lock_guard lock(m_mutex);
        // An empty pattern sets no condition, so the listing covers every font of the
        // configuration.
        Pattern any(FcPatternCreate());
        ObjectSet names(FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr));
        FontSet found(FcFontList(Loaded(), any.get(), names.get()));
        // The set both sorts the names and merges those that several files share. It copies each
        // string, which belongs to the pattern.
        std::set<std::string> sorted;
        for (int i = 0; found && i < found->nfont; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch) {
                sorted.insert(reinterpret_cast<const char*>(name));
            }
        }
        std::string text;
        for (const auto& name : sorted) text += name + "\n";
        return text;
    }

    /// The file for a font a document names: a substitution, a font of that PostScript name, or one of that family
    /// that fontconfig would not give for any name at all.
    std::optional<FontFile> Find(const std::string& requested, bool bold, bool italic) {
        // Substitutions are looked up without the subset tag, so "ABCDEF+Arial" finds one that was
        // added for "Arial".
        const std::string name = WithoutSubsetTag(requested);
        // Held across all three steps. The private helpers do not lock, because std::mutex cannot
        // be taken twice by one thread.
        std::lock_guard lock(m_mutex);
        if (auto it = m_substitutions.find(name); it != m_substitutions.end()) return it->second;
        if (auto exact = ByPostScriptName(name)) return exact;
        // Only a font of that very family: fontconfig's aliases (Times to some other serif) have other widths and
        // shapes, and the engine's own fonts serve such names better.
        return Match(FamilyOf(name), bold || Says(name, "bold"),
                     italic || Says(name, "italic") || Says(name, "oblique"));
    }

    // Reads the map alone, so it neither builds the configuration nor falls back on a font that is
    // merely installed.
    std::optional<FontFile> Substitution(const std::string& requested) {
        std::lock_guard lock(m_mutex);
        auto it = m_substitutions.find(WithoutSubsetTag(requested));
        if (it == m_substitutions.end()) return std::nullopt;
        return it->second;
    }

    /// fontconfig's best font for `c` among those that have it; nothing when none has it.
    std::optional<FontFile> Covering(char32_t c) {
        using CharSet = std::unique_ptr<FcCharSet, Deleter<FcCharSet, FcCharSetDestroy>>;
        CharSet wanted_set(FcCharSetCreate());
        FcCharSetAddChar(wanted_set.get(), FcChar32(c));
        Pattern wanted(FcPatternCreate());
        FcPatternAddCharSet(wanted.get(), FC_CHARSET, wanted_set.get());
        FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
        std::lock_guard lock(m_mutex);
        // The configuration's rules and the defaults must be applied before sorting, as fontconfig
        // compares fonts with the completed pattern.
        FcConfigSubstitute(Loaded(), wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        FontSet sorted(FcFontSort(Loaded(), wanted.get(), FcFalse, nullptr, &result));
        if (!sorted) return std::nullopt;
        // The sort puts the nearest font first but also returns fonts without the character, so
        // the first one whose own character set holds it is taken.
        for (int i = 0; i < sorted->nfont; ++i) {
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                FcCharSetHasChar(has, FcChar32(c)))
                return FileOf(sorted->fonts[i]);
        }
        return std::nullopt;
    }

private:
    // The caller must hold the mutex, and the pointer is good only until the next reset. A fresh
    // configuration knows nothing of earlier additions, so substitutions, the resource folder and
    // the other folders are added again. If loading fails, the member stays null and the next call
    // tries again.
    FcConfig* Loaded() {
        if (!m_config) {
            m_config.reset(FcInitLoadConfigAndFonts());
            if (!m_config) throw Error("The system's font configuration cannot be loaded");
            for (const auto& [name, file] : m_substitutions) {
                FcConfigAppFontAddFile(m_config.get(), reinterpret_cast<const FcChar8*>(file.path.c_str()));
            }
            if (!m_resources.empty()) AddDir(m_resources);
            for (const auto& folder : m_folders) AddDir(folder);
        }
        return m_config.get();
    }

    // Uses the member directly because it runs while Loaded is still filling the new
    // configuration.
    void AddDir(const std::string& folder) {
        FcConfigAppFontAddDir(m_config.get(), reinterpret_cast<const FcChar8*>(folder.c_str()));
    }

    /// "Arial-BoldMT" and "Arial,Bold" name the family Arial.
    static std::string FamilyOf(const std::string& name) { return name.substr(0, name.find_first_of("-,")); }

    // The search starts behind the family, so "Arial-BoldMT" is searched from position 5 and says
    // "bold", while a family that is itself called "Boldface" does not.
    static bool Says(const std::string& name, const std::string& word) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find(word, FamilyOf(name).size()) != std::string::npos;
    }

    /// Whether the font's family is `family`, letter case and blanks aside ("Arial" and "ArialMT" differ).
    static bool SameFamily(FcPattern* font, const std::string& family) {
        auto plain = [](std::string text) {
            std::erase(text, ' ');
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        FcChar8* found = nullptr;
        // A font may carry several family names, for instance in different languages, and one
        // equal name is enough.
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
            if (plain(reinterpret_cast<const char*>(found)) == plain(family)) return true;
        }
        return false;
    }

    static std::optional<FontFile> FileOf(FcPattern* font) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
        // The result is not checked: a pattern without an index leaves 0, the first face of the
        // file.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        return FontFile{reinterpret_cast<const char*>(file), index};
    }

    // Lists instead of matching: fontconfig's matching gives the nearest font for almost any
    // request, whereas a listing is empty when no font has this name.
    std::optional<FontFile> ByPostScriptName(const std::string& name) {
        Pattern wanted(FcPatternCreate());
        FcPatternAddString(wanted.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
        ObjectSet fields(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
        FontSet found(FcFontList(Loaded(), wanted.get(), fields.get()));
        if (!found || found->nfont == 0) return std::nullopt;
        return FileOf(found->fonts[0]);
    }

    std::optional<FontFile> Match(const std::string& family, bool bold, bool italic) {
        // A name such as "-Bold" has nothing before its separator and therefore no family to look
        // for.
        if (family.empty()) return std::nullopt;
        Pattern wanted(FcPatternCreate());
        FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Weight and slant are wishes, not conditions: only the family is checked afterwards, so a
        // family without a bold face still gives its nearest one.
        FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(Loaded(), wanted.get(), FcMatchPattern);
        FcDefaultSubstitute(wanted.get());
        FcResult result = FcResultNoMatch;
        Pattern font(FcFontMatch(Loaded(), wanted.get(), &result));
        if (!font || result != FcResultMatch || !SameFamily(font.get(), family)) return std::nullopt;
        return FileOf(font.get());
    }

    // Guards all the members below.
    std::mutex m_mutex;
    // Null means that it must be built before the next use; Loaded does this.
    Config m_config;
    std::map<std::string, FontFile> m_substitutions;
    // A single folder that a later call replaces, unlike the list below, which grows until Clear.
    // Empty means none.
    std::string m_resources;
    std::vector<std::string> m_folders;
};

fz_font* Load(fz_context* ctx, const std::optional<FontFile>& file) {
    if (!file) return nullptr;
    fz_font* font = nullptr;
    fz_var(font);
    // An engine error is caught here, so an unreadable file counts as no font and does not stop
    // the drawing.
    fz_try(ctx) {
        font = fz_new_font_from_file(ctx, nullptr, file->path.c_str(), file->index, 1);
    }
    fz_catch(ctx) {
        // The engine falls back on its own fonts.
        font = nullptr;
    }
    return font;
}

/// The web font of that name, while downloads are on; null when there is none the engine can read.
fz_font* LoadWebFont(fz_context* ctx, const char* name) {
    const std::shared_ptr<const std::string> bytes = fonts::web_fonts::Find(name);
    if (!bytes) return nullptr;
    fz_font* font = nullptr;
    fz_buffer* buffer = nullptr;
    // An engine error jumps back by longjmp, which may lose changes to plain locals; fz_var keeps
    // both values valid for the blocks after the jump.
    fz_var(font);
    fz_var(buffer);
    fz_try(ctx) {
        buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
        font = fz_new_font_from_buffer(ctx, name, buffer, 0, 1);
    }
    fz_always(ctx) {
        // Dropped on success too: the font holds its own reference to the buffer.
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        font = nullptr;
    }
    // Bytes that gave no font are reported under the name they were found by, and the null result
    // sends the caller on to the system's fonts.
    if (!font) fonts::web_fonts::Refuse(name);
    return font;
}

// The engine calls these from inside its own calls, so nothing may leave them by an exception.
fz_font* LoadSystemFont(fz_context* ctx, const char* name, int bold, int italic, int) {
    // The caller's address comes first: that is what turning downloads on asks for.
    if (fz_font* web = LoadWebFont(ctx, name)) return web;
    std::optional<FontFile> file;
    try {
        file = Fonts::Instance().Find(name, bold, italic);
    } catch (...) {
        return nullptr;
    }
    return Load(ctx, file);
}

// Without a substitution the result is null, which leaves the choice of a CJK font to the engine.
fz_font* LoadSystemCjkFont(fz_context* ctx, const char* name, int, int) {
    std::optional<FontFile> file;
    try {
        file = Fonts::Instance().Substitution(name);
    } catch (...) {
        return nullptr;
    }
    return Load(ctx, file);
}

}  // namespace

std::string WithoutSubsetTag(const std::string& name) {
    // The length is tested first, so the seventh character and the six before it exist.
    // "ABCDEF+Arial" becomes "Arial", but "ABCDEF+" alone stays whole, as nothing would remain.
    const bool tagged = name.size() > 7 && name[6] == '+' &&
                        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
    return tagged ? name.substr(7) : name;
}

bool HoldsFont(const std::string& path) {
    int count = 0;
    // Asks for the first face only; the temporary pattern is freed at the end of the statement.
    return Pattern(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count)) != nullptr;
}

void InstallSystemFonts(fz_context* base) {
    fz_install_load_system_font_funcs(base, LoadSystemFont, LoadSystemCjkFont, nullptr);
}

// False means that the file holds no readable font or that fontconfig did not take it; an empty
// name throws instead.
bool AddFontSubstitution(const std::string& name, const std::string& path) {
    if (name.empty()) throw Error("The font name is empty");
    return Fonts::Instance().Add(name, path);
}

std::string SystemFontList() {
    return Fonts::Instance().List();
}

// Forgets the added folders and the resource folder as well, not only the substitutions.
void ClearFontSubstitutions() {
    Fonts::Instance().Clear();
}

void AddFontFolder(const std::string& folder, bool replace_resources) {
    Fonts::Instance().AddFolder(folder, replace_resources);
}

std::optional<FontFileRef> FindFontFile(const std::string& name) {
    if (name.empty()) throw Error("The font name is empty");
    // No style is asked for here, but one in the name still counts: "Arial,Bold" looks for the
    // bold face.
    const auto file = Fonts::Instance().Find(name, false, false);
    if (!file) return std::nullopt;
    return FontFileRef{file->path, file->index};
}

std::optional<FontFileRef> FindFontFileFor(char32_t c) {
    const auto file = Fonts::Instance().Covering(c);
    if (!file) return std::nullopt;
    return FontFileRef{file->path, file->index};
}

}  // namespace corvan::engine

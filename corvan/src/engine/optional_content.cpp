/*
 * Reads an optional-content configuration into a LayerStates map, keyed by the object number of
 * each group, and tests content against it. IsHidden looks a group up directly and judges a
 * membership dictionary by its expression or, failing that, its policy. The interpreter reaches
 * the same test through the linked-in hook at the end, which takes the states that the current
 * LayerScope left in thread-local variables. With no scope for that document on the thread, the
 * hook reads the default configuration instead.
 */
#include "engine/optional_content.hpp"

#include <algorithm>
#include <cstring>

#include "engine/engine.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// Visibility expressions nest; a deeper one, or one that reaches itself, is damage and shows its content.
constexpr int kMaxDepth = 32;

// Set as a pair by the innermost LayerScope on this thread, and both null outside one. The
// pointers are borrowed, so the states must outlive their scope.
thread_local pdf_document* t_pdf = nullptr;
thread_local const LayerStates* t_states = nullptr;

bool IsName(fz_context* ctx, pdf_obj* obj, const char* name) {
    return pdf_is_name(ctx, obj) && std::strcmp(pdf_to_name(ctx, obj), name) == 0;
}

pdf_obj* Properties(fz_context* ctx, pdf_document* pdf) {
    return pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root)), PDF_NAME(OCProperties));
}

// Overwrites what an earlier call stored for the same group, so the order of calls decides. A
// direct entry has no object number to serve as a key and is skipped.
void SetAll(fz_context* ctx, pdf_obj* list, bool on, LayerStates& states) {
    for (int i = 0, n = pdf_array_len(ctx, list); i < n; ++i) {
        pdf_obj* group = pdf_array_get(ctx, list, i);
        if (pdf_is_indirect(ctx, group)) states.on[pdf_to_num(ctx, group)] = on;
    }
}

/// Usage-driven states for viewing (/AS entries whose event is View): a group's /Usage /View /ViewState decides.
void ApplyViewUsage(fz_context* ctx, pdf_obj* config, LayerStates& states) {
    pdf_obj* entries = pdf_dict_get(ctx, config, PDF_NAME(AS));
    for (int i = 0, n = pdf_array_len(ctx, entries); i < n; ++i) {
        pdf_obj* entry = pdf_array_get(ctx, entries, i);
        if (!IsName(ctx, pdf_dict_gets(ctx, entry, "Event"), "View")) continue;
        pdf_obj* categories = pdf_dict_gets(ctx, entry, "Category");
        bool view = false;
        for (int c = 0, m = pdf_array_len(ctx, categories); c < m; ++c) {
            view = view || IsName(ctx, pdf_array_get(ctx, categories, c), "View");
        }
        if (!view) continue;
        pdf_obj* groups = pdf_dict_get(ctx, entry, PDF_NAME(OCGs));
        for (int g = 0, m = pdf_array_len(ctx, groups); g < m; ++g) {
            pdf_obj* group = pdf_array_get(ctx, groups, g);
            pdf_obj* state = pdf_dict_gets(
                ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, group, PDF_NAME(Usage)), PDF_NAME(View)), "ViewState");
            // A group without a ViewState name keeps what /ON and /OFF gave it; a name other than
            // OFF turns it on.
            if (pdf_is_indirect(ctx, group) && pdf_is_name(ctx, state)) {
                states.on[pdf_to_num(ctx, group)] = !IsName(ctx, state, "OFF");
            }
        }
    }
}

// Later steps win: base state, then /ON, /OFF and the usage entries. Group 12 listed under both
// /ON and /OFF ends off, unless a View usage entry that names it has a ViewState of ON.
void ReadStates(fz_context* ctx, pdf_document* pdf, pdf_obj* config, LayerStates& states) {
    pdf_obj* properties = Properties(ctx, pdf);
    pdf_obj* default_config = pdf_dict_get(ctx, properties, PDF_NAME(D));
    pdf_obj* base = pdf_dict_get(ctx, config, PDF_NAME(BaseState));
    // Resolved objects are compared because either side may be a reference. The recursion below
    // passes the default configuration itself, for which this is false, so it goes one level deep
    // at most.
    const bool alternate = pdf_resolve_indirect(ctx, config) != pdf_resolve_indirect(ctx, default_config);
    if (alternate && pdf_is_dict(ctx, default_config) && IsName(ctx, base, "Unchanged")) {
        ReadStates(ctx, pdf, default_config, states);
    } else {
        // A missing /BaseState counts as on, and so does Unchanged in the default configuration,
        // which has nothing to start from.
        SetAll(ctx, pdf_dict_get(ctx, properties, PDF_NAME(OCGs)), !IsName(ctx, base, "OFF"), states);
    }
    SetAll(ctx, pdf_dict_get(ctx, config, PDF_NAME(ON)), true, states);
    SetAll(ctx, pdf_dict_get(ctx, config, PDF_NAME(OFF)), false, states);
    ApplyViewUsage(ctx, config, states);
}

std::vector<int> Numbers(fz_context* ctx, pdf_obj* list) {
    std::vector<int> numbers;
    for (int i = 0, n = pdf_array_len(ctx, list); i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, list, i);
        if (pdf_is_indirect(ctx, item)) numbers.push_back(pdf_to_num(ctx, item));
    }
    return numbers;
}

// A direct group has no number to look up and counts as on.
bool GroupOn(fz_context* ctx, pdf_obj* group, const LayerStates& states) {
    return !pdf_is_indirect(ctx, group) || states.IsOn(pdf_to_num(ctx, group));
}

bool ExpressionVisible(fz_context* ctx, pdf_obj* expression, const LayerStates& states, int depth) {
    if (depth > kMaxDepth) return true;
    if (!pdf_is_array(ctx, expression)) return GroupOn(ctx, expression, states);
    pdf_obj* op = pdf_array_get(ctx, expression, 0);
    const int count = pdf_array_len(ctx, expression);
    if (IsName(ctx, op, "Not")) return !ExpressionVisible(ctx, pdf_array_get(ctx, expression, 1), states, depth + 1);
    const bool all = IsName(ctx, op, "And");
    // An operator other than Not, And or Or leaves the content visible.
    if (!all && !IsName(ctx, op, "Or")) return true;
    for (int i = 1; i < count; ++i) {
        const bool visible = ExpressionVisible(ctx, pdf_array_get(ctx, expression, i), states, depth + 1);
        // The first operand that differs from `all` settles it: And over on, off, on returns false
        // at the second. With no operands, And gives true and Or gives false.
        if (visible != all) return visible;
    }
    return all;
}

bool MembershipVisible(fz_context* ctx, pdf_obj* ocmd, const LayerStates& states) {
    // An expression takes precedence: /OCGs and /P are then not looked at.
    if (pdf_obj* expression = pdf_dict_get(ctx, ocmd, PDF_NAME(VE)); pdf_is_array(ctx, expression)) {
        return ExpressionVisible(ctx, expression, states, 0);
    }
    pdf_obj* groups = pdf_dict_get(ctx, ocmd, PDF_NAME(OCGs));
    std::vector<bool> on;
    // /OCGs may be one group instead of an array; the loop then sees a length of 0.
    if (pdf_is_dict(ctx, groups)) on.push_back(GroupOn(ctx, groups, states));
    for (int i = 0, n = pdf_array_len(ctx, groups); i < n; ++i) {
        pdf_obj* group = pdf_array_get(ctx, groups, i);
        if (pdf_is_dict(ctx, group)) on.push_back(GroupOn(ctx, group, states));
    }
    // No group to decide leaves the content visible (ISO 32000-2, 8.11.2.2).
    if (on.empty()) return true;
    const auto count = [&](bool value) { return size_t(std::count(on.begin(), on.end(), value)); };
    pdf_obj* policy = pdf_dict_get(ctx, ocmd, PDF_NAME(P));
    if (IsName(ctx, policy, "AllOn")) return count(true) == on.size();
    if (IsName(ctx, policy, "AnyOff")) return count(false) > 0;
    if (IsName(ctx, policy, "AllOff")) return count(false) == on.size();
    // AnyOn, also for a missing or unknown policy. With one group on and one off, AllOn and AllOff
    // fail while AnyOff and this pass.
    return count(true) > 0;
}

}  // namespace

// The map is ordered, so equal states give equal keys. Mode Visible with group 5 on and group 9
// off gives "0+ 5 !9".
std::string LayerStates::Key() const {
    std::string key = std::to_string(int(mode)) + (draw_non_oc ? "+" : "-");
    for (const auto& [number, state] : on) key += (state ? " " : " !") + std::to_string(number);
    return key;
}

LayerStates DefaultStates(fz_context* ctx, pdf_document* pdf) {
    LayerStates states;
    pdf_obj* config = pdf_dict_get(ctx, Properties(ctx, pdf), PDF_NAME(D));
    if (pdf_is_dict(ctx, config)) ReadStates(ctx, pdf, config, states);
    return states;
}

bool IsHidden(fz_context* ctx, pdf_obj* oc, const LayerStates& states) {
    // Comes before the modes, so even None does not hide content whose mark is not a dictionary.
    if (!pdf_is_dict(ctx, oc)) return false;
    if (states.mode == OcDrawMode::All) return false;
    if (states.mode == OcDrawMode::None) return true;
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, oc, PDF_NAME(Type)), PDF_NAME(OCMD))) {
        return !MembershipVisible(ctx, oc, states);
    }
    return !GroupOn(ctx, oc, states);
}

// Keeps the previous pair so that scopes can nest; they must end in the reverse of the order they
// began, on the same thread.
LayerScope::LayerScope(pdf_document* pdf, const LayerStates* states)
    : m_previous_pdf(t_pdf), m_previous_states(t_states) {
    t_pdf = pdf;
    t_states = states;
}

LayerScope::~LayerScope() {
    t_pdf = m_previous_pdf;
    t_states = m_previous_states;
}

bool HasOptionalContent(PdfFile& file) {
    bool has = false;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        has = pdf_is_array(ctx, pdf_dict_get(ctx, Properties(ctx, pdf), PDF_NAME(OCGs)));
    });
    return has;
}

LayerConfig ReadLayerConfig(PdfFile& file, const ObjAddress* config) {
    LayerConfig result;
    const auto read = [&](fz_context* ctx, pdf_document* pdf, pdf_obj* dict) {
        // Without a dictionary the result stays empty, and IsOn then reports every group as on.
        if (!pdf_is_dict(ctx, dict)) return;
        Call([&](fz_context* ctx) {
            ReadStates(ctx, pdf, dict, result.initial);
            pdf_obj* groups = pdf_dict_get(ctx, dict, PDF_NAME(RBGroups));
            for (int i = 0, n = pdf_array_len(ctx, groups); i < n; ++i) {
                result.radio_groups.push_back(Numbers(ctx, pdf_array_get(ctx, groups, i)));
            }
            result.locked = Numbers(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Locked)));
        });
    };
    if (config) {
        file.Visit(*config, [&](ObjCursor& cursor) { read(Context(), cursor.Document(), cursor.Object()); });
    } else {
        file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
            read(ctx, pdf, pdf_dict_get(ctx, Properties(ctx, pdf), PDF_NAME(D)));
        });
    }
    return result;
}

bool IsContentVisible(PdfFile& file, const ObjAddress& oc, const LayerStates& states) {
    bool hidden = false;
    file.Visit(oc, [&](ObjCursor& cursor) {
        Call([&](fz_context* ctx) { hidden = IsHidden(ctx, cursor.Object(), states); });
    });
    return !hidden;
}

}  // namespace corvan::engine

namespace {

/// Outside a drawing that chose states: the default configuration. Reading it allocates, so the engine's own
/// errors are caught here rather than unwinding through a caller that expects none.
int HiddenByDefault(fz_context* ctx, pdf_document* doc, pdf_obj* oc) {
    int hidden = 0;
    // Keeps the variable's value defined after the engine's longjmp into the catch block, where an
    // error is turned into "not hidden".
    fz_var(hidden);
    fz_try(ctx) {
        hidden = corvan::engine::IsHidden(ctx, oc, corvan::engine::DefaultStates(ctx, doc)) ? 1 : 0;
    }
    fz_catch(ctx) {
        hidden = 0;
    }
    return hidden;
}

}  // namespace

// The interpreter asks this for every piece of marked content, image and form with /OC. It is linked in place of
// the engine's own (--wrap), which keeps one state per document.
extern "C" int __wrap_pdf_is_ocg_hidden(fz_context* ctx, pdf_document* doc, pdf_obj* rdb, const char* usage,
                                        pdf_obj* ocg) {
    using namespace corvan::engine;
    if (!usage) return 0;
    // A name is looked up in the /Properties of the resources; other objects are taken as the
    // group or membership dictionary itself.
    pdf_obj* oc = pdf_is_name(ctx, ocg) ? pdf_dict_get(ctx, pdf_dict_get(ctx, rdb, PDF_NAME(Properties)), ocg) : ocg;
    if (!pdf_is_dict(ctx, oc)) return 0;
    // The document is compared because object numbers mean nothing in another one: a scope's
    // states must not decide for a different file.
    if (t_states && t_pdf == doc) return IsHidden(ctx, oc, *t_states) ? 1 : 0;
    return HiddenByDefault(ctx, doc, oc);
}

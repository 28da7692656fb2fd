// Document scripts, run by mujs in a child process of their own: a script reaches no file, no network and nothing
// of the library's state; it sees the form's field values and the event, and what it changes comes back as data.
// One that runs past the time limit is killed.
#pragma once

#include <cstddef>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvan::forms {

/// A key stroke, as a script's `event` sees it.
struct KeyStroke {
    std::string field_name, value, change;
    int selection_start = 0, selection_end = 0;
};

struct ScriptInput {
    /// The document-level scripts of the document's context, run first in the same state, so that the functions
    /// and variables they define serve the script.
    std::vector<std::string> context;
    /// Whether the field values that the context scripts set count, as when the context is set up; otherwise the
    /// script sees the fields as they are.
    bool context_changes_count = false;
    std::string script;
    std::map<std::string, std::string> fields;  // full name: value as text
    std::optional<KeyStroke> key_stroke;
    /// The full name of the field that the script runs for, its event.target; empty for none.
    std::string target;
};

struct ScriptOutcome {
    std::map<std::string, std::string> changed_fields;
    bool rc = true;      // event.rc
    std::string change;  // event.change as the script left it
    std::string value;   // event.value as the script left it
};

inline constexpr int kScriptSeconds = 10;
/// What a script's heap may hold; a script that asks for more is stopped.
inline constexpr size_t kScriptMemoryBytes = size_t(256) << 20;

/// Runs the script; an error in it, or running out of time or memory, is an error here.
ScriptOutcome RunScript(const ScriptInput& input);

}  // namespace corvan::forms

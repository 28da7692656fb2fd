// Every library command that a running worker registers has a row in docs/reference.md (the viewer's few library
// commands, such as "GetPDFDoc", theirs in the command table of docs/protocol.md), and every row of
// docs/reference.md names a library command the worker has. The names come from the worker's own
// tables after its constructor ran, not from a reading of the sources, so a command registered in a way the
// generator of docs/reference.md does not parse is caught here.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "viewer/pdfworker.h"

namespace {

using zandrel::CommandMode;
using zandrel::PDFWorkerInstance;

std::string ReadDoc(const std::string& name) {
    std::ifstream in(std::string(CORVAN_DOCS_DIR) + "/" + name);
    if (!in) throw std::runtime_error("cannot read docs/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The quoted names in the first cell of the table rows that `row` matches.
std::set<std::string> NamesInRows(const std::string& text, const std::regex& row) {
    static const std::regex quoted("\"([^\"]+)\"");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
        const std::string cell = (*it)[1];
        for (std::sregex_iterator name(cell.begin(), cell.end(), quoted); name != end; ++name) {
            names.insert((*name)[1]);
        }
    }
    return names;
}

/// The commands of docs/reference.md: `| "Name" | keys | reply | meaning |`.
std::set<std::string> ReferenceNames() {
    return NamesInRows(ReadDoc("reference.md"), std::regex("(?:^|\n)\\| (\"[^\"]+\") \\|"));
}

/// The viewer commands of docs/protocol.md: `| "Name", "Other" | mode | arguments | reply |`.
std::set<std::string> ProtocolNames() {
    return NamesInRows(ReadDoc("protocol.md"), std::regex("(?:^|\n)\\| ((?:\"[^\"]+\",? ?)+) \\| [0-4] \\|"));
}

PDFWorkerInstance& Worker() {
    // Its threads are never stopped, as in the worker itself.
    static PDFWorkerInstance* worker = new PDFWorkerInstance();
    return *worker;
}

TEST(CommandList, EveryRegisteredLibraryCommandHasARow) {
    const std::set<std::string> reference = ReferenceNames();
    const std::set<std::string> protocol = ProtocolNames();
    ASSERT_GT(reference.size(), 2000u);
    ASSERT_GT(protocol.size(), 20u);
    ASSERT_GT(Worker().m_libraryCommands.size(), 2000u);
    for (const auto& [name, command] : Worker().m_libraryCommands) {
        EXPECT_TRUE(reference.count(name) || protocol.count(name))
            << "library command \"" << name << "\" has no row in docs/reference.md";
    }
}

TEST(CommandList, EveryRowNamesARegisteredLibraryCommand) {
    for (const std::string& name : ReferenceNames()) {
        const auto mode = Worker().FindCommandMode(name);
        EXPECT_TRUE(mode && *mode == CommandMode::Library)
            << "docs/reference.md lists \"" << name << "\", which the worker does not register as a library command";
    }
}

}  // namespace

/*
 * Checks JSON queries that pick objects out of a PDF document. Ask returns the raw answer, which
 * the first test parses to compare object numbers, while the second passes bad queries straight to
 * the call and inspects the error. Both destroy the document they open.
 */
#include <nlohmann/json.hpp>

#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Ok;

std::string Ask(ZDL_SDFDoc doc, const std::string& query) {
    const char* answer = nullptr;
    uint64_t size = 0;
    Ok(ZDL_SDFDocCustomQuery(doc, query.data(), query.size(), &answer, &size));
    return answer ? std::string(answer, size) : "";
}

TEST(CustomQuery, SelectsObjectsByKindAndEntries) {
    ZDL_SDFDoc doc = calls::Open(
        fixtures::OnePage("", 200, 100, "/Rotate 90", {"<< /Type /Page /Marker (x) >>", "[1 2]", "<< /Rotate 90 >>"}));
    // Numbers rest on the fixture's layout: the page is object 3, its stream 4, and the extras
    // follow as 5, 6 and 7. Entries under where must match together, and null matches on the
    // presence of the key.
    const struct {
        const char* query;
        std::vector<int> objects;
    } cases[] = {
        {R"({"where": {"Type": "/Page"}})", {3, 5}},
        {R"({"where": {"Type": "/Page", "Rotate": 90}})", {3}},
        {R"({"where": {"Rotate": 90}})", {3, 7}},
        {R"({"where": {"Marker": "x"}})", {5}},
        {R"({"where": {"Marker": null}})", {5}},
        {R"({"kind": "array"})", {6}},
        {R"({"kind": "stream"})", {4}},
        {R"({"where": {"Type": "/Page"}, "limit": 1})", {3}},
    };
    for (const auto& c : cases) {
        const auto answer = nlohmann::json::parse(Ask(doc, c.query));
        EXPECT_EQ(answer["objects"].get<std::vector<int>>(), c.objects) << c.query;
    }
    // The count covers matches beyond the limit: 3 and 5 match, so it is 2 though one number is
    // returned.
    const auto limited = nlohmann::json::parse(Ask(doc, R"({"where": {"Type": "/Page"}, "limit": 1})"));
    EXPECT_EQ(limited["count"], 2);
    EXPECT_EQ(limited["truncated"], true);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(CustomQuery, RefusesWhatIsNotOfTheFormat) {
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage(""));
    const char* answer = nullptr;
    uint64_t size = 0;
    // The explicit length 3 keeps the zero byte inside the last query.
    for (const std::string& query :
         std::vector<std::string>{"", "[1]", R"({"kind": "shape"})", R"({"select": 1})", R"({"where": {"Kids": [1]}})",
                                  R"({"limit": 0})", std::string("{\0}", 3)}) {
        EXPECT_NE(ErrorOf(ZDL_SDFDocCustomQuery(doc, query.data(), query.size(), &answer, &size)).find("format"),
                  std::string::npos)
            << query;
    }
    Ok(ZDL_PDFDocDestroy(doc));
}

}  // namespace

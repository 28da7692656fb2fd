// Small PDF files written by hand, so that each test shows what it depends on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

/// A PDF of the given object bodies, numbered from 1; object 1 is the catalog.
inline std::string Pdf(const std::vector<std::string>& objects) {
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t at : offsets) {
        std::string number = std::to_string(at);
        out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

inline std::string Stream(const std::string& dict, const std::string& body) {
    return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
}

/// One page of `width` x `height` points whose content is `content`; `extra` goes into the page dictionary and
/// `more` are further objects, numbered from 5.
inline std::string OnePage(const std::string& content, double width = 200, double height = 100,
                           const std::string& extra = "", const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
            "] /Contents 4 0 R " + extra + " >>",
        Stream("", content),
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return Pdf(objects);
}

}  // namespace fixtures

// What a printed PDF file shows, read back by poppler's tools (Debian poppler-utils), so that
// a test can measure a printout: the words and where they stand (pdftotext), and a page as
// an image (pdftoppm) for a printout that is pictures of its pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PdfWord {
    int page = 0; // 1-based
    // The word's box in points from the page's top left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// Every word of the file, page by page in reading order; nullopt when pdftotext cannot be
// run or fails on the file.
std::optional<std::vector<PdfWord>> pdfWords(const std::string& pdfPath);

// The distance in points from each line's top to the next one's, on average, over the
// lines that begin with the given word on a page (nullopt for fewer than two such lines).
std::optional<double> pdfLinePitch(const std::vector<PdfWord>& words, const std::string& firstWord, int page = 1);

// Draws one page (1-based) in grey at the resolution into a PNG file; false when pdftoppm
// cannot be run or fails on the file.
bool pdfPageImage(const std::string& pdfPath, int page, int dpi, const std::string& pngPath);

} // namespace testsupport

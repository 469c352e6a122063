#pragma once
// The document laid out for pages, in sections of whole pages.
//
// The text layout keeps its coordinates in 32-bit fixed point, which on
// the 1200-dpi reference device holds about 3,100 pages. A document that
// could be longer is laid out in sections, each starting at a page top
// where a paragraph opens the page, so that every count and printout is
// right at any length. A single paragraph that could be longer than a
// section is laid out alone on a coarser device.
#include <QTextDocument>
#include <functional>

namespace wordproc {

// Pages the layout's coordinates hold safely at 1200 dpi.
constexpr double SectionPages = 2000;

struct LaidSection {
    const QTextDocument* doc;  // laid out, the page-break rules applied
    int pages;                 // its first pages that belong to it
    int dpi;                   // of the device it is laid out on
};

// Hands each section to `use`, in document order; `budget` is the most
// pages a section could hold (smaller in tests).
void ForEachSection(const QTextDocument& doc, const std::function<void(const LaidSection&)>& use,
                    double budget = SectionPages);

}  // namespace wordproc

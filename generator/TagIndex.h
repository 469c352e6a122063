#pragma once
// Where the placeholder tags of a merge stand in the document, found in
// one pass over its text and kept up to date as tags are replaced, so that
// the merge looks tags up instead of searching the document for each code.
// A tag is matched as the component's search matches it: without regard
// to case, within one paragraph, across formatting runs.
#include <QString>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QTextDocument;

class TTagIndex {
public:
    // The tags to look for, each with its code.
    using TTags = std::vector<std::pair<std::uint8_t, std::string>>;

    TTagIndex(const QTextDocument& doc, const TTags& tags);

    bool Has(std::uint8_t code) const { return FPlaces.count(code) != 0; }
    // The first place (a character position) of the code's tag at or after
    // from; -1 when there is none.
    int Next(std::uint8_t code, int from) const;
    // The removed characters at at gave way to inserted ones: the places
    // after them move, and tags that the change made are taken in.
    void Replaced(int at, int removed, int inserted);
    // The code's tag is no longer looked for.
    void Drop(std::uint8_t code);

private:
    struct TTag {
        QString Text;
        std::uint8_t Code;
    };

    // Takes in the tags that begin at a position in [from, to).
    void Scan(int from, int to);
    const TTag* Match(QStringView candidate) const;
    void Add(std::uint8_t code, int place);

    const QTextDocument& FDoc;
    std::vector<std::vector<TTag>> FByLength;  // by their lengths
    int FLongest = 0;
    std::map<std::uint8_t, std::vector<int>> FPlaces;  // ascending
};

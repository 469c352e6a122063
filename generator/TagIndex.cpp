#include "generator/TagIndex.h"

#include "platform/base/Codec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

TTagIndex::TTagIndex(const QTextDocument& doc, const TTags& tags) : FDoc(doc)
{
    for (const auto& [code, tag] : tags) {
        const QString text = vcl::ToQ(tag);
        // Every tag is a bracketed name, so two places never overlap.
        if (text.size() < 2 || text.front() != QLatin1Char('[') || text.back() != QLatin1Char(']'))
            continue;
        if (FByLength.size() <= std::size_t(text.size()))
            FByLength.resize(std::size_t(text.size()) + 1);
        FByLength[std::size_t(text.size())].push_back({text, code});
        FLongest = std::max(FLongest, int(text.size()));
        FPlaces[code];
    }
    Scan(0, FDoc.characterCount());
}

const TTagIndex::TTag* TTagIndex::Match(QStringView candidate) const
{
    for (const TTag& tag : FByLength[std::size_t(candidate.size())])
        if (candidate.compare(tag.Text, Qt::CaseInsensitive) == 0)
            return &tag;
    return nullptr;
}

void TTagIndex::Add(std::uint8_t code, int place)
{
    std::vector<int>& places = FPlaces[code];
    const auto at = std::lower_bound(places.begin(), places.end(), place);
    if (at == places.end() || *at != place)
        places.insert(at, place);
}

void TTagIndex::Scan(int from, int to)
{
    from = std::max(0, from);
    for (QTextBlock b = FDoc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const QString text = b.text();
        const int begin = std::max(0, from - b.position());
        const int end = std::min<int>(text.size(), to - b.position());
        for (int i = begin; i < end; ++i) {
            if (text[i] != QLatin1Char('['))
                continue;
            int j = i + 1;
            while (j < text.size() && j - i < FLongest && text[j] != QLatin1Char(']') && text[j] != QLatin1Char('['))
                ++j;
            if (j >= text.size() || text[j] != QLatin1Char(']') || j - i + 1 > FLongest)
                continue;
            if (const TTag* tag = Match(QStringView(text).mid(i, j - i + 1)))
                Add(tag->Code, b.position() + i);
            i = j - 1;  // a tag holds no bracket: the next one may begin at j
        }
    }
}

int TTagIndex::Next(std::uint8_t code, int from) const
{
    const auto found = FPlaces.find(code);
    if (found == FPlaces.end())
        return -1;
    const std::vector<int>& places = found->second;
    const auto at = std::lower_bound(places.begin(), places.end(), from);
    return at == places.end() ? -1 : *at;
}

void TTagIndex::Replaced(int at, int removed, int inserted)
{
    // Only places within a tag's length of the change can have changed.
    const int windowFrom = at - FLongest + 1;
    const int windowTo = at + inserted + FLongest - 1;
    const int delta = inserted - removed;
    for (auto& [code, places] : FPlaces) {
        auto first = std::lower_bound(places.begin(), places.end(), at);
        for (auto p = first; p != places.end(); ++p)
            if (*p >= at + removed)
                *p += delta;
        const auto from = std::lower_bound(places.begin(), places.end(), windowFrom);
        const auto to = std::lower_bound(from, places.end(), windowTo);
        places.erase(from, to);
    }
    Scan(windowFrom, windowTo);
}

void TTagIndex::Drop(std::uint8_t code)
{
    FPlaces.erase(code);
    for (auto& tags : FByLength)
        tags.erase(std::remove_if(tags.begin(), tags.end(), [&](const TTag& t) { return t.Code == code; }),
                   tags.end());
}

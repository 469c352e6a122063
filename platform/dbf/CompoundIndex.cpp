#include "platform/dbf/CompoundIndex.h"

#include "platform/dbf/CdxPages.h"
#include "platform/dbf/RawFile.h"

#include <algorithm>
#include <cstring>

namespace dbf {

using namespace cdx;

namespace {

constexpr std::uint32_t Page = CompoundIndex::PageSize;
constexpr std::uint32_t HeaderBytes = 2 * Page;
constexpr int MaxDepth = 32;
constexpr int MaxKeyLength = 240;

std::uint32_t BE32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}

struct Level {
    std::vector<std::vector<IndexKey>> Leaves;  // on the lowest level
    std::vector<std::vector<Branch>> Interiors; // on the others
    std::vector<std::uint32_t> Offsets;
};

// Pages of one tree, lowest level first; Next is the first free offset.
std::string BuildTree(const std::vector<IndexKey>& keys, int keyLength, std::uint32_t& next,
                      std::uint32_t& root)
{
    std::uint32_t maxRec = 1;
    for (const IndexKey& k : keys)
        maxRec = std::max(maxRec, k.RecNo);
    const LeafLayout layout = ChooseLayout(keyLength, maxRec);
    std::vector<Level> levels(1);
    levels[0].Leaves = PackLeaves(keys, keyLength, layout);
    std::vector<Branch> up;
    for (const auto& leaf : levels[0].Leaves) {
        levels[0].Offsets.push_back(next);
        up.push_back({leaf.empty() ? IndexKey{} : leaf.back(), next});
        next += Page;
    }
    const std::size_t fan = BranchesPerPage(keyLength);
    while (up.size() > 1) {
        Level level;
        std::vector<Branch> higher;
        for (std::size_t i = 0; i < up.size(); i += fan) {
            level.Interiors.emplace_back(up.begin() + i, up.begin() + std::min(up.size(), i + fan));
            level.Offsets.push_back(next);
            higher.push_back({level.Interiors.back().back().Last, next});
            next += Page;
        }
        levels.push_back(std::move(level));
        up = std::move(higher);
    }
    root = up.front().Child;
    std::string out;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const Level& lv = levels[l];
        const bool top = l + 1 == levels.size();
        for (std::size_t i = 0; i < lv.Offsets.size(); ++i) {
            const std::uint32_t left = i ? lv.Offsets[i - 1] : None;
            const std::uint32_t right = i + 1 < lv.Offsets.size() ? lv.Offsets[i + 1] : None;
            if (l == 0)
                out += EncodeLeaf(lv.Leaves[i], keyLength, layout,
                                  AttrLeaf | (top ? AttrRoot : 0), left, right);
            else
                out += EncodeInterior(lv.Interiors[i], keyLength, top ? AttrRoot : AttrInterior,
                                      left, right);
        }
    }
    return out;
}

std::string Padded(const std::string& s, int length)
{
    std::string r = s.substr(0, length);
    r.resize(length, ' ');
    return r;
}

}  // namespace

bool KeyLess(const IndexKey& a, const IndexKey& b)
{
    const int c = a.Key.compare(b.Key);  // std::string compares bytes unsigned
    return c < 0 || (c == 0 && a.RecNo < b.RecNo);
}

std::string CompoundIndex::Build(const std::vector<TagSpec>& tags)
{
    int dirLength = 10;
    for (const TagSpec& t : tags)
        dirLength = std::max<int>(dirLength, static_cast<int>(t.Name.size()));
    std::uint32_t next = HeaderBytes + Page;  // directory header, then its one leaf
    std::string body;
    std::vector<IndexKey> directory;
    for (const TagSpec& t : tags) {
        const std::uint32_t header = next;
        next += HeaderBytes;
        std::uint32_t root = 0;
        const std::string pages = BuildTree(t.Keys, t.KeyLength, next, root);
        body += EncodeHeader(root, t.KeyLength, t.Expression) + pages;
        directory.push_back({Padded(t.Name, dirLength), header});
    }
    std::sort(directory.begin(), directory.end(), KeyLess);
    const LeafLayout layout = ChooseLayout(dirLength, next);
    if (PackLeaves(directory, dirLength, layout).size() != 1)
        Fail("Too many index tags");
    std::string image = EncodeHeader(HeaderBytes, dirLength, std::string());
    image += EncodeLeaf(directory, dirLength, layout, AttrLeaf | AttrRoot, None, None);
    return image + body;
}

namespace {

// Eight key bytes with 'a' to 'z' upper-cased, all at once.
std::uint64_t UpperWord(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = w & (0x7F * ones);
    const std::uint64_t fromA = low7 + (0x80 - 'a') * ones;     // top bit: at least 'a'
    const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * ones; // top bit: past 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~w & (0x80 * ones);
    return w - (lower >> 2);
}

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
}

}  // namespace

std::uint64_t KeyShare(const char* key, int keyLength, std::uint32_t recNo, bool upper)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ (std::uint64_t(recNo) * 0xbf58476d1ce4e5b9ull);
    int i = 0;
    for (; i + 8 <= keyLength; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, key + i, 8);
        h = (h ^ (upper ? UpperWord(w) : w)) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, key + i, keyLength - i);
    return Mix(h ^ (upper ? UpperWord(w) : w) ^ (std::uint64_t(keyLength) << 56));
}

// What a verifying walk carries from page to page.
struct CompoundIndex::WalkState {
    int KeyLength = 0;
    std::vector<bool> Seen;
    // The page met last on each level: the leaves, and the interior pages
    // by depth; and whether each page's sibling pointers name its
    // neighbours on its level (None at either end).
    std::uint32_t LastLeaf = None;
    std::vector<std::uint32_t> LastInterior = std::vector<std::uint32_t>(MaxDepth + 1, None);
    bool Chained = true;
    std::string Last;  // the last key met so far, when Count > 0
    std::uint32_t LastRecNo = 0;
    std::uint64_t Count = 0;
    std::uint64_t Digest = 0;
    std::vector<IndexKey>* Entries = nullptr;  // every key, when wanted
};

const char* CompoundIndex::PageAt(std::uint32_t page) const
{
    if (!Fits(page, Page))
        Fail("Index file is damaged (page pointer)");
    return FImage.data() + page;
}

void CompoundIndex::Walk(std::uint32_t page, int depth, WalkState& state) const
{
    // Subtraction form: a pointer near 4 GiB must not wrap round and pass.
    if (depth > MaxDepth || page % Page != 0 || page < HeaderBytes || !Fits(page, Page)
        || state.Seen[page / Page])
        Fail("Index file is damaged (page pointer)");
    state.Seen[page / Page] = true;
    const char* p = FImage.data() + page;
    const int length = state.KeyLength;
    std::uint32_t& before = PageAttr(p) & AttrLeaf ? state.LastLeaf : state.LastInterior[depth];
    if (GetLE(FImage, page + 4, 4) != before || (before != None && GetLE(FImage, before + 8, 4) != page))
        state.Chained = false;
    before = page;
    if (PageAttr(p) & AttrLeaf) {
        LeafReader r(p, length);
        while (r.Next()) {
            if (state.Count > 0) {
                const int c = std::memcmp(r.Key(), state.Last.data(), length);
                if (c < 0 || (c == 0 && r.RecNo() < state.LastRecNo))
                    Fail("Index file is damaged (keys out of order)");
            }
            state.Last.assign(r.Key(), length);
            state.LastRecNo = r.RecNo();
            ++state.Count;
            state.Digest += KeyShare(r.Key(), length, r.RecNo(), false);
            if (state.Entries)
                state.Entries->push_back({state.Last, r.RecNo()});
        }
        return;
    }
    const int count = PageCount(p);
    if (count < 1 || count > BranchesPerPage(length))
        Fail("Index file is damaged (interior page count)");
    for (int i = 0; i < count; ++i) {
        const char* branch = p + 12 + i * (length + 8);
        const std::uint32_t child = BE32(branch + length + 4);
        Walk(child, depth + 1, state);
        if (state.Count == 0 || std::memcmp(state.Last.data(), branch, length) != 0)
            Fail("Index file is damaged (interior key)");
    }
}

CompoundIndex::Tag CompoundIndex::ReadTag(std::uint32_t header, bool verify,
                                          std::vector<IndexKey>* entries) const
{
    if (header % Page != 0 || !Fits(header, HeaderBytes))
        Fail("Index file is damaged (tag header pointer)");
    Tag t;
    t.Header = header;
    t.Root = GetLE(FImage, header, 4);
    t.KeyLength = static_cast<int>(GetLE(FImage, header + 12, 2));
    if (t.KeyLength < 1 || t.KeyLength > MaxKeyLength)
        Fail("Index file is damaged (key length)");
    const std::string pool = FImage.substr(header + Page, Page);
    t.Expression = pool.substr(0, pool.find('\0'));
    if (!verify)
        return t;
    WalkState state;
    state.KeyLength = t.KeyLength;
    state.Seen.assign(FImage.size() / Page, false);
    state.Entries = entries;
    Walk(t.Root, 0, state);
    t.Count = state.Count;
    t.Digest = state.Digest;
    // The last page of each level has no right neighbour.
    t.Chained = state.Chained;
    for (std::uint32_t last : state.LastInterior)
        t.Chained = t.Chained && (last == None || GetLE(FImage, last + 8, 4) == None);
    t.Chained = t.Chained && (state.LastLeaf == None || GetLE(FImage, state.LastLeaf + 8, 4) == None);
    return t;
}

bool CompoundIndex::MarkedChanging(const std::string& image)
{
    return image.size() > ChangingMarkAt && image[ChangingMarkAt] != 0;
}

void CompoundIndex::Load(std::string image, bool verify)
{
    FTags.clear();
    FChanged.clear();
    FImage = std::move(image);
    if (FImage.size() < HeaderBytes + Page || FImage.size() % Page != 0)
        Fail("Index file is damaged (size)");
    std::vector<IndexKey> directory;
    FChained = ReadTag(0, true, &directory).Chained;
    std::vector<Tag> tags;
    for (const IndexKey& entry : directory) {
        Tag t = ReadTag(entry.RecNo, verify, nullptr);
        FChained = FChained && t.Chained;
        t.Name = entry.Key.substr(0, entry.Key.find_last_not_of(' ') + 1);
        tags.push_back(std::move(t));
    }
    std::sort(tags.begin(), tags.end(), [&](const Tag& a, const Tag& b) {
        return a.Header < b.Header;
    });
    FTags = std::move(tags);
}

std::uint32_t CompoundIndex::Seek(int tag, const std::string& key) const
{
    const int length = FTags[tag].KeyLength;
    std::uint32_t page = FTags[tag].Root;
    for (int depth = 0; depth <= MaxDepth; ++depth) {
        const char* p = PageAt(page);
        if (PageAttr(p) & AttrLeaf) {
            LeafReader r(p, length);
            while (r.Next()) {
                const int c = std::memcmp(r.Key(), key.data(), length);
                if (c == 0)
                    return r.RecNo();
                if (c > 0)
                    return 0;
            }
            return 0;
        }
        const int count = PageCount(p);
        if (count < 1 || count > BranchesPerPage(length))
            Fail("Index file is damaged (interior page count)");
        int i = 0;
        while (i < count && std::memcmp(p + 12 + i * (length + 8), key.data(), length) < 0)
            ++i;
        if (i == count)
            return 0;
        page = BE32(p + 12 + i * (length + 8) + length + 4);
    }
    return 0;
}

std::uint32_t CompoundIndex::FirstRecNo(int tag) const
{
    const int length = FTags[tag].KeyLength;
    std::uint32_t page = FTags[tag].Root;
    for (int depth = 0; depth <= MaxDepth; ++depth) {
        const char* p = PageAt(page);
        if (PageAttr(p) & AttrLeaf) {
            LeafReader r(p, length);
            return r.Next() ? r.RecNo() : 0;
        }
        if (PageCount(p) < 1)
            Fail("Index file is damaged (interior page count)");
        page = BE32(p + 12 + length + 4);
    }
    return 0;
}

}  // namespace dbf

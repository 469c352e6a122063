#include "platform/dbf/CompoundIndex.h"

#include "platform/dbf/CdxPages.h"
#include "platform/dbf/RawFile.h"

#include <algorithm>

namespace dbf {

using namespace cdx;

namespace {

constexpr std::uint32_t Page = CompoundIndex::PageSize;
constexpr std::uint32_t HeaderBytes = 2 * Page;
constexpr int MaxDepth = 32;
constexpr int MaxKeyLength = 240;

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

void CompoundIndex::Walk(std::uint32_t page, int keyLength, int depth, std::vector<IndexKey>& out,
                         std::vector<bool>& seen) const
{
    // Subtraction form: a pointer near 4 GiB must not wrap round and pass.
    if (depth > MaxDepth || page % Page != 0 || page < HeaderBytes || !Fits(page, Page)
        || seen[page / Page])
        Fail("Index file is damaged (page pointer)");
    seen[page / Page] = true;
    const std::string p = FImage.substr(page, Page);
    if (GetLE(p, 0, 2) & AttrLeaf) {
        const std::vector<IndexKey> keys = DecodeLeaf(p, keyLength);
        out.insert(out.end(), keys.begin(), keys.end());
        return;
    }
    for (const Branch& b : DecodeInterior(p, keyLength)) {
        Walk(b.Child, keyLength, depth + 1, out, seen);
        if (out.empty() || out.back().Key != b.Last.Key)
            Fail("Index file is damaged (interior key)");
    }
}

CompoundIndex::Tag CompoundIndex::ReadTag(std::uint32_t header, bool verify) const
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
    std::vector<bool> seen(FImage.size() / Page, false);
    Walk(t.Root, t.KeyLength, 0, t.Keys, seen);
    for (std::size_t i = 1; i < t.Keys.size(); ++i)
        if (KeyLess(t.Keys[i], t.Keys[i - 1]))
            Fail("Index file is damaged (keys out of order)");
    return t;
}

void CompoundIndex::Load(std::string image, bool verify)
{
    FTags.clear();
    FImage = std::move(image);
    if (FImage.size() < HeaderBytes + Page || FImage.size() % Page != 0)
        Fail("Index file is damaged (size)");
    Tag dir = ReadTag(0, true);
    std::vector<Tag> tags;
    for (const IndexKey& entry : dir.Keys) {
        Tag t = ReadTag(entry.RecNo, verify);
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
        if (!Fits(page, Page))
            Fail("Index file is damaged (page pointer)");
        const std::string p = FImage.substr(page, Page);
        if (GetLE(p, 0, 2) & AttrLeaf) {
            for (const IndexKey& k : DecodeLeaf(p, length)) {
                if (k.Key == key)
                    return k.RecNo;
                if (key < k.Key)
                    return 0;
            }
            return 0;
        }
        const std::vector<Branch> branches = DecodeInterior(p, length);
        auto it = std::find_if(branches.begin(), branches.end(),
                               [&](const Branch& b) { return !(b.Last.Key < key); });
        if (it == branches.end())
            return 0;
        page = it->Child;
    }
    return 0;
}

}  // namespace dbf

// Changing one key of a tag in place: the leaf that holds it and the
// interior pages above it are written again, a full page splits into new
// pages at the end of the image, and a split root gets a new root above.
// Nothing is changed on a path whose pages' neighbours do not point back.
#include "platform/dbf/CompoundIndex.h"

#include "platform/dbf/CdxPages.h"
#include "platform/dbf/RawFile.h"

#include <algorithm>

namespace dbf {

using namespace cdx;

namespace {

constexpr std::uint32_t Page = CompoundIndex::PageSize;
constexpr int MaxDepth = 32;

bool SameKey(const IndexKey& a, const IndexKey& b)
{
    return a.RecNo == b.RecNo && a.Key == b.Key;
}

LeafLayout LayoutFor(const std::vector<IndexKey>& keys, int keyLength)
{
    std::uint32_t maxRec = 1;
    for (const IndexKey& k : keys)
        maxRec = std::max(maxRec, k.RecNo);
    return ChooseLayout(keyLength, maxRec);
}

}  // namespace

std::vector<CompoundIndex::Step> CompoundIndex::PathTo(int tag, const IndexKey& key) const
{
    const int length = FTags[tag].KeyLength;
    std::vector<Step> path;
    std::uint32_t page = FTags[tag].Root;
    for (int depth = 0; depth <= MaxDepth; ++depth) {
        const char* p = PageAt(page);
        if (PageAttr(p) & AttrLeaf) {
            path.push_back({page, -1});
            return path;
        }
        const std::vector<Branch> branches = DecodeInterior(std::string(p, Page), length);
        // The first child whose last key is not below Key; past them all,
        // the last child, whose last key then grows.
        int i = 0;
        while (i + 1 < static_cast<int>(branches.size()) && KeyLess(branches[i].Last, key))
            ++i;
        path.push_back({page, i});
        page = branches[i].Child;
    }
    Fail("Index file is damaged (page pointer)");
}

std::uint32_t CompoundIndex::NewPage()
{
    const auto at = static_cast<std::uint32_t>(FImage.size());
    FImage.append(Page, '\0');
    FChanged.push_back(at);
    return at;
}

void CompoundIndex::PutPage(std::uint32_t at, const std::string& page)
{
    FImage.replace(at, Page, page);
    FChanged.push_back(at);
}

void CompoundIndex::SetLeft(std::uint32_t page, std::uint32_t left)
{
    if (page == None)
        return;
    if (!Fits(page, Page))
        Fail("Index file is damaged (page pointer)");
    PutLE(FImage, page + 4, 4, left);
    FChanged.push_back(page);
}

// True when the neighbours of the page at At point back at it, so that a
// split may change them.
bool CompoundIndex::Linked(std::uint32_t at) const
{
    auto pointsBack = [&](std::uint32_t page, std::uint32_t field) {
        return page == None
               || (page % Page == 0 && Fits(page, Page) && GetLE(FImage, page + field, 4) == at);
    };
    return pointsBack(GetLE(FImage, at + 4, 4), 8) && pointsBack(GetLE(FImage, at + 8, 4), 4);
}

// Writes Keys over the leaf at At, in as many pages as they need: the
// first is At itself, further ones are new and join the sibling chain.
std::vector<CompoundIndex::Piece> CompoundIndex::PutLeaves(std::uint32_t at, const std::vector<IndexKey>& keys,
                                                           int keyLength)
{
    const char* old = PageAt(at);
    const std::uint16_t attr = PageAttr(old);
    const std::uint32_t left = GetLE(FImage, at + 4, 4), right = GetLE(FImage, at + 8, 4);
    const LeafLayout layout = LayoutFor(keys, keyLength);
    const std::vector<std::vector<IndexKey>> leaves = PackLeaves(keys, keyLength, layout);
    std::vector<std::uint32_t> offsets{at};
    for (std::size_t i = 1; i < leaves.size(); ++i)
        offsets.push_back(NewPage());
    const std::uint16_t own = leaves.size() > 1 ? static_cast<std::uint16_t>(attr & ~AttrRoot) : attr;
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        PutPage(offsets[i], EncodeLeaf(leaves[i], keyLength, layout, own, i ? offsets[i - 1] : left,
                                       i + 1 < leaves.size() ? offsets[i + 1] : right));
        pieces.push_back({offsets[i], leaves[i].back()});
    }
    if (leaves.size() > 1)
        SetLeft(right, offsets.back());
    return pieces;
}

// Puts Pieces in place of the branch that the path's last step took, and
// so on upwards while a page splits or its last key changes.
void CompoundIndex::Raise(int tag, std::vector<Step> path, std::vector<Piece> pieces)
{
    const int length = FTags[tag].KeyLength;
    const std::size_t fan = BranchesPerPage(length);
    while (!path.empty()) {
        const Step step = path.back();
        path.pop_back();
        const char* old = PageAt(step.Page);
        const std::uint16_t attr = PageAttr(old);
        const std::uint32_t left = GetLE(FImage, step.Page + 4, 4), right = GetLE(FImage, step.Page + 8, 4);
        std::vector<Branch> branches = DecodeInterior(std::string(old, Page), length);
        const IndexKey oldLast = branches.back().Last;
        branches.erase(branches.begin() + step.Branch);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            branches.insert(branches.begin() + step.Branch + i, Branch{pieces[i].Last, pieces[i].Page});
        // A full page keeps as many as it holds; the rest go on.
        std::vector<std::vector<Branch>> groups;
        for (std::size_t i = 0; i < branches.size(); i += fan)
            groups.emplace_back(branches.begin() + i, branches.begin() + std::min(branches.size(), i + fan));
        std::vector<std::uint32_t> offsets{step.Page};
        for (std::size_t i = 1; i < groups.size(); ++i)
            offsets.push_back(NewPage());
        const std::uint16_t own = groups.size() > 1 ? static_cast<std::uint16_t>(attr & ~AttrRoot) : attr;
        std::vector<Piece> up;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            PutPage(offsets[i], EncodeInterior(groups[i], length, own, i ? offsets[i - 1] : left,
                                               i + 1 < groups.size() ? offsets[i + 1] : right));
            up.push_back({offsets[i], groups[i].back().Last});
        }
        if (groups.size() > 1)
            SetLeft(right, offsets.back());
        if (up.size() == 1 && SameKey(up.front().Last, oldLast))
            return;  // nothing above changes
        pieces = std::move(up);
    }
    if (pieces.size() == 1)
        return;  // the root itself, still one page
    std::vector<Branch> top;
    for (const Piece& p : pieces)
        top.push_back({p.Last, p.Page});
    const std::uint32_t root = NewPage();
    PutPage(root, EncodeInterior(top, length, AttrRoot, None, None));
    FTags[tag].Root = root;
    PutLE(FImage, FTags[tag].Header, 4, root);
    FChanged.push_back(FTags[tag].Header);
}

bool CompoundIndex::Insert(int tag, const IndexKey& key)
{
    const int length = FTags[tag].KeyLength;
    std::vector<Step> path = PathTo(tag, key);
    for (const Step& step : path)
        if (!Linked(step.Page))
            return false;
    const std::uint32_t leaf = path.back().Page;
    std::vector<IndexKey> keys = DecodeLeaf(std::string(PageAt(leaf), Page), length);
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key, KeyLess), key);
    std::vector<Piece> pieces = PutLeaves(leaf, keys, length);
    path.pop_back();
    Raise(tag, std::move(path), std::move(pieces));
    ++FTags[tag].Count;
    FTags[tag].Digest += KeyShare(key.Key.data(), length, key.RecNo);
    return true;
}

bool CompoundIndex::Remove(int tag, const IndexKey& key)
{
    const int length = FTags[tag].KeyLength;
    std::vector<Step> path = PathTo(tag, key);
    const std::uint32_t leaf = path.back().Page;
    std::vector<IndexKey> keys = DecodeLeaf(std::string(PageAt(leaf), Page), length);
    const auto it = std::lower_bound(keys.begin(), keys.end(), key, KeyLess);
    if (it == keys.end() || !SameKey(*it, key))
        return false;
    for (const Step& step : path)
        if (!Linked(step.Page))
            return false;
    keys.erase(it);
    // Taking a key out can cost its neighbour its shared prefix, so the
    // rest need not fit; an empty leaf would have to leave the tree.
    if (keys.empty() || PackLeaves(keys, length, LayoutFor(keys, length)).size() != 1)
        return false;
    std::vector<Piece> pieces = PutLeaves(leaf, keys, length);
    path.pop_back();
    Raise(tag, std::move(path), std::move(pieces));
    --FTags[tag].Count;
    FTags[tag].Digest -= KeyShare(key.Key.data(), length, key.RecNo);
    return true;
}

std::vector<std::uint32_t> CompoundIndex::TakeChangedPages()
{
    std::vector<std::uint32_t> pages;
    for (std::uint32_t at : FChanged)
        pages.push_back(at - at % Page);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    FChanged.clear();
    return pages;
}

}  // namespace dbf

// Changing one key of a tag in place: the leaf that holds it and the
// interior pages above it are written again, a full page splits into a new
// page at the end of the image, and a split root gets a new root above.
// A page splits in two halves, except at either end of the tree, where a
// key past the last (or before the first) opens the new page alone: keys
// added in order then leave full pages behind them, as a whole build does.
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

constexpr std::size_t NoCut = 0;

// Where to cut an overfull page of Count entries: after the first or before
// the last when the key added lies at that end of the tree, else no wish.
std::size_t CutFor(CompoundIndex::End end, std::size_t count)
{
    if (end == CompoundIndex::End::First)
        return 1;
    return end == CompoundIndex::End::Last ? count - 1 : NoCut;
}

// Branches in as few interior pages as hold them, two of them cut at Cut
// when both hold their part, else in the middle.
std::vector<std::vector<Branch>> SplitBranches(const std::vector<Branch>& branches, std::size_t fan,
                                               std::size_t cut)
{
    const std::size_t n = branches.size();
    std::vector<std::vector<Branch>> groups;
    if (n > fan && n <= 2 * fan) {
        if (cut == NoCut || cut > fan || n - cut > fan)
            cut = (n + 1) / 2;
        groups.emplace_back(branches.begin(), branches.begin() + cut);
        groups.emplace_back(branches.begin() + cut, branches.end());
        return groups;
    }
    for (std::size_t i = 0; i < n; i += fan)
        groups.emplace_back(branches.begin() + i, branches.begin() + std::min(n, i + fan));
    return groups;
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
// End: the tree's end at which a new key lies, if any.
std::vector<CompoundIndex::Piece> CompoundIndex::PutLeaves(std::uint32_t at, const std::vector<IndexKey>& keys,
                                                           int keyLength, End end)
{
    const char* old = PageAt(at);
    const std::uint16_t attr = PageAttr(old);
    const std::uint32_t left = GetLE(FImage, at + 4, 4), right = GetLE(FImage, at + 8, 4);
    const LeafLayout layout = LayoutFor(keys, keyLength);
    const std::vector<std::vector<IndexKey>> leaves =
        SplitLeaf(keys, keyLength, layout, CutFor(end, keys.size()));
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
void CompoundIndex::Raise(int tag, std::vector<Step> path, std::vector<Piece> pieces, End end)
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
        const std::vector<std::vector<Branch>> groups =
            SplitBranches(branches, fan, CutFor(end, branches.size()));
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
    const auto at = keys.insert(std::upper_bound(keys.begin(), keys.end(), key, KeyLess), key);
    End end = End::None;
    if (at == keys.begin() && GetLE(FImage, leaf + 4, 4) == None)
        end = End::First;
    else if (at + 1 == keys.end() && GetLE(FImage, leaf + 8, 4) == None)
        end = End::Last;
    std::vector<Piece> pieces = PutLeaves(leaf, keys, length, end);
    path.pop_back();
    Raise(tag, std::move(path), std::move(pieces), end);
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
    std::vector<Piece> pieces = PutLeaves(leaf, keys, length, End::None);
    path.pop_back();
    Raise(tag, std::move(path), std::move(pieces), End::None);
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

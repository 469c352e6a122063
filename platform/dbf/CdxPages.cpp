#include "platform/dbf/CdxPages.h"

#include "platform/dbf/RawFile.h"

#include <algorithm>
#include <cstring>

namespace dbf::cdx {

namespace {

constexpr std::size_t LeafHead = 24;
constexpr std::size_t InteriorHead = 12;
constexpr std::size_t Page = CompoundIndex::PageSize;

int BitsFor(std::uint32_t value)
{
    int bits = 0;
    while (bits < 32 && (value >> bits) != 0)
        ++bits;
    return std::max(bits, 1);
}

int TrailingBlanks(const std::string& key)
{
    int n = 0;
    for (auto it = key.rbegin(); it != key.rend() && *it == ' '; ++it)
        ++n;
    return n;
}

int Common(const std::string& a, const std::string& b, int limit)
{
    int n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace

LeafLayout ChooseLayout(int keyLength, std::uint32_t maxRecNo)
{
    LeafLayout l;
    l.DupBits = l.TrailBits = BitsFor(static_cast<std::uint32_t>(keyLength));
    const int need = BitsFor(maxRecNo);
    for (l.EntryBytes = 3; l.EntryBytes < 8; ++l.EntryBytes)
        if (l.EntryBytes * 8 - 2 * l.DupBits >= need)
            break;
    l.RecBits = std::min(32, l.EntryBytes * 8 - 2 * l.DupBits);
    return l;
}

std::vector<std::vector<IndexKey>> PackLeaves(const std::vector<IndexKey>& keys, int keyLength,
                                              const LeafLayout& layout)
{
    std::vector<std::vector<IndexKey>> leaves(1);
    std::size_t room = Page - LeafHead;
    const std::string* prev = nullptr;
    for (const IndexKey& k : keys) {
        const int trail = TrailingBlanks(k.Key);
        const int dup = prev ? Common(*prev, k.Key, keyLength - trail) : 0;
        std::size_t cost = layout.EntryBytes + (keyLength - trail - dup);
        if (cost > room) {
            leaves.emplace_back();
            room = Page - LeafHead;
            cost = layout.EntryBytes + (keyLength - trail);
        }
        leaves.back().push_back(k);
        room -= cost;
        prev = &k.Key;
    }
    return leaves;
}

std::vector<std::vector<IndexKey>> SplitLeaf(const std::vector<IndexKey>& keys, int keyLength,
                                             const LeafLayout& layout, std::size_t cut)
{
    std::vector<std::vector<IndexKey>> greedy = PackLeaves(keys, keyLength, layout);
    const std::size_t n = keys.size();
    if (greedy.size() != 2)
        return greedy;
    // Each key's bytes behind the key before it, and (Alone) as a page's first.
    std::vector<std::size_t> upTo(n + 1, 0), alone(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int trail = TrailingBlanks(keys[i].Key);
        const int dup = i ? Common(keys[i - 1].Key, keys[i].Key, keyLength - trail) : 0;
        alone[i] = layout.EntryBytes + (keyLength - trail);
        upTo[i + 1] = upTo[i] + alone[i] - dup;
    }
    const std::size_t room = Page - LeafHead;
    // The fuller of the two pages when cut before key C; past Room: no fit.
    auto fuller = [&](std::size_t c) {
        return std::max(upTo[c], alone[c] + upTo[n] - upTo[c + 1]);
    };
    if (cut == 0 || cut >= n || fuller(cut) > room) {
        cut = greedy[0].size();
        for (std::size_t c = 1; c < n; ++c)
            if (fuller(c) < fuller(cut))
                cut = c;
    }
    return {std::vector<IndexKey>(keys.begin(), keys.begin() + cut),
            std::vector<IndexKey>(keys.begin() + cut, keys.end())};
}

std::string EncodeLeaf(const std::vector<IndexKey>& keys, int keyLength, const LeafLayout& l,
                       std::uint16_t attr, std::uint32_t left, std::uint32_t right)
{
    std::string p(Page, '\0');
    PutLE(p, 0, 2, attr);
    PutLE(p, 2, 2, static_cast<std::uint32_t>(keys.size()));
    PutLE(p, 4, 4, left);
    PutLE(p, 8, 4, right);
    PutLE(p, 14, 4, l.RecBits >= 32 ? 0xFFFFFFFFu : (1u << l.RecBits) - 1);
    p[18] = static_cast<char>((1u << l.DupBits) - 1);
    p[19] = static_cast<char>((1u << l.TrailBits) - 1);
    p[20] = static_cast<char>(l.RecBits);
    p[21] = static_cast<char>(l.DupBits);
    p[22] = static_cast<char>(l.TrailBits);
    p[23] = static_cast<char>(l.EntryBytes);
    std::size_t end = Page;
    const std::string* prev = nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i].Key;
        const int trail = TrailingBlanks(key);
        const int dup = prev ? Common(*prev, key, keyLength - trail) : 0;
        const std::uint64_t packed = std::uint64_t(keys[i].RecNo) | (std::uint64_t(dup) << l.RecBits)
            | (std::uint64_t(trail) << (l.RecBits + l.DupBits));
        const std::size_t at = LeafHead + i * l.EntryBytes;
        for (int b = 0; b < l.EntryBytes; ++b)
            p[at + b] = static_cast<char>((packed >> (8 * b)) & 0xFF);
        const std::size_t stored = keyLength - trail - dup;
        end -= stored;
        p.replace(end, stored, key, dup, stored);
        prev = &key;
    }
    PutLE(p, 12, 2, static_cast<std::uint32_t>(end - LeafHead - keys.size() * l.EntryBytes));
    return p;
}

LeafReader::LeafReader(const char* p, int keyLength) : FPage(p), FKeyLength(keyLength), FEnd(Page)
{
    FCount = PageCount(p);
    FRecBits = static_cast<unsigned char>(p[20]);
    FDupBits = static_cast<unsigned char>(p[21]);
    FTrailBits = static_cast<unsigned char>(p[22]);
    FEntryBytes = static_cast<unsigned char>(p[23]);
    if (FEntryBytes < 1 || FEntryBytes > 8 || FRecBits < 1 || FRecBits > 32 || FDupBits > 8 || FTrailBits > 8
        || FRecBits + FDupBits + FTrailBits > FEntryBytes * 8 || LeafHead + FCount * FEntryBytes > Page
        || keyLength < 1 || keyLength > static_cast<int>(sizeof FKey))
        Fail("Index file is damaged (leaf page layout)");
    std::memset(FKey, ' ', sizeof FKey);
}

bool LeafReader::Next()
{
    if (FIndex >= FCount)
        return false;
    std::uint64_t packed = 0;
    const std::size_t at = LeafHead + FIndex * FEntryBytes;
    for (int b = FEntryBytes - 1; b >= 0; --b)
        packed = (packed << 8) | static_cast<unsigned char>(FPage[at + b]);
    FRecNo = static_cast<std::uint32_t>(packed & ((std::uint64_t(1) << FRecBits) - 1));
    const int dup = static_cast<int>((packed >> FRecBits) & ((1u << FDupBits) - 1));
    const int trail = static_cast<int>((packed >> (FRecBits + FDupBits)) & ((1u << FTrailBits) - 1));
    if (dup + trail > FKeyLength || (FIndex == 0 && dup != 0))
        Fail("Index file is damaged (leaf key counts)");
    const std::size_t stored = FKeyLength - dup - trail;
    if (FEnd < at + FEntryBytes + stored)
        Fail("Index file is damaged (leaf keys overlap)");
    FEnd -= stored;
    std::memcpy(FKey + dup, FPage + FEnd, stored);
    std::memset(FKey + dup + stored, ' ', trail);
    ++FIndex;
    return true;
}

std::uint16_t PageAttr(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

std::uint16_t PageCount(const char* p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[2]) | static_cast<unsigned char>(p[3]) << 8);
}

std::vector<IndexKey> DecodeLeaf(const std::string& p, int keyLength)
{
    if (p.size() < Page)
        Fail("Index file is damaged (short page)");
    LeafReader r(p.data(), keyLength);
    std::vector<IndexKey> out;
    out.reserve(r.Count());
    while (r.Next())
        out.push_back({std::string(r.Key(), keyLength), r.RecNo()});
    return out;
}

int BranchesPerPage(int keyLength)
{
    return static_cast<int>((Page - InteriorHead) / (keyLength + 8));
}

std::string EncodeInterior(const std::vector<Branch>& branches, int keyLength, std::uint16_t attr,
                           std::uint32_t left, std::uint32_t right)
{
    std::string p(Page, '\0');
    PutLE(p, 0, 2, attr);
    PutLE(p, 2, 2, static_cast<std::uint32_t>(branches.size()));
    PutLE(p, 4, 4, left);
    PutLE(p, 8, 4, right);
    std::size_t at = InteriorHead;
    for (const Branch& b : branches) {
        p.replace(at, keyLength, b.Last.Key);
        PutBE(p, at + keyLength, 4, b.Last.RecNo);
        PutBE(p, at + keyLength + 4, 4, b.Child);
        at += keyLength + 8;
    }
    return p;
}

std::vector<Branch> DecodeInterior(const std::string& p, int keyLength)
{
    const int count = static_cast<int>(GetLE(p, 2, 2));
    if (count < 1 || count > BranchesPerPage(keyLength))
        Fail("Index file is damaged (interior page count)");
    std::vector<Branch> out(count);
    std::size_t at = InteriorHead;
    for (Branch& b : out) {
        b.Last.Key = p.substr(at, keyLength);
        b.Last.RecNo = GetBE(p, at + keyLength, 4);
        b.Child = GetBE(p, at + keyLength + 4, 4);
        at += keyLength + 8;
    }
    return out;
}

std::string EncodeHeader(std::uint32_t root, int keyLength, const std::string& expression)
{
    std::string h(2 * Page, '\0');
    PutLE(h, 0, 4, root);
    PutLE(h, 4, 4, None);  // no free pages
    PutLE(h, 12, 2, static_cast<std::uint32_t>(keyLength));
    h[14] = 0x60;  // compact, compound
    h[15] = 0x01;
    PutLE(h, 502, 2, 0);  // ascending
    PutLE(h, 506, 2, 1);  // empty FOR expression: its terminator alone
    PutLE(h, 510, 2, static_cast<std::uint32_t>(expression.size() + 1));
    h.replace(Page, expression.size(), expression);
    return h;
}

}  // namespace dbf::cdx

#include "platform/dbf/CdxPages.h"

#include "platform/dbf/RawFile.h"

#include <algorithm>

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

std::vector<IndexKey> DecodeLeaf(const std::string& p, int keyLength)
{
    const std::size_t count = GetLE(p, 2, 2);
    const int recBits = static_cast<unsigned char>(p[20]);
    const int dupBits = static_cast<unsigned char>(p[21]);
    const int trailBits = static_cast<unsigned char>(p[22]);
    const int entryBytes = static_cast<unsigned char>(p[23]);
    if (entryBytes < 1 || entryBytes > 8 || recBits < 1 || recBits > 32 || dupBits > 8 || trailBits > 8
        || recBits + dupBits + trailBits > entryBytes * 8 || LeafHead + count * entryBytes > Page)
        Fail("Index file is damaged (leaf page layout)");
    std::vector<IndexKey> out;
    out.reserve(count);
    std::size_t end = Page;
    std::string prev(keyLength, ' ');
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t packed = 0;
        const std::size_t at = LeafHead + i * entryBytes;
        for (int b = entryBytes - 1; b >= 0; --b)
            packed = (packed << 8) | static_cast<unsigned char>(p[at + b]);
        const std::uint32_t recNo = static_cast<std::uint32_t>(packed & ((std::uint64_t(1) << recBits) - 1));
        const int dup = static_cast<int>((packed >> recBits) & ((1u << dupBits) - 1));
        const int trail = static_cast<int>((packed >> (recBits + dupBits)) & ((1u << trailBits) - 1));
        if (dup + trail > keyLength || (i == 0 && dup != 0))
            Fail("Index file is damaged (leaf key counts)");
        const std::size_t stored = keyLength - dup - trail;
        if (end < at + entryBytes + stored)
            Fail("Index file is damaged (leaf keys overlap)");
        end -= stored;
        std::string key = prev.substr(0, dup) + p.substr(end, stored) + std::string(trail, ' ');
        out.push_back({key, recNo});
        prev = std::move(key);
    }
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

#pragma once
// Encoding and decoding of the compound index's pages.
#include "platform/dbf/CompoundIndex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbf::cdx {

constexpr std::uint16_t AttrInterior = 0;
constexpr std::uint16_t AttrRoot = 1;
constexpr std::uint16_t AttrLeaf = 2;
constexpr std::uint32_t None = 0xFFFFFFFFu;

// How a leaf packs its entries for a key length and a largest number.
struct LeafLayout {
    int EntryBytes = 4;
    int RecBits = 0;
    int DupBits = 0;
    int TrailBits = 0;
};
LeafLayout ChooseLayout(int keyLength, std::uint32_t maxRecNo);

// Splits sorted keys into the key lists of leaf pages.
std::vector<std::vector<IndexKey>> PackLeaves(const std::vector<IndexKey>& keys, int keyLength,
                                              const LeafLayout& layout);
// The keys of one overfull leaf in two pages, cut before key Cut when both
// pages hold their part, else where the two are filled most alike (Cut 0:
// no wish); more pages only when two cannot hold the keys.
std::vector<std::vector<IndexKey>> SplitLeaf(const std::vector<IndexKey>& keys, int keyLength,
                                             const LeafLayout& layout, std::size_t cut);
std::string EncodeLeaf(const std::vector<IndexKey>& keys, int keyLength, const LeafLayout& layout,
                       std::uint16_t attr, std::uint32_t left, std::uint32_t right);
// Decodes a leaf page; EDatabaseError when it does not hold together.
std::vector<IndexKey> DecodeLeaf(const std::string& page, int keyLength);

// Walks a leaf page's entries in order, each key rebuilt in a buffer of
// its own, so that a search or a check makes no string per key.
class LeafReader {
public:
    // EDatabaseError when the page's layout does not hold together.
    LeafReader(const char* page, int keyLength);
    std::size_t Count() const { return FCount; }
    // Steps to the next entry; false after the last. EDatabaseError when
    // the entry does not hold together.
    bool Next();
    const char* Key() const { return FKey; }
    std::uint32_t RecNo() const { return FRecNo; }

private:
    const char* FPage;
    int FKeyLength;
    std::size_t FCount = 0;
    std::size_t FIndex = 0;
    std::size_t FEnd;
    int FRecBits = 0, FDupBits = 0, FTrailBits = 0, FEntryBytes = 0;
    std::uint32_t FRecNo = 0;
    char FKey[256];
};

// Header fields shared by leaf and interior pages.
std::uint16_t PageAttr(const char* page);
std::uint16_t PageCount(const char* page);

struct Branch {
    IndexKey Last;  // the child's largest key
    std::uint32_t Child = 0;
};
int BranchesPerPage(int keyLength);
std::string EncodeInterior(const std::vector<Branch>& branches, int keyLength, std::uint16_t attr,
                           std::uint32_t left, std::uint32_t right);
std::vector<Branch> DecodeInterior(const std::string& page, int keyLength);

std::string EncodeHeader(std::uint32_t root, int keyLength, const std::string& expression);

}  // namespace dbf::cdx

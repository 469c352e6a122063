#pragma once
// The compound index (.CDX): 512-byte pages; a directory tree whose keys
// are tag names and whose record numbers are the offsets of the tags'
// headers; per tag a 1024-byte header (root page, key length, key
// expression) and a tree of interior pages (full keys, big-endian record
// and page numbers) over leaf pages (bit-packed record numbers with
// duplicate and trailing-blank counts, key bytes packed from the page end).
#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

struct IndexKey {
    std::string Key;  // padded with blanks to the tag's key length
    std::uint32_t RecNo = 0;
};

struct TagSpec {
    std::string Name;
    std::string Expression;
    int KeyLength = 0;
    std::vector<IndexKey> Keys;  // sorted by key, then record number
};

// Orders keys as the index does: bytes unsigned, then record number.
bool KeyLess(const IndexKey& a, const IndexKey& b);

// One key's share of a tag's digest: the digest of a tag is the sum of its
// keys' shares, so a table and its index can be compared without sorting.
// A row's key counts upper-cased ('a' to 'z' only), as the index holds it;
// an index's key counts as it stands (Upper false), so that a small letter
// in the index, which no seek would match, makes the digests differ.
std::uint64_t KeyShare(const char* key, int keyLength, std::uint32_t recNo, bool upper = true);

class CompoundIndex {
public:
    static constexpr std::uint32_t PageSize = 512;
    // A byte of the file's first header (reserved there) that is 1 while
    // changes are being written into the file's pages in place.
    static constexpr std::uint32_t ChangingMarkAt = 16;

    // The file image of an index that holds these tags, in this order.
    static std::string Build(const std::vector<TagSpec>& tags);

    // Parses and checks every page of an image; EDatabaseError when any
    // part is damaged. Without Verify (an image this engine has just built)
    // only the directory and the tag headers are read.
    void Load(std::string image, bool verify = true);
    // The image was left with its changing mark set: a write into it was
    // cut short.
    static bool MarkedChanging(const std::string& image);

    // Tags in the order of their headers in the file (the order made).
    int TagCount() const { return static_cast<int>(FTags.size()); }
    const std::string& TagName(int tag) const { return FTags[tag].Name; }
    const std::string& TagExpression(int tag) const { return FTags[tag].Expression; }
    int KeyLength(int tag) const { return FTags[tag].KeyLength; }
    // As found by the verifying load: the number of keys and their digest.
    std::uint64_t KeyCount(int tag) const { return FTags[tag].Count; }
    std::uint64_t Digest(int tag) const { return FTags[tag].Digest; }
    // As found by the verifying load: every page's left and right pointers
    // name the pages beside it on its level of its own tag. A split writes
    // through them, so an index whose chain is broken must be built afresh
    // before it is changed.
    bool Chained() const { return FChained; }

    // Walks the tag's tree for a key of exactly its key length; the first
    // record holding it, or 0. No key is copied out of its page.
    std::uint32_t Seek(int tag, const std::string& key) const;
    // The record of the tag's first key, or 0 when the tag is empty.
    std::uint32_t FirstRecNo(int tag) const;

    // Puts one key into the tag's tree, changing only the pages on its
    // path (a full page splits, new pages go at the end of the image).
    // False, with the image unchanged, when a page on the path is not
    // linked to its neighbours: the caller then builds the index afresh.
    bool Insert(int tag, const IndexKey& key);
    // Takes one key out the same way. False, with the image unchanged, when
    // the key is not there, its leaf would be left empty or overfull, or a
    // page on its path is not linked: the caller then builds afresh.
    bool Remove(int tag, const IndexKey& key);
    // The end of the tree at which an added key lies, if it does.
    enum class End { None, First, Last };
    // The pages changed since the last call, in ascending order.
    std::vector<std::uint32_t> TakeChangedPages();
    const std::string& Image() const { return FImage; }

private:
    struct Tag {
        std::string Name;
        std::string Expression;
        int KeyLength = 0;
        std::uint32_t Header = 0;
        std::uint32_t Root = 0;
        std::uint64_t Count = 0;
        std::uint64_t Digest = 0;
        bool Chained = true;
    };
    struct Step {
        std::uint32_t Page;
        int Branch;  // the branch taken in an interior page
    };
    struct Piece {
        std::uint32_t Page;
        IndexKey Last;
    };
    struct WalkState;
    // True when Count bytes from At lie inside the image.
    bool Fits(std::uint64_t at, std::uint64_t count) const
    {
        return at <= FImage.size() && count <= FImage.size() - at;
    }
    Tag ReadTag(std::uint32_t header, bool verify, std::vector<IndexKey>* entries) const;
    void Walk(std::uint32_t page, int depth, WalkState& state) const;
    const char* PageAt(std::uint32_t page) const;
    std::vector<Step> PathTo(int tag, const IndexKey& key) const;
    std::uint32_t NewPage();
    void PutPage(std::uint32_t at, const std::string& page);
    void SetLeft(std::uint32_t page, std::uint32_t left);
    bool Linked(std::uint32_t at) const;
    std::vector<Piece> PutLeaves(std::uint32_t at, const std::vector<IndexKey>& keys, int keyLength, End end);
    void Raise(int tag, std::vector<Step> path, std::vector<Piece> pieces, End end);
    std::string FImage;
    std::vector<Tag> FTags;
    std::vector<std::uint32_t> FChanged;
    bool FChained = true;
};

}  // namespace dbf

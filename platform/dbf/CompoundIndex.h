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

class CompoundIndex {
public:
    static constexpr std::uint32_t PageSize = 512;

    // The file image of an index that holds these tags, in this order.
    static std::string Build(const std::vector<TagSpec>& tags);

    // Parses and checks every page of an image; EDatabaseError when any
    // part is damaged. Without Verify (an image this engine has just built)
    // only the directory and the tag headers are read, and Keys is empty.
    void Load(std::string image, bool verify = true);

    // Tags in the order of their headers in the file (the order made).
    int TagCount() const { return static_cast<int>(FTags.size()); }
    const std::string& TagName(int tag) const { return FTags[tag].Name; }
    const std::string& TagExpression(int tag) const { return FTags[tag].Expression; }
    int KeyLength(int tag) const { return FTags[tag].KeyLength; }
    // Every key of a tag, in index order, as read from its leaf pages.
    const std::vector<IndexKey>& Keys(int tag) const { return FTags[tag].Keys; }

    // Walks the tag's tree for a key of exactly its key length; the first
    // record holding it, or 0.
    std::uint32_t Seek(int tag, const std::string& key) const;

private:
    struct Tag {
        std::string Name;
        std::string Expression;
        int KeyLength = 0;
        std::uint32_t Header = 0;
        std::uint32_t Root = 0;
        std::vector<IndexKey> Keys;
    };
    // True when Count bytes from At lie inside the image.
    bool Fits(std::uint64_t at, std::uint64_t count) const
    {
        return at <= FImage.size() && count <= FImage.size() - at;
    }
    Tag ReadTag(std::uint32_t header, bool verify) const;
    void Walk(std::uint32_t page, int keyLength, int depth, std::vector<IndexKey>& out,
              std::vector<bool>& seen) const;
    std::string FImage;
    std::vector<Tag> FTags;
};

}  // namespace dbf

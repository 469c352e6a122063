#pragma once
// The memo file (.FPT): a 512-byte header with the next free block and the
// block size, both big-endian, then blocks of a type word, a length word
// and the bytes. Blocks are only ever appended, so a record that still
// points at an older block keeps reading it after a crash.
#include "platform/dbf/RawFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

class MemoFile {
public:
    static constexpr std::uint32_t DefaultBlockSize = 64;
    static std::string EmptyImage(std::uint32_t blockSize = DefaultBlockSize);

    // Checks the header against the file; EDatabaseError when damaged.
    void Open(const QString& path, bool writable);
    void Close() { FFile.Close(); }
    void Sync() { FFile.Sync(); }

    // True when Block names a whole block inside the file.
    bool ValidBlock(std::uint32_t block) const;
    std::string Read(std::uint32_t block) const;
    // EDatabaseError unless the block's header lies inside the file.
    void CheckBlock(std::uint32_t block) const;
    // The same, and the block ends inside the file (one small read).
    void CheckLastBlock(std::uint32_t block) const;
    // Every block ends inside the file: the headers are read in order, in
    // reads of at most 64 KiB, never the whole file at once. Where the
    // furthest block ends.
    std::uint64_t CheckHeaders(std::vector<std::uint32_t> blocks) const;
    // Up to this size an open reads every header the rows point at; a
    // larger file gets its pointers checked against its size and its last
    // block's header read (blocks are only appended, each after the one
    // before, so only the last can run past the end of a cut file), and a
    // header damaged in the middle is reported when its memo is read.
    static constexpr std::uint64_t HeadersReadUpTo = 8 << 20;
    std::uint64_t Size() const { return FSize; }
    // A free pointer below InUse (where the blocks in use end, or the
    // file's size when not every header was read) would hand blocks in use
    // to the next memo: new blocks then go at the file's end, and the next
    // append writes the pointer right. The header is always in use.
    void KeepFreePast(std::uint64_t inUse);
    // Writes each memo in fresh blocks (one write for all), syncs them to
    // the disk, then moves the free pointer past them and syncs again, so
    // that a record may point at them; the first block of each memo.
    // Without Sync (a bulk load) the writes keep their order but are not
    // waited for.
    std::vector<std::uint32_t> Append(const std::vector<const std::string*>& memos, bool sync);

private:
    RawFile FFile;
    std::uint32_t FBlockSize = DefaultBlockSize;
    std::uint32_t FNextFree = 0;
    std::uint64_t FSize = 0;
};

}  // namespace dbf

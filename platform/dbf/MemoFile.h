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
    // Checks that the blocks lie inside the file and that the last of them
    // ends inside it (one small read); EDatabaseError when not.
    void CheckBlocks(const std::vector<std::uint32_t>& blocks) const;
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

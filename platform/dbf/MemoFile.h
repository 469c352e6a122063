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

    // True when Block names a whole block inside the file.
    bool ValidBlock(std::uint32_t block) const;
    std::string Read(std::uint32_t block) const;
    // Checks that each block is whole, reading the file once; EDatabaseError
    // for the first that is not.
    void CheckBlocks(const std::vector<std::uint32_t>& blocks) const;
    // Writes Bytes in fresh blocks and then moves the free pointer past
    // them; returns the first block.
    std::uint32_t Append(const std::string& bytes);

private:
    RawFile FFile;
    std::uint32_t FBlockSize = DefaultBlockSize;
    std::uint32_t FNextFree = 0;
    std::uint64_t FSize = 0;
};

}  // namespace dbf

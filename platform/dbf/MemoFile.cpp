#include "platform/dbf/MemoFile.h"

#include <algorithm>

namespace dbf {

namespace {

constexpr std::uint32_t HeaderSize = 512;
constexpr std::uint32_t TextBlock = 1;
constexpr std::uint32_t BlockHeader = 8;

}  // namespace

std::string MemoFile::EmptyImage(std::uint32_t blockSize)
{
    std::string h(HeaderSize, '\0');
    PutBE(h, 0, 4, (HeaderSize + blockSize - 1) / blockSize);
    PutBE(h, 6, 2, blockSize);
    return h;
}

void MemoFile::Open(const QString& path, bool writable)
{
    FFile.Open(path, writable);
    FSize = FFile.Size();
    if (FSize < HeaderSize)
        Fail("Memo file is damaged (short header)");
    const std::string h = FFile.ReadAt(0, HeaderSize);
    FNextFree = GetBE(h, 0, 4);
    FBlockSize = GetBE(h, 6, 2);
    if (FBlockSize == 0)
        Fail("Memo file is damaged (block size)");
    // The last block need not be padded out to the block size.
    if (std::uint64_t(FNextFree) * FBlockSize > FSize + FBlockSize)
        Fail("Memo file is damaged (free block pointer)");
    KeepFreePast(HeaderSize);
}

void MemoFile::KeepFreePast(std::uint64_t inUse)
{
    if (std::uint64_t(FNextFree) * FBlockSize >= std::max<std::uint64_t>(inUse, HeaderSize))
        return;
    const std::uint64_t end = (FSize + FBlockSize - 1) / FBlockSize;
    if (end > 0xFFFFFFFFu)
        Fail("Memo file is damaged (free block pointer)");
    FNextFree = static_cast<std::uint32_t>(end);
}

bool MemoFile::ValidBlock(std::uint32_t block) const
{
    const std::uint64_t at = std::uint64_t(block) * FBlockSize;
    return at >= HeaderSize && at + BlockHeader <= FSize;
}

std::string MemoFile::Read(std::uint32_t block) const
{
    if (!ValidBlock(block))
        Fail("Memo file is damaged (block outside the file)");
    const std::uint64_t at = std::uint64_t(block) * FBlockSize;
    const std::string head = FFile.ReadAt(at, BlockHeader);
    const std::uint32_t length = GetBE(head, 4, 4);
    if (at + BlockHeader + length > FSize)
        Fail("Memo file is damaged (block runs past the end)");
    return FFile.ReadAt(at + BlockHeader, length);
}

void MemoFile::CheckBlock(std::uint32_t block) const
{
    if (!ValidBlock(block))
        Fail("Memo file is damaged (block outside the file)");
}

void MemoFile::CheckLastBlock(std::uint32_t block) const
{
    CheckBlock(block);
    const std::uint64_t at = std::uint64_t(block) * FBlockSize;
    if (at + BlockHeader + GetBE(FFile.ReadAt(at, BlockHeader), 4, 4) > FSize)
        Fail("Memo file is damaged (block outside the file)");
}

std::uint64_t MemoFile::CheckHeaders(std::vector<std::uint32_t> blocks) const
{
    std::uint64_t end = 0;
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    // Headers close together come from one read of up to 64 KiB.
    constexpr std::uint64_t Window = 64 << 10;
    std::string window;
    std::uint64_t from = 0;
    for (std::uint32_t block : blocks) {
        CheckBlock(block);
        const std::uint64_t at = std::uint64_t(block) * FBlockSize;
        if (window.empty() || at < from || at + BlockHeader > from + window.size()) {
            from = at;
            window = FFile.ReadAt(at, static_cast<std::size_t>(std::min(Window, FSize - at)));
        }
        const std::uint64_t blockEnd = at + BlockHeader + GetBE(window, at - from + 4, 4);
        if (blockEnd > FSize)
            Fail("Memo file is damaged (block outside the file)");
        end = std::max(end, blockEnd);
    }
    return end;
}

std::vector<std::uint32_t> MemoFile::Append(const std::vector<const std::string*>& memos, bool sync)
{
    std::vector<std::uint32_t> blocks;
    std::string data;
    std::uint64_t next = FNextFree;
    for (const std::string* bytes : memos) {
        if (bytes->size() > 0xFFFFFFFFu - BlockHeader)
            Fail("Memo is too large");
        blocks.push_back(static_cast<std::uint32_t>(next));
        std::string block(BlockHeader, '\0');
        PutBE(block, 0, 4, TextBlock);
        PutBE(block, 4, 4, static_cast<std::uint32_t>(bytes->size()));
        block += *bytes;
        const std::uint64_t used = (block.size() + FBlockSize - 1) / FBlockSize;
        block.resize(used * FBlockSize, '\0');
        data += block;
        next += used;
    }
    if (next > 0xFFFFFFFFu)
        Fail("Memo file is full");
    if (blocks.empty())
        return blocks;
    const std::uint64_t at = std::uint64_t(FNextFree) * FBlockSize;
    FFile.WriteAt(at, data);
    FSize = std::max(FSize, at + data.size());
    if (sync)
        FFile.Sync();
    std::string pointer(4, '\0');
    PutBE(pointer, 0, 4, static_cast<std::uint32_t>(next));
    FFile.WriteAt(0, pointer);
    if (sync)
        FFile.Sync();
    FNextFree = static_cast<std::uint32_t>(next);
    return blocks;
}

}  // namespace dbf

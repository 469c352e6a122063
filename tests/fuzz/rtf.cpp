// Fuzz target: the word processor's RTF reader and writer and its pages.
// The input is a document's bytes (RTF, or text when it is not RTF): it is
// loaded, saved, the saved file loaded again and its pages counted. Any
// input loads, saves and counts at least one page.
#include "FuzzFiles.h"

#include <QApplication>

#include "platform/base/Codec.h"
#include "platform/wordproc/MemoWriter.h"

namespace {

[[noreturn]] void Fault()
{
    __builtin_trap();
}

}  // namespace

// Fontconfig's patterns for each font family a document names are kept by
// the font database for the life of the process, never freed: not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in = vcl::FromQ(fuzz::Put("in.rtf", {reinterpret_cast<const char*>(data), size}));
    const std::string out = vcl::FromQ(fuzz::PathOf("out.rtf"));
    TUdcMWPStandard first;
    first.LoadFromFile(in);
    first.SaveToFile(out);
    TUdcMWPStandard second;
    second.LoadFromFile(out);
    if (second.PageCount() < 1)
        Fault();
    return 0;
}

// corvanta-rtf: drives the word-processor component from the command line,
// for benchmarks and outside checks.
//   corvanta-rtf pages FILE          page count
//   corvanta-rtf roundtrip IN OUT    load and save as RTF
//   corvanta-rtf print IN OUT.pdf    print to a PDF file
//   corvanta-rtf text FILE           plain text, one paragraph a line
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/vcl/Codec.h"
#include "platform/vcl/Printers.h"
#include "platform/wordproc/MemoWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: corvanta-rtf pages FILE\n"
                 "       corvanta-rtf roundtrip IN OUT\n"
                 "       corvanta-rtf print IN OUT.pdf\n"
                 "       corvanta-rtf text FILE\n");
    return 2;
}

int Run(const std::string& command, int argc, char** argv)
{
    TUdcMWPStandard doc;
    const bool two = command == "roundtrip" || command == "print";
    if (argc != (two ? 4 : 3))
        return Usage();
    doc.LoadFromFile(argv[2]);
    if (command == "pages") {
        std::printf("%d\n", doc.PageCount());
    } else if (command == "text") {
        const std::string text = doc.PlainText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    } else if (command == "roundtrip") {
        doc.SaveToFile(argv[3]);
    } else if (command == "print") {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFile(QFileInfo(vcl::ToQ(argv[3])).absoluteFilePath());
        doc.Print();
    } else {
        return Usage();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return Usage();
    try {
        return Run(argv[1], argc, argv);
    } catch (const Exception& e) {
        std::fprintf(stderr, "corvanta-rtf: %s\n", e.Message().c_str());
        return 1;
    }
}

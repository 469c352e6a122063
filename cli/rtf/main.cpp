// corvanta-rtf: drives the word-processor component from the command line,
// for benchmarks and outside checks.
//   corvanta-rtf pages FILE          page count
//   corvanta-rtf roundtrip IN OUT    load and save as RTF
//   corvanta-rtf print IN OUT.pdf    print to a PDF file
//   corvanta-rtf text FILE           plain text, one paragraph a line
// Texts are printed in UTF-8: the document's text as it holds it, messages
// from the program's Windows-1252 texts.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/base/Codec.h"
#include "platform/vcl/Printers.h"
#include "platform/wordproc/MemoWriter.h"

namespace {

void PrintUtf8(std::FILE* to, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
}

// The program's texts are Windows-1252; a terminal reads UTF-8.
void PrintUtf8(std::FILE* to, const std::string& text)
{
    PrintUtf8(to, vcl::ToQ(text));
}

// A file name from the command line as the program's text.
std::string Arg(const char* arg)
{
    return vcl::FromQ(QString::fromLocal8Bit(arg));
}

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
    doc.LoadFromFile(Arg(argv[2]));
    if (command == "pages") {
        std::printf("%d\n", doc.PageCount());
    } else if (command == "text") {
        PrintUtf8(stdout, doc.UnicodeText() + QLatin1Char('\n'));  // the document's own text
    } else if (command == "roundtrip") {
        doc.SaveToFile(Arg(argv[3]));
    } else if (command == "print") {
        Printer()->SetPrintsToPdf(true);
        Printer()->SetPdfFile(QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath());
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
        PrintUtf8(stderr, "corvanta-rtf: " + e.Message() + "\n");
        return 1;
    }
}

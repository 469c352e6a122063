#pragma once
// The shell's About box: a modal dialog with a program's title, its extra
// text and icon beside the system's own information (the operating
// system, the Qt version, the processor and the memory). ShellAboutA
// returns when the user closes it.
#include <QDialog>
#include <QIcon>
#include <string>
#include <vector>

class QWidget;

namespace shell {

// What the box tells of the machine, read when it opens.
struct TSystemFacts {
    std::string OperatingSystem;  // name and version
    std::string Kernel;           // type and release
    std::string QtVersion;        // the Qt library in use
    std::string Processor;        // model and architecture
    int ProcessorCount = 0;
    long long MemoryTotalKB = 0;      // 0 when unknown
    long long MemoryAvailableKB = 0;  // 0 when unknown
};

TSystemFacts SystemFacts();
// The facts as the box's lines ("Memory available to the system: ...").
std::vector<std::string> SystemInfoLines(const TSystemFacts& facts);

// The figure in a key of a /proc-style text ("MemTotal:  24680700 kB"),
// -1 when the key is missing; the first text value of a key for the others.
long long ProcNumber(const std::string& text, const std::string& key);
std::string ProcText(const std::string& text, const std::string& key);

class TShellAboutBox : public QDialog {
    Q_OBJECT
public:
    TShellAboutBox(QWidget* owner, const std::string& title, const std::string& otherStuff,
                   const QIcon& icon);

    // The texts the box shows, top to bottom (for the tests).
    std::vector<std::string> Lines() const;
};

}  // namespace shell

// Shows the About box modally over owner (null: over no window) and returns
// when it is closed. The title names the program, otherStuff is shown under
// it; a null icon shows the application's own. Answers true.
bool ShellAboutA(QWidget* owner, const std::string& title, const std::string& otherStuff,
                 const QIcon& icon = QIcon());

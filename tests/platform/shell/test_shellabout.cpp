// The shell's About box: the texts handed to it beside the machine's own
// figures, modal until OK, Enter or the close box ends it.
#include "platform/shell/ShellAbout.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

}  // namespace

TEST(ShellAbout, ProcFiguresAreReadByTheirKeys)
{
    const std::string meminfo = "MemTotal:       24680700 kB\nMemFree:  14244544 kB\n"
                                "MemAvailable:   22406664 kB\nHugePages_Total:       0\n";
    const std::string cpuinfo = "processor\t: 0\nmodel name\t: Some CPU @ 2.0GHz \nflags\t\t: fpu vme\n";
    struct Case {
        const std::string& text;
        const char* key;
        long long number;
        const char* value;
    } const cases[] = {
        {meminfo, "MemTotal", 24680700, "24680700 kB"},
        {meminfo, "MemAvailable", 22406664, "22406664 kB"},
        {meminfo, "HugePages_Total", 0, "0"},
        {meminfo, "Mem", -1, ""},
        {cpuinfo, "model name", -1, "Some CPU @ 2.0GHz"},
        {cpuinfo, "processor", 0, "0"},
        {cpuinfo, "cache size", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(shell::ProcNumber(c.text, c.key), c.number);
        EXPECT_EQ(shell::ProcText(c.text, c.key), c.value);
    }
}

TEST(ShellAbout, TheMachinesFiguresComeFromQtAndProc)
{
    const shell::TSystemFacts f = shell::SystemFacts();
    EXPECT_EQ(f.QtVersion, qVersion());
    EXPECT_FALSE(f.OperatingSystem.empty());
    EXPECT_NE(f.Kernel.find("linux"), std::string::npos) << f.Kernel;
    EXPECT_GE(f.ProcessorCount, 1);
    EXPECT_GT(f.MemoryTotalKB, 0);
    EXPECT_GT(f.MemoryAvailableKB, 0);
    EXPECT_LE(f.MemoryAvailableKB, f.MemoryTotalKB);

    shell::TSystemFacts g = f;
    g.MemoryTotalKB = 1234567;
    g.MemoryAvailableKB = 0;  // unknown: no line
    g.ProcessorCount = 1;
    const auto lines = shell::SystemInfoLines(g);
    EXPECT_TRUE(HasLine(lines, "Physical memory: 1,234,567 KB"));
    EXPECT_FALSE(HasLine(lines, "Memory available"));
    EXPECT_TRUE(HasLine(lines, "Processor: " + g.Processor + ", 1 core"));
}

TEST(ShellAbout, IsModalWithTheTextsAndEndsByOkEnterOrTheCloseBox)
{
    QWidget owner;
    owner.show();
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> endings = {
        {"OK", [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click(); }},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"the close box", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        bool seen = false;
        QTimer::singleShot(0, qApp, [&, end = end] {
            auto* box = qobject_cast<shell::TShellAboutBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("About System Information"));
            EXPECT_EQ(box->parentWidget(), &owner);
            const auto lines = box->Lines();
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[0], "System Information");
            EXPECT_EQ(lines[1], "Useful Tech Support info for Corvanta version 1.00.04");
            EXPECT_TRUE(HasLine(lines, std::string("Qt version: ") + qVersion()));
            EXPECT_TRUE(HasLine(lines, "Operating system: "));
            EXPECT_TRUE(HasLine(lines, "Physical memory: "));
            const QString shots = QStringLiteral(CORVANTA_BINARY_DIR "/screenshots");
            QDir().mkpath(shots);
            box->grab().save(shots + QStringLiteral("/shell-about.png"));
            end(*box);
        });
        EXPECT_TRUE(ShellAboutA(&owner, "System Information",
                                "Useful Tech Support info for Corvanta version 1.00.04"));
        EXPECT_TRUE(seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

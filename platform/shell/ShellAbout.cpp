#include "platform/shell/ShellAbout.h"

#include "platform/base/Codec.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>
#include <sstream>

namespace shell {

namespace {

std::string ReadProc(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// The value part of a "key : value" line, blanks around it removed.
std::string ValueOf(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name != key)
            continue;
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        const auto last = value.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return {};
}

std::string Grouped(long long n)
{
    std::string digits = std::to_string(n);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(std::size_t(i), 1, ',');
    return digits;
}

}  // namespace

long long ProcNumber(const std::string& text, const std::string& key)
{
    const std::string value = ValueOf(text, key);
    if (value.empty() || value[0] < '0' || value[0] > '9')
        return -1;
    return std::stoll(value);
}

std::string ProcText(const std::string& text, const std::string& key)
{
    return ValueOf(text, key);
}

TSystemFacts SystemFacts()
{
    TSystemFacts f;
    f.OperatingSystem = QSysInfo::prettyProductName().toStdString();
    f.Kernel = (QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()).toStdString();
    f.QtVersion = qVersion();
    const std::string cpu = ReadProc("/proc/cpuinfo");
    std::string model = ProcText(cpu, "model name");
    if (model.empty())
        model = ProcText(cpu, "Processor");
    const std::string arch = QSysInfo::currentCpuArchitecture().toStdString();
    f.Processor = model.empty() ? arch : model + " (" + arch + ")";
    f.ProcessorCount = QThread::idealThreadCount();
    const std::string mem = ReadProc("/proc/meminfo");
    f.MemoryTotalKB = std::max(0LL, ProcNumber(mem, "MemTotal"));
    f.MemoryAvailableKB = std::max(0LL, ProcNumber(mem, "MemAvailable"));
    return f;
}

std::vector<std::string> SystemInfoLines(const TSystemFacts& f)
{
    std::vector<std::string> lines;
    lines.push_back("Operating system: " + f.OperatingSystem);
    lines.push_back("Kernel: " + f.Kernel);
    lines.push_back("Qt version: " + f.QtVersion);
    lines.push_back("Processor: " + f.Processor + ", " + std::to_string(f.ProcessorCount) +
                    (f.ProcessorCount == 1 ? " core" : " cores"));
    if (f.MemoryTotalKB > 0)
        lines.push_back("Physical memory: " + Grouped(f.MemoryTotalKB) + " KB");
    if (f.MemoryAvailableKB > 0)
        lines.push_back("Memory available: " + Grouped(f.MemoryAvailableKB) + " KB");
    return lines;
}

TShellAboutBox::TShellAboutBox(QWidget* owner, const std::string& title, const std::string& otherStuff,
                               const QIcon& icon)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ShellAboutBox"));
    setWindowTitle(QStringLiteral("About ") + vcl::ToQ(title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("Icon"));
    QIcon shown = icon.isNull() ? QApplication::windowIcon() : icon;
    if (shown.isNull())
        shown = style()->standardIcon(QStyle::SP_ComputerIcon);
    iconLabel->setPixmap(shown.pixmap(32, 32));
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto addLine = [&](const QString& s, const char* name, bool bold = false) {
        auto* l = new QLabel(s, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        text->addWidget(l);
    };
    addLine(vcl::ToQ(title), "Title", true);
    if (!otherStuff.empty())
        addLine(vcl::ToQ(otherStuff), "OtherStuff");
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    text->addWidget(rule);
    int n = 0;
    for (const std::string& line : SystemInfoLines(SystemFacts()))
        addLine(vcl::ToQ(line), ("Info" + std::to_string(++n)).c_str());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    text->addWidget(buttons);

    auto* row = new QHBoxLayout(this);
    row->addWidget(iconLabel);
    row->addLayout(text, 1);
    setMinimumWidth(420);
}

std::vector<std::string> TShellAboutBox::Lines() const
{
    std::vector<std::string> lines;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName() != QLatin1String("Icon"))
            lines.push_back(vcl::FromQ(l->text()));
    return lines;
}

}  // namespace shell

bool ShellAboutA(QWidget* owner, const std::string& title, const std::string& otherStuff, const QIcon& icon)
{
    shell::TShellAboutBox box(owner, title, otherStuff, icon);
    box.exec();
    return true;
}

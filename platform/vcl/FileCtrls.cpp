#include "platform/vcl/FileCtrls.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/vcl/Guard.h"
#include "platform/winpath/WinPath.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace {

template <class T>
T* Sibling(const QWidget* self, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    return self->window()->findChild<T*>(name);
}

// "E:\Dravik\Document" -> "E:\", "E:\Dravik", "E:\Dravik\Document".
std::vector<std::string> Ancestors(const std::string& path)
{
    std::vector<std::string> levels;
    std::string::size_type start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        levels.push_back(path.substr(0, 2) + "\\");
        start = 3;
    } else if (!path.empty() && path[0] == '/') {
        levels.push_back("/");
        start = 1;
    }
    while (start < path.size()) {
        std::string::size_type end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            levels.push_back(path.substr(0, end));
        start = end + 1;
    }
    return levels;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + name;
    return folder + (folder.empty() || folder[0] == '/' ? "/" : "\\") + name;
}

// The folder in the form the list keeps: a drive path where a drive
// holds it, no trailing separator except at a root.
std::string Normalised(const std::string& path)
{
    const QString host = winpath::ToHost(path);
    std::string drive = winpath::FromHost(QDir(host).absolutePath());
    while (drive.size() > 3 && (drive.back() == '\\' || drive.back() == '/'))
        drive.pop_back();
    if (drive.size() == 2 && drive[1] == ':')
        drive += '\\';
    return drive;
}

QStringList NameFilters(const std::string& mask)
{
    QStringList filters;
    for (const QString& part : vcl::ToQ(mask).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << part.trimmed();
    if (filters.isEmpty())
        filters << QStringLiteral("*");
    return filters;
}

}  // namespace

// --- Drive box ---

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    BuildList();
    connect(this, &QComboBox::activated, this,
            [this](int index) { vcl::Guard([&] { Picked(index); }, this); });
}

void TDriveComboBox::BuildList()
{
    FFilling = true;
    clear();
    for (char letter : winpath::DriveLetters())
        addItem(vcl::ToQ(std::string(1, letter) + ":"), QVariant(int(letter)));
    const int at = findData(QVariant(int(FDrive)));
    setCurrentIndex(at);
    if (at < 0)
        FDrive = 0;
    FFilling = false;
}

void TDriveComboBox::SetDrive(char letter)
{
    letter = vcl::UpperAZ(std::string(1, letter))[0];
    int at = findData(QVariant(int(letter)));
    if (at < 0) {
        BuildList();
        at = findData(QVariant(int(letter)));
    }
    if (at < 0)
        throw EInOutError(std::string("Drive ") + letter + ": is not available");
    FDrive = letter;
    FFilling = true;
    setCurrentIndex(at);
    FFilling = false;
    if (TDirectoryListBox* list = DirList(); list && list->Drive() != letter)
        list->SetDrive(letter);
}

void TDriveComboBox::Picked(int index)
{
    if (!FFilling && index >= 0)
        SetDrive(char(itemData(index).toInt()));
}

TDirectoryListBox* TDriveComboBox::DirList() const
{
    return Sibling<TDirectoryListBox>(this, FDirList);
}

// --- Folder list ---

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { vcl::Guard([&] { Opened(item); }, this); });
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
    if (!winpath::DirectoryExists(path))
        throw EInOutError("Unable to change to folder " + path);
    const std::string folder = Normalised(path);
    const bool changed = folder != FDirectory;
    FDirectory = folder;
    winpath::SetCurrentDir(folder);
    Fill();
    if (QLabel* label = DirLabel())
        label->setText(vcl::ToQ(FDirectory));
    if (TFileListBox* files = FileList())
        files->SetDirectory(FDirectory);
    if (changed)
        emit OnChange();
}

void TDirectoryListBox::SetDrive(char letter)
{
    // The drive path alone names the drive's current folder.
    SetDirectory(std::string(1, letter) + ":");
}

char TDirectoryListBox::Drive() const
{
    if (FDirectory.size() >= 2 && FDirectory[1] == ':')
        return FDirectory[0];
    return 0;
}

std::string TDirectoryListBox::ItemPath(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? vcl::FromQ(it->data(Qt::UserRole).toString()) : std::string();
}

void TDirectoryListBox::Fill()
{
    clear();
    const std::vector<std::string> levels = Ancestors(FDirectory);
    int depth = 0;
    for (const std::string& level : levels) {
        const std::string shown = depth == 0 ? level : level.substr(level.find_last_of("\\/") + 1);
        auto* it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + vcl::ToQ(shown), this);
        it->setData(Qt::UserRole, vcl::ToQ(level));
        ++depth;
    }
    setCurrentRow(count() - 1);
    QDir dir(winpath::ToHost(FDirectory));
    const QStringList subs =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        it->setData(Qt::UserRole, vcl::ToQ(Join(FDirectory, vcl::FromQ(sub))));
    }
}

void TDirectoryListBox::Opened(QListWidgetItem* item)
{
    if (item)
        SetDirectory(vcl::FromQ(item->data(Qt::UserRole).toString()));
}

QLabel* TDirectoryListBox::DirLabel() const
{
    return Sibling<QLabel>(this, FDirLabel);
}

TFileListBox* TDirectoryListBox::FileList() const
{
    return Sibling<TFileListBox>(this, FFileList);
}

// --- File list ---

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem*) { vcl::Guard([&] { WriteFileEdit(); }, this); });
}

void TFileListBox::SetDirectory(const std::string& path)
{
    FDirectory = path;
    Fill();
    WriteFileEdit();
}

void TFileListBox::SetMask(const std::string& mask)
{
    if (mask == FMask)
        return;
    FMask = mask;
    if (!FDirectory.empty()) {
        Fill();
        WriteFileEdit();
    }
}

void TFileListBox::Refresh()
{
    Fill();
}

void TFileListBox::Fill()
{
    clear();
    if (FDirectory.empty())
        return;
    QDir dir(winpath::ToHost(FDirectory));
    dir.setNameFilters(NameFilters(FMask));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    addItems(names);
    setCurrentRow(-1);
}

void TFileListBox::WriteFileEdit()
{
    QLineEdit* edit = FileEdit();
    if (!edit)
        return;
    const QListWidgetItem* it = currentItem();
    edit->setText(it && it->isSelected() ? it->text() : vcl::ToQ(FMask));
}

std::string TFileListBox::FileName() const
{
    const QListWidgetItem* it = currentItem();
    if (!it || !it->isSelected())
        return {};
    return Join(FDirectory, vcl::FromQ(it->text()));
}

QLineEdit* TFileListBox::FileEdit() const
{
    return Sibling<QLineEdit>(this, FFileEdit);
}

QString TFileListBox::MaskQ() const
{
    return vcl::ToQ(FMask);
}

void TFileListBox::SetMaskQ(const QString& mask)
{
    SetMask(vcl::FromQ(mask));
}

#pragma once
// The file controls: a drive box, a folder list and a file list, linked
// as a save or open dialog needs them. Paths are the program's Windows
// paths (platform/winpath).
//
// Links are set by the object name of the other control in the same
// window (so that a layout can set them) and looked up when used:
//   drive box  DirList   the folder list whose drive it sets
//   folder list DirLabel the label that shows the current folder
//              FileList  the file list that shows the folder's files
//   file list  FileEdit  the edit that receives the chosen file name
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class TDirectoryListBox;
class TFileListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString DirList READ DirListName WRITE SetDirListName)
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The mapped drives again, keeping the current one where it still is.
    void BuildList();
    // The current drive letter, upper case; 0 when there is none.
    char Drive() const { return FDrive; }
    // Selects the drive and sets the linked folder list to it.
    void SetDrive(char letter);

    QString DirListName() const { return FDirList; }
    void SetDirListName(const QString& name) { FDirList = name; }
    TDirectoryListBox* DirList() const;

private:
    void Picked(int index);

    char FDrive = 0;
    QString FDirList;
    bool FFilling = false;
};

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString DirLabel READ DirLabelName WRITE SetDirLabelName)
    Q_PROPERTY(QString FileList READ FileListName WRITE SetFileListName)
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The current folder, without a trailing backslash except at a root.
    const std::string& Directory() const { return FDirectory; }
    // Changes to the folder: it becomes the process's current folder, the
    // label shows it and the file list lists it. EInOutError when the
    // folder does not exist (nothing changes then).
    void SetDirectory(const std::string& path);
    // Changes to the root of the drive.
    void SetDrive(char letter);
    char Drive() const;
    // The folder that item stands for.
    std::string ItemPath(int row) const;

    QString DirLabelName() const { return FDirLabel; }
    void SetDirLabelName(const QString& name) { FDirLabel = name; }
    QString FileListName() const { return FFileList; }
    void SetFileListName(const QString& name) { FFileList = name; }
    QLabel* DirLabel() const;
    TFileListBox* FileList() const;

signals:
    void OnChange();

private:
    void Fill();
    void Opened(QListWidgetItem* item);

    std::string FDirectory;
    QString FDirLabel;
    QString FFileList;
};

class TFileListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileEdit READ FileEditName WRITE SetFileEditName)
    Q_PROPERTY(QString Mask READ MaskQ WRITE SetMaskQ)
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    const std::string& Directory() const { return FDirectory; }
    // Lists the folder's files that match the mask, then writes the
    // selection (none: the mask) into the file-name box.
    void SetDirectory(const std::string& path);
    // Patterns separated by ';', matched without regard to case.
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& mask);
    // Lists the files again without touching the file-name box.
    void Refresh();
    // The selected file's full path; empty when none is selected.
    std::string FileName() const;

    QString FileEditName() const { return FFileEdit; }
    void SetFileEditName(const QString& name) { FFileEdit = name; }
    QLineEdit* FileEdit() const;

    QString MaskQ() const;
    void SetMaskQ(const QString& mask);

private:
    void Fill();
    void WriteFileEdit();

    std::string FDirectory;
    std::string FMask = "*.*";
    QString FFileEdit;
};

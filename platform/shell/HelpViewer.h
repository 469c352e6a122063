#pragma once
// The help viewer: shows a help file, an RTF document, in a window of its
// own beside the program's windows. The application reaches it through
// TApplication::HelpFile and HelpCommand once InstallHelpViewer has run.
#include <QWidget>
#include <string>

class QTextBrowser;

namespace shell {

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    THelpViewer();

    // Loads the file (a program path) and shows it from its top, raised
    // above the program's windows. A missing or unreadable file is told to
    // the user in a message box naming it; the answer is then false.
    bool OpenContents(const std::string& fileName);
    // The file shown, as the program named it.
    const std::string& FileName() const { return FFileName; }
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser;
    std::string FFileName;
};

// Makes the viewer the application's help viewer: the contents command
// (HELP_CONTENTS) opens the application's help file, HELP_QUIT closes
// the viewer; other commands answer false.
void InstallHelpViewer();
// The viewer window; null until a help file was asked for.
THelpViewer* HelpViewerWindow();

}  // namespace shell

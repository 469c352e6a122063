#pragma once
// A fresh demo installation in a temporary folder (tools/demo-drive), as
// if the program had been installed from its disc, and the installed
// program started from it on a virtual display.
#include "XSession.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QString>

namespace e2e {

class Installation {
public:
    // Lays out the installation; Ok() tells whether its user table is there.
    Installation();
    bool Ok() const;
    // Host path of an entry inside the installation's folder.
    QString File(const QString& name) const { return FRoot.file(name); }
    QString UserData() const { return FRoot.file(QStringLiteral("c/Corvanta")); }
    QString Program() const { return FRoot.file(QStringLiteral("e/Dravik/corvanta")); }

    // The program's environment on the display: its drives, its Windows
    // folder and a runtime folder of its own.
    QProcessEnvironment Environment(const XSession& x) const;
    // Starts the installed program with the environment; false when it did not start.
    bool Start(QProcess& program, const QProcessEnvironment& env) const;

private:
    testsupport::TempDir FRoot;
};

}  // namespace e2e

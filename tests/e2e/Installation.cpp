#include "Installation.h"

#include <QFile>

namespace e2e {

Installation::Installation()
{
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_DEMO_DIR"), FRoot.path());
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral(CORVANTA_SOURCE_DIR "/tools/demo-drive"),
               {QStringLiteral("--fresh"), QStringLiteral(CORVANTA_BINARY_DIR)});
    demo.waitForFinished(120000);
}

bool Installation::Ok() const
{
    return QFile::exists(UserData() + QStringLiteral("/kVoxUser.DBF"));
}

QProcessEnvironment Installation::Environment(const XSession& x) const
{
    QProcessEnvironment env = x.Environment();
    env.insert(QStringLiteral("CORVANTA_DRIVES"),
               QStringLiteral("C=%1;E=%2").arg(FRoot.file(QStringLiteral("c")), FRoot.file(QStringLiteral("e"))));
    env.insert(QStringLiteral("CORVANTA_WINDIR"), QStringLiteral("C:\\Windows"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRoot.path());
    return env;
}

bool Installation::Start(QProcess& program, const QProcessEnvironment& env) const
{
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(Program(), {});
    return program.waitForStarted(10000);
}

}  // namespace e2e

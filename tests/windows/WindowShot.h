#pragma once
// Pictures of the windows for a person to look at: a window as it stands,
// written as a PNG into the build's screenshots folder.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace windowshot {

inline QString Path(const QString& name)
{
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// The client area as drawn now; false when the file could not be written.
inline bool Save(QWidget& window, const QString& name)
{
    return window.grab().toImage().save(Path(name));
}

}  // namespace windowshot

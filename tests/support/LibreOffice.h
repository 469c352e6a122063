#pragma once
// LibreOffice Writer as the outside reader of our documents.
#include <QString>
#include <QStringList>

namespace testsupport {

// Converts each file with `soffice --headless --convert-to FORMAT` ("pdf",
// "rtf", "txt:Text (encoded):UTF8") into outDir, with a profile folder of
// its own for the run, since two runs sharing one fail silently. A run
// that leaves an output missing is tried once more: under load soffice now
// and then ends at once without converting. Answers each output's path,
// an empty string where none was made.
QStringList ConvertWithLibreOffice(const QStringList& files, const QString& format,
                                   const QString& outDir, int timeoutMs = 180000);

}  // namespace testsupport

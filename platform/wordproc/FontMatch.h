#pragma once
// Font names resolved as fontconfig resolves them for other programs, so
// that a document's "Times" or "Helvetica" is set in the very face that
// LibreOffice Writer takes for it: fontconfig's first choice, where Qt's
// own matching may take another file of the same family (a Type 1 font,
// whose line height and kerning are not those of fontconfig's OpenType
// face).
#include <QString>

class QPaintDevice;
class QTextCharFormat;
class QTextDocument;

namespace wordproc {

// The family to give Qt for the face fontconfig matches to the format's
// font (with the foundry in brackets where Qt knows the family from more
// than one); empty when Qt takes that face already.
QString MatchedFamily(const QTextCharFormat& format, QPaintDevice* device);

// Sets every run of the document whose face Qt would take otherwise in
// fontconfig's face.
void UseMatchedFaces(QTextDocument& doc, QPaintDevice* device);

}  // namespace wordproc

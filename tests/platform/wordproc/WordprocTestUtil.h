#pragma once
// Helpers for the word-processor tests: documents from RTF text, the
// merge's replace loops, paragraphs of a document.
#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "platform/base/Codec.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/wordproc/MemoWriter.h"
#include "support/TempDir.h"

namespace wptest {

inline std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
           "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n" + body + "}";
}

inline void Load(TMemoWriter& w, const testsupport::TempDir& dir, const std::string& rtf,
                 const QString& name = QStringLiteral("doc.rtf"))
{
    w.LoadFromFile(vcl::FromQ(dir.write(name, rtf)));
}

inline std::vector<std::string> Paras(const TMemoWriter& w)
{
    std::vector<std::string> out;
    for (QTextBlock b = w.Document()->begin(); b.isValid(); b = b.next())
        out.push_back(vcl::FromQ(b.text()));
    return out;
}

// The merge's replacement of every occurrence, each search from the top.
inline int ReplaceAll(TMemoWriter& w, const std::string& tag, const std::string& value)
{
    int count = 0;
    w.MoveToStart();
    while (w.FindText(tag, false) && count < 1000) {
        w.SetSelLength(0);
        for (size_t i = 0; i < tag.size(); ++i)
            w.Backspace();
        w.InsertText(value);
        ++count;
        w.MoveToStart();
    }
    return count;
}

// The merge's insert of a text file at the tag's first occurrence.
inline void InsertFile(TMemoWriter& w, TOvcTextFileEditor& editor, const std::string& path,
                       const std::string& tag)
{
    editor.LoadFromFile(path);
    if (editor.LineCount() == 1 && editor.LineLength(1) < 3)
        editor.Clear();
    w.MoveToStart();
    if (w.FindText(tag, false)) {
        w.SetSelLength(0);
        for (size_t i = 0; i < tag.size(); ++i)
            w.Backspace();
        for (int n = 1; n <= editor.ParaCount(); ++n) {
            if (editor.ParaLength(n) > 0)
                w.InsertText(editor.GetPara(n));
            w.InsertParagraph();
        }
    }
    editor.NewFile("");
    editor.SetIsOpen(false);
}

inline QTextCharFormat FormatAt(const TMemoWriter& w, int position)
{
    QTextCursor c(w.Document());
    c.setPosition(position + 1);
    return c.charFormat();
}

}  // namespace wptest

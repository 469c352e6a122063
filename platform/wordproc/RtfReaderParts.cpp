// The reader's parts: sections, headers and footers, notes, comments,
// text boxes and page number fields. Each part's text is read into a
// document of its own, with the same rules as the body's.
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "platform/wordproc/RtfParser.h"

namespace wordproc {

namespace {

int SlotOf(const QByteArray& name)
{
    static const std::map<QByteArray, int> names{
        {"header", HeaderSlot},   {"headerr", HeaderSlot},   {"headerl", HeaderLeftSlot}, {"headerf", HeaderFirstSlot},
        {"footer", FooterSlot},   {"footerr", FooterSlot},   {"footerl", FooterLeftSlot}, {"footerf", FooterFirstSlot}};
    const auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

bool NumberWord(const QByteArray& name, NoteNumbers& style)
{
    static const std::map<QByteArray, NoteNumbers> styles{
        {"nar", NoteNumbers::Arabic},     {"nalc", NoteNumbers::LowerAlpha}, {"nauc", NoteNumbers::UpperAlpha},
        {"nrlc", NoteNumbers::LowerRoman}, {"nruc", NoteNumbers::UpperRoman}};
    const auto it = styles.find(name);
    if (it == styles.end())
        return false;
    style = it->second;
    return true;
}

// The page number fields, which show a number of the page they print on.
QString PageField(const QString& instruction)
{
    const QString word = instruction.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
    return word == QLatin1String("PAGE") || word == QLatin1String("NUMPAGES") || word == QLatin1String("SECTIONPAGES")
               ? word
               : QString();
}

QString FlatText(const QTextDocument& doc)
{
    QString text;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        text += b.text() + QLatin1Char(' ');
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
    return text;
}

// The words this file reads outside text boxes, looked up once a word.
bool PartsWordName(const QByteArray& name)
{
    static const QSet<QByteArray> names{
        "header", "headerr", "headerl", "headerf", "footer", "footerr", "footerl", "footerf", "footnote", "ftnalt",
        "chftn", "annotation", "atnid", "atnauthor", "atnref", "atndate", "atrfstart", "atrfend", "atnicn", "atntime",
        "atnparent", "chatn", "fldinst", "fldrslt", "chpgn", "shp", "shpgrp", "sect", "sectd", "sbkpage", "sbknone",
        "sbkcol", "sbkeven", "sbkodd", "titlepg", "headery", "footery", "facingp", "ftnnar", "ftnnalc", "ftnnauc",
        "ftnnrlc", "ftnnruc", "aftnnar", "aftnnalc", "aftnnauc", "aftnnrlc", "aftnnruc", "ftnstart", "aftnstart"};
    return names.contains(name);
}

}  // namespace

bool RtfParser::PartWord(const QByteArray& name, bool hasParam, int param, bool starred)
{
    const Dest context = starred ? S().beforeStar : S().dest;
    if (context != Dest::Normal || !PartsWordName(name))
        return false;
    if (SectionWord(name, hasParam, param))
        return true;
    const bool inBody = S().target == 0;
    if (const int slot = SlotOf(name); slot >= 0) {
        Flush();
        if (!inBody) {
            S().dest = Dest::Skip;
            return true;
        }
        S().dest = Dest::Normal;
        S().role = Role::Part;
        OpenTarget(FParts->sections.back().parts[slot], Role::Part, slot);
    } else if (name == "footnote") {
        Flush();
        if (!inBody) {
            S().dest = Dest::Skip;
            return true;
        }
        FParts->notes.push_back(Note{});
        S().dest = Dest::Normal;
        S().role = Role::Note;
        S().item = static_cast<int>(FParts->notes.size()) - 1;
        OpenTarget(FParts->notes.back().text, Role::Note, S().item);
    } else if (name == "ftnalt") {
        if (T().kind == Role::Note)
            FParts->notes[T().item].endnote = true;
    } else if (name == "chftn") {
        // the note's own mark; in the text the note's anchor stands for it
        if (T().kind == Role::Note) {
            Flush();
            QTextCharFormat f = Format(S().ch);
            f.setProperty(NoteMarkProperty, true);
            InsertAnchor(S().target, NoteMarkOf(T().item), f);
        }
    } else if (name == "annotation") {
        Flush();
        if (!inBody) {
            S().dest = Dest::Skip;
            return true;
        }
        FParts->comments.push_back(Comment{FInitials.trimmed(), FAuthor.trimmed(), {}, {}});
        FInitials.clear();
        FAuthor.clear();
        FCommentRef.clear();
        S().dest = Dest::Normal;
        S().role = Role::Comment;
        S().item = static_cast<int>(FParts->comments.size()) - 1;
        OpenTarget(FParts->comments.back().text, Role::Comment, S().item);
    } else if (name == "atnid" || name == "atnauthor") {
        Capture(name == "atnid" ? Role::Initials : Role::CommentAuthor);
    } else if (name == "atnref" || name == "atndate") {
        Capture(name == "atnref" ? Role::CommentRef : Role::CommentDate);
        if (name == "atndate" && hasParam && T().kind == Role::Comment)
            FParts->comments[T().item].date = QByteArray::number(param);
    } else if (name == "atrfstart") {
        Capture(Role::RangeStart);
    } else if (name == "atrfend" || name == "atnicn" || name == "atntime" || name == "atnparent") {
        Flush();
        S().dest = Dest::Skip;
    } else if (name == "chatn") {
        // the comment's mark in the text: the comment's anchor stands for it
    } else if (name == "fldinst") {
        Capture(Role::FieldInst);
    } else if (name == "fldrslt") {
        Flush();
        S().pageField = PageField(FFieldInst);
        FFieldInst.clear();
    } else if (name == "chpgn") {
        Flush();
        QTextCharFormat f = Format(S().ch);
        f.setProperty(PageFieldProperty, QStringLiteral("PAGE"));
        InsertAnchor(S().target, QStringLiteral("1"), f);
    } else if (name == "shp" && !starred) {
        Flush();
        FParts->shapes.push_back(Shape{});
        S().dest = Dest::Shape;
        S().role = Role::Shape;
        S().item = static_cast<int>(FParts->shapes.size()) - 1;
    } else if (name == "shpgrp") {
        Flush();
        S().dest = Dest::Skip;  // grouped shapes are not kept
    } else {
        return false;
    }
    return true;
}

// Section and document words; within a part, a section break only ends
// the paragraph.
bool RtfParser::SectionWord(const QByteArray& name, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    Section& s = FParts->sections.back();
    static const std::map<QByteArray, SectionBreak> breaks{{"sbkpage", SectionBreak::Page}, {"sbknone", SectionBreak::None},
                                                           {"sbkcol", SectionBreak::Column}, {"sbkeven", SectionBreak::Even},
                                                           {"sbkodd", SectionBreak::Odd}};
    NoteNumbers style;
    if (name == "sect") {
        // ends the paragraph, unless a \par just ended it
        Flush();
        if (!T().paragraphPending)
            EndParagraph();
        if (S().target != 0)
            return true;
        Section next;
        next.breakKind = s.breakKind;
        next.titlePage = s.titlePage;
        next.headerY = s.headerY;
        next.footerY = s.footerY;
        FParts->sections.push_back(next);
        T().sectionPending = static_cast<int>(FParts->sections.size()) - 1;
    } else if (S().target != 0 && (name == "sectd" || breaks.count(name) || name == "titlepg")) {
        // a part's own section words are not the document's
    } else if (name == "sectd") {
        const auto parts = s.parts;
        s = Section{};
        s.parts = parts;
    } else if (const auto it = breaks.find(name); it != breaks.end()) {
        s.breakKind = it->second;
    } else if (name == "titlepg") {
        s.titlePage = on;
    } else if (name == "headery") {
        s.headerY = qBound(0, param, PaperHeightTw);
    } else if (name == "footery") {
        s.footerY = qBound(0, param, PaperHeightTw);
    } else if (name == "facingp") {
        FParts->facingPages = on;
    } else if (name.startsWith("ftnn") && NumberWord(name.mid(3), style)) {
        FParts->footnoteNumbers = style;
        FParts->numbersGiven = true;
    } else if (name.startsWith("aftnn") && NumberWord(name.mid(4), style)) {
        FParts->endnoteNumbers = style;
        FParts->numbersGiven = true;
    } else if (name == "ftnstart" || name == "aftnstart") {
        (name == "ftnstart" ? FParts->footnoteStart : FParts->endnoteStart) = qBound(1, param, 3999);
        FParts->numbersGiven = true;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::ShapeWord(const QByteArray& name, bool hasParam, int param)
{
    static const QSet<QByteArray> kept{"shpbxpage",  "shpbxmargin", "shpbxcolumn", "shpbxignore", "shpbypage",
                                       "shpbymargin", "shpbypara",  "shpbyignore", "shpwr",       "shpwrk",
                                       "shpfblwtxt", "shpz",        "shplid",      "shpfhdr",     "shplockanchor"};
    Shape* shape = S().item >= 0 && S().item < static_cast<int>(FParts->shapes.size()) ? &FParts->shapes[S().item] : nullptr;
    if (!shape) {
        S().dest = Dest::Skip;
        return true;
    }
    const QByteArray word = "\\" + name + (hasParam ? QByteArray::number(param) : QByteArray());
    if (name == "shpinst" || name == "sp") {
        S().dest = Dest::Shape;
    } else if (name == "shpleft" || name == "shptop" || name == "shpright" || name == "shpbottom") {
        const int v = qBound(-PaperWidthTw * 4, param, PaperHeightTw * 4);
        (name == "shpleft" ? shape->left : name == "shptop" ? shape->top : name == "shpright" ? shape->right : shape->bottom) = v;
        shape->words += "\\" + name + QByteArray::number(v);
    } else if (kept.contains(name)) {
        shape->words += word;
        if (name == "shpbxpage" || name == "shpbxmargin" || name == "shpbxcolumn") {
            shape->fromPage = name == "shpbxpage";
            shape->fromMargin = name == "shpbxmargin";
        } else if (name == "shpbypage" || name == "shpbymargin" || name == "shpbypara") {
            shape->belowPage = name == "shpbypage";
            shape->belowMargin = name == "shpbymargin";
        }
    } else if (name == "sn" || name == "sv") {
        Capture(name == "sn" ? Role::ShapeName : Role::ShapeValue);
    } else if (name == "shptxt") {
        S().dest = Dest::Normal;
        S().role = Role::ShapeText;
        OpenTarget(shape->text, Role::ShapeText, S().item);
    } else if (name == "shprslt") {
        S().dest = Dest::Skip;  // the text box for readers without them: the box is kept instead
    } else {
        return false;
    }
    return true;
}

// A part's text continues where a group for the same part left off, as
// other readers join two groups of one header.
QTextDocument* RtfParser::OpenTarget(std::shared_ptr<QTextDocument>& slot, Role kind, int item)
{
    const bool continued = slot != nullptr;
    if (!slot) {
        slot = std::make_shared<QTextDocument>();
        slot->setUndoRedoEnabled(false);
    }
    Target t(slot.get());
    t.kind = kind;
    t.item = item;
    if (continued)
        t.cursor.movePosition(QTextCursor::End);
    FTargets.push_back(t);
    S().target = static_cast<int>(FTargets.size()) - 1;
    return slot.get();
}

// The part's last paragraph takes the formats in force; a note keeps an
// empty paragraph after a final \par, as other readers keep it.
void RtfParser::FinishTarget()
{
    Target& t = T();
    if (!t.paragraphPending) {
        ApplyParagraph();
    } else if (t.kind == Role::Note) {
        EnsureParagraph();
        ApplyParagraph();
    }
    PlaceDeferred(t);
    FTargets.pop_back();
}

// An anchor between two paragraphs opens the next one, as Writer anchors
// it; at the end of the text, it ends the last one.
void RtfParser::InsertAnchor(int target, const QString& text, const QTextCharFormat& format)
{
    Target& t = FTargets[target];
    if (t.paragraphPending)
        t.deferred.emplace_back(text, format);
    else
        t.cursor.insertText(text, format);
}

// The start of the range named `name`, the last one in the text so far,
// becomes the comment's.
void RtfParser::ClaimRange(Target& t, const QString& name, int comment)
{
    auto claims = [&](const QTextCharFormat& f) {
        return f.intProperty(CommentStartProperty) == -1 && f.stringProperty(RangeNameProperty) == name;
    };
    for (auto it = t.deferred.rbegin(); it != t.deferred.rend(); ++it)
        if (claims(it->second)) {
            it->second.setProperty(CommentStartProperty, comment);
            it->second.clearProperty(RangeNameProperty);
            return;
        }
    for (QTextBlock b = t.doc->lastBlock(); b.isValid(); b = b.previous())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().hasProperty(CommentStartProperty) || !claims(frag.charFormat()))
                continue;
            QTextCursor c(t.doc);
            c.setPosition(frag.position());
            c.setPosition(frag.position() + 1, QTextCursor::KeepAnchor);
            QTextCharFormat f = frag.charFormat();
            f.setProperty(CommentStartProperty, comment);
            f.clearProperty(RangeNameProperty);
            c.setCharFormat(f);
            return;
        }
}

void RtfParser::PlaceDeferred(Target& t)
{
    for (const auto& [text, format] : t.deferred)
        t.cursor.insertText(text, format);
    t.deferred.clear();
}

QString RtfParser::NoteMarkOf(int note) const
{
    const bool endnote = FParts->notes[note].endnote;
    int number = endnote ? FParts->endnoteStart : FParts->footnoteStart;
    for (int i = 0; i < note; ++i)
        number += FParts->notes[i].endnote == endnote ? 1 : 0;
    return NoteMark(endnote ? FParts->endnoteNumbers : FParts->footnoteNumbers, number);
}

void RtfParser::Capture(Role role)
{
    Flush();
    FCapture.clear();
    S().dest = Dest::Capture;
    S().role = role;
}

// What a group completes, once it has closed (S() is the group around it).
void RtfParser::CloseRole(const GroupState& closing)
{
    const int item = closing.item;
    QTextCharFormat anchor = Format(S().ch);
    switch (closing.role) {
    case Role::Note:
        anchor.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        anchor.setProperty(NoteProperty, item);
        FParts->notes[item].mark = NoteMarkOf(item);
        InsertAnchor(S().target, FParts->notes[item].mark, anchor);
        break;
    case Role::Comment: {
        anchor.setProperty(CommentProperty, item);
        InsertAnchor(S().target, QString(QChar::ObjectReplacementCharacter), anchor);
        if (!FCommentRef.isEmpty() && FOpenRanges)
            ClaimRange(FTargets[S().target], FCommentRef, item);
        break;
    }
    case Role::Shape:
        anchor.setProperty(ShapeProperty, item);
        InsertAnchor(S().target, QString(QChar::ObjectReplacementCharacter), anchor);
        break;
    case Role::RangeStart:
        anchor.setProperty(CommentStartProperty, -1);
        anchor.setProperty(RangeNameProperty, FCapture.trimmed());
        InsertAnchor(S().target, QString(QChar::ObjectReplacementCharacter), anchor);
        FOpenRanges = true;
        break;
    case Role::Initials: FInitials = FCapture; break;
    case Role::CommentAuthor: FAuthor = FCapture; break;
    case Role::CommentRef: FCommentRef = FCapture.trimmed(); break;
    case Role::CommentDate:
        if (T().kind == Role::Comment && !FCapture.trimmed().isEmpty())
            FParts->comments[T().item].date = FCapture.trimmed().toLatin1();
        break;
    case Role::FieldInst: FFieldInst = FCapture.simplified(); break;
    case Role::ShapeName: FShapeName = FCapture.trimmed(); break;
    case Role::ShapeValue:
        if (item >= 0 && item < static_cast<int>(FParts->shapes.size()))
            FParts->shapes[item].properties.emplace_back(FShapeName, FCapture.trimmed());
        break;
    default: break;
    }
}

namespace {

void DropOpenRanges(QTextDocument& doc)
{
    std::vector<int> positions;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(CommentStartProperty)
                && it.fragment().charFormat().intProperty(CommentStartProperty) == -1)
                positions.push_back(it.fragment().position());
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
        QTextCursor c(&doc);
        c.setPosition(*p);
        c.setPosition(*p + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
}

}  // namespace

// Range starts that no comment claimed go; the first main footer becomes
// the document footer that the component's footer settings show.
void RtfParser::FinishParts()
{
    if (FOpenRanges) {
        std::vector<QTextDocument*> docs{&FDoc};
        for (const Note& n : FParts->notes)
            docs.push_back(n.text.get());
        for (const Section& s : FParts->sections)
            for (const auto& part : s.parts)
                docs.push_back(part.get());
        for (QTextDocument* doc : docs)
            if (doc)
                DropOpenRanges(*doc);
    }
    for (Comment& c : FParts->comments)
        if (!c.text)
            c.text = std::make_shared<QTextDocument>();
    for (const Section& s : FParts->sections) {
        const QTextDocument* footer = s.parts[FooterSlot].get();
        if (!footer)
            continue;
        FInfo.footer.present = true;
        FInfo.footer.text = FlatText(*footer);
        QTextCursor first(const_cast<QTextDocument*>(footer));
        first.movePosition(QTextCursor::NextCharacter);
        FInfo.footer.format = WithoutAnchor(first.charFormat());
        FInfo.footer.distanceTw = s.footerY;
        FInfo.footer.titlePage = s.titlePage;
        break;
    }
}

}  // namespace wordproc

// The reader's control words.
#include <QSet>
#include <utility>

#include "platform/wordproc/RtfParser.h"

namespace wordproc {

namespace {

// Groups whose content is never document text.
const QSet<QByteArray>& SkippedDestinations()
{
    // DestinationWord looks here for words it has not matched itself, and a match drops the rest
    // of the group. A word that can stand among the text's own must not be added.
    static const QSet<QByteArray> names{
        "stylesheet", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
        "pict", "object", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl", "mmathPr", "pgdsctbl", "bkmkstart",
        "bkmkend", "nonshppict", "txe", "xe", "tc", "private", "userprops", "docvar", "filetbl", "pnseclvl", "pn",
        "pntxta", "pntxtb", "fldtype", "wgrffmtfilter", "sp", "sn", "sv", "ftnsep", "ftnsepc", "nonesttables",
        "aftnsep", "aftnsepc", "ftncn", "aftncn", "template", "blipuid", "factoidname"};
    return names;
}

// Subgroups of \info other than the two the document keeps.
const QSet<QByteArray>& InfoSubgroups()
{
    // These names count only directly inside \info; elsewhere the same words go on to the other
    // handlers.
    static const QSet<QByteArray> names{
        "subject", "operator", "keywords", "comment", "doccomm", "manager", "company",
        "category", "hlinkbase", "creatim", "revtim", "printim", "buptim", "version", "vern",
        "edmins", "nofpages", "nofwords", "nofchars", "nofcharsws", "id"};
    return names;
}

}  // namespace

// The document's code page: \ansi, \ansicpgN, \mac, \pc, \pca.
bool RtfParser::CodePageWord(const QByteArray& name, bool hasParam, int param)
{
    // The lengths run from "pc" to "ansicpg", so a new name must pass this test too. The size is
    // checked before name[0] is read.
    if (name.size() < 2 || name.size() > 7 || !(name[0] == 'a' || name[0] == 'm' || name[0] == 'p'))
        return false;  // most words, at once
    if (name == "ansicpg") {
        if (hasParam)
            FDocCodePage = param;
    } else if (name == "ansi") {
        // The last word wins: \ansi\ansicpg1250 leaves 1250, the other order leaves AnsiCodePage.
        FDocCodePage = AnsiCodePage;
    } else if (name == "mac") {
        FDocCodePage = 10000;
    } else if (name == "pc") {
        FDocCodePage = 437;
    } else if (name == "pca") {
        FDocCodePage = 850;
    } else {
        return false;
    }
    return true;
}

// Offers the word to one handler after another until one takes it. The order matters where a word
// has two meanings: \f names an entry inside the font table but selects a font in text, so the
// table is asked before CharWord.
void RtfParser::Word(const QByteArray& name, bool hasParam, int param)
{
    if (name == "rtf" || CodePageWord(name, hasParam, param))
        return;
    // A star holds for the next word only, so it is cleared here whoever takes the word; the local
    // copy still reaches PartWord.
    const bool starred = std::exchange(S().starred, false);
    // A shape is asked before DestinationWord, whose skipped names include sp, sn and sv.
    if ((starred ? S().beforeStar : S().dest) == Dest::Shape && ShapeWord(name, hasParam, param))
        return;
    if (DestinationWord(name))
        return;
    if (S().dest == Dest::FontTable && name == "f") {
        // The \fcharset and \cpg that follow are filed under this number: \f2\fcharset238 stores
        // 238 for font 2.
        FFontNum = param;
        return;
    }
    if (S().dest == Dest::FontTable && name == "fcharset") {
        FCharsets[FFontNum] = param;
        return;
    }
    if (S().dest == Dest::FontTable && name == "cpg") {
        FFontPages[FFontNum] = param;
        return;
    }
    // Every word in the color table ends here. Components are held to 0..255, so \red300 gives
    // 255; any other word is dropped and leaves FColorSet as it was.
    if (S().dest == Dest::ColorTable) {
        if (name == "red") FRed = qBound(0, param, 255);
        else if (name == "green") FGreen = qBound(0, param, 255);
        else if (name == "blue") FBlue = qBound(0, param, 255);
        else return;
        FColorSet = true;
        return;
    }
    if (CharWord(name, hasParam, param) || ParaWord(name, hasParam, param) || SpecialWord(name, hasParam, param))
        return;
    PartWord(name, hasParam, param, starred);
}

// Changes where the current group's content goes and returns false for a word that names no
// destination, which lets Word try the next handler.
bool RtfParser::DestinationWord(const QByteArray& name)
{
    Dest& dest = S().dest;
    if (name == "fonttbl") {
        dest = Dest::FontTable;
        FFontName.clear();
    } else if (name == "colortbl") {
        dest = Dest::ColorTable;
    } else if (name == "info") {
        dest = Dest::Info;
    } else if (dest == Dest::Info && (name == "title" || name == "author")) {
        // Once dest is Title or Author it is no longer Info, so these names are not matched again
        // inside the subgroup.
        dest = name == "title" ? Dest::Title : Dest::Author;
    } else if (dest == Dest::Info && InfoSubgroups().contains(name)) {
        dest = Dest::Skip;
    } else if (name == "listtext" || name == "pntext") {
        // the label that readers without lists show: the paragraph's text
        Flush();
        // dest stays as it was: the label's text is still read, only marked.
        S().label = true;
    } else if (SkippedDestinations().contains(name)) {
        // Text gathered so far belongs to the old destination and has to go out before dest
        // changes.
        Flush();
        dest = Dest::Skip;
    } else {
        return false;
    }
    return true;
}

// Each branch calls Flush before it touches the state, as the text gathered so far still has the
// old format; a new branch must do the same.
bool RtfParser::CharWord(const QByteArray& name, bool hasParam, int param)
{
    CharState& ch = S().ch;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    if (name == "plain") {
        Flush();
        ch = CharState{};
        ch.font = FDefaultFont;  // named now: its code page holds, where no font's does
    } else if (name == "f") {
        Flush();
        ch.font = param;
    } else if (name == "fs") {
        Flush();
        // The size is in half points: \fs28 is 14 points. A missing, zero or negative size gives
        // 24, which is 12 points.
        ch.halfPoints = hasParam && param > 0 ? qMin(param, MaxHalfPoints) : 24;
    } else if (name == "b") {
        Flush();
        ch.bold = on;
    } else if (name == "i") {
        Flush();
        ch.italic = on;
    } else if (name == "ul" || name == "uld" || name == "uldash" || name == "uldb" || name == "ulw"
               || name == "ulth" || name == "ulwave" || name == "uldashd") {
        Flush();
        ch.underline = on;
    } else if (name == "ulnone") {
        Flush();
        ch.underline = false;
    } else if (name == "strike") {
        Flush();
        ch.strike = on;
    } else if ((name[0] == 's' || name[0] == 'n') && (name == "super" || name == "sub" || name == "nosupersub")) {
        Flush();
        // \super gives 1 and \sub -1; \nosupersub, \super0 and \sub0 each return to the baseline,
        // whichever of the two was on.
        ch.vertical = name == "nosupersub" || !on ? 0 : name == "super" ? 1 : -1;
    } else if (name == "cf") {
        Flush();
        ch.color = param;
    } else {
        return false;
    }
    return true;
}

// Nothing is flushed here, since these words leave the character format alone. Lengths are
// clamped, so a wild number cannot carry text far off the page: indents reach at most one margin
// outside the text, and spacing at most its height. \sl keeps its sign, which in RTF tells an
// exact line height from a least one.
bool RtfParser::ParaWord(const QByteArray& name, bool hasParam, int param)
{
    ParaState& p = S().para;
    const bool on = !hasParam || param != 0;
    // The reset also drops the tab stops and a tab kind still waiting for its position.
    if (name == "pard") p = ParaState{};
    else if (name == "ql") p.align = Qt::AlignLeft;
    else if (name == "qc") p.align = Qt::AlignHCenter;
    else if (name == "qr") p.align = Qt::AlignRight;
    else if (name == "qj") p.align = Qt::AlignJustify;
    else if (name == "li") p.li = qBound(-MarginTw, param, TextWidthTw);
    else if (name == "ri") p.ri = qBound(-MarginTw, param, TextWidthTw);
    else if (name == "fi") p.fi = qBound(-TextWidthTw, param, TextWidthTw);
    else if (name == "sb") p.sb = qBound(0, param, TextHeightTw);
    else if (name == "sa") p.sa = qBound(0, param, TextHeightTw);
    else if (name == "sl") p.sl = qBound(-TextHeightTw, param, TextHeightTw);
    else if (name == "slmult") p.slmult = on;
    else if (name == "keep") p.keep = on;
    else if (name == "keepn") p.keepn = on;
    else if (name == "pagebb") p.pagebb = on;
    else if (name == "tqr") p.nextTab = QTextOption::RightTab;
    else if (name == "tqc") p.nextTab = QTextOption::CenterTab;
    else if (name == "tqdec") p.nextTab = QTextOption::DelimiterTab;
    else if (name == "tx" || name == "tb") {
        // The kind comes before the position: \tqr\tx2880 makes a right tab at 2880 twips.
        QTextOption::Tab tab(TwipsToPx(qBound(0, param, PaperWidthTw)), p.nextTab);
        if (p.nextTab == QTextOption::DelimiterTab)
            tab.delimiter = QLatin1Char('.');
        p.tabs.append(tab);
        // A kind holds for one stop: in \tqr\tx2880\tx4320 the second is a left tab.
        p.nextTab = QTextOption::LeftTab;
    } else {
        return false;
    }
    return true;
}

bool RtfParser::SpecialWord(const QByteArray& name, bool hasParam, int param)
{
    static const std::map<QByteArray, char16_t> symbols{
        {"emdash", 0x2014}, {"endash", 0x2013}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}};
    const Dest dest = S().dest;
    if (name == "u") {
        // a 16-bit code, signed or not; Writer ignores any other number,
        // and the fallback after it stays as text
        if (param < -32768 || param > 65535)
            return true;
        Char(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        // The fallback for readers without Unicode follows the code; uc says how much of it to
        // pass over.
        FSkip = S().uc;
        FSkipTrail = false;
    } else if (name == "uc") {
        S().uc = qBound(0, param, 10);
    } else if (name == "bin") {
        // Raw bytes are jumped over, as braces or backslashes among them would be read as RTF. The
        // jump stops at the end of the data: with 10 bytes left, \bin50 moves 10.
        FPos += qBound(0, hasParam ? param : 0, static_cast<int>(FData.size()) - FPos);
    } else if (name == "deff") {
        FDefaultFont = param;
    } else if (auto it = symbols.find(name); it != symbols.end()) {
        Char(QChar(it->second));
    } else if (dest != Dest::Normal) {
        // Word then offers it to PartWord.
        return false;
    } else if (name == "par") {
        EndParagraph();
    } else if (name == "page") {
        EndParagraph();
        // Set after EndParagraph, so that the break goes with the text that follows and not with
        // the paragraph just ended.
        T().breakBefore = true;
    } else if (name == "line") {
        // A line separator breaks the line within the paragraph, which keeps its format.
        Char(QChar(QChar::LineSeparator));
    } else if (name == "tab" || name == "cell" || name == "nestcell") {
        // A cell's end is kept as a tab, so the cells of a row stay apart in running text.
        Char(QLatin1Char('\t'));
    } else if (name == "row" || name == "nestrow") {
        EndRow();
    } else {
        return false;
    }
    return true;
}

}  // namespace wordproc

#pragma once
// Page breaks that the text layout does not make by itself, as other word
// processors make them: a paragraph's lines kept together (\keep), and a
// paragraph kept on the page where the next one starts (\keepn), which
// also keeps its own lines together. Like
// them, no widow or orphan control unless a file asks for it, which ours
// never do.
class QTextDocument;

namespace wordproc {

// Works on a copy laid out for pages, adding page breaks to it.
void ApplyPageBreakRules(QTextDocument& laidOut);

}  // namespace wordproc

#pragma once
// Page breaks that the text layout does not make by itself, as other word
// processors make them: a paragraph's lines kept together (\keep), and a
// paragraph kept on the page where the next one starts (\keepn), which
// also keeps its own lines together. Like them, no widow or orphan
// control unless a file asks for it, which ours never do.

namespace wordproc {

class PageFlow;

// Adds the page breaks the rules ask for to a laid-out document.
void ApplyPageBreakRules(PageFlow& flow);

}  // namespace wordproc

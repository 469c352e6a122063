#pragma once
// The walk through an interview wizard's pages with Back and Next: which
// page shows and whether each button is enabled. Kept apart from the
// widgets, so the rules can be checked without a window.
#include <functional>

class TWizardWalk {
public:
    // Page indexes run from 0 (the start page) to last (the finish page).
    explicit TWizardWalk(int last);

    // Whether a middle page is visited; every page is, unless told.
    void SetVisible(std::function<bool(int page)> visible) { FVisible = std::move(visible); }

    // The start state of a showing: page 0, Back off, Next on.
    void Start();
    void Back();
    void Next();

    int Page() const { return FPage; }
    int Last() const { return FLast; }
    bool BackEnabled() const { return FBackEnabled; }
    bool NextEnabled() const { return FNextEnabled; }

private:
    bool Visible(int page) const { return !FVisible || FVisible(page); }

    int FLast;
    int FPage = 0;
    bool FBackEnabled = false;
    bool FNextEnabled = true;
    std::function<bool(int)> FVisible;
};

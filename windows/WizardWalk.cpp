#include "windows/WizardWalk.h"

TWizardWalk::TWizardWalk(int last) : FLast(last) {}

void TWizardWalk::Start()
{
    FPage = 0;
    FBackEnabled = false;
    FNextEnabled = true;
}

// Each button only ever switches itself off and the other one on, so a
// press that finds nothing to do leaves both as they are.
void TWizardWalk::Back()
{
    int i = FPage;
    if (i > 0) {
        --i;
        while (i > 0 && !Visible(i))
            --i;
    }
    if (i == 0)
        FBackEnabled = false;
    if (i != FLast)
        FNextEnabled = true;
    FPage = i;
}

void TWizardWalk::Next()
{
    int i = FPage;
    if (i < FLast) {
        ++i;
        while (i < FLast && !Visible(i))
            ++i;
    }
    if (i == FLast)
        FNextEnabled = false;
    if (i != 0)
        FBackEnabled = true;
    FPage = i;
}

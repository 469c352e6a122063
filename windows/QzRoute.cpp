#include "windows/QzRoute.h"

void TRouteForm::SelectCategory(int Index)
{
    (void)Index;
}

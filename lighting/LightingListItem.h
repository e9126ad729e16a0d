#pragma once

#include "ui/widgets/StaticItemListComponent.h"

#include <initializer_list>

// One row of a lighting page's list: its component name, its text and its tooltip (none when
// null), the two texts untranslated.
struct LightingListItem
{
    const char* name;
    const char* text;
    const char* tooltip;

    // Appends the rows with their translated texts and tooltips.
    static void addAll (StaticItemListComponent& list, std::initializer_list<LightingListItem> items);
};

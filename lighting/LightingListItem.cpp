/*
 * Translates each row as it is added, then sets any tooltip by the row's name.
 */
#include "LightingListItem.h"

#include "core/TranslationManager.h"

void LightingListItem::addAll (StaticItemListComponent& list, std::initializer_list<LightingListItem> items)
{
    for (const auto& item : items)
    {
        list.addItem (item.name, translateText (item.text));
        if (item.tooltip != nullptr)
            list.setItemTooltip (item.name, translateText (item.tooltip));
    }
}

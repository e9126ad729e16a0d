/*
 * Defines the one shared page mode, which starts at lighting.
 */
#include "EditorPageMode.h"

int editorPageMode = 0;

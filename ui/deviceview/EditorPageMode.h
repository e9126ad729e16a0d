#pragma once

// Which pages a click on the device picture opens: 0 lighting, 1 settings, 2 fader
// settings. Written by the picture's element overlay and by the editor's tabs, read by the editor.
extern int editorPageMode;

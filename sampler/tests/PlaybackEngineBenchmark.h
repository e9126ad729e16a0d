#pragma once

// Prints what the playback engine's audio callback costs with every player busy, and how many
// blocks a pad press takes to sound.
void benchmarkPlaybackEngine();

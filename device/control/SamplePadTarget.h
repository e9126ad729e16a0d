#pragma once

// Where the device's sample pads go: the sampler's playback engine.
class SamplePadTarget
{
public:
    virtual ~SamplePadTarget() = default;

    // kind 0: the pad was pressed; 1: its held state changed (the engine treats it as the release).
    virtual void handleSampleButton (int pad, int kind) = 0;
    // A pad pressed after the sampler's clear button: its sample tracks are deleted.
    virtual void requestDeleteSampleTracks (int pad) = 0;
};

#pragma once

#include "RepaintsOnEnablement.h"

#include "ui/widgets/TwoStateSwitch.h"

#include <array>

// Chooses the direction of the waterfall animation with two arrow buttons, or switches it off.
// Directions as the device takes them: 0 down, 1 up, 2 off. A change message follows every
// change the user makes.
class WaterfallSettingsComponent : public RepaintsOnEnablement<juce::Component>,
                                   public juce::Button::Listener,
                                   public juce::ChangeBroadcaster
{
public:
    enum Direction
    {
        down = 0,
        up = 1,
        off = 2
    };

    // A toggle drawn as an arrow; only the arrow's outline takes clicks.
    class Arrow : public RepaintsOnEnablement<juce::Button>
    {
    public:
        Arrow (const juce::String& name, int horizontalMargin, int verticalMargin);

        // Turns the up arrow into the down arrow.
        void flipVertically();
        const juce::Path& getArrowPath() const noexcept { return path; }

        void resized() override;
        bool hitTest (int x, int y) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        int marginX, marginY;
        std::array<juce::Point<float>, 7> unitPoints;
        std::array<juce::Point<float>, 7> points;
        juce::Path path;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arrow)
    };

    WaterfallSettingsComponent (const juce::String& title, float horizontalGap, float verticalGap);
    ~WaterfallSettingsComponent() override;

    void setDirection (int direction);
    int getDirection();

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    Arrow& getUpArrow() noexcept { return upArrow; }
    Arrow& getDownArrow() noexcept { return downArrow; }
    TwoStateSwitch& getOnOffSwitch() noexcept { return onOffSwitch; }
    juce::Label& getLabel() noexcept { return label; }

private:
    Arrow upArrow { "upArrowButton", 5, 5 };
    Arrow downArrow { "downArrowButton", 5, 5 };
    float gapX, gapY;
    juce::Label label;
    TwoStateSwitch onOffSwitch { "waterfallOnOffSwitch" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaterfallSettingsComponent)
};

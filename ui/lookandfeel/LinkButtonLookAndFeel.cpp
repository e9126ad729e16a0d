#include "LinkButtonLookAndFeel.h"

#include "AppFonts.h"
#include "ButtonLookGeometry.h"
#include "LookResources.h"
#include "MainLookGeometry.h"
#include "UiScale.h"

#include <map>
#include <tuple>

void LinkButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    // The face is fully transparent; only a joined button shows its outline.
    g.setColour (MainLookGeometry::textButtonFaceColour (backgroundColour, button.hasKeyboardFocus (true),
                                                         button.isEnabled(), highlighted || down)
                     .withMultipliedAlpha (0.0f));

    if (! button.isConnectedOnLeft() && ! button.isConnectedOnRight())
        return;

    const auto path = ButtonLookGeometry::connectedOutline (
        { 0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f }, 3.0f,
        button.isConnectedOnLeft(), button.isConnectedOnRight());
    g.fillPath (path);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font LinkButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return fontWithHeight (appBoldFont, (float) scaledLength (18.0f), 0.28f);
}

void LinkButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawCentredButtonText (g, button, getTextButtonFont (button, button.getHeight()));
}

namespace
{
// A button state's picture that paints a drawing it shares with every other button showing the
// same picture: a button keeps a copy of each of its states' pictures, and a copy of the drawing
// itself would copy and stroke all its paths again.
class SharedDrawing : public juce::Drawable
{
public:
    explicit SharedDrawing (const juce::Drawable& shared) : drawing (shared) { takeDrawingsBounds(); }

    std::unique_ptr<juce::Drawable> createCopy() const override { return std::make_unique<SharedDrawing> (drawing); }
    juce::Rectangle<float> getDrawableBounds() const override { return drawing.getDrawableBounds(); }
    juce::Path getOutlineAsPath() const override { return drawing.getOutlineAsPath(); }

    void paint (juce::Graphics& g) override
    {
        // The drawing is never on screen itself; painting it here draws it where a copy would be.
        const_cast<juce::Drawable&> (drawing).paintEntireComponent (g, true);
    }

    void parentHierarchyChanged() override { takeDrawingsBounds(); }

private:
    // A copy keeps the drawing's own bounds, whose whole pixels come from its parts' and not
    // from its outline; the button fits the picture by its outline and places it by these.
    void takeDrawingsBounds()
    {
        setBounds (drawing.getBounds());
        originRelativeToComponent = -drawing.getPosition();
    }

    const juce::Drawable& drawing;
};

// The recoloured drawings made so far, by drawing and colour: a page builds dozens of these
// buttons from three drawings, and parsing one costs more than the rest of the button.
class RecolouredDrawings : private juce::DeletedAtShutdown
{
public:
    ~RecolouredDrawings() override { instance() = nullptr; }

    static const SharedDrawing* get (const void* data, int size, juce::Colour colour)
    {
        auto*& drawings = instance();
        if (drawings == nullptr)
            drawings = new RecolouredDrawings();
        auto& made = drawings->made[{ data, size, colour.getARGB() }];
        if (made.drawing == nullptr)
        {
            // Its colours and its buttons share one parse of the text.
            made.drawing = LookResources::drawableFromSvg (
                juce::String::fromUTF8 ((const char*) data, size).toRawUTF8());
            if (made.drawing == nullptr)
                made.drawing = juce::Drawable::createFromImageData (data, (size_t) juce::jmax (0, size));
            if (made.drawing != nullptr)
            {
                made.drawing->replaceColour (juce::Colours::black, colour);
                made.picture = std::make_unique<SharedDrawing> (*made.drawing);
            }
        }
        return made.picture.get();
    }

private:
    static RecolouredDrawings*& instance()
    {
        static RecolouredDrawings* drawings = nullptr;
        return drawings;
    }

    struct Made
    {
        std::unique_ptr<juce::Drawable> drawing;
        std::unique_ptr<SharedDrawing> picture;
    };
    std::map<std::tuple<const void*, int, juce::uint32>, Made> made;
};
} // namespace

void setupLinkButton (juce::DrawableButton& button, const void* imageData, int imageSize, const void* overImageData,
                      int overImageSize)
{
    const bool separateOver = overImageData != nullptr && overImageSize != -1;
    const void* normalData = separateOver ? overImageData : imageData;
    const int normalSize = separateOver ? overImageSize : imageSize;

    const auto* normal = RecolouredDrawings::get (normalData, normalSize, juce::Colour (0xff8c8f8e));
    const auto* over = RecolouredDrawings::get (normalData, normalSize, juce::Colour (0xffbbbdbc));
    const auto* down = RecolouredDrawings::get (imageData, imageSize, juce::Colour (0xffd7d7d7));
    const auto* overOn = RecolouredDrawings::get (imageData, imageSize, juce::Colours::white);

    button.setImages (normal, over, down, nullptr, down, overOn, nullptr, nullptr);

    auto* look = LinkButtonLookAndFeel::getInstance();
    if (&button.getLookAndFeel() != look)
        button.setLookAndFeel (look);

    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

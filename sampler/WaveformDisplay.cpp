/*
 * Shows a sample's waveform with two draggable trim markers, a play button and a delete button,
 * and takes dropped audio files. Start and end are percentages shared by painting, the marker
 * picture and the grab areas, so code that changes one has to bring the others along. User actions
 * go out as bits in a flag word followed by a change message, while playback runs through the
 * preview state tree: a click writes "play" and the button's look follows "playing". The thumbnail
 * loads in the background and triggers repaints as it grows.
 */
#include "WaveformDisplay.h"
#include "SampleReader.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/GlobalDrawableButtonLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>

namespace
{
const juce::Colour viewBackground { 0xff353937 };
const juce::Colour stripBackground { 0xff252927 };
const juce::Colour buttonFace { 0xff3b413f };
const juce::Colour waveformLight { 0xffd7d7d7 };
const juce::Colour iconGrey { 0xff8c8f8e };
const juce::Colour accent { 0xff59b1b6 };
// The alpha 0xe6 is 230 of 255, about 90 percent, so the waveform outside the trim range stays
// faintly visible under the shade.
const juce::Colour outsideTrim { 0xe62d3230 };

constexpr int thumbnailsInCache = 60;
// Each stored minimum and maximum pair covers 100 audio samples, so a second at 44100 Hz takes 441
// pairs per channel.
constexpr int samplesPerThumbnailSample = 100;
// After a marker changed only its upper part can be grabbed.
constexpr float grabHeightAfterChange = 112.0f;

const char* const playIconPath = "m8 5v14l11-7z";
const char* const trashIconPath = "m6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2v-12h-12zm13-15h-3.5l-1-1h-5l-1 1h-3.5v2h14z";

std::unique_ptr<juce::Drawable> waveformIcon (const char* pathData, juce::Colour colour)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (juce::Drawable::parseSVGPath (pathData));
    icon->setFill (colour);
    // The drawings are 24 x 24; the transparent frame keeps the glyph's place inside it.
    auto framed = std::make_unique<juce::DrawableComposite>();
    auto frame = std::make_unique<juce::DrawableRectangle>();
    frame->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 24.0f)));
    frame->setFill (juce::Colours::transparentBlack);
    // The composite deletes its children, which is why both pointers are released into it.
    framed->addAndMakeVisible (frame.release());
    framed->addAndMakeVisible (icon.release());
    framed->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 24.0f));
    return framed;
}

// Finds the extension anywhere in the text, in lower case only, so a drag description that lists
// several paths also passes.
bool holdsAudioFile (const juce::String& text)
{
    return text.contains (".wav") || text.contains (".mp3");
}
} // namespace

WaveformDisplay::WaveformDisplay (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{
    formatManager.registerBasicFormats();

    if (root != nullptr && root->isValid())
    {
        // The tree has to be kept in a member: JUCE ties a listener to the ValueTree object it was
        // added to, and a temporary would take the registration with it. Without a valid root the
        // member stays invalid and the play button does nothing.
        previewState =
            root->getOrCreateChildWithName ("previewTrack", nullptr).getOrCreateChildWithName ("previewState", nullptr);
        previewState.addListener (this);
    }

    playButton = std::make_unique<juce::DrawableButton> ("playButton", juce::DrawableButton::ImageFitted);
    deleteButton = std::make_unique<juce::DrawableButton> ("deleteButton", juce::DrawableButton::ImageFitted);
    addAndMakeVisible (*playButton);
    addAndMakeVisible (*deleteButton);
    // Calls resized() at once, which dereferences both buttons, so they have to exist before this
    // line. The thumbnail doesn't exist yet, so resized() must not touch it.
    setSize (432, 202);

    thumbnailCache = std::make_unique<juce::AudioThumbnailCache> (thumbnailsInCache);
    thumbnail = std::make_unique<juce::AudioThumbnail> (samplesPerThumbnailSample, formatManager, *thumbnailCache);
    thumbnail->addChangeListener (this);

    for (auto* button : { playButton.get(), deleteButton.get() })
    {
        button->addListener (this);
        button->setColour (juce::DrawableButton::backgroundColourId, buttonFace);
        button->setColour (juce::DrawableButton::backgroundOnColourId, buttonFace);
        if (auto* look = GlobalDrawableButtonLookAndFeel::getInstance())
            button->setLookAndFeel (look);
    }
    playButton->setTooltip (translateText ("Plays the loaded sample"));
    deleteButton->setTooltip (translateText ("Remove currently selected sample from button or stack"));

    const auto play = waveformIcon (playIconPath, iconGrey);
    const auto playOn = waveformIcon (playIconPath, accent);
    // The fifth image is the one for the toggled-on state. The button copies the drawables, so
    // these local ones may go at the end of the constructor.
    playButton->setImages (play.get(), nullptr, nullptr, nullptr, playOn.get());
    const auto trash = waveformIcon (trashIconPath, iconGrey);
    const auto trashDown = waveformIcon (trashIconPath, accent);
    deleteButton->setImages (trash.get(), nullptr, trashDown.get());

    markerStrip.setTooltip (translateText ("Slide to adjust start and end points of sample playback"));
    // The picture is drawn unscaled from the top left corner, so a pixel in it has the same
    // coordinates as a point in the strip, and the grab areas match what is seen.
    markerStrip.setImagePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                   | juce::RectanglePlacement::doNotResize);
    addAndMakeVisible (markerStrip);
    title.setColour (juce::Label::backgroundColourId, buttonFace);
    title.setColour (juce::Label::textColourId, waveformLight);
    title.setJustificationType (juce::Justification::centred);
    title.setText (translateText ("WAVEFORM"), juce::dontSendNotification);
    title.setTooltip (translateText ("Waveform display of your sample audio"));
    addAndMakeVisible (title);
    // The strip is a child and gets its own mouse events, so the marker handling here hears of
    // them only as a listener.
    markerStrip.addMouseListener (this, true);
}

WaveformDisplay::~WaveformDisplay()
{
    markerStrip.removeMouseListener (this);
    previewState.removeListener (this);
    for (auto* button : { playButton.get(), deleteButton.get() })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
    playButton.reset();
    deleteButton.reset();
    // The listener goes first, so clearing the source can't call back into a half-destroyed
    // display. The thumbnail refers to the cache and loads on its thread, so it has to be
    // destroyed before the cache.
    thumbnail->removeChangeListener (this);
    thumbnail->setSource (nullptr);
    thumbnail.reset();
    thumbnailCache.reset();
}

void WaveformDisplay::loadFile (const juce::String& path)
{
    // The thumbnail opens the file on its own: what the players refuse draws no waveform.
    if (path == noTrack || SampleReader::open (formatManager, juce::File (path)) == nullptr)
    {
        thumbnail->setSource (nullptr);
    }
    else
    {
        // The thumbnail takes ownership of the source. With false, the cache key comes from the
        // path alone and leaves out the file's modification time.
        thumbnail->setSource (new juce::FileInputSource (juce::File (path), false));
    }
    repaint();
}

int WaveformDisplay::getThumbnailChannels() const
{
    return thumbnail->getNumChannels();
}

bool WaveformDisplay::isThumbnailComplete() const
{
    // Also true while nothing is loaded, so check the channel count as well to know that a
    // waveform is there.
    return thumbnail->isFullyLoaded();
}

double WaveformDisplay::getThumbnailSeconds() const
{
    return thumbnail->getTotalLength();
}

MarkerGeometry WaveformDisplay::geometry() const
{
    // Built afresh on each call, so a changed strip width or scale takes effect without any cached
    // value to update.
    return { markerStrip.getWidth(), uiScale };
}

// The area is in the strip's coordinates, not the display's; mouse positions have to be converted
// before they are tested against it.
juce::Rectangle<int> WaveformDisplay::startAreaFor (float percent, int height) const
{
    const auto g = geometry();
    return { g.startLeft (percent), 0, g.markerWidth(), height };
}

juce::Rectangle<int> WaveformDisplay::endAreaFor (float percent, int height) const
{
    const auto g = geometry();
    return { g.endLeft (percent), 0, g.markerWidth(), height };
}

// Moves both markers without reporting, so a caller that passes on stored values causes no change
// message. The values are neither clamped nor put in order here.
void WaveformDisplay::setRange (float startPercent, float endPercent)
{
    start = startPercent;
    end = endPercent;
    const int height = scaledLength (grabHeightAfterChange);
    startGrabArea = startAreaFor (start, height);
    endGrabArea = endAreaFor (end, height);
    updateMarkerImage();
}

void WaveformDisplay::updateMarkerImage()
{
    const int width = markerStrip.getWidth();
    const int height = markerStrip.getHeight();
    if (width <= 0 || height <= 0)
    {
        markerStrip.setImage ({});
        return;
    }

    // Drawn again into the strip's own picture while its size stays: a new picture of this size
    // is a fresh block of memory from the system each time, and the markers move with every drag.
    auto image = markerStrip.getImage();
    if (image.getWidth() == width && image.getHeight() == height && image.getFormat() == juce::Image::ARGB)
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, width, height, true);
    {
        // The inner block ends the graphics context before the picture is handed back to the
        // strip, so all drawing is finished by then.
        juce::Graphics g (image);
        const auto gm = geometry();
        const int markerWidth = gm.markerWidth();
        const int gripWidth = scaledLength (2.0f);
        const int gripHeight = scaledLength (10.0f);
        for (const int left : { gm.startLeft (start), gm.endLeft (end) })
        {
            g.setColour (buttonFace);
            g.fillRect (left, 0, markerWidth, height);
            g.setColour (waveformLight);
            g.fillRect (left + (markerWidth - 2) / 2, (height - 10) / 2, gripWidth, gripHeight);
        }
    }
    markerStrip.setImage (image);
    // Needed for the reused picture: setImage sees the same image object and would not repaint by
    // itself.
    markerStrip.repaint();
}

void WaveformDisplay::paint (juce::Graphics& g)
{
    g.fillAll (viewBackground);
    const auto strip = markerStrip.getBounds();
    g.setColour (stripBackground);
    g.fillRect (strip);

    if (thumbnail->getNumChannels() > 0)
    {
        g.setColour (waveformLight);
        thumbnail->drawChannels (g, waveformArea, 0.0, thumbnail->getTotalLength(), 1.0f);
    }

    g.setColour (outsideTrim);
    // The left band is rounded and the right one cut off: with an area 278 wide, a start of 25
    // gives 69.5 and so 70 pixels, an end of 75 gives 69. Both begin at the strip's outer edges,
    // which lie beyond the waveform, and are empty at 0 and 100 percent.
    const int leftBand = (int) std::lround ((float) waveformArea.getWidth() * start / 100.0f);
    const int rightBand = (int) ((1.0f - end / 100.0f) * (float) waveformArea.getWidth());
    g.fillRect (strip.getX(), strip.getY(), juce::jmax (0, leftBand), strip.getHeight());
    g.fillRect (strip.getRight() - juce::jmax (0, rightBand), strip.getY(), juce::jmax (0, rightBand),
                strip.getHeight());
}

void WaveformDisplay::resized()
{
    const int width = getWidth();
    // The lower limit keeps the font height above zero even when the scale is tiny.
    title.setFont (fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (14.0f)), 0.1f));
    title.setBounds (0, 0, width, scaledLength (33.0f));

    const int top = scaledLength (45.0f);
    const int height = scaledLength (172.0f);
    playButton->setBounds (scaledLength (12.0f), top, scaledLength (37.0f), height);
    deleteButton->setBounds (width - scaledLength (49.0f), top, scaledLength (37.0f), height);
    playButton->setEdgeIndent (6);
    deleteButton->setEdgeIndent (6);

    waveformArea = { scaledLength (77.0f), top, width - scaledLength (154.0f), height };
    markerStrip.setBounds (scaledLength (53.0f), top, width - scaledLength (106.0f), height);

    // A new layout makes the markers grabbable over the full strip height again, until the next
    // change shortens the areas.
    startGrabArea = startAreaFor (start, height);
    endGrabArea = endAreaFor (end, height);
    updateMarkerImage();
}

void WaveformDisplay::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the display itself arrive here too and must not start a drag.
    if (e.eventComponent != &markerStrip)
        return;
    const auto at = e.getEventRelativeTo (&markerStrip).getPosition();
    if (startGrabArea.contains (at))
    {
        draggingStart = true;
        // Keeps the marker from jumping to the pointer: with its left edge at 100 and a press at
        // 107 the offset is 7, so dragging to 150 puts the edge at 143.
        grabOffset = at.x - startGrabArea.getX();
    }
    if (endGrabArea.contains (at))
    {
        draggingEnd = true;
        grabOffset = at.x - endGrabArea.getX();
    }
}

void WaveformDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggingStart && ! draggingEnd)
        return;
    const int left = e.getEventRelativeTo (&markerStrip).getPosition().x - grabOffset;
    const auto g = geometry();
    const int height = scaledLength (grabHeightAfterChange);
    if (draggingStart)
    {
        start = g.startPercentAt (left);
        // The dragged marker pushes the other along, so start never passes end: with the end at
        // 60, dragging the start to 70 moves the end to 70 too.
        if (start > end)
        {
            end = start;
            endGrabArea = endAreaFor (end, height);
        }
        updateMarkerImage();
    }
    if (draggingEnd)
    {
        end = g.endPercentAt (left);
        if (end < start)
        {
            start = end;
            startGrabArea = startAreaFor (start, height);
        }
        updateMarkerImage();
    }
    repaint();
}

// Positions are reported only on release, so a drag sends no stream of changes. The dragged
// marker's grab area also stays at its old place until now.
void WaveformDisplay::mouseUp (const juce::MouseEvent&)
{
    const int height = scaledLength (grabHeightAfterChange);
    if (draggingStart)
    {
        draggingStart = false;
        startGrabArea = startAreaFor (start, height);
        report (startReleasedBit);
    }
    if (draggingEnd)
    {
        draggingEnd = false;
        endGrabArea = endAreaFor (end, height);
        report (endReleasedBit);
    }
}

void WaveformDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent != &markerStrip)
        return;
    const auto at = e.getEventRelativeTo (&markerStrip).getPosition();
    const int markerWidth = geometry().markerWidth();
    const int height = scaledLength (grabHeightAfterChange);
    // Both tests use the areas as they were before either reset.
    const bool onStart = startGrabArea.contains (at);
    const bool onEnd = endGrabArea.contains (at);
    if (onStart)
    {
        start = 0.0f;
        startGrabArea = { 0, 0, markerWidth, height };
        report (startReleasedBit);
        updateMarkerImage();
    }
    if (onEnd)
    {
        end = 100.0f;
        endGrabArea = { markerStrip.getWidth() - markerWidth, 0, markerWidth, height };
        report (endReleasedBit);
        updateMarkerImage();
    }
    repaint();
}

// Change messages arrive later and several may merge into one, so bits are added to the flags, not
// assigned. Whatever a bit refers to has to be stored by the time the message is delivered.
void WaveformDisplay::report (uint32_t bit)
{
    eventFlags |= bit;
    sendChangeMessage();
}

void WaveformDisplay::buttonClicked (juce::Button* button)
{
    if (button == playButton.get())
    {
        // The click doesn't toggle the button; its state still tells whether playback runs, so "0"
        // asks to stop and "1" to start.
        if (previewState.isValid())
            previewState.setPropertyExcludingListener (this, "play", playButton->getToggleState() ? "0" : "1", nullptr);
    }
    else if (button == deleteButton.get())
    {
        report (deleteClickedBit);
    }
}

void WaveformDisplay::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Listeners also hear of changes in child trees, hence the test for the tree itself.
    if (tree == previewState && property.toString() == "playing")
        playButton->setToggleState (tree.getProperty (property).toString().getIntValue() == 1,
                                    juce::dontSendNotification);
}

void WaveformDisplay::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The thumbnail sends these while it reads the file, so the waveform fills in step by step.
    if (source != thumbnail.get())
        return;
    repaint();
    updateMarkerImage();
}

bool WaveformDisplay::isInterestedInDragSource (const SourceDetails& details)
{
    return holdsAudioFile (details.description.toString());
}

void WaveformDisplay::itemDropped (const SourceDetails& details)
{
    // Only the text is stored and reported; the waveform stays as it is until loadFile is called.
    droppedFile = details.description.toString();
    report (droppedBit);
}

bool WaveformDisplay::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && holdsAudioFile (files[0]);
}

void WaveformDisplay::filesDropped (const juce::StringArray& files, int, int)
{
    // Taking the first entry relies on isInterestedInFileDrag, which accepts exactly one file.
    droppedFile = files[0];
    report (droppedBit);
}

/*
 * Runs the sampler page between its controls and the model tree. User actions arrive through
 * changeListenerCallback, and changes made elsewhere through valueTreePropertyChanged; both work
 * on padTree and stackTree, the shown pad and bank, which selectPad and selectBank set. The list's
 * rows are the stack's tracks sorted by number, so code that adds or removes a track must keep the
 * two in step. Writes that exclude this listener leave the row to the caller, while property
 * removals come back through handleStackChange, which updates the row. selectTrack copies the
 * chosen track into previewTrack and the waveform.
 */
#include "SamplerSettings.h"

#include "PlaybackEngine.h"
#include "SampleImport.h"
#include "SampleManager.h"

#include "core/AppFolders.h"
#include "core/MainContentServices.h"
#include "core/ModelTree.h"
#include "core/TranslationManager.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour panelColour { 0xff2d3230 };
const juce::Colour lightText { 0xffd7d7d7 };

struct ListRow
{
    const char* name;
    const char* text;
    const char* tooltip;
};

// The row index is what writeListRow stores as playbackMode, so Play-Stop is saved as 1 and Loop
// as 5. Moving a row would change the meaning of stacks already saved.
const ListRow functionRows[] {
    { "playNext", "Play-Next",
      "Press to begin playback, press again to start sample over. In a \"stack\", pressing starts next sample." },
    { "playStop", "Play-Stop",
      "Press to begin playback, press again to stop playback and reset to beginning of sample." },
    { "playFade", "Play-Fade", "Press to begin playback, press again to fade volume level slowly to zero." },
    { "StopOnRelease", "Stop On Release", "Hold button to play, release button to stop" },
    { "fadeOnRelease", "Fade On Release", "Hold button to play, release button to begin fade out" },
    { "loop", "Loop", "Press to begin looped (repeated) playback, press again to stop" },
};

const ListRow playOrderRows[] {
    { "sequential", "Sequential", "Plays \"stack\" of samples in sequential order" },
    { "random", "Random", "Plays \"stack\" of samples in random order" },
};

// In the order of padNames, since selectPad looks the pad up by row index: row 2 is
// sampleBottomLeft.
const ListRow buttonRows[] {
    { "topLeft", "Top Left", nullptr },
    { "topRight", "Top Right", nullptr },
    { "bottomLeft", "Bottom Left", nullptr },
    { "bottomRight", "Bottom Right", nullptr },
};

// In the order of bankNames, which selectBank indexes by row: row 1 is sampleStackB.
const ListRow bankRows[] {
    { "bankA", "A", nullptr },
    { "bankB", "B", nullptr },
    { "bankC", "C", nullptr },
};

// The pad outline, mirrored for each pad's corner of the device.
juce::OwnedArray<juce::XmlElement> padIcons()
{
    // In the order of buttonRows. The matrices mirror inside the 16 unit box: the second turns x
    // into 16 - x, so a point at 2 lands at 14, the third does the same to y and the last to both.
    const char* const transforms[] { "", "matrix(-1 0 0 1 16 0)", "matrix(1 0 0 -1 0 16)", "matrix(-1 0 0 -1 16 16)" };
    juce::OwnedArray<juce::XmlElement> icons;
    for (const auto* transform : transforms)
    {
        const juce::String transformAttribute = juce::String (transform).isEmpty()
                                                    ? juce::String()
                                                    : " transform=\"" + juce::String (transform) + "\"";
        const auto svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
            "<path d=\"m0 0h16v16h-16z\" fill=\"none\"/>"
            "<path"
            + transformAttribute
            + " d=\"m13.382716 8.46182081h-4.76543205c-.34091651 0-.61728395.27636743-.61728395.61728395v3.30361124"
              "c0 .3409166-.27636744.617284-.61728395.617284h-4.7654321c-.34091651 0-.61728395-.2763674-.61728395"
              "-.617284v-8.76543205c0-.34091651.27636744-.61728395.61728395-.61728395h10.76543205c.3409166 0 "
              ".617284.27636744.617284.61728395v4.2272529c0 .34091652-.2763674.61728396-.617284.61728396z\""
              " fill=\"#3b413f\" stroke=\"#252927\" stroke-width=\".911458\"/></svg>";
        if (auto xml = juce::parseXML (svg))
            icons.add (xml.release());
    }
    return icons;
}

void fillList (StaticItemListComponent& list, const ListRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        list.addItem (rows[i].name, translateText (rows[i].text));
        if (rows[i].tooltip != nullptr)
            list.setItemTooltip (rows[i].name, translateText (rows[i].tooltip));
    }
}

template <size_t N>
void fillList (StaticItemListComponent& list, const ListRow (&rows)[N])
{
    fillList (list, rows, N);
}

// The device image is given the bank by its button's name: sampleStackB becomes sampleBankB.
juce::String bankButtonName (const juce::Identifier& stackName)
{
    return stackName.toString().replace ("Stack", "Bank");
}

void styleLabel (juce::Label& label, const juce::String& text)
{
    label.setText (translateText (text), juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    label.setColour (juce::Label::textColourId, lightText);
    label.setJustificationType (juce::Justification::centred);
}

juce::String trackName (int number)
{
    return "track_" + juce::String (number);
}
} // namespace

// Holds every control of the page and paints the two panels behind them.
class SamplerSettings::SamplerSettingsViewportComponent : public juce::Component
{
public:
    SamplerSettingsViewportComponent() { setName ("viewportComponent"); }

    void paint (juce::Graphics& g) override
    {
        // These offsets and widths match the two title labels placed in resized, 0 and 855, 879
        // and 851; a change to one needs the other.
        g.setColour (panelColour);
        g.fillRect (scaledLength (0.0f), 0, scaledLength (855.0f), scaledLength (287.0f));
        g.fillRect (scaledLength (879.0f), 0, scaledLength (851.0f), scaledLength (287.0f));
    }
};

// Members are built in the order the class declares them, so root has to be declared ahead of
// waveform, which takes it here. No pad or bank is shown yet: padTree and stackTree are first set
// by a list selection or by setInteractiveDeviceImage.
SamplerSettings::SamplerSettings (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot)), bankLabel ("bankLabel"),
      bankList ("bankList", translateText ("BANK"), true, true, false, false),
      buttonList ("buttonList", translateText ("BUTTON"), true, true, false, false),
      functionList ("functionList", translateText ("FUNCTION"), true, true, false, false),
      playOrderList ("playOrderList", translateText ("PLAY ORDER"), true, true, false, false),
      samplerLabel ("samplerLabel"), samplesList ("samplerList", translateText ("SAMPLES"), {}, false, true),
      waveform (root), viewport ("viewport"),
      content (std::make_unique<SamplerSettingsViewportComponent>()), bankNames { juce::Identifier ("sampleStackA"),
                                                                                  juce::Identifier ("sampleStackB"),
                                                                                  juce::Identifier ("sampleStackC") },
      padNames { juce::Identifier ("sampleTopLeft"), juce::Identifier ("sampleTopRight"),
                 juce::Identifier ("sampleBottomLeft"), juce::Identifier ("sampleBottomRight") }
{
    jassert (root != nullptr);
    addAndMakeVisible (viewport);
    addAndMakeVisible (*content);

    // Members rather than locals, since JUCE ties a listener to the ValueTree object it was added
    // to and not to the shared node. Missing nodes are created, so the page also works on a bare
    // root.
    mixerTree = root->getOrCreateChildWithName ("mixerTree", nullptr);
    volatileTree = root->getOrCreateChildWithName ("volatileTree", nullptr);
    recordNotificationTree = root->getOrCreateChildWithName ("recordNotificationTree", nullptr);
    sampleDropTree = root->getOrCreateChildWithName ("sampleDropTree", nullptr);
    selectedContextTree = root->getOrCreateChildWithName ("selectedContext", nullptr);
    for (auto* tree : { &mixerTree, &volatileTree, &recordNotificationTree, &sampleDropTree, &selectedContextTree })
        tree->addListener (this);

    viewport.setViewedComponent (content.get(), false);
    viewport.setScrollBarThickness (scaledLength (8.0f));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, lightText);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, lightText);

    content->addAndMakeVisible (functionList);
    functionList.setTitleTooltip (translateText ("Choose how playback for the sample occurs"));
    functionList.addChangeListener (this);
    fillList (functionList, functionRows);

    content->addAndMakeVisible (playOrderList);
    playOrderList.setTitleTooltip (translateText ("Choose what order you want your \"stack\" of samples to play in"));
    playOrderList.addChangeListener (this);
    fillList (playOrderList, playOrderRows);

    content->addAndMakeVisible (samplesList);
    samplesList.setTitleTooltip (
        translateText ("List of sample or samples currently assigned to the selected bank/button"));
    samplesList.addChangeListener (this);

    content->addAndMakeVisible (waveform);
    waveform.addChangeListener (this);

    content->addAndMakeVisible (buttonList);
    buttonList.setTitleTooltip (translateText ("Shows which physical button you're currently working on"));
    buttonList.addChangeListener (this);
    fillList (buttonList, buttonRows);
    buttonList.setItemIcons (padIcons());

    content->addAndMakeVisible (bankList);
    bankList.setTitleTooltip (
        translateText ("Choose from three banks of four samples each, giving you 12 total options."));
    bankList.addChangeListener (this);
    fillList (bankList, bankRows);

    styleLabel (bankLabel, "BANK");
    styleLabel (samplerLabel, "SAMPLER");
    content->addAndMakeVisible (bankLabel);
    content->addAndMakeVisible (samplerLabel);
}

SamplerSettings::~SamplerSettings()
{
    for (auto* list : { &bankList, &buttonList, &functionList, &playOrderList })
        list->removeChangeListener (this);
    samplesList.removeChangeListener (this);
    waveform.removeChangeListener (this);
    padTree.removeListener (this);
    for (auto* tree : { &mixerTree, &volatileTree, &recordNotificationTree, &sampleDropTree, &selectedContextTree })
        tree->removeListener (this);
    viewport.setViewedComponent (nullptr, false);
}

juce::Component& SamplerSettings::getContent() noexcept
{
    return *content;
}

// Also fills the page the first time, as selectBank picks the first pad when none is set. A null
// image is accepted: the methods that use it test for it.
void SamplerSettings::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    deviceImage = image;
    selectBank();
}

void SamplerSettings::visibilityChanged()
{
    if (isVisible() && deviceImage != nullptr)
        deviceImage->selectSampleBank (bankButtonName (bankNames[(size_t) getActiveDeviceBank()]));
}

int SamplerSettings::getActiveDeviceBank() const
{
    const char* const letters[] { "A", "B", "C" };
    for (int bank = 0; bank < 3; ++bank)
    {
        // Bank B is the child sampleBankB with the property sampleBankBstate. A missing child
        // gives an invalid tree, whose property reads as 0, so it counts as inactive. The first
        // bank in state 1 wins, and bank A stands in when there is none.
        const auto treeName = juce::String ("sampleBank") + letters[bank];
        if ((int) root->getChildWithName (treeName).getProperty (treeName + "state") == 1)
            return bank;
    }
    return 0;
}

void SamplerSettings::resized()
{
    const int width = scaledLength ((float) contentWidth);
    const int height = scaledLength ((float) contentHeight);
    // The content keeps its full design size, and the viewport scrolls over it when the page is
    // smaller. A wider page centres it: 1900 around 1700 puts the viewport at x 100.
    content->setSize (width, height);
    const int shown = juce::jmin (getWidth(), width);
    viewport.setBounds ((int) std::lround ((getWidth() - shown) / 2.0), 0, shown, getHeight());

    const auto labelFont = fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (16.0f)),
                                           0.1f);
    bankLabel.setFont (labelFont);
    samplerLabel.setFont (labelFont);

    const auto place = [] (juce::Component& c, float x, float y, float w, float h) {
        c.setBounds (scaledLength (x), scaledLength (y), scaledLength (w), scaledLength (h));
    };
    place (bankLabel, 0, 11, 855, 22);
    place (bankList, 24, 44, 147, 229);
    place (buttonList, 191, 44, 200, 229);
    place (functionList, 411, 44, 200, 229);
    place (playOrderList, 631, 44, 200, 229);
    place (samplerLabel, 879, 11, 851, 22);
    place (samplesList, 903, 44, 200, 229);
    place (waveform, 1123, 44, 583, 229);
}

void SamplerSettings::paint (juce::Graphics&)
{}

void SamplerSettings::selectBank()
{
    if (root == nullptr)
        return;
    if (! padTree.isValid())
    {
        padTree = root->getChildWithName (padNames[0]);
        padTree.addListener (this);
    }
    // An index outside the three banks is pulled in: -1 becomes bank 0.
    const int bank = juce::jlimit (0, 2, bankList.selectedIndex);
    if (deviceImage != nullptr && bank != deviceImage->getSelectedSampleBank() && isShowing())
        deviceImage->selectSampleBank (bankButtonName (bankNames[(size_t) bank]));

    stackTree = padTree.getChildWithName (bankNames[(size_t) bank]);
    if (! stackTree.isValid())
        return;
    showStackSettings();
    rebuildSampleList (false);
}

void SamplerSettings::selectPad()
{
    if (root == nullptr)
        return;
    // The listener leaves the old pad before padTree is pointed at the new one, so the page hears
    // one pad at a time.
    padTree.removeListener (this);
    padTree = root->getChildWithName (padNames[(size_t) juce::jlimit (0, 3, buttonList.selectedIndex)]);
    // Read before stackTree is replaced: the new pad opens on the bank that was shown, or on the
    // first bank when there was none.
    const auto bank = stackTree.isValid() ? stackTree.getType() : bankNames[0];
    stackTree = padTree.getChildWithName (bank);
    if (! padTree.isValid() || ! stackTree.isValid())
        return;
    padTree.addListener (this);
    showStackSettings();
    rebuildSampleList (true);
}

// Sends no notification, since a change message would come back to writeListRow and store what was
// just read. A stack without the properties shows the first row of both lists.
void SamplerSettings::showStackSettings()
{
    functionList.selectItem ((int) stackTree.getProperty ("playbackMode", 0), juce::dontSendNotification);
    playOrderList.selectItem ((int) stackTree.getProperty ("playOrder", 0), juce::dontSendNotification);
}

void SamplerSettings::writeListRow (const juce::Identifier& property, const StaticItemListComponent& list)
{
    if (stackTree.isValid())
        stackTree.setPropertyExcludingListener (this, property, list.selectedIndex, nullptr);
}

// Tells a track's own property, such as track_2, from those that describe it, such as
// track_2StartFadePosition or track_2NormalizedGain. A new suffix that holds neither Position nor
// Gain would be counted as a track and get a row.
bool SamplerSettings::isTrackProperty (const juce::String& name)
{
    return name.contains ("track_") && ! name.contains ("Position") && ! name.contains ("Gain");
}

// getIntValue stops at the first character that is no digit, so track_12EndPosition gives 12. A
// name without an underscore gives 0.
int SamplerSettings::trackNumberOf (const juce::String& name)
{
    return name.containsChar ('_') ? name.fromFirstOccurrenceOf ("_", false, false).getIntValue() : 0;
}

// Stacks store file names, and the table turns them into paths: a name filed under
// /samples/kick.wav shows as kick. Without a table or a path the row text is empty.
juce::String SamplerSettings::rowTextFor (const juce::String& sampleName) const
{
    auto* table = SampleManager::getInstance();
    const auto path = table != nullptr && sampleName.isNotEmpty() ? table->getPath (sampleName) : juce::String();
    return path.isEmpty() ? juce::String() : juce::File (path).getFileNameWithoutExtension();
}

void SamplerSettings::rebuildSampleList (bool dropNoTrack)
{
    samplesList.refreshItems();

    // A track the engine could not load leaves through removeTrack, which renumbers the tracks
    // behind it, so that row i keeps standing for "track_" + i.
    if (dropNoTrack)
    {
        // The removals below come back to handleStackChange, which would delete rows of a list
        // that is not filled yet; the flag makes it ignore them.
        const juce::ScopedValueSetter<bool> quiet (rebuilding, true);
        // Searches from the start again after a removal, as renumbering changes the properties and
        // their indexes. With a in track_0, noTrack in track_1 and b in track_2, one pass leaves a
        // and b as track_0 and track_1; the next finds nothing and ends the loop.
        for (bool removed = true; removed;)
        {
            removed = false;
            for (int i = 0; i < stackTree.getNumProperties(); ++i)
            {
                const auto name = stackTree.getPropertyName (i).toString();
                if (isTrackProperty (name) && stackTree.getProperty (name).toString() == noTrack)
                {
                    removeTrack (name);
                    removed = true;
                    break;
                }
            }
        }
    }

    for (const auto number : trackNumbersOf (stackTree))
        samplesList.addItem (rowTextFor (stackTree.getProperty (trackName (number)).toString()));

    if (samplesList.getNumItems() == 0)
    {
        selectTrack (noTrack);
        return;
    }
    samplesList.selectItem (0);
    selectTrack (trackOfRow (0));
}

// A tree gives its properties in the order they were added, so the numbers are sorted, and as
// integers: track_10 comes after track_2. An invalid tree has no properties and gives an empty
// list.
std::vector<int> SamplerSettings::trackNumbersOf (const juce::ValueTree& stack)
{
    std::vector<int> numbers;
    for (int i = 0; i < stack.getNumProperties(); ++i)
        if (const auto name = stack.getPropertyName (i).toString(); isTrackProperty (name))
            numbers.push_back (trackNumberOf (name));
    std::sort (numbers.begin(), numbers.end());
    return numbers;
}

juce::String SamplerSettings::trackOfRow (int row) const
{
    // The rows show the stack's tracks in the order of their numbers, which can have gaps.
    const auto numbers = trackNumbersOf (stackTree);
    // With tracks 0, 2 and 5, row 1 is track_2, while row 3 and row -1 give noTrack.
    return juce::isPositiveAndBelow (row, (int) numbers.size()) ? trackName (numbers[(size_t) row]) : noTrack;
}

int SamplerSettings::rowOfTrack (int number) const
{
    // lower_bound also answers for a number that is gone: with 0, 2 and 5, track 2 is row 1, and
    // after its removal 0 and 5 still give 1. handleStackChange relies on this to find the row to
    // delete.
    const auto numbers = trackNumbersOf (stackTree);
    return (int) (std::lower_bound (numbers.begin(), numbers.end(), number) - numbers.begin());
}

// Shows a track of the current stack by copying it into previewTrack and loading it into the
// waveform. The list's selected row is not moved here; callers see to that.
void SamplerSettings::selectTrack (const juce::String& name)
{
    auto previewTrack = root->getChildWithName ("previewTrack");
    if (name == noTrack || ! padTree.isValid() || ! stackTree.isValid())
    {
        if (previewTrack.isValid())
        {
            previewTrack.setPropertyExcludingListener (this, "previewTrackID", noTrack, nullptr);
            previewTrack.setPropertyExcludingListener (this, "previewTrackName", noTrack, nullptr);
        }
        waveform.loadFile (noTrack);
        waveform.setRange (0.0f, 100.0f);
        return;
    }

    const auto value = stackTree.getProperty (name, noTrack).toString();
    const auto start = stackTree.getProperty (name + "StartPosition", "0").toString();
    const auto end = stackTree.getProperty (name + "EndPosition", "100").toString();
    const auto gain = (float) (double) stackTree.getProperty (name + "NormalizedGain", "1.0");

    if (previewTrack.isValid())
    {
        // Track, pad, bank and gain go in ahead of the name, so a listener that acts on the name
        // finds them up to date. The trims follow as changes of their own.
        previewTrack.setPropertyExcludingListener (this, "previewTrackID", name, nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewButtonName", padTree.getType().toString(), nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewBankName", stackTree.getType().toString(), nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewGain", (double) gain, nullptr);
        // Removed first so that showing the same sample again still reaches the engine.
        previewTrack.removeProperty ("previewTrackName", nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewTrackName", value, nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewStartPosition", start, nullptr);
        previewTrack.setPropertyExcludingListener (this, "previewEndPosition", end, nullptr);
    }

    auto* table = SampleManager::getInstance();
    const auto path = table != nullptr && value.isNotEmpty() ? table->getPath (value) : juce::String();
    waveform.loadFile (path.isEmpty() ? noTrack : path);
    waveform.setRange (start.getFloatValue(), end.getFloatValue());
}

juce::String SamplerSettings::copyIntoSamplesFolder (const juce::File& file)
{
    const auto samples = getSamplesFolder();
    auto* table = SampleManager::getInstance();
    // A name counts as taken when the table holds it too, even if the folder has no such file;
    // otherwise the new entry would overwrite another sample's path and gain.
    const auto name = SampleImport::freeName (file, samples, [table] (const juce::String& candidate) {
        return table != nullptr && table->hasSample (candidate);
    });
    const auto copy = samples.getChildFile (name);
    if (! file.copyFileTo (copy))
    {
        tellUser (translateText ("File Could Not Be Copied"),
                  translateText ("The sample could not be copied into the samples folder:") + "\n"
                      + file.getFullPathName() + "\n" + copy.getFullPathName());
        return {};
    }
    // Known to the table before any stack names it, so that the engine finds its path and
    // analyses it (gain -1) when the track is written.
    if (table != nullptr)
        table->setItems ([&] (JsonTable::ItemSetter& items) {
            items.setItemProperty (name, SampleManager::pathKey, copy.getFullPathName());
            items.setItemProperty (name, SampleManager::gainKey, -1.0);
        });
    // JUCE reports a property change only when the value differs, so the flag must be set back
    // before another copy is reported.
    auto browserUpdate = root->getChildWithName ("browserUpdate");
    if (browserUpdate.isValid())
        browserUpdate.setPropertyExcludingListener (this, "updateBrowser", "1", nullptr);
    return copy.getFullPathName();
}

// Writes a track into a stack and returns true if it is still there afterwards. An empty pad means
// the shown pad, an empty bank the shown bank. The writes leave this page out, so the caller adds
// the row. A file outside the samples folder is copied in first, because the stack keeps just the
// file name.
bool SamplerSettings::addSampleToStack (const juce::String& track, const juce::String& path, const juce::String& pad,
                                        const juce::String& bank)
{
    const bool padGiven = pad.isNotEmpty();
    if (padGiven ? ! stackTree.isValid() : ! padTree.isValid())
        return false;
    if (! juce::File::isAbsolutePath (path))
        return false;

    const auto stackName = bank.isNotEmpty() ? juce::Identifier (bank) : stackTree.getType();
    const auto owner = padGiven ? root->getChildWithName (pad) : padTree;
    auto stack = stackName.isValid() ? owner.getChildWithName (stackName) : juce::ValueTree();
    // A profile must load again what the program saved in it.
    static_assert (ModelTree::maxTracksPerStack == 256, "the message names the number");
    // Tested before the copy, so a full stack leaves no stray file in the samples folder. With 255
    // tracks one more is accepted, with 256 none.
    if ((int) trackNumbersOf (stack).size() >= ModelTree::maxTracksPerStack)
    {
        tellUser (translateText ("Sample Stack Full"), translateText ("A sample stack holds at most 256 tracks."));
        return false;
    }

    juce::File file (path);
    if (! SampleImport::isInsideSamplesFolder (file, getSamplesFolder()))
    {
        const auto copy = copyIntoSamplesFolder (file);
        if (copy.isEmpty())
            return false;
        file = juce::File (copy);
    }

    if (stack.isValid())
    {
        // Trims first: a listener that loads the track on its name property finds them in place.
        stack.setPropertyExcludingListener (this, track + "StartPosition", "0", nullptr);
        stack.setPropertyExcludingListener (this, track + "EndPosition", "100", nullptr);
        stack.setPropertyExcludingListener (this, track, file.getFileName(), nullptr);
    }

    // Listeners run inside the write, so one that could not load the file may have replaced the
    // value with noTrack by now. A missing stack reads as empty and fails here too.
    if (stack.getProperty (track).toString() != file.getFileName())
        return false;
    if (! padGiven || padTree.getType().toString() == pad)
        selectTrack (track);
    return true;
}

void SamplerSettings::removeTrack (const juce::String& name)
{
    if (! padTree.isValid() || ! stackTree.isValid())
        return;
    // handleStackChange ignores these suffix properties; the row goes when the bare name is
    // removed. None may stay behind, as the next track moved onto this number would inherit its
    // fades.
    for (const auto* suffix :
         { "StartPosition", "EndPosition", "StartFadePosition", "EndFadePosition", "NormalizedGain" })
        stackTree.removeProperty (name + suffix, nullptr);
    stackTree.removeProperty (name, nullptr);

    // Closes the hole up to the next gap: of 0, 1, 2 and 4, removing 1 moves 2 to 1 and leaves 4,
    // since there is no 3. Going upwards, a move frees the name that the following one fills.
    for (int m = trackNumberOf (name) + 1; stackTree.hasProperty (trackName (m)); ++m)
        moveTrack (trackName (m - 1), trackName (m));
}

void SamplerSettings::moveTrack (const juce::String& newName, const juce::String& oldName)
{
    // The list already lost the removed track's row and the rows behind it moved up with it.
    const juce::ScopedValueSetter<bool> quiet (movingTracks, true);
    // Read before anything is written. A missing gain becomes -1, the value that asks for
    // analysis.
    const auto start = stackTree.getProperty (oldName + "StartPosition", "0");
    const auto end = stackTree.getProperty (oldName + "EndPosition", "100");
    const auto value = stackTree.getProperty (oldName);
    const auto gain = stackTree.getProperty (oldName + "NormalizedGain", "-1");

    stackTree.setPropertyExcludingListener (this, newName + "StartPosition", start, nullptr);
    stackTree.setPropertyExcludingListener (this, newName + "EndPosition", end, nullptr);
    stackTree.setPropertyExcludingListener (this, newName + "NormalizedGain", gain, nullptr);
    for (const auto* fade : { "StartFadePosition", "EndFadePosition" })
        if (stackTree.hasProperty (oldName + fade))
            stackTree.setPropertyExcludingListener (this, newName + fade, stackTree.getProperty (oldName + fade),
                                                    nullptr);
    stackTree.setPropertyExcludingListener (this, newName, value, nullptr);

    for (const auto* suffix :
         { "StartPosition", "EndPosition", "NormalizedGain", "StartFadePosition", "EndFadePosition" })
        stackTree.removeProperty (oldName + suffix, nullptr);
    stackTree.removeProperty (oldName, nullptr);
}

// The trim goes to previewTrack alone; the stack's own property is not written here. It is stored
// as text, like the trims selectTrack writes.
void SamplerSettings::setPreviewPosition (const juce::Identifier& property, float percent)
{
    auto previewTrack = root->getChildWithName ("previewTrack");
    if (previewTrack.isValid())
        previewTrack.setPropertyExcludingListener (this, property, juce::String (percent), nullptr);
}

void SamplerSettings::setPreviewStartPosition (float percent)
{
    setPreviewPosition ("previewStartPosition", percent);
}

void SamplerSettings::setPreviewEndPosition (float percent)
{
    setPreviewPosition ("previewEndPosition", percent);
}

std::shared_ptr<PlaybackEngine> SamplerSettings::findEngine()
{
    auto* services = MainContentServices::findFor (*this);
    return services != nullptr ? services->getPlaybackEngine() : nullptr;
}

void SamplerSettings::tellUser (const juce::String& title, const juce::String& message)
{
    if (showMessage)
        showMessage (title, message);
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, translateText ("OK"),
                                                nullptr, nullptr);
}

void SamplerSettings::showUnsupportedFile()
{
    tellUser (translateText ("Audio File Not Supported"),
              translateText ("The file you added is not currently supported by Ravix."));
}

int SamplerSettings::freeTrackNumber (const juce::ValueTree& stack)
{
    // Past the highest number: the numbers can have gaps, and a track the engine could not load
    // still holds its number.
    const auto numbers = trackNumbersOf (stack);
    // Tracks 0, 1 and 4 give 5; an empty or invalid stack gives 0.
    return numbers.empty() ? 0 : numbers.back() + 1;
}

void SamplerSettings::addChosenFile (const juce::File& file)
{
    // Taken before the add: the new track has the highest number, so its row comes last, right
    // after the present ones. The row is added here because the stack was written without telling
    // this page.
    const int row = samplesList.getNumItems();
    if (! addSampleToStack (trackName (freeTrackNumber (stackTree)), file.getFullPathName(), {}, {}))
        return;
    samplesList.addItem (file.getFileNameWithoutExtension());
    samplesList.selectItem (row);
}

// Adds files one after another and stops at the first that cannot be read, keeping those already
// added. Without an engine just the path is tested.
void SamplerSettings::addDroppedItems (const juce::StringArray& items)
{
    const auto engine = findEngine();
    for (const auto& item : items)
    {
        const auto text = item.trim();
        if (text.isEmpty())
            continue;
        if (! juce::File::isAbsolutePath (text) || (engine != nullptr && ! engine->canReadFile (juce::File (text))))
        {
            showUnsupportedFile();
            return;
        }
        addChosenFile (juce::File (text));
    }
}

// A bit is cleared before its action runs, so that a change message arriving meanwhile does not
// repeat it. Several bits may be set at once and are handled in this order.
void SamplerSettings::handleSamplesList()
{
    auto& events = samplesList.eventFlags;
    if ((events & DynamicItemListComponent::rowClickedBit) != 0)
    {
        events &= ~DynamicItemListComponent::rowClickedBit;
        selectTrack (trackOfRow (samplesList.getSelectedIndex()));
    }
    if ((events & DynamicItemListComponent::addClickedBit) != 0)
    {
        events &= ~DynamicItemListComponent::addClickedBit;
        // The chooser answers later, when the page may be gone; the SafePointer is null by then. A
        // cancelled dialog returns an empty File and is ignored.
        const auto chosen = [safe = juce::Component::SafePointer<SamplerSettings> (this)] (const juce::File& file) {
            if (safe != nullptr && file != juce::File())
                safe->addChosenFile (file);
        };
        if (fileChooser)
        {
            fileChooser (chosen);
        }
        else
        {
            // Kept in a member because launchAsync returns at once and the chooser has to live
            // until the callback.
            openChooser = std::make_unique<juce::FileChooser> (translateText ("Select A Sample Track"), juce::File(),
                                                               "*.wav;*.mp3");
            openChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                      [chosen] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
        }
    }
    if ((events & DynamicItemListComponent::droppedBit) != 0)
    {
        events &= ~DynamicItemListComponent::droppedBit;
        addDroppedItems (samplesList.droppedItems);
    }
}

void SamplerSettings::handleWaveform()
{
    auto& events = waveform.eventFlags;
    const int row = samplesList.getSelectedIndex();
    if ((events & WaveformDisplay::droppedBit) != 0)
    {
        events &= ~WaveformDisplay::droppedBit;
        addDroppedItems ({ waveform.droppedFile });
    }
    if ((events & WaveformDisplay::startReleasedBit) != 0)
    {
        events &= ~WaveformDisplay::startReleasedBit;
        if (row > -1)
            setPreviewStartPosition (waveform.start);
    }
    if ((events & WaveformDisplay::endReleasedBit) != 0)
    {
        events &= ~WaveformDisplay::endReleasedBit;
        if (row > -1)
            setPreviewEndPosition (waveform.end);
    }
    if ((events & WaveformDisplay::deleteClickedBit) != 0)
    {
        events &= ~WaveformDisplay::deleteClickedBit;
        if (row > -1)
        {
            removeTrack (trackOfRow (row));
            // handleStackChange has deleted the row by now, so the count is one lower. Of three
            // rows, deleting row 1 puts the following track there and shows it; deleting row 2
            // leaves two rows, and the preview is set to noTrack.
            if (row < samplesList.getNumItems())
            {
                samplesList.selectItem (row);
                selectTrack (trackOfRow (row));
            }
            else
            {
                selectTrack (noTrack);
            }
        }
    }
}

void SamplerSettings::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bankList)
        selectBank();
    else if (source == &buttonList)
        selectPad();
    else if (source == &functionList)
        writeListRow ("playbackMode", functionList);
    else if (source == &playOrderList)
        writeListRow ("playOrder", playOrderList);
    else if (source == &samplesList)
        handleSamplesList();
    else if (source == &waveform)
        handleWaveform();
}

void SamplerSettings::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto name = property.toString();
    if (tree == selectedContextTree)
    {
        if (! name.contains ("selectedSampleStack"))
            return;
        const auto value = tree.getProperty (property).toString();
        if (! value.contains ("sampleStack"))
            return;
        for (size_t bank = 0; bank < bankNames.size(); ++bank)
            if (bankNames[bank].toString() == value)
                bankList.selectItem ((int) bank, juce::sendNotification);
    }
    else if (tree == stackTree && stackTree.isValid())
    {
        // The listener on padTree hears the pad's other stacks as well; this branch lets through
        // the shown one, whose rows are in the list.
        handleStackChange (property);
    }
    else if (tree == recordNotificationTree)
    {
        // The file name is the trigger, so buttonName and bankName must be written before it. The
        // same path written twice raises no change.
        if (name.contains ("filename"))
            handleRecording();
    }
    else if (tree == sampleDropTree)
    {
        if (name.contains ("filename"))
            handlePadDrop();
    }
    else if (tree == volatileTree)
    {
        if (name.contains ("deleteSampleTracksButtonName"))
            handleClearRequest();
    }
}

void SamplerSettings::handleStackChange (const juce::Identifier& property)
{
    // In both states the page is changing the tracks itself and looks after the rows, so the
    // message must not touch them.
    if (rebuilding || movingTracks)
        return;
    const auto name = property.toString();
    if (name.contains ("playbackMode"))
        functionList.selectItem ((int) stackTree.getProperty (property), juce::dontSendNotification);
    if (name.contains ("playOrder"))
        playOrderList.selectItem ((int) stackTree.getProperty (property), juce::dontSendNotification);
    if (! isTrackProperty (name))
        return;

    const auto value = stackTree.getProperty (property).toString();
    // A removed track no longer counts among the numbers, so its row is where it stood.
    const int row = rowOfTrack (trackNumberOf (name));
    auto& rows = samplesList.getList();
    if (value.isEmpty())
    {
        rows.deleteItem (row);
        if (samplesList.getNumItems() == 0)
            selectTrack (noTrack);
    }
    else if (value == noTrack)
    {
        // Removing the property brings this method back with an empty value, and that call deletes
        // the row.
        removeTrack (name);
    }
    else
    {
        int selected = samplesList.getSelectedIndex();
        // More tracks than rows means that the property is new; otherwise a known track got
        // another sample. With rows for 0 and 2, writing track_1 inserts at row 1, and a selection
        // on row 1 moves to 2.
        if (rows.items.size() < (int) trackNumbersOf (stackTree).size())
        {
            // A new track: its row goes where its number stands, and the selection stays on its track.
            rows.items.insert (row, rowTextFor (value));
            rows.updateContent();
            if (selected >= row)
                samplesList.selectItem (++selected);
        }
        else
        {
            rows.renameItem (row, rowTextFor (value));
        }

        if (selected == row)
        {
            selectTrack (name);
        }
        else if (selected == -1 && samplesList.getNumItems() > 0)
        {
            samplesList.selectItem (0);
            selectTrack (trackOfRow (0));
        }
    }
}

void SamplerSettings::handleRecording()
{
    const auto pad = recordNotificationTree.getProperty ("buttonName").toString();
    const auto bank = recordNotificationTree.getProperty ("bankName").toString();
    const auto path = recordNotificationTree.getProperty ("filename").toString();
    if (pad.isEmpty() || bank.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const auto name = juce::File (path).getFileName();

    // Entered in the table before the stack names it, as rowTextFor needs the path when the change
    // comes back. The gain is 1 here rather than the -1 that asks for analysis.
    if (auto* table = SampleManager::getInstance())
        table->setItems ([&] (JsonTable::ItemSetter& items) {
            items.setItemProperty (name, SampleManager::pathKey, path);
            items.setItemProperty (name, SampleManager::gainKey, 1.0);
        });

    auto stack = root->getChildWithName (pad).getChildWithName (bank);
    if (stack.isValid())
    {
        // Plain setProperty, unlike in addSampleToStack, so for a shown stack handleStackChange
        // hears the write and adds or renames the row. The bare track_0 comes last, after its gain
        // and trims.
        stack.setProperty ("track_0NormalizedGain", 1.0, nullptr);
        stack.setProperty ("track_0StartPosition", "0", nullptr);
        stack.setProperty ("track_0EndPosition", "100", nullptr);
        stack.setProperty ("track_0", name, nullptr);
    }

    // Needed when track_0 already had this name, as an unchanged value raises no change; it also
    // moves the selection to the recording.
    if (padTree.getType().toString() == pad && stackTree.getType().toString() == bank)
    {
        samplesList.selectItem (0);
        selectTrack (trackOfRow (0));
    }
}

void SamplerSettings::handlePadDrop()
{
    const auto pad = sampleDropTree.getProperty ("buttonName").toString();
    const auto path = sampleDropTree.getProperty ("filename").toString();
    const auto engine = findEngine();
    if (engine == nullptr || ! stackTree.isValid())
        return;
    if (! juce::File::isAbsolutePath (path) || ! engine->canReadFile (juce::File (path)))
    {
        showUnsupportedFile();
        return;
    }

    if (! PlaybackEngine::padNames.contains (pad)
        || ! PlaybackEngine::bankNames.contains (stackTree.getType().toString()))
        return;
    const auto target = root->getChildWithName (pad).getChildWithName (stackTree.getType());
    const int row = samplesList.getNumItems();
    // The number comes from the target stack, which may belong to a pad that is not shown. A row
    // is added only when that pad is the shown one; the bank matches already, as an empty bank
    // means the shown one.
    if (addSampleToStack (trackName (freeTrackNumber (target)), path, pad, {}) && padTree.getType().toString() == pad)
    {
        samplesList.addItem (juce::File (path).getFileNameWithoutExtension());
        samplesList.selectItem (row);
    }
}

void SamplerSettings::handleClearRequest()
{
    // The button name starts the request, so the bank name has to be in place by then.
    const auto pad = volatileTree.getProperty ("deleteSampleTracksButtonName").toString();
    if (pad.isEmpty())
        return;
    const auto bank = volatileTree.getProperty ("deleteSampleTracksBankName").toString();
    if (bank.isEmpty())
        return;
    auto stack = root->getChildWithName (pad).getChildWithName (bank);
    // From the end, because a removal shifts the later properties down. Every property goes,
    // playbackMode and playOrder included, so a shown stack falls back to the first row in both
    // lists.
    for (int i = stack.getNumProperties(); --i >= 0;)
        stack.removeProperty (stack.getPropertyName (i), nullptr);
    // Whatever order the tracks stood in, the shown stack ends empty.
    if (stack.isValid() && stack == stackTree)
        rebuildSampleList (false);
}

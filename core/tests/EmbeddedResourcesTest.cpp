/*
 * Checks the resources built into the program: that they are found by name, and that their content
 * has the form the rest of the application reads. Two small helpers turn a resource into bytes or
 * text and give an empty result for an unknown name, so a missing resource shows as a failed
 * decode or parse. Tests over whole kinds of resource walk listedResources and choose by the
 * ending of the name, while tables pin sizes and values for chosen ones. Default profiles are
 * opened as archives, microphone profiles and presets as XML, effect styles as JSON and language
 * packs line by line.
 */
#include "ListedResources.h"

#include "core/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <iterator>
#include <memory>
#include <string>

// Each step multiplies the hash so far by 31 and adds the next byte: "ab" gives 97 * 31 + 98 =
// 3105. The empty name gives 0.
TEST (EmbeddedResources, HashFollowsSignedBytes)
{
    struct Case
    {
        const char* name;
        unsigned int hash;
    };
    const Case cases[] = {
        { "", 0u },
        { "a", 97u },
        { "ab", 97u * 31u + 98u },
        // 0xE9 counts as -23, so the hash differs from an unsigned reading.
        { "\xE9", static_cast<unsigned int> (-23) },
        { "ZH_tr", 0x0516712fu },
    };
    // 0xE9 is 233 unsigned and 233 - 256 = -23 signed, which wraps to 4294967273. The result has
    // to be the same on platforms where plain char is unsigned.
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedResources::hashName (c.name), c.hash) << c.name;
}

TEST (EmbeddedResources, FindsBuiltInLanguagePack)
{
    // Starts at -1, so a lookup that left the size alone would fail the check below.
    int size = -1;
    const char* data = EmbeddedResources::find ("ZH_tr", size);
    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 0);
    const std::string text (data, static_cast<size_t> (size));
    // Only the header line is compared. A carriage return before the line feed would make it
    // differ, so this fixes the line ending too.
    EXPECT_EQ (text.substr (0, text.find ('\n')), "|phrase|ZH|ZHStatus|ZHNotes");
}

// Covers a null pointer, an empty name, the right letters in the wrong case both ways, and a name
// that does not exist.
TEST (EmbeddedResources, MissingNamesGiveNullAndZeroSize)
{
    for (const char* name : { static_cast<const char*> (nullptr), "", "zh_tr", "ZH_TR", "NoSuchThing_png" })
    {
        // Starts with a size that is not zero, because a failed lookup must reset it and not leave
        // the caller's old value.
        int size = 123;
        EXPECT_EQ (EmbeddedResources::find (name, size), nullptr) << (name ? name : "(null)");
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, FontsAreEmbedded)
{
    for (const char* name : { "PlayRegular_ttf", "PlayBold_ttf", "RajdhaniMedium_ttf" })
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
        // A lower bound, not the exact size: it catches an empty or cut-down font while allowing
        // the file to change.
        EXPECT_GT (size, 10000) << name;
    }
}

// Copies the bytes into a block of their own. An unknown name gives an empty block, which the
// image and XML readers turn into a failed check.
static juce::MemoryBlock resourceBytes (const char* name)
{
    int size = 0;
    const char* data = EmbeddedResources::find (name, size);
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

static juce::String resourceText (const char* name)
{
    // The length is passed on explicitly, so the text does not depend on a terminating zero in the
    // resource.
    const auto bytes = resourceBytes (name);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
}

// Resource names carry the file's ending after an underscore, so "fader_png" matches "_png". Upper
// and lower case are treated alike.
static bool endsWith (const juce::String& name, const char* suffix)
{
    return name.endsWithIgnoreCase (suffix);
}

TEST (EmbeddedResources, EveryListedResourceIsEmbedded)
{
    // Pins the length of the list: a resource added or removed has to be reflected here too.
    EXPECT_EQ (std::size (listedResources), 404u);
    for (const char* name : listedResources)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
    // These are checked for presence only, not for a size.
    for (const char* name : miniBlackMasks)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
    }
}

// Decodes each listed PNG in full, so a damaged picture is found here and not when a view first
// draws it.
TEST (EmbeddedResources, EveryPictureDecodes)
{
    for (const char* name : listedResources)
    {
        if (! endsWith (name, "_png"))
            continue;
        const auto bytes = resourceBytes (name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        EXPECT_TRUE (image.isValid()) << name;
        // Glow and selection masks are shapes on transparency; a mask without alpha lights nothing.
        if (juce::String (name).containsIgnoreCase ("mask"))
        {
            EXPECT_TRUE (image.hasAlphaChannel()) << name;
        }
    }
}

// Sizes are fixed per picture because they are not uniform: the selection masks are 1047 high over
// a board of 1045, and the mute mask is one pixel smaller each way than its button.
TEST (EmbeddedResources, PicturesHaveTheSizesTheirViewsExpect)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        { "RavixInteractiveMainImage_png", 1696, 1045 },
        { "RavixInteractiveMainImage_white_png", 1696, 1045 },
        { "Channel_1_Selection_Mask_png", 1696, 1047 },
        { "Effects_6_Selection_Mask_white_png", 1696, 1047 },
        { "ravix_mini_main_board_png", 2000, 2646 },
        { "ravix_mini_main_board_white_png", 2000, 2646 },
        { "Channel_4_Selection_Mask_mini_png", 1582, 2094 },
        { "Cough_Swear_Selection_Mask_mini_white_png", 2000, 2646 },
        { "rotary_encoder_knob_png", 162, 162 },
        { "rotary_encoder_ring_white_png", 162, 162 },
        { "fader_png", 100, 210 },
        { "mute_mask_png", 411, 237 },
        { "mute_button_png", 412, 238 },
        { "mute_button_mini_white_png", 412, 238 },
        { "scribbleBlank_png", 256, 128 },
        { "meterGradient_png", 238, 11 },
        { "welcome_png", 952, 606 },
        { "the_device_view_png", 952, 606 },
    };
    for (const auto& c : cases)
    {
        const auto bytes = resourceBytes (c.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        // A picture that is missing or cannot be decoded has width and height 0, so it fails here
        // with its name.
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

// Reads the local headers of a ZIP archive: entry names in order, and whether all are stored.
static juce::StringArray storedZipEntries (const juce::MemoryBlock& zip, bool& allStored)
{
    juce::StringArray names;
    // Stays true for data without a single entry, so the caller must compare the names as well.
    allStored = true;
    const auto* p = static_cast<const juce::uint8*> (zip.getData());
    size_t pos = 0;
    // A local header has 30 fixed bytes, and its signature is "PK" followed by 3 and 4. The length
    // is tested before the read. The walk ends at the central directory, whose signature is
    // different.
    while (pos + 30 <= zip.getSize() && juce::ByteOrder::littleEndianInt (p + pos) == 0x04034b50)
    {
        const auto method = juce::ByteOrder::littleEndianShort (p + pos + 8);
        const auto compressedSize = juce::ByteOrder::littleEndianInt (p + pos + 18);
        const auto nameLength = juce::ByteOrder::littleEndianShort (p + pos + 26);
        const auto extraLength = juce::ByteOrder::littleEndianShort (p + pos + 28);
        // Method 0 means stored without compression. One compressed entry turns the flag false for
        // the rest of the walk.
        allStored = allStored && method == 0;
        names.add (juce::String (reinterpret_cast<const char*> (p + pos + 30), nameLength));
        // Steps over header, name, extra field and data: an 11-character name, no extra field and
        // 100 bytes of data move on by 141. This needs the sizes in the local header; an archive
        // that gives them only after the data would end the walk early and fail the name
        // comparison.
        pos += 30u + nameLength + extraLength + compressedSize;
    }
    return names;
}

TEST (EmbeddedResources, DefaultProfilesAreStoredArchivesOfTheModelAndFourScribbles)
{
    for (const char* name : { "Default_ravix", "Default__Red_ravix", "Default__Teal_Blue_ravix",
                              "Default__Vaporwave_ravix", "Sleep_ravix" })
    {
        const auto bytes = resourceBytes (name);
        bool allStored = false;
        // Order counts as well as presence, because the entries are opened by index below: 0 is
        // the XML, 1 to 4 are the pictures.
        EXPECT_EQ (storedZipEntries (bytes, allStored).joinIntoString (","),
                   "profile.xml,scribble1.png,scribble2.png,scribble3.png,scribble4.png")
            << name;
        EXPECT_TRUE (allStored) << name;

        // The stream reads the block without copying it, and the archive reads from the stream, so
        // the three must be declared in this order to be destroyed in reverse.
        juce::MemoryInputStream stream (bytes, false);
        juce::ZipFile zip (stream);
        ASSERT_EQ (zip.getNumEntries(), 5) << name;
        std::unique_ptr<juce::InputStream> xmlStream (zip.createStreamForEntry (0));
        const auto xml = juce::parseXML (xmlStream->readEntireStreamAsString());
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_TRUE (xml->hasTagName ("ValueTreeRoot")) << name;
        EXPECT_TRUE (xml->hasAttribute ("version")) << name;
        // The default of -1 makes a missing attribute fail, while 0 is accepted as a device.
        EXPECT_TRUE (xml->getIntAttribute ("device", -1) >= 0) << name;
        // The trees a saved profile never holds.
        for (const char* absent : { "dspTree", "setupTree", "globalTree", "browserUpdate", "volatileTree" })
            EXPECT_EQ (xml->getChildByName (absent), nullptr) << name << " " << absent;
        const auto tree = juce::ValueTree::fromXml (*xml);
        // A missing child gives an invalid tree with no children, so this checks both that the
        // encoder exists and that it has six.
        EXPECT_EQ (tree.getChildWithName ("reverbEncoder").getNumChildren(), 6) << name;
        EXPECT_EQ (tree.getChildWithName ("sampleTopLeft").getProperty ("sampleTopLeftstate").toString(), "Empty");

        for (int i = 1; i < 5; ++i)
        {
            std::unique_ptr<juce::InputStream> png (zip.createStreamForEntry (i));
            const auto image = juce::ImageFileFormat::loadFrom (*png);
            EXPECT_EQ (image.getWidth(), 256) << name << " scribble " << i;
            EXPECT_EQ (image.getHeight(), 128) << name << " scribble " << i;
        }
    }
}

// The same three microphone kinds exist for both device names, and each kind must carry the same
// number in both.
TEST (EmbeddedResources, MicProfilesHoldTheThreeTreesAndTheirMicType)
{
    struct Case
    {
        const char* name;
        int micType;
    };
    const Case cases[] = {
        { "Ravix__Condenser_ravixMicProfile", 1 },    { "Ravix__Dynamic_ravixMicProfile", 0 },
        { "Ravix__Headset_ravixMicProfile", 2 },      { "Ravix_mini__Condenser_ravixMicProfile", 1 },
        { "Ravix_mini__Dynamic_ravixMicProfile", 0 }, { "Ravix_mini__Headset_ravixMicProfile", 2 },
    };
    for (const auto& c : cases)
    {
        const auto xml = juce::parseXML (resourceText (c.name));
        ASSERT_NE (xml, nullptr) << c.name;
        EXPECT_TRUE (xml->hasTagName ("MicProfileTree")) << c.name;
        // Stops here if the count is wrong, because the lines below use the children by index
        // without a null check.
        ASSERT_EQ (xml->getNumChildElements(), 3) << c.name;
        EXPECT_EQ (xml->getChildElement (0)->getTagName(), "dspTreeMicProfile");
        EXPECT_EQ (xml->getChildElement (1)->getTagName(), "setupTreeMicProfile");
        EXPECT_EQ (xml->getChildElement (2)->getTagName(), "micProfileUIMicProfile");
        // Dynamic microphones have type 0, so a default of 0 would hide a missing attribute; -1
        // cannot be confused with a real type.
        EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("MIC_TYPE", -1), c.micType) << c.name;
        // The spelling has to match the stored attribute letter for letter.
        EXPECT_TRUE (xml->getChildElement (0)->hasAttribute ("MIC_GATE_THRESOLD")) << c.name;
    }
}

TEST (EmbeddedResources, EffectStylesAndPresetsAreWellFormed)
{
    for (const char* name : listedResources)
    {
        if (endsWith (name, "_json"))
        {
            const auto style = juce::JSON::parse (resourceText (name));
            // Text that does not parse gives an empty value, and looking inside that gives null,
            // so one check covers both a broken file and missing parameters.
            auto* parameters = style["parameters"].getDynamicObject();
            ASSERT_NE (parameters, nullptr) << name;
            EXPECT_GT (parameters->getProperties().size(), 0) << name;
            for (const auto& p : parameters->getProperties())
                EXPECT_EQ (static_cast<int> (p.value["isIntType"]), 1) << name << " " << p.name.toString();
        }
        else if (endsWith (name, "_preset"))
        {
            const auto xml = juce::parseXML (resourceText (name));
            ASSERT_NE (xml, nullptr) << name;
            // "Big_Verb_preset" gives the stem "Big_Verb", which must be the root tag, and "Big
            // Verb", which must be the name attribute.
            const juce::String stem = juce::String (name).upToLastOccurrenceOf ("_", false, false);
            EXPECT_EQ (xml->getTagName(), stem) << name;
            EXPECT_EQ (xml->getStringAttribute ("name"), stem.replaceCharacter ('_', ' ')) << name;
            juce::StringArray groups;
            for (auto* child : xml->getChildIterator())
                groups.add (child->getTagName());
            // Joined into one string so that the order of the seven groups is checked together
            // with their names.
            EXPECT_EQ (groups.joinIntoString (","), "reverbEncoder,echoEncoder,pitchEncoder,genderEncoder,"
                                                    "megaphoneEffect,robotEffect,hardtuneEffect")
                << name;
        }
    }
    const auto hockey = juce::JSON::parse (resourceText ("REVERB_HOCKEY_ARENA_json"));
    // Spot values, so that files which are well formed but hold the wrong content are noticed as
    // well. The preset below keeps its numbers as text, so those are compared digit for digit.
    EXPECT_EQ (static_cast<int> (hockey["parameters"]["REVERB_DECAY"]["value"]), 150);
    const auto tank = juce::parseXML (resourceText ("Tank_preset"));
    EXPECT_EQ (tank->getChildByName ("reverbEncoder")->getStringAttribute ("REVERB_DECAY"), "3.00000000000000000000");
    EXPECT_EQ (tank->getChildByName ("reverbEncoder")->getStringAttribute ("REVERB_TYPE"), "9");
}

TEST (EmbeddedResources, LanguagePacksShareTheirKeysAndDebugReversesThem)
{
    auto rows = [] (const char* name) {
        juce::StringArray lines;
        lines.addLines (resourceText (name));
        // Drops blank lines, such as one after the last line break, so the row counts of the two
        // packs can be compared.
        lines.removeEmptyStrings();
        return lines;
    };
    const auto zh = rows ("ZH_tr");
    const auto debug = rows ("DEBUG_tr");
    ASSERT_GT (zh.size(), 100);
    EXPECT_EQ (zh[0], "|phrase|ZH|ZHStatus|ZHNotes");
    EXPECT_EQ (debug[0], "|phrase|DEBUG|DEBUGStatus|DEBUGNotes");
    // Both packs are indexed with the same row number below, so their lengths must agree first.
    ASSERT_EQ (zh.size(), debug.size());
    for (int i = 1; i < zh.size(); ++i)
    {
        // Field 0 is what stands before the first bar, field 1 the phrase and field 2 its
        // translation. The empty last argument means quote marks in a phrase are ordinary
        // characters.
        const auto zhFields = juce::StringArray::fromTokens (zh[i], "|", "");
        const auto debugFields = juce::StringArray::fromTokens (debug[i], "|", "");
        ASSERT_GE (zhFields.size(), 3) << zh[i];
        ASSERT_GE (debugFields.size(), 3) << debug[i];
        EXPECT_EQ (debugFields[1], zhFields[1]);
        juce::String reversed;
        // Puts each character in front of the earlier ones: "Mic" grows as "M", "iM", "ciM". It
        // moves by character and not by byte, so characters of several bytes stay whole.
        for (auto p = zhFields[1].getCharPointer(); ! p.isEmpty(); ++p)
            reversed = juce::String::charToString (*p) + reversed;
        // The debug translation is one fixed character and an underscore, followed by the reversed
        // phrase.
        EXPECT_EQ (debugFields[2], juce::String::fromUTF8 ("\xe6\x98\xaf_") + reversed);
    }
}

TEST (EmbeddedResources, DrawingsAreSvgDocuments)
{
    for (const char* name : listedResources)
    {
        if (! endsWith (name, "_svg"))
            continue;
        // Parsed as XML only, without drawing; the viewBox must be there because it states the
        // area the drawing covers.
        const auto xml = juce::parseXML (resourceText (name));
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_TRUE (xml->hasTagName ("svg")) << name;
        EXPECT_TRUE (xml->hasAttribute ("viewBox")) << name;
    }
    // The icon library's drawings become scribble-strip icons, where only dark pixels show.
    for (const char* name : { "headphone_svg", "level_svg", "lightbulb2_svg", "mic_svg", "mic3_svg", "music_svg",
                              "person_svg", "scale_svg" })
    {
        // Searched with its quote marks, so black has to appear as a complete attribute value; the
        // light grey below must not appear in any form.
        EXPECT_TRUE (resourceText (name).contains ("\"#000000\"")) << name;
        EXPECT_FALSE (resourceText (name).contains ("#d7d7d7")) << name;
    }
    // The add and delete drawings share a width of 6.72 but not a height: 6.72 against 0.5, so
    // neither can stand in for the other unnoticed.
    EXPECT_EQ (juce::parseXML (resourceText ("sample_add_svg"))->getStringAttribute ("viewBox"), "0 0 6.72 6.72");
    EXPECT_EQ (juce::parseXML (resourceText ("sample_delete_svg"))->getStringAttribute ("viewBox"), "0 0 6.72 0.5");
}

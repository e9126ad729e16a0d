#include "core/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iterator>
#include <memory>
#include <string>

TEST (EmbeddedResources, HashFollowsSignedBytes)
{
    struct Case { const char* name; unsigned int hash; };
    const Case cases[] = {
        { "", 0u },
        { "a", 97u },
        { "ab", 97u * 31u + 98u },
        // 0xE9 counts as -23, so the hash differs from an unsigned reading.
        { "\xE9", static_cast<unsigned int> (-23) },
        { "ZH_tr", 0x0516712fu },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedResources::hashName (c.name), c.hash) << c.name;
}

TEST (EmbeddedResources, FindsBuiltInLanguagePack)
{
    int size = -1;
    const char* data = EmbeddedResources::find ("ZH_tr", size);
    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 0);
    const std::string text (data, static_cast<size_t> (size));
    EXPECT_EQ (text.substr (0, text.find ('\n')), "|phrase|ZH|ZHStatus|ZHNotes");
}

TEST (EmbeddedResources, MissingNamesGiveNullAndZeroSize)
{
    for (const char* name : { static_cast<const char*> (nullptr), "", "zh_tr", "ZH_TR", "NoSuchThing_png" })
    {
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
        EXPECT_GT (size, 10000) << name;
    }
}

// Every resource the program looks up by name, as the embedded-file table lists them.
static const char* const listedResources[] = {
        "Channel_1_Selection_Mask_mini_white_png", "Channel_1_Selection_Mask_png",
        "Channel_1_Selection_Mask_white_png", "Channel_2_Selection_Mask_mini_white_png",
        "Channel_2_Selection_Mask_png", "Channel_2_Selection_Mask_white_png",
        "Channel_3_Selection_Mask_mini_white_png", "Channel_3_Selection_Mask_png",
        "Channel_3_Selection_Mask_white_png", "Channel_4_Selection_Mask_mini_white_png",
        "Channel_4_Selection_Mask_png", "Channel_4_Selection_Mask_white_png", "clear_mask_png",
        "clear_outline_png", "clear_png", "clear_white_png", "CONFIGURE_GREY_png", "CONFIGURE_png",
        "COUGH_BLEEP_GREY_png", "COUGH_BLEEP_png", "COUGH_GREY_png", "cough_mini_white_png", "COUGH_png",
        "cough_png", "cough_Selection_Mask_png", "cough_Selection_Mask_white_png",
        "Cough_Swear_Selection_Mask_mini_white_png", "cough_white_png", "effects1_png", "effects1_white_png",
        "effects2_png", "effects2_white_png", "effects3_png", "effects3_white_png", "effects4_png",
        "effects4_white_png", "effects5_png", "effects5_white_png", "effects6_png", "effects6_white_png",
        "Effects_1_Selection_Mask_png", "Effects_1_Selection_Mask_white_png", "Effects_2_Selection_Mask_png",
        "Effects_2_Selection_Mask_white_png", "Effects_3_Selection_Mask_png",
        "Effects_3_Selection_Mask_white_png", "Effects_4_Selection_Mask_png",
        "Effects_4_Selection_Mask_white_png", "Effects_5_Selection_Mask_png",
        "Effects_5_Selection_Mask_white_png", "Effects_6_Selection_Mask_png",
        "Effects_6_Selection_Mask_white_png", "EFFECTS_GREY_png", "effects_mask_png", "effects_outline_png",
        "EFFECTS_png", "fader_outline_png", "fader_png", "faderAltl_png", "faderIcon_png", "filter_mask_png",
        "filter_outline_png", "FullView_PNG", "fx_mask_png", "fx_outline_png", "fx_png", "fx_white_png",
        "gear_png", "GLOBAL_GREY_png", "GLOBAL_png", "hardtune_png", "hardtune_white_png", "ICONS_GREY_png",
        "ICONS_png", "LIGHTING_GREY_png", "LIGHTING_png", "main_background_png", "main_logo_png",
        "megaphone_png", "megaphone_white_png", "menuButtonBackground_mask_png", "menuButtonBackground_png",
        "meter_gradient_png", "meterGradient_png", "MIC_GREY_png", "mic_level_scale_png", "mic_png",
        "MIXER_GREY_png", "MIXER_png", "music_png", "mute_1_white_png", "mute_2_white_png", "mute_3_white_png",
        "mute_4_white_png", "mute_button_mini_white_png", "mute_button_png", "mute_button_white_png",
        "mute_chat_mask_png", "mute_chat_outline_png", "mute_chat_png", "mute_chat_white_png", "mute_mask_png",
        "mute_outline_png", "mute_png", "mute_white_png", "person_png", "premium_png", "PRESETS_GREY_png",
        "PRESETS_png", "PROFILES_GREY_png", "PROFILES_png", "ProfileTab_PNG", "ravix_app_icon_desktop3x_png",
        "ravix_app_icon_desktop_square_png", "Ravix_Beta_icon_desktop3x_png", "Ravix_Beta_icon_desktop_png",
        "ravix_mini_main_board_png", "ravix_mini_main_board_white_png", "ravix_perspective_png", "Ravix_png",
        "RavixInteractiveMainImage_png", "RavixInteractiveMainImage_white_png", "robot_png", "robot_white_png",
        "rotary_encoder_knob_png", "rotary_encoder_knob_white_png", "rotary_encoder_outline_png",
        "rotary_encoder_ring_png", "rotary_encoder_ring_white_png", "ROUTING_GREY_png", "ROUTING_png",
        "sample_bottomleft_mask_png", "sample_bottomleft_outline_png", "sample_bottomleft_png",
        "sample_bottomleft_white_png", "sample_bottomright_mask_png", "sample_bottomright_outline_png",
        "sample_bottomright_png", "sample_bottomright_white_png", "sample_topleft_mask_png",
        "sample_topleft_outline_png", "sample_topleft_png", "sample_topleft_white_png",
        "sample_topright_mask_png", "sample_topright_outline_png", "sample_topright_png",
        "sample_topright_white_png", "SAMPLER_GREY_png", "SAMPLER_png", "Samples_A_Selection_Mask_png",
        "Samples_A_Selection_Mask_white_png", "Samples_B_Selection_Mask_png",
        "Samples_B_Selection_Mask_white_png", "Samples_C_Selection_Mask_png",
        "Samples_C_Selection_Mask_white_png", "SAMPLES_GREY_png", "samples_mask_png", "samples_outline_png",
        "SAMPLES_png", "samplesA_png", "samplesA_white_png", "samplesB_png", "samplesB_white_png",
        "samplesC_png", "samplesC_white_png", "SamplesTab_PNG", "scribbleBlank_png", "swear_mask_png",
        "swear_mini_png", "swear_mini_white_png", "swear_outline_png", "swear_png", "swear_white_png",
        "SYSTEM_GREY_png", "SYSTEM_png", "the_broswer_panel_png", "the_configuration_view_png",
        "the_device_view_png", "the_ravix_app_png", "tutorial_bg_png", "welcome_png", "x_mask_png",
        "x_outline_png", "x_png", "x_titlebar_png", "about_svg", "add_svg", "analytics_svg", "ARROW_LEFT_svg",
        "ARROW_RIGHT_svg", "arrow_svg", "auto_svg", "baselinecheck24px_svg", "baselinecheck_box24px_svg",
        "baselinecheck_box_outline_blank24px_svg", "baselinedelete24px_svg", "baselinenote_add24px_svg",
        "baselinesave24px_svg", "bass_svg", "bell_svg", "Bilibili_logo_svg", "caution_1_svg", "caution_svg",
        "cd2_svg", "cd3_svg", "cd_svg", "chain_svg", "chat2_svg", "chat3_svg", "chat_svg", "click_svg",
        "control_svg", "copy_svg", "crop_svg", "cursor_svg", "delete_svg", "dimmed2_svg", "discord_svg",
        "download_svg", "Driver_Repair_icon02_svg", "Driver_repair_icon_svg", "drum_svg", "echo_svg",
        "edit2_svg", "edit_svg", "EXPANDER_svg", "fader2_svg", "fader_svg", "file2_svg", "file3_1_svg",
        "file3_svg", "file4_svg", "file_svg", "folder2_svg", "folder3_svg", "folder_svg", "gift_svg",
        "globe_svg", "guide_svg", "guitar_svg", "harp_svg", "headphone_svg", "Headphones_Icon_svg",
        "heart_svg", "home_svg", "icon_channel_1_svg", "icon_channel_2_svg", "icon_channel_3_svg",
        "icon_channel_4_svg", "Icon_NoLink_svg", "info_svg", "information_svg", "input_add_svg", "level_svg",
        "lightbulb2_svg", "lightbulb_svg", "lightning_svg", "link_Icon_svg", "list_svg", "lock_svg",
        "loop2_svg", "loop3_svg", "loop4_svg", "loop5_svg", "loop6_svg", "loop_svg", "mail_svg",
        "manage_folder_svg", "manual_svg", "menu_audio_svg", "menu_audio_text_path_svg", "menu_audio_text_svg",
        "menu_checkmark_svg", "menu_delete_svg", "menu_duplicate_svg", "menu_light_svg",
        "menu_light_text_path_svg", "menu_light_text_svg", "menu_new_svg", "menu_routing_svg",
        "menu_routing_text_path_svg", "menu_routing_text_svg", "menu_save_svg", "menu_system_svg",
        "menu_system_text_path_svg", "menu_system_text_svg", "meter_svg", "metronome_svg", "mic2_svg",
        "mic3_svg", "mic_level_scale_svg", "mic_setup_svg", "mic_svg", "money_svg", "music_svg", "newplay_svg",
        "nolight_path_svg", "nolight_svg", "note2_svg", "note_svg", "person_svg", "photo_svg", "play_svg",
        "premium_svg", "question_svg", "ravix_logo_svg", "ravxi_svg", "register_ravix_svg", "rings_svg",
        "rocksign_svg", "sample_add_svg", "sample_bl_svg", "sample_br_svg", "sample_delete_svg",
        "sample_down_svg", "sample_tl_svg", "sample_tr_svg", "sample_up_svg", "scale_svg", "search_svg",
        "setting_svg", "setup_wizard_svg", "shopping_svg", "shuffle_svg", "software_update_svg", "star_svg",
        "tambourine_svg", "tape_svg", "third_party_svg", "ticket_svg", "tube_svg", "Tutorial_svg",
        "upload_1_svg", "upload_svg", "usb1_svg", "usb2_svg", "usb_svg", "video2_svg", "video3_svg",
        "video_svg", "volume_svg", "waveform2_svg", "waveform4_svg", "waveform_svg", "web_support_svg",
        "white3_svg", "wifi_svg", "wrench_svg", "youtube_svg", "PlayBold_ttf", "PlayRegular_ttf",
        "RajdhaniMedium_ttf", "ECHO_CLASSIC_SLAP_json", "ECHO_EIGHTH_json", "ECHO_MULTITAP_2_json",
        "ECHO_PING_PONG_3_json", "ECHO_QUARTER_json", "ECHO_TRIPLET_json", "GENDER_MEDIUM_json",
        "GENDER_NARROW_json", "GENDER_WIDE_json", "HARDTUNE_COUNTRY_json", "HARDTUNE_NATURAL_json",
        "HARDTUNE_POP_json", "MEGAPHONE_BUZZ_CUTT_json", "MEGAPHONE_MEGAPHONE_json",
        "MEGAPHONE_ON_THE_PHONE_json", "MEGAPHONE_OVERDRIVE_json", "MEGAPHONE_RADIO_json",
        "MEGAPHONE_TWEED_json", "PITCH_NARROW_json", "PITCH_WIDE_json", "REVERB_CHAPEL_json",
        "REVERB_DARK_BLOOM_json", "REVERB_DEFAULT_json", "REVERB_HOCKEY_ARENA_json", "REVERB_LIBRARY_json",
        "REVERB_MUSIC_CLUB_json", "REVERB_REAL_PLATE_json", "ROBOT_1_json", "ROBOT_2_json", "ROBOT_3_json",
        "Big_Echo_preset", "Big_Verb_preset", "Comms_Radio_preset", "HardTune_Music_preset",
        "Kid_Robot_preset", "PitchDn_Echo_preset", "Tank_preset", "Default__Red_ravix",
        "Default__Teal_Blue_ravix", "Default__Vaporwave_ravix", "Default_ravix", "Sleep_ravix",
        "Ravix__Condenser_ravixMicProfile", "Ravix__Dynamic_ravixMicProfile", "Ravix__Headset_ravixMicProfile",
        "Ravix_mini__Condenser_ravixMicProfile", "Ravix_mini__Dynamic_ravixMicProfile",
        "Ravix_mini__Headset_ravixMicProfile", "DEBUG_tr", "ZH_tr", "mini_assets_zip",
        "Ravix_Stem_Recording_Template__Adobe_Audition_sesx"
};

// Selection masks of the Mini in its black skin, which the Mini's picture asks for beside
// the listed ones.
static const char* const miniBlackMasks[] = {
    "Channel_1_Selection_Mask_mini_png", "Channel_2_Selection_Mask_mini_png", "Channel_3_Selection_Mask_mini_png",
    "Channel_4_Selection_Mask_mini_png", "Cough_Swear_Selection_Mask_mini_png"
};

static juce::MemoryBlock resourceBytes (const char* name)
{
    int size = 0;
    const char* data = EmbeddedResources::find (name, size);
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

static juce::String resourceText (const char* name)
{
    const auto bytes = resourceBytes (name);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
}

static bool endsWith (const juce::String& name, const char* suffix)
{
    return name.endsWithIgnoreCase (suffix);
}

TEST (EmbeddedResources, EveryListedResourceIsEmbedded)
{
    EXPECT_EQ (std::size (listedResources), 404u);
    for (const char* name : listedResources)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
    for (const char* name : miniBlackMasks)
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
    }
}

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
            EXPECT_TRUE (image.hasAlphaChannel()) << name;
    }
}

TEST (EmbeddedResources, PicturesHaveTheSizesTheirViewsExpect)
{
    struct Case { const char* name; int width; int height; };
    const Case cases[] = {
        { "RavixInteractiveMainImage_png", 1696, 1045 }, { "RavixInteractiveMainImage_white_png", 1696, 1045 },
        { "Channel_1_Selection_Mask_png", 1696, 1047 }, { "Effects_6_Selection_Mask_white_png", 1696, 1047 },
        { "ravix_mini_main_board_png", 2000, 2646 }, { "ravix_mini_main_board_white_png", 2000, 2646 },
        { "Channel_4_Selection_Mask_mini_png", 1582, 2094 }, { "Cough_Swear_Selection_Mask_mini_white_png", 2000, 2646 },
        { "rotary_encoder_knob_png", 162, 162 }, { "rotary_encoder_ring_white_png", 162, 162 },
        { "fader_png", 100, 210 }, { "mute_mask_png", 411, 237 }, { "mute_button_png", 412, 238 },
        { "mute_button_mini_white_png", 412, 238 }, { "scribbleBlank_png", 256, 128 },
        { "meterGradient_png", 238, 11 }, { "welcome_png", 952, 606 }, { "the_device_view_png", 952, 606 },
    };
    for (const auto& c : cases)
    {
        const auto bytes = resourceBytes (c.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
}

// Reads the local headers of a ZIP archive: entry names in order, and whether all are stored.
static juce::StringArray storedZipEntries (const juce::MemoryBlock& zip, bool& allStored)
{
    juce::StringArray names;
    allStored = true;
    const auto* p = static_cast<const juce::uint8*> (zip.getData());
    size_t pos = 0;
    while (pos + 30 <= zip.getSize() && juce::ByteOrder::littleEndianInt (p + pos) == 0x04034b50)
    {
        const auto method = juce::ByteOrder::littleEndianShort (p + pos + 8);
        const auto compressedSize = juce::ByteOrder::littleEndianInt (p + pos + 18);
        const auto nameLength = juce::ByteOrder::littleEndianShort (p + pos + 26);
        const auto extraLength = juce::ByteOrder::littleEndianShort (p + pos + 28);
        allStored = allStored && method == 0;
        names.add (juce::String (reinterpret_cast<const char*> (p + pos + 30), nameLength));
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
        EXPECT_EQ (storedZipEntries (bytes, allStored).joinIntoString (","),
                   "profile.xml,scribble1.png,scribble2.png,scribble3.png,scribble4.png") << name;
        EXPECT_TRUE (allStored) << name;

        juce::MemoryInputStream stream (bytes, false);
        juce::ZipFile zip (stream);
        ASSERT_EQ (zip.getNumEntries(), 5) << name;
        std::unique_ptr<juce::InputStream> xmlStream (zip.createStreamForEntry (0));
        const auto xml = juce::parseXML (xmlStream->readEntireStreamAsString());
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_TRUE (xml->hasTagName ("ValueTreeRoot")) << name;
        EXPECT_TRUE (xml->hasAttribute ("version")) << name;
        EXPECT_TRUE (xml->getIntAttribute ("device", -1) >= 0) << name;
        // The trees a saved profile never holds.
        for (const char* absent : { "dspTree", "setupTree", "globalTree", "browserUpdate", "volatileTree" })
            EXPECT_EQ (xml->getChildByName (absent), nullptr) << name << " " << absent;
        const auto tree = juce::ValueTree::fromXml (*xml);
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

TEST (EmbeddedResources, MicProfilesHoldTheThreeTreesAndTheirMicType)
{
    struct Case { const char* name; int micType; };
    const Case cases[] = {
        { "Ravix__Condenser_ravixMicProfile", 1 }, { "Ravix__Dynamic_ravixMicProfile", 0 },
        { "Ravix__Headset_ravixMicProfile", 2 }, { "Ravix_mini__Condenser_ravixMicProfile", 1 },
        { "Ravix_mini__Dynamic_ravixMicProfile", 0 }, { "Ravix_mini__Headset_ravixMicProfile", 2 },
    };
    for (const auto& c : cases)
    {
        const auto xml = juce::parseXML (resourceText (c.name));
        ASSERT_NE (xml, nullptr) << c.name;
        EXPECT_TRUE (xml->hasTagName ("MicProfileTree")) << c.name;
        ASSERT_EQ (xml->getNumChildElements(), 3) << c.name;
        EXPECT_EQ (xml->getChildElement (0)->getTagName(), "dspTreeMicProfile");
        EXPECT_EQ (xml->getChildElement (1)->getTagName(), "setupTreeMicProfile");
        EXPECT_EQ (xml->getChildElement (2)->getTagName(), "micProfileUIMicProfile");
        EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("MIC_TYPE", -1), c.micType) << c.name;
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
            const juce::String stem = juce::String (name).upToLastOccurrenceOf ("_", false, false);
            EXPECT_EQ (xml->getTagName(), stem) << name;
            EXPECT_EQ (xml->getStringAttribute ("name"), stem.replaceCharacter ('_', ' ')) << name;
            juce::StringArray groups;
            for (auto* child : xml->getChildIterator())
                groups.add (child->getTagName());
            EXPECT_EQ (groups.joinIntoString (","), "reverbEncoder,echoEncoder,pitchEncoder,genderEncoder,"
                                                    "megaphoneEffect,robotEffect,hardtuneEffect") << name;
        }
    }
    const auto hockey = juce::JSON::parse (resourceText ("REVERB_HOCKEY_ARENA_json"));
    EXPECT_EQ (static_cast<int> (hockey["parameters"]["REVERB_DECAY"]["value"]), 150);
    const auto tank = juce::parseXML (resourceText ("Tank_preset"));
    EXPECT_EQ (tank->getChildByName ("reverbEncoder")->getStringAttribute ("REVERB_DECAY"), "3.00000000000000000000");
    EXPECT_EQ (tank->getChildByName ("reverbEncoder")->getStringAttribute ("REVERB_TYPE"), "9");
}

TEST (EmbeddedResources, LanguagePacksShareTheirKeysAndDebugReversesThem)
{
    auto rows = [] (const char* name)
    {
        juce::StringArray lines;
        lines.addLines (resourceText (name));
        lines.removeEmptyStrings();
        return lines;
    };
    const auto zh = rows ("ZH_tr");
    const auto debug = rows ("DEBUG_tr");
    ASSERT_GT (zh.size(), 100);
    EXPECT_EQ (zh[0], "|phrase|ZH|ZHStatus|ZHNotes");
    EXPECT_EQ (debug[0], "|phrase|DEBUG|DEBUGStatus|DEBUGNotes");
    ASSERT_EQ (zh.size(), debug.size());
    for (int i = 1; i < zh.size(); ++i)
    {
        const auto zhFields = juce::StringArray::fromTokens (zh[i], "|", "");
        const auto debugFields = juce::StringArray::fromTokens (debug[i], "|", "");
        ASSERT_GE (zhFields.size(), 3) << zh[i];
        ASSERT_GE (debugFields.size(), 3) << debug[i];
        EXPECT_EQ (debugFields[1], zhFields[1]);
        juce::String reversed;
        for (auto p = zhFields[1].getCharPointer(); ! p.isEmpty(); ++p)
            reversed = juce::String::charToString (*p) + reversed;
        EXPECT_EQ (debugFields[2], juce::String::fromUTF8 ("\xe6\x98\xaf_") + reversed);
    }
}

TEST (EmbeddedResources, DrawingsAreSvgDocuments)
{
    for (const char* name : listedResources)
    {
        if (! endsWith (name, "_svg"))
            continue;
        const auto xml = juce::parseXML (resourceText (name));
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_TRUE (xml->hasTagName ("svg")) << name;
        EXPECT_TRUE (xml->hasAttribute ("viewBox")) << name;
        // The framework's own reader must find shapes in it, since that is what draws it.
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr) << name;
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << name;
    }
    // The icon library's drawings become scribble-strip icons, where only dark pixels show.
    for (const char* name : { "headphone_svg", "level_svg", "lightbulb2_svg", "mic_svg", "mic3_svg", "music_svg",
                              "person_svg", "scale_svg" })
    {
        EXPECT_TRUE (resourceText (name).contains ("\"#000000\"")) << name;
        EXPECT_FALSE (resourceText (name).contains ("#d7d7d7")) << name;
    }
    EXPECT_EQ (juce::parseXML (resourceText ("sample_add_svg"))->getStringAttribute ("viewBox"), "0 0 6.72 6.72");
    EXPECT_EQ (juce::parseXML (resourceText ("sample_delete_svg"))->getStringAttribute ("viewBox"), "0 0 6.72 0.5");
}

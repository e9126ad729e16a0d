// The framework's sources carry a few mends of ours that make building a window cheaper
// (cmake/JucePatches.cmake); each must leave what the framework gives unchanged.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
// Texts that share long beginnings, differ only in case, or hold characters of several bytes,
// made in a shuffled order: a pool whose order went wrong would hand out two different
// Identifiers for one text.
TEST (FrameworkMends, OneTextIsOneIdentifierHoweverItIsMade)
{
    std::vector<juce::String> texts { "jcclr_1",
                                      "jcclr_10",
                                      "jcclr_1000a01",
                                      "jcclr_100",
                                      "Z",
                                      "z",
                                      "zz",
                                      juce::CharPointer_UTF8 ("\xc3\xa4"),
                                      juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9"),
                                      juce::CharPointer_UTF8 ("\xe2\x82\xac"),
                                      "mixer",
                                      "mixerA",
                                      "Mixer" };
    for (int i = 0; i < 200; ++i)
        texts.push_back ("id" + juce::String (i * 7919 % 1000));
    std::mt19937 order (7);
    std::shuffle (texts.begin(), texts.end(), order);

    std::vector<juce::Identifier> first;
    for (const auto& text : texts)
        first.emplace_back (text);
    std::shuffle (texts.begin(), texts.end(), order);
    for (const auto& text : texts)
    {
        const auto fromChars = juce::Identifier (text.toRawUTF8());
        const auto inside = "<" + text + ">";
        const auto fromRange = juce::Identifier (inside.getCharPointer() + 1,
                                                 inside.getCharPointer().findTerminatingNull() - 1);
        const auto match = std::find_if (first.begin(), first.end(),
                                         [&] (const auto& id) { return id.toString() == text; });
        ASSERT_NE (match, first.end()) << text;
        EXPECT_EQ (fromChars, *match) << text;
        EXPECT_EQ (fromRange, *match) << text;
        EXPECT_EQ (fromChars.getCharPointer().getAddress(), match->getCharPointer().getAddress()) << text;
    }
    EXPECT_NE (juce::Identifier ("Z"), juce::Identifier ("z"));
    EXPECT_NE (juce::Identifier ("jcclr_1"), juce::Identifier ("jcclr_10"));
}

TEST (FrameworkMends, ColoursAreFoundOnTheComponentThenItsParentsThenTheLook)
{
    juce::Component parent, child;
    parent.addChildComponent (child);
    const int id = juce::Label::textColourId;
    const auto fromLook = child.findColour (id);

    parent.setColour (id, juce::Colours::red);
    EXPECT_FALSE (child.isColourSpecified (id));
    EXPECT_EQ (child.findColour (id, true), juce::Colours::red);
    EXPECT_EQ (child.findColour (id, false), fromLook);

    child.setColour (id, juce::Colours::blue);
    EXPECT_TRUE (child.isColourSpecified (id));
    EXPECT_EQ (child.findColour (id, true), juce::Colours::blue);

    child.removeColour (id);
    EXPECT_EQ (child.findColour (id, true), juce::Colours::red);

    // Colours of other components set on other threads at the same time are kept apart.
    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([t, &wrong] {
            juce::Component own;
            for (int i = 0; i < 500; ++i)
            {
                own.setColour (0x7000000 + t * 1000 + i, juce::Colour ((juce::uint32) (0xff000000 + i)));
                if (own.findColour (0x7000000 + t * 1000 + i) != juce::Colour ((juce::uint32) (0xff000000 + i)))
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (wrong.load(), 0);
}

// A copied drawing paints and measures as its original, stroked and dashed.
TEST (FrameworkMends, ACopiedPathDrawsAsItsOriginal)
{
    for (const bool dashed : { false, true })
    {
        juce::DrawablePath original;
        juce::Path path;
        path.startNewSubPath (4.0f, 4.0f);
        path.quadraticTo (30.0f, 2.0f, 40.0f, 36.0f);
        path.lineTo (8.0f, 30.0f);
        original.setPath (path);
        original.setFill (juce::Colours::transparentBlack);
        original.setStrokeFill (juce::Colours::white);
        original.setStrokeType (
            juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        if (dashed)
            original.setDashLengths ({ 4.0f, 3.0f });

        const auto copy = original.createCopy();
        EXPECT_EQ (copy->getDrawableBounds(), original.getDrawableBounds()) << "dashed " << dashed;
        EXPECT_EQ (copy->getBounds(), original.getBounds()) << "dashed " << dashed;

        const auto draw = [] (const juce::Drawable& d) {
            juce::Image image (juce::Image::ARGB, 48, 48, true);
            juce::Graphics g (image);
            d.draw (g, 1.0f);
            return image;
        };
        const auto a = draw (original), b = draw (*copy);
        int differing = 0, drawn = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
            {
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
                drawn += a.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
            }
        EXPECT_GT (drawn, 50) << "dashed " << dashed;
        EXPECT_EQ (differing, 0) << "dashed " << dashed;
    }
}

#if JUCE_LINUX
// The kerning search is skipped only for faces without a kerning table: a face with one still
// moves "AV" closer than its two letters apart.
TEST (FrameworkMends, AFaceWithAKerningTableStillKerns)
{
    const juce::File file ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (! file.existsAsFile())
        GTEST_SKIP() << "no DejaVu Sans on this system";
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    const auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    ASSERT_NE (face, nullptr);
    const auto font = juce::Font (face).withHeight (40.0f);
    EXPECT_LT (font.getStringWidthFloat ("AV"), font.getStringWidthFloat ("A") + font.getStringWidthFloat ("V") - 1.0f);
}
#endif
} // namespace

#if ! JUCE_WINDOWS
// A child process gets the arguments and the output streams asked for, its exit code is read,
// and a program that does not exist cannot be started.
TEST (FrameworkMends, AChildProcessRunsItsProgramWithTheStreamsAskedFor)
{
    struct Case
    {
        int streams;
        const char* output;
    };
    for (const auto& c :
         { Case { juce::ChildProcess::wantStdOut, "out\n" }, Case { juce::ChildProcess::wantStdErr, "err\n" },
           Case { juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr, "out\nerr\n" } })
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { "/bin/sh", "-c", "echo out; echo err >&2; exit 3" }, c.streams));
        EXPECT_EQ (child.readAllProcessOutput(), c.output) << c.streams;
        EXPECT_TRUE (child.waitForProcessToFinish (5000));
        EXPECT_EQ (child.getExitCode(), 3u);
    }

    juce::ChildProcess searched;
    ASSERT_TRUE (searched.start ("sh -c true"));
    EXPECT_TRUE (searched.waitForProcessToFinish (5000));
    EXPECT_EQ (searched.getExitCode(), 0u);

    juce::ChildProcess missing;
    EXPECT_FALSE (missing.start ("/no/such/program"));
    EXPECT_FALSE (missing.isRunning());
}
#endif

/*
 * Paints each component of a tree alone into an off-screen image, through a software renderer that
 * records the glyph outlines, and judges the texts by those records. The painting happens in
 * drawnGlyphsOf; check and measureHeights walk the tree with it, one gathering lines about
 * problems, the other a map of font heights. Paths relative to the root name the components in
 * both. In the map they also join two measurements, so a component whose path or text changes in
 * between drops out of the comparison.
 */
#include "TextFit.h"

#include <cmath>

namespace
{
// A software renderer that also notes where the glyphs land, in the painted component's
// coordinates. They are measured before any clipping, so a text cut by the component's edge
// shows its whole extent.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphRecorder (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        const auto& font = getFont();
        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyphNumber, outline);
        // Glyphs without ink, such as a space, count neither for the extent nor for the font
        // height.
        if (! outline.isEmpty())
        {
            const auto height = font.getHeight();
            // The typeface gives outlines for a font height of 1, so they are first scaled to the
            // font, then placed by the glyph's own transform and last by the renderer's current
            // one.
            const auto toComponent = stack->transform.getTransformWith (
                juce::AffineTransform::scale (height * font.getHorizontalScale(), height).followedBy (transform));
            inked = inked.getUnion (outline.getBoundsTransformed (toComponent));
            largestFont = juce::jmax (largestFont, height);
        }
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    juce::Rectangle<float> inked;
    float largestFont = 0.0f;
};

juce::String textOf (juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        return label->getText();
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        return button->getButtonText();
    return {};
}

juce::String pathOf (juce::Component& component, juce::Component& root)
{
    juce::StringArray names;
    // Walks up from the component and puts each name in front; the root is left out, so its own
    // path is empty.
    for (auto* each = &component; each != nullptr && each != &root; each = each->getParentComponent())
        names.insert (0, each->getName().isNotEmpty() ? each->getName() : juce::String ("<unnamed>"));
    return names.joinIntoString ("/");
}

struct Glyphs
{
    juce::Rectangle<float> inked;
    float largestFont = 0.0f;
};

// The glyphs of the component's own drawing (its children left out), in its coordinates.
Glyphs drawnGlyphsOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paint (g);
        component.paintOverChildren (g);
    }
    return { recorder.inked, recorder.largestFont };
}

juce::Rectangle<float> glyphsOf (juce::Component& component)
{
    return drawnGlyphsOf (component).inked;
}

void measureHeights (juce::Component& component, juce::Component& root, DrawnTextHeights& heights)
{
    // A hidden child takes its whole subtree out, while the root is measured even when hidden, so
    // a test need not show it.
    if ((! component.isVisible() && &component != &root) || component.getWidth() <= 0 || component.getHeight() <= 0)
        return;
    if (const auto glyphs = drawnGlyphsOf (component); glyphs.largestFont > 0.0f)
    {
        // A new key starts at 0, and components that share path and text share one entry, which
        // keeps the largest height.
        auto& height = heights[pathOf (component, root) + " \"" + textOf (component) + "\""];
        height = juce::jmax (height, glyphs.largestFont);
    }
    for (auto* child : component.getChildren())
        measureHeights (*child, root, heights);
}

juce::String describe (juce::Rectangle<float> area)
{
    return juce::String (area.getX(), 1) + ".." + juce::String (area.getRight(), 1) + " x "
           + juce::String (area.getY(), 1) + ".." + juce::String (area.getBottom(), 1);
}

// ToggleButton derives from Button, so it has to be ruled out explicitly; its text gets no
// clearance.
bool isPushButton (juce::Component& component)
{
    return dynamic_cast<juce::Button*> (&component) != nullptr
           && dynamic_cast<juce::ToggleButton*> (&component) == nullptr;
}

void check (juce::Component& component, juce::Component& root, float clearance, juce::StringArray& problems)
{
    if ((! component.isVisible() && &component != &root) || component.getWidth() <= 0 || component.getHeight() <= 0)
        return;

    if (const auto glyphs = glyphsOf (component); ! glyphs.isEmpty())
    {
        const auto name = pathOf (component, root) + " \"" + textOf (component) + "\" at " + describe (glyphs);
        // Outlines are measured exactly; half a pixel at an edge is antialiasing, not a cut.
        const auto margin = (isPushButton (component) ? clearance : 0.0f) - 0.5f;
        // With a clearance of 4, a push button 100 wide must keep its glyphs between 3.5 and 96.5;
        // for other components the margin is -0.5, which allows -0.5 to 100.5.
        if (glyphs.getX() < margin || glyphs.getRight() > (float) component.getWidth() - margin)
            problems.add (name + " does not fit the width " + juce::String (component.getWidth()));

        if (&component != &root)
        {
            // Moved into the parent's coordinates, where the siblings' bounds are, and widened
            // sideways only. JUCE paints later children over earlier ones, so the search starts
            // just after this component.
            const auto reach = (glyphs + component.getPosition().toFloat()).expanded (clearance, 0.0f);
            const auto& siblings = component.getParentComponent()->getChildren();
            for (int i = siblings.indexOf (&component) + 1; i < siblings.size(); ++i)
                if (auto* sibling = siblings.getUnchecked (i);
                    sibling->isVisible() && sibling->getBounds().toFloat().intersects (reach))
                    problems.add (name + " comes too close to " + pathOf (*sibling, root) + " at "
                                  + sibling->getBounds().toString());
        }
    }

    for (auto* child : component.getChildren())
        check (*child, root, clearance, problems);
}
} // namespace

juce::StringArray textsThatDoNotFit (juce::Component& root, float clearance)
{
    juce::StringArray problems;
    check (root, root, clearance, problems);
    return problems;
}

DrawnTextHeights drawnTextHeights (juce::Component& root)
{
    DrawnTextHeights heights;
    measureHeights (root, root, heights);
    return heights;
}

juce::StringArray textsThatDoNotFollowTheScale (const DrawnTextHeights& before, const DrawnTextHeights& after,
                                                float ratio)
{
    juce::StringArray problems;
    // A text found in only one map is passed over. Heights of 14 and then 20 at a ratio of 1.5
    // pass: 21 is expected and the tolerance is 0.5 + 0.75 = 1.25; 19 would be reported.
    for (const auto& [text, height] : before)
        if (const auto found = after.find (text); found != after.end())
            // Each height was rounded to whole pixels at its own scale.
            if (std::abs (found->second - height * ratio) > 0.5f + 0.5f * ratio)
                problems.add (text + " drawn " + juce::String (height, 1) + " high, then "
                              + juce::String (found->second, 1) + " instead of about "
                              + juce::String (height * ratio, 1));
    return problems;
}

juce::StringArray textsThatDoNotFollowTheScale (juce::Component& root, float ratio,
                                                const std::function<void()>& rescale)
{
    const auto before = drawnTextHeights (root);
    rescale();
    const auto after = drawnTextHeights (root);
    // A tree that draws next to no text would pass whatever its fonts do.
    if (after.size() < 5)
        return { "only " + juce::String ((int) after.size()) + " texts drawn" };
    return textsThatDoNotFollowTheScale (before, after, ratio);
}

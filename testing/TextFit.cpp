#include "TextFit.h"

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
        if (! outline.isEmpty())
        {
            const auto height = font.getHeight();
            const auto toComponent = stack->transform.getTransformWith (
                juce::AffineTransform::scale (height * font.getHorizontalScale(), height).followedBy (transform));
            inked = inked.getUnion (outline.getBoundsTransformed (toComponent));
        }
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    juce::Rectangle<float> inked;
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
    for (auto* each = &component; each != nullptr && each != &root; each = each->getParentComponent())
        names.insert (0, each->getName().isNotEmpty() ? each->getName() : juce::String ("<unnamed>"));
    return names.joinIntoString ("/");
}

// The glyphs of the component's own drawing (its children left out), in its coordinates.
juce::Rectangle<float> glyphsOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        component.paint (g);
        component.paintOverChildren (g);
    }
    return recorder.inked;
}

juce::String describe (juce::Rectangle<float> area)
{
    return juce::String (area.getX(), 1) + ".." + juce::String (area.getRight(), 1) + " x "
           + juce::String (area.getY(), 1) + ".." + juce::String (area.getBottom(), 1);
}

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
        if (glyphs.getX() < margin || glyphs.getRight() > (float) component.getWidth() - margin)
            problems.add (name + " does not fit the width " + juce::String (component.getWidth()));

        if (&component != &root)
        {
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

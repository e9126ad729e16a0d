#include "sampler/MarkerGeometry.h"

#include <gtest/gtest.h>

namespace
{
// Drawing and dragging agree: a marker dropped somewhere is redrawn at that place.
TEST (MarkerGeometryTest, TrimsAndMarkerEdgesTurnIntoEachOther)
{
    struct Case
    {
        int width;
        float scale;
        float percent;
        int startLeft, endLeft;
    };
    const Case cases[] {
        { 400, 1.0f, 0.0f, 0, 24 },     { 400, 1.0f, 100.0f, 352, 376 }, { 400, 1.0f, 50.0f, 176, 200 },
        { 477, 1.0f, 25.0f, 107, 131 }, { 400, 1.5f, 50.0f, 164, 200 },  { 400, 1.5f, 100.0f, 328, 364 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " px, scale " << c.scale << ", " << c.percent << " %");
        const MarkerGeometry geometry { c.width, c.scale };
        EXPECT_EQ (geometry.startLeft (c.percent), c.startLeft);
        EXPECT_EQ (geometry.endLeft (c.percent), c.endLeft);
        EXPECT_EQ (geometry.startLeft (geometry.startPercentAt (c.startLeft)), c.startLeft);
        EXPECT_EQ (geometry.endLeft (geometry.endPercentAt (c.endLeft)), c.endLeft);
    }
}

TEST (MarkerGeometryTest, DraggedTrimsStayWithinTheSample)
{
    const MarkerGeometry geometry { 400, 1.0f };
    EXPECT_EQ (geometry.startPercentAt (176), 50.0f);
    EXPECT_EQ (geometry.endPercentAt (200), 50.0f);
    EXPECT_EQ (geometry.startPercentAt (-40), 0.0f);
    EXPECT_EQ (geometry.startPercentAt (900), 100.0f);
    EXPECT_EQ (geometry.endPercentAt (10), 0.0f);
    EXPECT_EQ (geometry.endPercentAt (390), 100.0f);
    // Out-of-range trims are drawn where they say, outside the travel.
    EXPECT_EQ (geometry.startLeft (-10.0f), -35);
    EXPECT_EQ (geometry.endLeft (110.0f), 411);
    // A strip too narrow for both markers has no travel.
    const MarkerGeometry narrow { 40, 1.0f };
    EXPECT_EQ (narrow.startPercentAt (10), 0.0f);
    EXPECT_EQ (narrow.endPercentAt (30), 100.0f);
}
} // namespace

// Labels of the 2D viewers laid out before drawing: a label is taken only
// where it covers nothing taken or reserved, and a text is shortened with
// "..." to the room it has, a whole character at a time.
#include <gtest/gtest.h>

#include "model/ViewLabels.h"
#include "tests/support/RecordingDisplay.h"

// The recording display measures a text as (bytes x size) wide, size high.
TEST(ViewLabels, TextIsShortenedToItsRoomAWholeCharacterAtATime)
{
    RecordingDisplay display;
    struct Case
    {
        const char* text;
        int room;
        const char* shown;
    };
    const Case cases[] = {
        {"borehole", 80, "borehole"},      // 8 x 10 = 80: fits
        {"borehole", 79, "bore..."},       // 7 characters fit: 4 and the dots
        {"two words", 70, "two..."},       // the blank before the dots goes
        {"M\xC3\xBChlen", 60, "M\xC3\xBC..."}, // the umlaut (two bytes) is kept or cut whole
        {"M\xC3\xBChlen", 59, "M..."},      // not half of it
        {"borehole", 30, "..."},
        {"borehole", 29, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elideText(&display, nullptr, c.text, 10, c.room), c.shown) << c.text << " in " << c.room;
    EXPECT_EQ(elideText(nullptr, nullptr, "borehole", 10, 5), "borehole") << "nothing to measure with";
}

TEST(ViewLabels, ALabelIsTakenOnlyWhereItCoversNothingTakenOrReserved)
{
    RecordingDisplay display;
    LabelSet labels(200, 100);
    const unsigned char black[3] = {0, 0, 0};
    // Pens from the view's centre; boxes from its lower-left corner.
    const ViewLabel a = labels.place(&display, nullptr, "abc", 10, -100, 40, black);
    EXPECT_EQ(a.box.left, 0);
    EXPECT_EQ(a.box.right, 29);
    EXPECT_EQ(a.box.bottom, 90);
    EXPECT_EQ(a.box.top, 99);
    EXPECT_TRUE(a.box.within(200, 100));
    EXPECT_FALSE(a.box.moved(0, 1).within(200, 100));
    labels.reserve(PixelBox{150, 0, 199, 99});
    EXPECT_TRUE(labels.take(a));
    EXPECT_FALSE(labels.take(labels.place(&display, nullptr, "x", 10, -75, 35, black))) << "under a's last letter";
    EXPECT_TRUE(labels.take(labels.place(&display, nullptr, "x", 10, -70, 35, black))) << "just right of a";
    EXPECT_FALSE(labels.take(labels.place(&display, nullptr, "y", 10, 45, 0, black))) << "on the reserved box";
    ASSERT_EQ(labels.labels().size(), 2u);

    labels.draw(&display, nullptr, nullptr);
    EXPECT_EQ(display.callsStartingWith("text"), (std::vector<std::string>{"text abc at -100,40", "text x at -70,35"}));
}

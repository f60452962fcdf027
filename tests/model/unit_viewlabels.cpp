// Labels of the 2D viewers laid out before drawing: a label is taken only
// where it covers nothing taken or reserved, and a text is shortened with
// "..." to the room it has, a whole character at a time.
#include <gtest/gtest.h>

#include <wx/string.h>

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
        {"\xCE\x9D\xCE\xBF\xCF\x84\xCE\xBF\xCF\x82", 79, "\xCE\x9D\xCE\xBF..."}, // Greek, two bytes each
        {"\xE5\x8C\x97\xE4\xBA\xAC\xE5\xB8\x82", 89, "\xE5\x8C\x97..."},        // Chinese, three bytes each
        {"\xE5\x8C\x97 \xE4\xBA\xAC", 69, "\xE5\x8C\x97..."},                      // the blank before the dots goes
        {"\xE5\x8C\x97\xE4\xBA\xAC", 59, "..."},
        {"borehole", 30, "..."},
        {"borehole", 29, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elideText(&display, nullptr, c.text, 10, c.room), c.shown) << c.text << " in " << c.room;
    EXPECT_EQ(elideText(nullptr, nullptr, "borehole", 10, 5), "borehole") << "nothing to measure with";
}

// A name of thousands of characters (a file may hold one) is fitted with a
// few measurements, not one for each character it loses: the viewers fit
// their names at every redraw.
TEST(ViewLabels, ALongNameIsFittedInAFewMeasurements)
{
    struct CountingDisplay : RecordingDisplay
    {
        int measured = 0;
        PixelBox getTextBox(COGLTextRenderer* renderer, const std::string& text, int size) override
        {
            ++measured;
            return RecordingDisplay::getTextBox(renderer, text, size);
        }
    };
    std::string name;
    for (int i = 0; i < 1000; ++i)
        name += "\xCE\xA3\xE5\x8C\x97"; // a Greek and a Chinese character
    for (int room : {3, 30, 155, 4000, 4999})
    {
        SCOPED_TRACE(room);
        CountingDisplay display;
        const std::string shown = elideText(&display, nullptr, name, 1, room);
        EXPECT_LE(display.measured, 16);
        // Whole characters and the dots, as wide as the room allows: one
        // more character would not fit.
        ASSERT_GE(shown.size(), 3u);
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(shown.substr(kept.size()), "...");
        EXPECT_EQ(name.compare(0, kept.size(), kept), 0);
        EXPECT_FALSE(wxString::FromUTF8(kept).empty() && !kept.empty()) << "not UTF-8";
        EXPECT_LE(static_cast<int>(shown.size()), room);
        const size_t next = kept.size() + ((kept.size() % 5 == 0) ? 2 : 3);
        EXPECT_GT(static_cast<int>(next + 3), room);
    }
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

#include "model/ViewLabels.h"

#include <wx/string.h>

#include "model/IDisplay.h"
#include "model/WxUtf8.h"

bool LabelSet::isFree(const PixelBox& box) const
{
    for (const PixelBox& o : m_boxes)
        if (box.intersects(o))
            return false;
    return true;
}

bool LabelSet::take(const ViewLabel& label)
{
    if (!isFree(label.box))
        return false;
    m_labels.push_back(label);
    m_boxes.push_back(label.box);
    return true;
}

void LabelSet::draw(IDisplay* display, COGLTextRenderer* renderer, COGLCamera* camera) const
{
    if (!display)
        return;
    for (const ViewLabel& label : m_labels)
        display->renderText(renderer, camera, label.text, label.x, label.y, label.size, label.rgb);
}

ViewLabel LabelSet::place(IDisplay* display, COGLTextRenderer* renderer, const std::string& text, int size, int x,
                          int y, const unsigned char rgb[3]) const
{
    ViewLabel label;
    label.text = text;
    label.x = x;
    label.y = y;
    label.size = size;
    for (int i = 0; i < 3; ++i)
        label.rgb[i] = rgb[i];
    if (display)
        label.box = display->getTextBox(renderer, text, size).moved(x + m_width / 2, y + m_height / 2);
    return label;
}

std::string elideText(IDisplay* display, COGLTextRenderer* renderer, const std::string& text, int size,
                      int maxWidth)
{
    if (!display)
        return text;
    auto width = [&](const std::string& t) {
        const PixelBox box = display->getTextBox(renderer, t, size);
        return box.isEmpty() ? 0 : box.right + 1;
    };
    if (width(text) <= maxWidth)
        return text;
    const std::string dots = "...";
    // Characters are dropped from the end, whole (the text is UTF-8): the
    // longest start of the text that fits with the dots, its trailing
    // blanks left out. A longer start is never narrower, so the longest is
    // found by halving the range, in a few measurements however long the
    // name.
    const wxString whole = toWx(text);
    auto candidate = [&](size_t kept) {
        return toUtf8(whole.Left(kept).Strip(wxString::trailing)) + dots;
    };
    size_t low = 0;                                     // dots alone: tried last
    size_t high = whole.empty() ? 0 : whole.length() - 1; // the whole text does not fit
    while (low < high)
    {
        const size_t middle = low + (high - low + 1) / 2;
        if (width(candidate(middle)) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0)
        return candidate(low);
    return width(dots) <= maxWidth ? dots : std::string();
}

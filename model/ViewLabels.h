#pragma once
// Text labels of the 2D viewers laid out before they are drawn: where each
// stands and the box its ink covers, so that a viewer can keep its labels
// apart, keep them inside its canvas and tell which it shows.
#include <string>
#include <vector>

class COGLCamera;
class COGLTextRenderer;
class IDisplay;

// A rectangle of pixels: from left to right and from bottom to top, the
// edges included, y upwards.
struct PixelBox
{
    int left = 0;
    int bottom = 0;
    int right = -1;
    int top = -1;

    bool isEmpty() const { return right < left || top < bottom; }
    bool intersects(const PixelBox& o) const
    {
        return !isEmpty() && !o.isEmpty() && left <= o.right && o.left <= right && bottom <= o.top &&
               o.bottom <= top;
    }
    // Whether the box lies wholly inside a view of that size (pixels from
    // its lower-left corner).
    bool within(int width, int height) const
    {
        return !isEmpty() && left >= 0 && bottom >= 0 && right < width && top < height;
    }
    PixelBox moved(int dx, int dy) const { return PixelBox{left + dx, bottom + dy, right + dx, top + dy}; }
};

// One label: its text (UTF-8), size and colour, the pen position the text
// renderer takes (pixels from the view's centre, on the base line), and the
// box its ink covers, in pixels from the view's lower-left corner.
struct ViewLabel
{
    std::string text;
    int x = 0;
    int y = 0;
    int size = 0;
    unsigned char rgb[3] = {0, 0, 0};
    PixelBox box;
};

// The labels one view draws, in the order they were taken: a label is taken
// only when its box meets no box taken or reserved before, so labels never
// cover one another; what is taken first wins.
class LabelSet
{
public:
    // The view the labels are laid out for, in pixels.
    LabelSet(int width, int height) : m_width(width), m_height(height) {}

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Whether a box meets nothing taken or reserved.
    bool isFree(const PixelBox& box) const;
    // Takes the label when its box is free; answers whether it did.
    bool take(const ViewLabel& label);
    // Keeps a box free of labels without drawing anything there.
    void reserve(const PixelBox& box) { m_boxes.push_back(box); }

    const std::vector<ViewLabel>& labels() const { return m_labels; }

    // Draws the labels taken, in their order, with the camera's pixel frame.
    void draw(IDisplay* display, COGLTextRenderer* renderer, COGLCamera* camera) const;

    // A label of the text at the pen position (x, y from the view's centre),
    // its box measured with the display's text metrics.
    ViewLabel place(IDisplay* display, COGLTextRenderer* renderer, const std::string& text, int size, int x, int y,
                    const unsigned char rgb[3]) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<ViewLabel> m_labels;
    std::vector<PixelBox> m_boxes;
};

// The text as far as it fits into maxWidth pixels at the size: whole when
// it fits, else cut at a character and ended with "..."; empty when not even
// "..." fits.
std::string elideText(IDisplay* display, COGLTextRenderer* renderer, const std::string& text, int size,
                      int maxWidth);

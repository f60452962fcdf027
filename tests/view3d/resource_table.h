/*
 * Lists the pictures the loader must be able to deliver, one row each, with the properties their
 * decoded form must have. The picture loading test walks the array, asks the loader for each name
 * and compares the width and height with the row. The alpha flag then decides whether that test
 * goes on to count transparent and visible pixels. The rows are constant and independent of each
 * other, so their order does not matter, but a row has to change together with its picture.
 */
#pragma once
// The pictures compiled into the program: name, size and whether the PNG has
// an alpha channel (all but two tool pictures and the splash picture do).
struct ExpectedPicture
{
    const char* name;
    // Width and height are in pixels; their product is also the number of alpha bytes the test
    // reads.
    int width;
    int height;
    // False means that the decoded image must have no alpha channel at all, not merely an opaque
    // one.
    bool alpha;
};

// Being inline, the array can be included by several source files and still be one object.
inline const ExpectedPicture kExpectedPictures[] = {
    {"BUTT_ARR_LEFT", 15, 15, true},          {"BUTT_ARR_RIGHT", 15, 15, true},
    {"BUTT_CAM_MINUS", 15, 15, true},         {"BUTT_CAM_MOVE", 15, 15, true},
    {"BUTT_CAM_PLUS", 15, 15, true},          {"BUTT_CENTER_ALL", 15, 15, true},
    {"BUTT_CENTER_BH", 15, 15, false},        {"BUTT_CENTER_CRSEC", 15, 15, false},
    {"BUTT_CENTER_SEL", 15, 15, true},        {"BUTT_CREATE_BOREHOLE", 15, 15, true},
    {"BUTT_CREATE_CROSSSEC", 15, 15, true},   {"BUTT_CRSEC_CROSS_TOOL", 15, 15, true},
    {"BUTT_CRSEC_LINE_TOOL", 15, 15, true},   {"BUTT_DUMP_PROJ", 20, 20, true},
    {"BUTT_EMPTY_PROJ", 15, 15, true},        {"BUTT_EXAMINE", 15, 15, true},
    {"BUTT_FACE_LINE_RENDER", 15, 15, true},  {"BUTT_FACE_ONLY_RENDER", 15, 15, true},
    {"BUTT_HAND", 15, 15, true},              {"BUTT_LINE_ONLY_RENDER", 15, 15, true},
    {"BUTT_LOAD_PROJ", 50, 50, true},         {"BUTT_MOUSE_QUEST", 15, 15, true},
    {"BUTT_NEW_PROJ", 50, 50, true},          {"BUTT_NORMAL_RENDER", 15, 15, true},
    {"BUTT_OPEN_PROJ", 15, 15, true},         {"BUTT_POINT_LINE_RENDER", 15, 15, true},
    {"BUTT_POINT_ONLY_RENDER", 15, 15, true}, {"BUTT_RENDER", 15, 15, true},
    {"BUTT_RENDER_QUICK", 15, 15, true},      {"BUTT_SAVE_PROJ", 15, 15, true},
    {"BUTT_SAVE_PROJ_AS", 15, 15, true},      {"BUTT_SCALEBAR_SETT", 15, 15, true},
    {"BUTT_SETT", 15, 15, true},              {"BUTT_TAR_SET", 15, 15, true},
    {"BUTT_ZOOM_EXTEND_ALL", 15, 15, true},   {"BUTT_ZOOM_EXTEND_SEL", 15, 15, true},
    {"MOUSE_HAND", 22, 24, true},             {"MOUSE_ROT", 22, 22, true},
    {"MOUSE_WALK", 22, 22, true},             {"SCS_RENDER_GRID_A", 15, 15, true},
    {"SCS_RENDER_GRID_P", 15, 15, true},      {"SCS_RENDER_GRID_FONT_A", 15, 15, true},
    {"SCS_RENDER_GRID_FONT_P", 15, 15, true}, {"SPLASH", 477, 183, false},
    // the application icon in three sizes
    {"aaaa_logo", 48, 48, true},              {"aaaa_logo_32", 32, 32, true},
    {"aaaa_logo_16", 16, 16, true},
};

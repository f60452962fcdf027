// AutoCAD colour table reader: the input as "autocad_colour_map.csv", read
// by CAutoCadColourHandler::loadColourMap and then asked as the DXF reader
// and writers ask it.
#include "FuzzSupport.h"
#include "model/CAutoCadColourHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzSupport::writeInput(data, size, "autocad_colour_map.csv");
    CAutoCadColourHandler table;
    if (!table.loadColourMap(path))
        return 0;
    int r = 0, g = 0, b = 0;
    for (int index : {-1, 0, 1, 7, 255, 256})
        table.getRGB(index, r, g, b);
    int best = -1, second = -1, third = -1;
    table.findClosestIndices(250, 5, 5, best, second, third);
    return 0;
}

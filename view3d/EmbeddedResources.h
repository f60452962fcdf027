#pragma once
#include <cstddef>

// One PNG picture compiled into the executable (see cmake/GenerateResources.cmake).
struct EmbeddedResource
{
    const char* name;           // file name without ".png"
    const unsigned char* data;  // PNG bytes
    size_t size;
};

// Table of all embedded pictures, ended by an entry whose name is null.
extern const EmbeddedResource g_embeddedResources[];
extern const size_t g_embeddedResourceCount;

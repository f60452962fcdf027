#pragma once
// A project whose files are read and written by CFileIO, without a canvas.
#include "model/CProject.h"
#include "projectfile/CFileIO.h"

struct FileProject : CProject
{
    FileProject() { CFileIO::linkProject(*this, nullptr); }
};

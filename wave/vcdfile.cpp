#include "vcdfile.h"

#include "element.h"

VcdFile::VcdFile() = default;

VcdFile::~VcdFile()
{
    delete root;
}

void VcdFile::open(const QString &filename)
{
    load(filename);
}

void VcdFile::load(const QString &filename)
{
    if (!filename.isEmpty())
        path = filename;
    if (!root)
        root = new Element;
}

#include "linestore.h"

StoredLine LineAt(const LineStore &lines, int index)
{
    StoredLine line{lines.text(index), std::nullopt};
    if (const LineRecord *record = lines.record(index))
        line.record = *record;
    return line;
}

void InsertLine(LineStore &lines, int index, const StoredLine &line)
{
    lines.insertLine(index, line.text, line.record);
}

void SetLine(LineStore &lines, int index, const StoredLine &line)
{
    lines.setLine(index, line.text, line.record);
}

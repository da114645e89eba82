/*
 * Stores UTF-8 names as QStrings and numbers each list from one process-wide atomic counter.
 */
#include "data/FieldNames.h"

#include <atomic>

TFieldNames::TFieldNames(std::initializer_list<const char *> names)
{
    static std::atomic<int> nextId{0};
    ListId = nextId++;
    Names.reserve(names.size());
    for (const char *name : names)
        Names.push_back(QString::fromUtf8(name));
}

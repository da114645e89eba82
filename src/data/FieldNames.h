#pragma once
// A fixed list of field names that some code reads or writes for every record. A table
// resolves such a list to field indexes once per layout (TTable::Resolve), so that code on a
// hot path sets and reads values by index rather than looking every name up again.
#include <QString>
#include <initializer_list>
#include <vector>

class TFieldNames
{
public:
    TFieldNames(std::initializer_list<const char *> names);
    TFieldNames(const TFieldNames &) = delete;
    TFieldNames &operator=(const TFieldNames &) = delete;

    int Count() const { return int(Names.size()); }
    const QString &Name(int which) const { return Names[size_t(which)]; }
    // Tells the lists apart in a table's store of resolved lists; given out once per list.
    int Id() const { return ListId; }

private:
    std::vector<QString> Names;
    int ListId;
};

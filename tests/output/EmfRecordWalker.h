#pragma once
// Reading a metafile back record by record in tests: the walk checks the structure every
// reader relies on (record sizes, header counts, handles created before they are selected or
// deleted) and hands out the records with bounds-checked field reads.
#include "output/EmfWriter.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace emftest {

using namespace emf;

struct TRec {
    uint32_t Type = 0;
    QByteArray Bytes; // the whole record, type and size included

    // A little-endian value at `offset`; a read past the record fails the test.
    template <class T> T Get(qsizetype offset) const
    {
        std::array<char, sizeof(T)> raw{};
        if (offset < 0 || offset + qsizetype(sizeof(T)) > Bytes.size()) {
            ADD_FAILURE() << "a read of " << sizeof(T) << " bytes at " << offset << " past a record of " << Bytes.size();
            return T{};
        }
        for (size_t i = 0; i < sizeof(T); ++i)
            raw[i] = Bytes.at(offset + qsizetype(i));
        return qFromLittleEndian<T>(raw.data());
    }
    int32_t I32(qsizetype offset) const { return Get<int32_t>(offset); }
    uint32_t U32(qsizetype offset) const { return Get<uint32_t>(offset); }
    int16_t I16(qsizetype offset) const { return Get<int16_t>(offset); }
    uint16_t U16(qsizetype offset) const { return Get<uint16_t>(offset); }
    QString Utf16(qsizetype offset, int count) const
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar(U16(offset + 2 * i));
        return s;
    }
};

// Splits a metafile into records, checking the structure that every reader relies on.
inline std::vector<TRec> Walk(const QByteArray &emf)
{
    std::vector<TRec> recs;
    int at = 0;
    while (at + 8 <= emf.size()) {
        TRec r;
        r.Type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        const uint32_t size = qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
        EXPECT_EQ(size % 4, 0u) << "record " << recs.size() << " type " << r.Type;
        EXPECT_GE(size, 8u);
        if (size < 8 || at + int(size) > emf.size()) {
            ADD_FAILURE() << "record " << recs.size() << " runs past the end";
            break;
        }
        r.Bytes = emf.mid(at, int(size));
        recs.push_back(r);
        at += int(size);
    }
    EXPECT_EQ(at, emf.size());
    if (recs.empty()) {
        ADD_FAILURE() << "no records";
        return recs;
    }
    const TRec &h = recs.front();
    EXPECT_EQ(h.Type, EMR_HEADER);
    EXPECT_EQ(h.U32(40), 0x464D4520u);
    EXPECT_EQ(h.U32(48), uint32_t(emf.size()));
    EXPECT_EQ(h.U32(52), uint32_t(recs.size()));
    EXPECT_EQ(recs.back().Type, EMR_EOF);
    const uint32_t handles = h.U16(56);
    std::set<uint32_t> live;
    for (const TRec &r : recs) {
        switch (r.Type) {
        case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
            EXPECT_GT(r.U32(8), 0u);
            EXPECT_LT(r.U32(8), handles);
            EXPECT_TRUE(live.insert(r.U32(8)).second) << "handle " << r.U32(8) << " created twice";
            break;
        case EMR_SELECTOBJECT:
            if (r.U32(8) & 0x80000000u) // a stock object
                break;
            EXPECT_TRUE(live.count(r.U32(8))) << "handle " << r.U32(8) << " selected while not created";
            break;
        case EMR_DELETEOBJECT:
            EXPECT_EQ(live.erase(r.U32(8)), 1u) << "handle " << r.U32(8) << " deleted while not created";
            break;
        default:
            break;
        }
    }
    return recs;
}

inline std::vector<TRec> OfType(const std::vector<TRec> &recs, uint32_t type)
{
    std::vector<TRec> out;
    for (const TRec &r : recs)
        if (r.Type == type)
            out.push_back(r);
    return out;
}

inline void ExpectBox(const TRec &r, int l, int t, int right, int b)
{
    EXPECT_EQ(r.I32(8), l);
    EXPECT_EQ(r.I32(12), t);
    EXPECT_EQ(r.I32(16), right);
    EXPECT_EQ(r.I32(20), b);
}

} // namespace emftest

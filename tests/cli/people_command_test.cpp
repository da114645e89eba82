// orrimber people: the root selection grid as JSON lines, in each order and from a found key.
#include "CliRun.h"
#include "generate/FormatDb.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Collects the "code" of each JSON line of the output in order, skipping blank lines. A line that
// does not parse gives 0.
std::vector<qint64> Codes(const QString &out)
{
    std::vector<qint64> codes;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
        codes.push_back(QJsonDocument::fromJson(line.toUtf8()).object().value(u"code"_s).toInteger());
    return codes;
}

TEST(PeopleCommand, ListsThePeopleInTheGridsOrder)
{
    FormatDb db;
    struct TCase
    {
        QStringList Args;
        std::vector<qint64> Codes;
    };
    // Ash (3), Ñúñez (2), Öberg (1); first names " Åsa " (the blank first), Carl, Jörg; the
    // search date is known for Jörg only, and unknown dates come first.
    const TCase cases[] = {
        {{}, {3, 2, 1}},
        {{u"--sort"_s, u"surname"_s}, {3, 2, 1}},
        {{u"--sort"_s, u"code"_s}, {1, 2, 3}},
        {{u"--sort"_s, u"firstnames"_s}, {1, 3, 2}},
        {{u"--sort"_s, u"date"_s}, {3, 1, 2}},
        {{u"--find"_s, u"ñ"_s}, {2, 1}},
        {{u"--find"_s, u"zz"_s}, {2, 1}},
        {{u"--sort"_s, u"firstnames"_s, u"--find"_s, u"JÖ"_s}, {2}},
    };
    // --find starts the list at the first entry not before the text and runs to the end. Both "ñ"
    // and "zz" land on Ñúñez, so Ñ and Ö sort after the plain letters. "JÖ" finds Jörg under
    // firstnames regardless of case. Under firstnames the blank-padded " Åsa " comes first.
    for (const TCase &c : cases) {
        const TCliRun r = Cli(QStringList{u"people"_s, u"--db"_s, db.Folder} + c.Args);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(Codes(r.Out), c.Codes) << c.Args.join(u' ').toStdString();
    }

    // Text is returned as stored: " Åsa " keeps its spaces, and birth_date and birth_place appear
    // as keys of each line.
    const TCliRun r = Cli({u"people"_s, u"--db"_s, db.Folder, u"--sort"_s, u"code"_s});
    const QJsonObject first = QJsonDocument::fromJson(r.Out.split(u'\n').first().toUtf8()).object();
    EXPECT_EQ(first.value(u"surname"_s).toString(), u"Öberg"_s);
    EXPECT_EQ(first.value(u"firstnames"_s).toString(), u" Åsa "_s);
    EXPECT_TRUE(first.contains(u"birth_date"_s));
    EXPECT_TRUE(first.contains(u"birth_place"_s));
}

TEST(PeopleCommand, RefusesBadArguments)
{
    FormatDb db;
    // Usage errors exit with 64, and a database that cannot be found exits with 1. Every failure
    // writes nothing to standard output and a message to standard error. Sorting by date cannot be
    // combined with --find.
    const struct
    {
        QStringList Args;
        int Code;
    } cases[] = {
        {{u"people"_s}, 64},
        {{u"people"_s, u"--db"_s}, 64},
        {{u"people"_s, u"--db"_s, db.Folder, u"--sort"_s, u"age"_s}, 64},
        {{u"people"_s, u"--db"_s, db.Folder, u"--sort"_s, u"date"_s, u"--find"_s, u"1900"_s}, 64},
        {{u"people"_s, u"--db"_s, db.Folder, u"--colour"_s, u"red"_s}, 64},
        {{u"people"_s, u"--db"_s, db.Dir.filePath(u"nothing"_s)}, 1},
    };
    for (const auto &c : cases) {
        const TCliRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code) << c.Args.join(u' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_FALSE(r.Err.isEmpty());
    }
}

} // namespace
